// zip_files OUT.zip DIR NAME…: writes the files DIR/NAME, in the order given, into a new
// OUT.zip under their NAMEs, deflated, with libzip alone. bench/run.sh times it against
// valdoria-calc --report on the XML files of the same statement.
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int Fail(const std::string& what, const char* detail) {
  std::fprintf(stderr, "zip_files: %s: %s\n", what.c_str(), detail);
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: zip_files OUT.zip DIR NAME...\n");
    return 2;
  }
  const std::string dir = argv[2];
  std::vector<std::string> contents;  // the sources read from these until zip_close
  contents.reserve(static_cast<std::size_t>(argc));
  int error = 0;
  zip_t* archive = zip_open(argv[1], ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    zip_error_t detail;
    zip_error_init_with_code(&detail, error);
    return Fail(std::string("zip_open ") + argv[1], zip_error_strerror(&detail));
  }
  for (int index = 3; index < argc; ++index) {
    const std::string name = argv[index];
    std::ifstream file(dir + "/" + name, std::ios::binary);
    if (!file) return Fail("cannot read", (dir + "/" + name).c_str());
    contents.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    const std::string& data = contents.back();
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    if (source == nullptr) return Fail("zip_source_buffer", zip_strerror(archive));
    const zip_int64_t entry = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (entry < 0) {
      zip_source_free(source);
      return Fail("zip_file_add " + name, zip_strerror(archive));
    }
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(entry), ZIP_CM_DEFLATE, 0) <
        0) {
      return Fail("zip_set_file_compression", zip_strerror(archive));
    }
  }
  if (zip_close(archive) < 0) {
    const std::string detail = zip_strerror(archive);
    zip_discard(archive);
    return Fail("zip_close", detail.c_str());
  }
  return 0;
}
