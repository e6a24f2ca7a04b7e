// The command line's JSON and plain-text output, written directly: the objects are flat and
// their shape fixed, so no document tree is built per case.
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "cli/cases.h"

namespace valdoria::cli {

namespace {

// Length of the valid UTF-8 sequence at text[i], 0 when it is not one.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate || code > 0x10FFFF) return 0;
  return length;
}

// Bytes that go over as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  return plain;
}();

// Collects one object in a buffer of its own and appends it to the output in one piece.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}
  ~JsonWriter() { Flush(); }
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  void Put(char ch) {
    if (used_ == kSize) Flush();
    buffer_[used_++] = ch;
  }
  void Put(std::string_view bytes) {
    if (bytes.size() > kSize - used_) {
      Flush();
      if (bytes.size() > kSize) {
        out_.append(bytes);
        return;
      }
    }
    // Most pieces are a few bytes: copied in place rather than through a call.
    if (bytes.size() <= 16) {
      for (const char ch : bytes) buffer_[used_++] = ch;
    } else {
      std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
    }
  }
  // A key of the program's own (valid UTF-8, nothing to escape) and its colon.
  void Key(std::string_view key) {
    Put('"');
    Put(key);
    Put("\":");
  }
  void Integer(long value) {
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec;
    Put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }
  void String(std::string_view text);

 private:
  void Flush() {
    out_.append(buffer_, used_);
    used_ = 0;
  }

  static constexpr std::size_t kSize = 4096;
  std::string& out_;
  char buffer_[kSize];
  std::size_t used_ = 0;
};

void JsonWriter::String(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  Put('"');
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  for (const char* p = begin; p < end;) {
    // Plain characters go over in one piece.
    const char* plain = p;
    while (plain < end && kPlain[static_cast<unsigned char>(*plain)]) ++plain;
    if (plain > p) {
      Put(std::string_view(p, static_cast<std::size_t>(plain - p)));
      p = plain;
      continue;
    }
    const unsigned char ch = static_cast<unsigned char>(*p);
    if (ch < 0x80) {
      switch (ch) {
        case '"':
          Put("\\\"");
          break;
        case '\\':
          Put("\\\\");
          break;
        case '\n':
          Put("\\n");
          break;
        case '\t':
          Put("\\t");
          break;
        case '\r':
          Put("\\r");
          break;
        default:
          Put("\\u00");
          Put(kHex[ch >> 4]);
          Put(kHex[ch & 0xF]);
      }
      ++p;
      continue;
    }
    const std::size_t length = Utf8Length(text, static_cast<std::size_t>(p - begin));
    if (length == 0) {
      Put("\xEF\xBF\xBD");  // U+FFFD for a byte that is not UTF-8
      ++p;
    } else {
      Put(std::string_view(p, length));
      p += length;
    }
  }
  Put('"');
}

void PutLine(JsonWriter& out, long line) {
  if (line <= 0) return;
  out.Put("\"line\":");
  out.Integer(line);
  out.Put(',');
}

void PutError(JsonWriter& out, long line, std::string_view message) {
  out.Put('{');
  PutLine(out, line);
  out.Put("\"error\":");
  out.String(message);
  out.Put('}');
}

}  // namespace

std::string HumanText(const CaseOutcome& outcome) {
  std::string text = "安全泄放量Ws = " + outcome.ws + " kg/h\n最小排放面积A = " + outcome.a +
                     " mm²\n安全喉径dt = " + outcome.dt + " mm\n";
  for (const ReviewNote& note : outcome.notes) text += "校核提示：" + note.text + "\n";
  return text;
}

void AppendErrorJson(std::string& out, long line, std::string_view message) {
  JsonWriter writer(out);
  PutError(writer, line, message);
}

void AppendJson(std::string& text, const CaseOutcome& outcome, long line) {
  JsonWriter out(text);
  if (!outcome.computed) {
    PutError(out, line, outcome.error);
    return;
  }
  out.Put('{');
  PutLine(out, line);
  out.Put("\"Ws\":");
  out.String(outcome.ws);
  out.Put(",\"A\":");
  out.String(outcome.a);
  out.Put(",\"dt\":");
  out.String(outcome.dt);
  out.Put(",\"variables\":{");
  bool first = true;
  for (const auto& [name, value] : outcome.variables) {
    if (!first) out.Put(',');
    first = false;
    out.Key(name);
    if (value) {
      out.String(*value);
    } else {
      out.Put("null");
    }
  }
  out.Put('}');
  if (!outcome.conditions.empty()) {  // relief conditions, only when stated
    out.Put(",\"conditions\":{");
    for (std::size_t i = 0; i < outcome.conditions.size(); ++i) {
      if (i > 0) out.Put(',');
      out.Key(outcome.conditions[i].first);
      out.String(outcome.conditions[i].second);
    }
    out.Put('}');
  }
  out.Put(",\"valve\":");
  // Valve count: "count" first; out of range, "outOfRange" stays for older readers and the
  // count follows it when dt gives one.
  out.Put('{');
  if (outcome.valveOutOfRange) out.Put("\"outOfRange\":true");
  if (outcome.valveCount > 0) {
    if (outcome.valveOutOfRange) out.Put(',');
    out.Put("\"count\":");
    out.Integer(outcome.valveCount);
    out.Put(',');
  }
  if (outcome.valveOutOfRange && outcome.valveCount == 0) {
    out.Put('}');
  } else {
    out.Put("\"do\":");
    out.Integer(outcome.valveDo);
    out.Put(",\"DN\":");
    out.Integer(outcome.valveDn);
    out.Put('}');
  }
  out.Put(",\"notes\":[");
  for (std::size_t i = 0; i < outcome.notes.size(); ++i) {
    if (i > 0) out.Put(',');
    out.Put("{\"code\":");
    out.String(outcome.notes[i].code);
    out.Put(",\"input\":");
    out.String(outcome.notes[i].input);
    out.Put(",\"text\":");
    out.String(outcome.notes[i].text);
    out.Put('}');
  }
  out.Put(']');
  if (!outcome.substance.empty()) {  // media library
    out.Put(",\"substance\":{\"key\":");
    out.String(outcome.substance);
    out.Put(",\"filled\":{");
    for (std::size_t i = 0; i < outcome.substanceFilled.size(); ++i) {
      if (i > 0) out.Put(',');
      out.Key(outcome.substanceFilled[i].first);
      out.String(outcome.substanceFilled[i].second);
    }
    out.Put("}}");
  }
  if (!outcome.reportFailures.empty()) {
    out.Put(",\"reportFailures\":[");
    for (std::size_t i = 0; i < outcome.reportFailures.size(); ++i) {
      if (i > 0) out.Put(',');
      out.String(outcome.reportFailures[i]);
    }
    out.Put(']');
  }
  out.Put('}');
}

}  // namespace valdoria::cli
