// Any bytes as a statement file from outside, read by the bounded statement reader: the
// properties of fuzz/statement_reader_check.h. The seeds are real statements, deflated and
// stored (so that mutations of a stored one reach the XML inside).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/statement_reader_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  valdoria::fuzz::CheckStatementRead(input, input);
  return 0;
}
