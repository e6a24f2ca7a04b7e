#include "cli/batch/case_reader.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>

#include "calc/numbers/decimal_text.h"
#include "calc/numbers/utf8.h"
#include "cli/language.h"

namespace valdoria::cli {

namespace {

using Json = nlohmann::json;

// Reads one case straight into its options, without building a document tree: the keys and
// their values as texts (a number as the shortest text that reads back to it).
class CaseReader : public nlohmann::json_sax<Json> {
 public:
  explicit CaseReader(CaseFields& fields) : fields_(fields) {}

  bool null() override { return Value("null"); }
  bool boolean(bool) override { return Value("true/false"); }
  bool number_integer(number_integer_t value) override { return Text(std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Text(std::to_string(value)); }
  bool number_float(number_float_t value, const string_t& written) override {
    // The usual number is its own shortest text; only the rest goes through to_chars.
    if (std::string text; ShortestFixedText(written, text)) return Text(std::move(text));
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return Text(ec == std::errc() ? std::string(buffer, end) : std::string());
  }
  bool string(string_t& value) override { return Text(std::move(value)); }
  bool binary(binary_t&) override { return Value("binary"); }
  bool start_object(std::size_t) override {
    if (++depth_ == 1) return true;
    return Value("an object");
  }
  bool key(string_t& name) override { return Key(name); }
  // Only the case's own keys reach here: a nested value fails before its keys.
  bool Key(std::string_view name) {
    option_ = OptionOf(name);
    const bool twice = option_ >= 0       ? fields_.options.Given(static_cast<Option>(option_))
                       : name == "window" ? fields_.window.has_value()
                                          : fields_.options.Given(name);
    if (twice) {
      const std::string quoted(name);
      return Fail(Say("\"" + quoted + "\" given twice", "“" + quoted + "”给了两次"));
    }
    if (option_ < 0) key_.assign(name);  // an option's name is OptionName's
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    if (depth_ == 0) return Fail(Say("a case must be a JSON object", "一个算例必须是JSON对象"));
    return Value("an array");
  }
  bool end_array() override { return true; }
  // The parser's own text is English and names its internals: the line gets a reason of its
  // own (ReadCaseLine), from where the parser stopped.
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& error) override {
    // A number too large for a double (1e400) is well-formed JSON: named as what it is.
    constexpr int kNumberOverflow = 406;
    if (error.id == kNumberOverflow && depth_ == 1) {
      const std::string name(option_ >= 0 ? OptionName(static_cast<Option>(option_))
                                          : std::string_view(key_));
      constexpr std::size_t kShown = 40;
      const std::string shown = token.size() > kShown ? token.substr(0, kShown) + "…" : token;
      return Fail(Say("\"" + name + "\": the number " + shown +
                          " is beyond the range of numbers (about ±1.8e308)",
                      "“" + name + "”的数值" + shown + "超出了数的范围（约±1.8e308）"));
    }
    syntaxAt = position;
    fields_.syntax = "?";
    return false;
  }

  // The value of the last key, a text as it stands in the line (no escapes) or a number's
  // shortest text.
  bool TextView(std::string_view text) {
    if (option_ < 0) return Text(std::string(text));
    fields_.options.Assign(static_cast<Option>(option_), text);
    return true;
  }

  std::size_t syntaxAt = 0;

 private:
  bool Fail(std::string text) {
    fields_.problem = std::move(text);
    return false;
  }
  bool Value(const char*) {
    if (depth_ == 0) return Fail(Say("a case must be a JSON object", "一个算例必须是JSON对象"));
    const std::string name(option_ >= 0 ? OptionName(static_cast<Option>(option_))
                                        : std::string_view(key_));
    return Fail(
        Say("\"" + name + "\" must be a text or a number", "“" + name + "”的值必须是文本或数字"));
  }
  bool Text(std::string text) {
    if (depth_ == 0) return Fail(Say("a case must be a JSON object", "一个算例必须是JSON对象"));
    if (option_ >= 0) {
      fields_.options.Set(static_cast<Option>(option_), std::move(text));
    } else if (key_ == "window") {
      fields_.window = std::move(text);
    } else if (key_ == "json") {
      return Fail(Say("\"json\" is not an option of a case", "“json”不是算例的选项"));
    } else {
      fields_.options.Set(key_, std::move(text));
    }
    return true;
  }

  CaseFields& fields_;
  int depth_ = 0;
  std::string key_;  // the last key when it names no option
  int option_ = -1;  // the Option the last key names, −1 for any other name
};

// The scanner for the usual line. It drives the same CaseReader with the same events, in the
// same order, as nlohmann's parser; whenever it meets anything it does not cover (an escape, a
// nested value, a literal, a number out of range, a byte order mark, a syntax error) it gives
// up, and the line is read again by the parser from the start, so that every answer and
// message stays the parser's.
class FastScanner {
 public:
  explicit FastScanner(std::string_view line) : p_(line.data()), end_(line.data() + line.size()) {}

  // True when the line was read to its end or a callback stopped it; false: not covered.
  bool Read(CaseReader& reader) {
    SkipBlanks();
    if (!At('{')) return false;
    ++p_;
    if (!reader.start_object(static_cast<std::size_t>(-1))) return true;
    SkipBlanks();
    if (At('}')) {
      ++p_;
    } else {
      for (;;) {
        std::string_view key;
        if (!String(key)) return false;
        SkipBlanks();
        if (!At(':')) return false;
        ++p_;
        SkipBlanks();
        if (!reader.Key(key)) return true;
        if (At('"')) {
          std::string_view value;
          if (!String(value)) return false;
          if (!reader.TextView(value)) return true;
        } else {
          bool covered = true;
          if (!Number(reader, covered)) return covered;
        }
        SkipBlanks();
        if (At(',')) {
          ++p_;
          SkipBlanks();
          continue;
        }
        if (!At('}')) return false;
        ++p_;
        break;
      }
    }
    if (!reader.end_object()) return true;
    SkipBlanks();
    return p_ == end_;
  }

 private:
  bool At(char c) const { return p_ < end_ && *p_ == c; }
  bool Digit() const { return p_ < end_ && *p_ >= '0' && *p_ <= '9'; }
  void SkipBlanks() {
    while (p_ < end_ && static_cast<unsigned char>(*p_) <= ' ' &&
           (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) {
      ++p_;
    }
  }

  // The high bit of each of the eight bytes of `word` that ends a plain run of a string: a
  // quote, a backslash, a control character or a byte beyond ASCII. (A borrow can mark a byte
  // above a marked one, never below: the lowest mark is exact.)
  static std::uint64_t Special(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    const auto zero = [](std::uint64_t v) { return (v - kOnes) & ~v; };
    return (word | zero(word ^ (kOnes * '"')) | zero(word ^ (kOnes * '\\')) |
            ((word - kOnes * 0x20) & ~word)) &
           kHigh;
  }

  // A string without escapes or control characters, in well-formed UTF-8: its bytes between
  // the quotes.
  bool String(std::string_view& out) {
    if (!At('"')) return false;
    const char* start = ++p_;
    for (;;) {
      // Eight plain bytes at a time, up to the first that is not.
      while (end_ - p_ >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p_, sizeof word);
        if constexpr (std::endian::native == std::endian::little) {
          if (const std::uint64_t marks = Special(word); marks != 0) {
            p_ += std::countr_zero(marks) / 8;
            break;
          }
        } else if (Special(word) != 0) {
          break;
        }
        p_ += 8;
      }
      if (p_ >= end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        out = std::string_view(start, static_cast<std::size_t>(p_ - start));
        ++p_;
        return true;
      }
      if (c == '\\' || c < 0x20) return false;
      if (c < 0x80) {
        ++p_;
        continue;
      }
      const std::size_t length = Utf8SequenceLength(p_, end_);
      if (length == 0) return false;
      p_ += length;
    }
  }

  // A JSON number, reported as the parser reports it: an integer with a sign as
  // number_integer, without as number_unsigned, anything else (or an integer out of range,
  // which the parser reads as a float) as number_float. False with covered false when it is
  // not one the scanner covers; false with covered true when the callback stopped.
  bool Number(CaseReader& reader, bool& covered) {
    const char* start = p_;
    const bool negative = At('-');
    if (negative) ++p_;
    if (At('0')) {
      ++p_;
    } else if (Digit()) {
      while (Digit()) ++p_;
    } else {
      covered = false;
      return false;
    }
    bool integer = true;
    bool fraction = false;
    if (At('.')) {
      ++p_;
      if (!Digit()) return covered = false;
      while (Digit()) ++p_;
      integer = false;
      fraction = true;
    }
    if (At('e') || At('E')) {
      ++p_;
      if (At('+') || At('-')) ++p_;
      if (!Digit()) return covered = false;
      while (Digit()) ++p_;
      integer = false;
      fraction = false;
    }
    const std::string_view written(start, static_cast<std::size_t>(p_ - start));
    if (integer && negative) {
      std::int64_t value = 0;
      if (std::from_chars(start, p_, value).ec == std::errc()) {
        covered = true;
        return reader.number_integer(value);
      }
    } else if (integer) {
      std::uint64_t value = 0;
      if (std::from_chars(start, p_, value).ec == std::errc()) {
        covered = true;
        return reader.number_unsigned(value);
      }
    } else if (fraction) {
      // The usual number is its own shortest text (and finite): its double is not needed.
      if (const std::size_t length = ShortestFixedLength(written); length > 0) {
        covered = true;
        return reader.TextView(written.substr(0, length));
      }
    }
    double value = 0;
    if (std::from_chars(start, p_, value).ec != std::errc() || !std::isfinite(value)) {
      return covered = false;
    }
    covered = true;
    return reader.number_float(value, std::string(written));
  }

  const char* p_;
  const char* end_;
};

// Why the parser stopped at byte `stoppedAt` (counted from 1): a byte that is not part of a
// UTF-8 character anywhere in the line, else the JSON itself.
std::string SyntaxReason(std::string_view line, std::size_t stoppedAt) {
  for (std::size_t at = 0; at < line.size();) {
    if (static_cast<unsigned char>(line[at]) < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(line.data() + at, line.data() + line.size());
    if (length == 0) {
      const std::string byte = std::to_string(at + 1);
      return Say("the line is not UTF-8 text: byte " + byte + " is not part of a UTF-8 character",
                 "这一行不是UTF-8文本：第" + byte + "个字节不属于任何UTF-8字符");
    }
    at += length;
  }
  const std::string byte = std::to_string(stoppedAt);
  return Say("not a JSON object: the text breaks the JSON syntax at byte " + byte,
             "不是JSON对象：第" + byte + "个字节处不符合JSON的写法");
}

}  // namespace

CaseFields ReadCaseLine(std::string_view line, bool fastPath) {
  CaseFields fields;
  if (fastPath) {
    CaseReader reader(fields);
    if (FastScanner(line).Read(reader)) return fields;
    fields = CaseFields();  // read again from the start
  }
  CaseReader reader(fields);
  Json::sax_parse(line.data(), line.data() + line.size(), &reader);
  if (!fields.syntax.empty()) fields.syntax = SyntaxReason(line, reader.syntaxAt);
  return fields;
}

}  // namespace valdoria::cli
