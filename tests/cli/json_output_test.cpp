// The --json and batch answer lines escape every text as JSON and repair what is not UTF-8,
// whatever its length: short texts, and long ones that are written in slices.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "cli/cases/cases.h"

namespace valdoria::cli {
namespace {

// The length of the well-formed UTF-8 sequence at text[i] (no overlong form, no surrogate,
// nothing beyond U+10FFFF), decoded; 0 when there is none.
std::size_t SequenceLength(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (length == 0 || i + length > text.size()) return 0;
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

// The text as a JSON string, one byte or sequence at a time.
std::string Quoted(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch >= 0x80) {
      const std::size_t length = SequenceLength(text, i);
      out += length == 0 ? std::string("\xEF\xBF\xBD") : text.substr(i, length);
      i += length == 0 ? 1 : length;
      continue;
    }
    if (ch == '"' || ch == '\\') {
      out += {'\\', static_cast<char>(ch)};
    } else if (ch == '\n' || ch == '\t' || ch == '\r') {
      out += {'\\', ch == '\n' ? 'n' : ch == '\t' ? 't' : 'r'};
    } else if (ch < 0x20) {
      out += {'\\', 'u', '0', '0', kHex[ch >> 4], kHex[ch & 0xF]};
    } else {
      out += static_cast<char>(ch);
    }
    ++i;
  }
  return out + "\"";
}

TEST(JsonOutput, EscapesAndRepairsTextsOfAnyLength) {
  // Plain runs, escapes, sequences of every length, and bytes that are not UTF-8: a first
  // byte cut short, lone continuing bytes, overlong forms, a surrogate, beyond U+10FFFF.
  const char* const pieces[] = {"a",
                                "0123456789",
                                "\"",
                                "\\",
                                "\n",
                                "\x01",
                                "\x7F",
                                "中",
                                "\xC3\xA9",
                                "\xF0\x9F\x98\x80",
                                "\xE4\xB8",
                                "\x80",
                                "\xBF\xBF\xBF\xBF",
                                "\xED\xA0\x80",
                                "\xF4\x90\x80\x80",
                                "\xC0\xAF",
                                "\xFF"};
  struct Row {
    const char* name;
    std::size_t length;
  };
  const Row rows[] = {{"empty", 0},
                      {"short", 30},
                      {"a few kilobytes", 5000},
                      {"past the slices of a long text", 70000},
                      {"many slices", 300000}};
  std::mt19937_64 random(26);
  for (const Row& row : rows) {
    for (int n = 0; n < 20; ++n) {
      std::string text;
      while (text.size() < row.length) text += pieces[random() % std::size(pieces)];
      std::string out = "before\n";
      AppendErrorJson(out, 3, text);
      ASSERT_EQ(out, "before\n{\"line\":3,\"error\":" + Quoted(text) + "}") << row.name;
    }
  }
}

}  // namespace
}  // namespace valdoria::cli
