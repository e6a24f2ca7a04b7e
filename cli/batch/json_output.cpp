// The command line's JSON and plain-text output, written directly: the objects are flat and
// their shape fixed, so no document tree is built per case.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "calc/numbers/utf8.h"
#include "cli/cases/cases.h"

namespace valdoria::cli {

namespace {

// The high bit of each of the eight bytes of `word` that is not plain: a quote, a backslash,
// a control character or a byte beyond ASCII. The lowest mark is exact (a borrow can only
// mark a byte above a marked one).
std::uint64_t NotPlain(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  const auto zero = [](std::uint64_t v) { return (v - kOnes) & ~v; };
  return (word | zero(word ^ (kOnes * '"')) | zero(word ^ (kOnes * '\\')) |
          ((word - kOnes * 0x20) & ~word)) &
         kHigh;
}

// Bytes that go over as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  return plain;
}();

// Room for the pieces of an object: a string of `length` bytes (each may take six: \u00XX), a
// key, an integer, and everything the objects write of their own.
std::size_t StringRoom(std::size_t length) {
  return 6 * length + 2;
}
std::size_t KeyRoom(std::string_view key) {
  return key.size() + 4;
}
constexpr std::size_t kIntegerRoom = 24;
constexpr std::size_t kFixedRoom = 512;

char* WriteString(std::string_view text, char* o);
char* WriteStringBody(std::string_view text, char* o);

// Writes one object into a buffer the thread keeps, which has room for the most the object can
// take (Room below), so that no piece is checked for room, and appends it to the output in one
// piece. For objects of up to kKeptRoom; larger ones go through AppendingWriter.
class RoomyWriter {
 public:
  static constexpr std::size_t kKeptRoom = std::size_t{1} << 16;

  explicit RoomyWriter(std::string& out) : out_(out) {
    thread_local std::string kept(kKeptRoom, '\0');
    start_ = o_ = kept.data();
  }
  ~RoomyWriter() { out_.append(start_, static_cast<std::size_t>(o_ - start_)); }
  RoomyWriter(const RoomyWriter&) = delete;
  RoomyWriter& operator=(const RoomyWriter&) = delete;

  void Put(char ch) { *o_++ = ch; }
  void Put(std::string_view bytes) {
    std::memcpy(o_, bytes.data(), bytes.size());
    o_ += bytes.size();
  }
  void Integer(long value) { o_ = std::to_chars(o_, o_ + kIntegerRoom, value).ptr; }
  void String(std::string_view text) { o_ = WriteString(text, o_); }

 private:
  std::string& out_;
  char* start_;
  char* o_;
};

// Appends an object to the output piece by piece, a long string in slices through a buffer
// of its own: the large object (a line of long texts) takes no more memory than it is long.
class AppendingWriter {
 public:
  explicit AppendingWriter(std::string& out) : out_(out) {}

  void Put(char ch) { out_.push_back(ch); }
  void Put(std::string_view bytes) { out_.append(bytes); }
  void Integer(long value) {
    char digits[kIntegerRoom];
    out_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  }
  void String(std::string_view text) {
    static constexpr std::size_t kSlice = 4096;
    char buffer[6 * kSlice];
    out_.push_back('"');
    while (!text.empty()) {
      std::size_t cut = std::min(text.size(), kSlice);
      // Not inside a UTF-8 sequence: before a byte that continues none, or one that four
      // continuing bytes end (a sequence has at most three after its first byte).
      const auto continues = [&](std::size_t at) {
        return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
      };
      for (std::size_t back = 0; cut < text.size() && back < 3 && continues(cut - back); ++back) {
        if (!continues(cut - back - 1)) {
          cut -= back + 1;
          break;
        }
      }
      out_.append(buffer, WriteStringBody(text.substr(0, cut), buffer));
      text.remove_prefix(cut);
    }
    out_.push_back('"');
  }

 private:
  std::string& out_;
};

// The escape of a byte below 0x80 that is not plain; returns past it.
char* Escape(unsigned char ch, char* o) {
  static constexpr char kHex[] = "0123456789abcdef";
  *o++ = '\\';
  switch (ch) {
    case '"':
      *o++ = '"';
      break;
    case '\\':
      *o++ = '\\';
      break;
    case '\n':
      *o++ = 'n';
      break;
    case '\t':
      *o++ = 't';
      break;
    case '\r':
      *o++ = 'r';
      break;
    default:
      *o++ = 'u';
      *o++ = '0';
      *o++ = '0';
      *o++ = kHex[ch >> 4];
      *o++ = kHex[ch & 0xF];
  }
  return o;
}

// Writes text as a JSON string to o, which has room for six bytes for each byte of it and
// the quotes; returns past it.
char* WriteString(std::string_view text, char* o) {
  *o++ = '"';
  o = WriteStringBody(text, o);
  *o++ = '"';
  return o;
}

// The same without the quotes.
char* WriteStringBody(std::string_view text, char* o) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    // Plain characters go over eight at a time, up to the first that is not plain.
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      std::memcpy(o, p, sizeof word);
      const std::uint64_t marks = NotPlain(word);
      if (marks == 0) {
        p += 8;
        o += 8;
        continue;
      }
      if constexpr (std::endian::native == std::endian::little) {
        const auto plain = static_cast<std::size_t>(std::countr_zero(marks) / 8);
        p += plain;
        o += plain;
      }
      break;
    }
    if (p == end) break;
    const auto ch = static_cast<unsigned char>(*p);
    if (kPlain[ch]) {
      *o++ = static_cast<char>(ch);
      ++p;
    } else if (ch < 0x80) {
      o = Escape(ch, o);
      ++p;
    } else {
      // A run of characters beyond ASCII (Chinese text), each checked.
      do {
        // The usual one: three bytes, led by E1–EC or EE–EF (no overlong form, no surrogate).
        const auto lead = static_cast<unsigned char>(*p);
        if (end - p >= 3 && lead - 0xE1u <= 0xEFu - 0xE1u && lead != 0xED &&
            (static_cast<unsigned char>(p[1]) & 0xC0) == 0x80 &&
            (static_cast<unsigned char>(p[2]) & 0xC0) == 0x80) {
          o = std::copy_n(p, 3, o);
          p += 3;
          continue;
        }
        const std::size_t length = Utf8SequenceLength(p, end);
        if (length == 0) {
          o = std::copy_n("\xEF\xBF\xBD", 3, o);  // U+FFFD for a byte that is not UTF-8
          ++p;
        } else {
          o = std::copy_n(p, length, o);
          p += length;
        }
      } while (p < end && static_cast<unsigned char>(*p) >= 0x80);
    }
  }
  return o;
}

// The most the --json object of an outcome can take.
std::size_t Room(const CaseOutcome& outcome) {
  if (!outcome.computed) return kFixedRoom + StringRoom(outcome.error.size());
  std::size_t room = kFixedRoom + StringRoom(outcome.ws.size()) + StringRoom(outcome.a.size()) +
                     StringRoom(outcome.dt.size());
  for (const VariableTexts::Entry& entry : outcome.variables.entries()) {
    room += KeyRoom(entry.name) + (entry.empty ? 4 : StringRoom(entry.length));  // null
  }
  for (const auto& [key, text] : outcome.conditions) {
    room += KeyRoom(key) + StringRoom(text.size());
  }
  for (const CaseNote& note : outcome.notes) {
    room += 32 + StringRoom(note.code.size()) + StringRoom(note.input.size()) +
            StringRoom(note.text.size());
  }
  room += StringRoom(outcome.substance.size());
  for (const auto& [key, text] : outcome.substanceFilled) {
    room += KeyRoom(key) + StringRoom(text.size());
  }
  for (const std::string& failure : outcome.reportFailures) {
    room += 1 + StringRoom(failure.size());
  }
  return room;
}

template <class Writer>
void PutLine(Writer& out, long line) {
  if (line <= 0) return;
  out.Put("\"line\":");
  out.Integer(line);
  out.Put(',');
}

template <class Writer>
void PutError(Writer& out, long line, std::string_view message) {
  out.Put('{');
  PutLine(out, line);
  out.Put("\"error\":");
  out.String(message);
  out.Put('}');
}

// A key of the program's own (valid UTF-8, nothing to escape) and its colon.
template <class Writer>
void PutKey(Writer& out, std::string_view key) {
  out.Put('"');
  out.Put(key);
  out.Put("\":");
}

template <class Writer>
void PutOutcome(Writer& out, const CaseOutcome& outcome, long line) {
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
  for (const VariableTexts::Entry& entry : outcome.variables.entries()) {
    if (!first) out.Put(',');
    first = false;
    PutKey(out, entry.name);
    if (entry.empty) {
      out.Put("null");
    } else if (entry.plain) {  // digits, a sign, a point, "E": nothing to escape
      out.Put('"');
      out.Put(outcome.variables.Text(entry));
      out.Put('"');
    } else {
      out.String(outcome.variables.Text(entry));
    }
  }
  out.Put('}');
  if (!outcome.conditions.empty()) {  // relief conditions, only when stated
    out.Put(",\"conditions\":{");
    for (std::size_t i = 0; i < outcome.conditions.size(); ++i) {
      if (i > 0) out.Put(',');
      PutKey(out, outcome.conditions[i].first);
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
      PutKey(out, outcome.substanceFilled[i].first);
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

}  // namespace

std::string HumanText(const CaseOutcome& outcome) {
  const std::string* values[] = {&outcome.ws, &outcome.a, &outcome.dt};
  std::string text;
  for (std::size_t n = 0; n < std::size(values); ++n) {
    text.append(outcome.captions[n]).append(" = ").append(*values[n]).append(" ");
    text.append(outcome.units[n]).append("\n");
  }
  for (const CaseNote& note : outcome.notes) text += "校核提示：" + note.text + "\n";
  return text;
}

void AppendErrorJson(std::string& out, long line, std::string_view message) {
  if (kFixedRoom + StringRoom(message.size()) <= RoomyWriter::kKeptRoom) {
    RoomyWriter writer(out);
    PutError(writer, line, message);
  } else {
    AppendingWriter writer(out);
    PutError(writer, line, message);
  }
}

void AppendJson(std::string& text, const CaseOutcome& outcome, long line) {
  if (Room(outcome) <= RoomyWriter::kKeptRoom) {
    RoomyWriter out(text);
    PutOutcome(out, outcome, line);
  } else {
    AppendingWriter out(text);
    PutOutcome(out, outcome, line);
  }
}

}  // namespace valdoria::cli
