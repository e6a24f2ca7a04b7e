// Statement parts packed into a well-formed zip, so that mutations reach the XML: the input is
// split at 0xFF bytes (never part of UTF-8) into word/document.xml, its relationships,
// word/header1.xml, word/styles.xml, customXml/item1.xml and one more entry whose name is its
// piece's first line (a footer, a second entry differing in case, …). The package's own
// relationships and content types are fixed. Checked: fuzz/statement_reader_check.h, the
// naive reading of the document included.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/statement_reader_check.h"

namespace {

constexpr std::string_view kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
    "Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
constexpr std::string_view kPackageRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
    "Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// The entries stored (not deflated) in a zip held in memory; "" when libzip refuses a name.
std::string Pack(const std::vector<std::pair<std::string, std::string_view>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = buffer != nullptr ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
  zip_error_fini(&error);
  if (archive == nullptr) {
    if (buffer != nullptr) zip_source_free(buffer);
    return {};
  }
  zip_source_keep(buffer);
  for (const auto& [name, data] : entries) {
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    if (source == nullptr) continue;
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      continue;
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  std::string bytes;
  if (zip_close(archive) != 0) {
    zip_discard(archive);
  } else if (zip_source_open(buffer) == 0) {
    char chunk[64 * 1024];
    zip_int64_t got;
    while ((got = zip_source_read(buffer, chunk, sizeof chunk)) > 0) {
      bytes.append(chunk, static_cast<std::size_t>(got));
    }
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0; pieces.size() < 6;) {
    const std::size_t end = std::min(input.find('\xFF', start), input.size());
    pieces.push_back(input.substr(start, end - start));
    if (end == input.size()) break;
    start = end + 1;
  }
  static const char* const kNames[] = {"word/document.xml", "word/_rels/document.xml.rels",
                                       "word/header1.xml", "word/styles.xml",
                                       "customXml/item1.xml"};
  std::vector<std::pair<std::string, std::string_view>> entries = {
      {"[Content_Types].xml", kContentTypes}, {"_rels/.rels", kPackageRels}};
  for (std::size_t k = 0; k < pieces.size() && k < 5; ++k)
    entries.emplace_back(kNames[k], pieces[k]);
  if (pieces.size() == 6) {
    const std::string_view extra = pieces[5];
    const std::size_t line = std::min(extra.find('\n'), extra.size());
    const std::string name(extra.substr(0, line));
    if (!name.empty() && name.find('\0') == std::string::npos) {
      entries.emplace_back(name, extra.substr(std::min(line + 1, extra.size())));
    }
  }
  const std::string bytes = Pack(entries);
  if (bytes.empty()) return 0;
  const std::string document(pieces[0]);
  valdoria::fuzz::CheckStatementRead(bytes, input, &document);
  return 0;
}
