// Any bytes given as a statement file: reading them returns (with or without a case) or
// refuses them with StatementReadError; nothing else, and never beyond the limits: a case read
// from them is at most the case's limit long.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/statement_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  valdoria::StatementReadLimits limits;
  limits.partBytes = 64u << 10;
  try {
    const valdoria::StatementFileContents contents = valdoria::ReadStatementData(bytes, limits);
    if (contents.caseXml && contents.caseXml->size() > limits.partBytes) {
      valdoria::fuzz::Broken("the case stays within its limit", bytes, "");
    }
  } catch (const valdoria::StatementReadError&) {
  }
  return 0;
}
