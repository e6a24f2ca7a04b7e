// The command line's JSON and plain-text output, written directly: the objects are flat and
// their shape fixed, so no document tree is built per case.
#include <array>
#include <charconv>
#include <cstdint>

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

void AppendString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (std::size_t i = 0; i < text.size();) {
    // Plain characters go over in one piece.
    static constexpr auto kPlain = [] {
      std::array<bool, 256> plain{};
      for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
      return plain;
    }();
    std::size_t plain = i;
    while (plain < text.size() && kPlain[static_cast<unsigned char>(text[plain])]) ++plain;
    if (plain > i) {
      out.append(text, i, plain - i);
      i = plain;
      continue;
    }
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch < 0x80) {
      switch (ch) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\r':
          out += "\\r";
          break;
        default:
          if (ch < 0x20) {
            out += "\\u00";
            out.push_back(kHex[ch >> 4]);
            out.push_back(kHex[ch & 0xF]);
          } else {
            out.push_back(static_cast<char>(ch));
          }
      }
      ++i;
      continue;
    }
    const std::size_t length = Utf8Length(text, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD for a byte that is not UTF-8
      ++i;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  out.push_back('"');
}

void AppendKey(std::string& out, std::string_view key) {
  AppendString(out, key);
  out.push_back(':');
}

void AppendInteger(std::string& out, long value) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  out.append(buffer, end);
}

void AppendLine(std::string& out, long line) {
  if (line <= 0) return;
  AppendKey(out, "line");
  AppendInteger(out, line);
  out.push_back(',');
}

}  // namespace

std::string HumanText(const CaseOutcome& outcome) {
  std::string text = "安全泄放量Ws = " + outcome.ws + " kg/h\n最小排放面积A = " + outcome.a +
                     " mm²\n安全喉径dt = " + outcome.dt + " mm\n";
  for (const ReviewNote& note : outcome.notes) text += "校核提示：" + note.text + "\n";
  return text;
}

void AppendErrorJson(std::string& out, long line, std::string_view message) {
  out.push_back('{');
  AppendLine(out, line);
  AppendKey(out, "error");
  AppendString(out, message);
  out.push_back('}');
}

void AppendJson(std::string& out, const CaseOutcome& outcome, long line) {
  if (!outcome.computed) {
    AppendErrorJson(out, line, outcome.error);
    return;
  }
  out.push_back('{');
  AppendLine(out, line);
  AppendKey(out, "Ws");
  AppendString(out, outcome.ws);
  out.push_back(',');
  AppendKey(out, "A");
  AppendString(out, outcome.a);
  out.push_back(',');
  AppendKey(out, "dt");
  AppendString(out, outcome.dt);
  out += ",\"variables\":{";
  bool first = true;
  for (const auto& [name, text] : outcome.variables) {
    if (!first) out.push_back(',');
    first = false;
    AppendKey(out, name);
    if (text) {
      AppendString(out, *text);
    } else {
      out += "null";
    }
  }
  out += "},\"valve\":";
  // Valve count: "count" first; out of range, "outOfRange" stays for older readers and the
  // count follows it when dt gives one.
  out.push_back('{');
  if (outcome.valveOutOfRange) out += "\"outOfRange\":true";
  if (outcome.valveCount > 0) {
    if (outcome.valveOutOfRange) out.push_back(',');
    out += "\"count\":";
    AppendInteger(out, outcome.valveCount);
    out.push_back(',');
  }
  if (outcome.valveOutOfRange && outcome.valveCount == 0) {
    out.push_back('}');
  } else {
    out += "\"do\":";
    AppendInteger(out, outcome.valveDo);
    out += ",\"DN\":";
    AppendInteger(out, outcome.valveDn);
    out.push_back('}');
  }
  out += ",\"notes\":[";
  for (std::size_t i = 0; i < outcome.notes.size(); ++i) {
    if (i > 0) out.push_back(',');
    out.push_back('{');
    AppendKey(out, "code");
    AppendString(out, outcome.notes[i].code);
    out.push_back(',');
    AppendKey(out, "input");
    AppendString(out, outcome.notes[i].input);
    out.push_back(',');
    AppendKey(out, "text");
    AppendString(out, outcome.notes[i].text);
    out.push_back('}');
  }
  out.push_back(']');
  if (!outcome.reportFailures.empty()) {
    out += ",\"reportFailures\":[";
    for (std::size_t i = 0; i < outcome.reportFailures.size(); ++i) {
      if (i > 0) out.push_back(',');
      AppendString(out, outcome.reportFailures[i]);
    }
    out.push_back(']');
  }
  out.push_back('}');
}

}  // namespace valdoria::cli
