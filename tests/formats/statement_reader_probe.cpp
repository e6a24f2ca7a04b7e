// What the statement reader makes of files: one JSON line per file, the findings' codes or
// the reason it refused the file. For tests/formats/forgeries.py.
//   statement_reader_probe FILE...
#include <cstdio>
#include <string>

#include "formats/docx/docx_reader.h"
#include "formats/statement_file.h"

namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  for (int arg = 1; arg < argc; ++arg) {
    std::string line = "{\"file\": " + Quoted(argv[arg]);
    try {
      const valdoria::StatementFileContents contents = valdoria::ReadStatementFile(argv[arg]);
      line += ", \"findings\": [";
      for (std::size_t k = 0; k < contents.findings.size(); ++k) {
        line += std::string(k == 0 ? "" : ", ") +
                Quoted(valdoria::ReadFindingCode(contents.findings[k]));
      }
      line += "], \"paragraphs\": " + std::to_string(contents.text.paragraphs.size());
    } catch (const valdoria::StatementReadError& error) {
      line += ", \"error\": " + Quoted(error.what());
    }
    std::printf("%s}\n", line.c_str());
  }
  return 0;
}
