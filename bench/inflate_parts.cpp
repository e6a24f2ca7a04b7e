// inflate_parts FILE…: reads each .docx into memory and inflates every entry of it with libzip
// alone, as verify reads a statement before it looks at any part: the floor bench/verify.sh
// times valdoria-calc verify of the same files against. Prints the entries and bytes inflated.
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: inflate_parts FILE...\n");
    return 2;
  }
  std::vector<char> part;
  unsigned long long entries = 0;
  unsigned long long bytes = 0;
  for (int n = 1; n < argc; ++n) {
    std::ifstream in(argv[n], std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "inflate_parts: cannot read %s\n", argv[n]);
      return 1;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(file.data(), file.size(), 0, &error);
    zip_t* archive = source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive == nullptr) {
      std::fprintf(stderr, "inflate_parts: %s: %s\n", argv[n], zip_error_strerror(&error));
      if (source != nullptr) zip_source_free(source);
      return 1;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
      zip_stat_t stat;
      zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
      if (entry == nullptr ||
          zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
        std::fprintf(stderr, "inflate_parts: %s: entry %lld\n", argv[n],
                     static_cast<long long>(index));
        return 1;
      }
      part.resize(static_cast<std::size_t>(stat.size) + 1);
      const zip_int64_t got = zip_fread(entry, part.data(), part.size());
      zip_fclose(entry);
      if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) {
        std::fprintf(stderr, "inflate_parts: %s: entry %lld is damaged\n", argv[n],
                     static_cast<long long>(index));
        return 1;
      }
      ++entries;
      bytes += static_cast<unsigned long long>(got);
    }
    zip_close(archive);
  }
  std::printf("%llu entries, %llu bytes\n", entries, bytes);
  return 0;
}
