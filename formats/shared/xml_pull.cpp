#include "formats/shared/xml_pull.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "calc/numbers/utf8.h"

namespace valdoria {

namespace {

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

// What a byte is to the scanners.
enum : unsigned char {
  kEndsName = 1,  // ends a name as Qt's reader reads one: markup, white space, ':'
  kNotFirst = 2,  // cannot start a name
  kInText = 4,    // text stops here: '<', '&', '\r', ']'
  kInValue = 8,   // an attribute's value stops here: '<', '&', white space but ' ', quotes
  kAsciiNameStart = 16,
  kAsciiName = 32,
  kNotLetter = 64,  // neither letter nor digit to Qt's reader
};

constexpr auto kCharacterClass = [] {
  std::array<unsigned char, 256> table{};
  for (const char c : std::string_view(" \t\n\r&#'\"<>[]=%/;?!^|,()+*:")) {
    table[static_cast<unsigned char>(c)] |= kEndsName;
  }
  for (const char c : std::string_view(" \t\n\r&#'\"<>[]()|=%/:;,-+*.?!0123456789")) {
    table[static_cast<unsigned char>(c)] |= kNotFirst;
  }
  for (const char c : std::string_view("<&\r]")) table[static_cast<unsigned char>(c)] |= kInText;
  for (const char c : std::string_view(" \t\n\r&#'\"<>[]()|=%/:;,-+*.?!")) {
    table[static_cast<unsigned char>(c)] |= kNotLetter;
  }
  for (int c = 0; c < 0x20; ++c) table[c] |= kNotLetter;
  for (const char c : std::string_view("<&\t\n\r\"'"))
    table[static_cast<unsigned char>(c)] |= kInValue;
  for (int c = 0; c < 128; ++c) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (letter) table[c] |= kAsciiNameStart;
    if (letter || c == '-' || c == '.' || (c >= '0' && c <= '9')) table[c] |= kAsciiName;
  }
  return table;
}();

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The code point of the UTF-8 sequence at `at`, already checked to be well-formed.
char32_t DecodeAt(std::string_view in, std::size_t at, std::size_t* length) {
  const auto lead = static_cast<unsigned char>(in[at]);
  *length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return Utf8CodePoint(in.data() + at, *length);
}

// XML 1.0's name characters (its fifth edition), the colon apart.
bool IsNameStart(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
         (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c) {
  if (c < 0x80) return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9');
  return IsNameStart(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// A character XML allows.
bool IsChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// An encoding name that stands for UTF-8: "UTF-8", "utf8", "UTF_8", …
bool IsUtf8Name(std::string_view name) {
  std::string folded;
  for (const char c : name) {
    if (c == '-' || c == '_') continue;
    folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return folded == "utf8";
}

// A namespace declaration XML's namespaces forbid: the xml prefix bound to another name or
// its name to another prefix, the xmlns prefix or name bound, a prefix bound to no name.
bool IllegalDeclaration(bool isDefault, std::string_view prefix, std::string_view uri) {
  if (isDefault) return uri == kXmlNamespace || uri == kXmlnsNamespace;
  return (prefix == "xml") != (uri == kXmlNamespace) || uri == kXmlnsNamespace || uri.empty() ||
         prefix == "xmlns";
}

// Line ends normalised: CR LF and a lone CR become LF.
std::string_view WithoutCarriageReturns(std::string_view text, std::string& buffer) {
  if (text.find('\r') == std::string_view::npos) return text;
  buffer.clear();
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '\r') {
      buffer += text[k];
    } else {
      buffer += '\n';
      if (k + 1 < text.size() && text[k + 1] == '\n') ++k;
    }
  }
  return buffer;
}

}  // namespace

XmlPull::XmlPull(std::string_view utf8) : in_(utf8) {}

void XmlPull::Fail(XmlPullError::Kind kind, std::size_t at) const {
  // A CR last may be the first half of a line end still to come: what stops there is cut short.
  if (kind == XmlPullError::Kind::Malformed && at + 1 == in_.size() && in_[at] == '\r') {
    kind = XmlPullError::Kind::Incomplete;
  }
  switch (kind) {
    case XmlPullError::Kind::Doctype:
      throw XmlPullError(kind, "XML中含有文档类型声明（DOCTYPE），不予读取");
    case XmlPullError::Kind::TooDeep:
      throw XmlPullError(kind, "XML的嵌套层次过深");
    case XmlPullError::Kind::Encoding:
      throw XmlPullError(kind, "XML的编码不是UTF-8，不予读取");
    default:
      break;
  }
  // Where: the line and the character on it, both counted from 1.
  std::size_t line = 1;
  std::size_t column = 1;
  at = std::min(at, in_.size());
  for (std::size_t k = 0; k < at; ++k) {
    const char c = in_[k];
    if (c == '\n' || (c == '\r' && (k + 1 >= in_.size() || in_[k + 1] != '\n'))) {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != '\r') {
      ++column;
    }
  }
  throw XmlPullError(
      kind, std::string(kind == XmlPullError::Kind::Incomplete ? "XML不完整" : "XML格式错误") +
                "（第" + std::to_string(line) + "行第" + std::to_string(column) + "列）");
}

// An input that ends inside a UTF-8 sequence (one whose bytes so far are right) is cut short
// there: it is incomplete.
void XmlPull::CutCharacterAtEnd() {
  const auto* bytes = reinterpret_cast<const unsigned char*>(in_.data());
  const std::size_t size = in_.size();
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const unsigned char b = bytes[size - back];
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (length > back && b >= 0xC2 && b < 0xF5) {
      const unsigned char second = back >= 2 ? bytes[size - back + 1] : 0;
      const bool right =
          back < 2 || ((b != 0xE0 || second >= 0xA0) && (b != 0xED || second <= 0x9F) &&
                       (b != 0xF0 || second >= 0x90) && (b != 0xF4 || second <= 0x8F));
      if (right) in_ = in_.substr(0, size - back);
    }
    return;
  }
}

// Every byte once, before any token: well-formed UTF-8 of characters XML allows. What follows
// can then look at bytes alone, and decode only names that are not ASCII.
void XmlPull::CheckCharacters(std::size_t from) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(in_.data());
  const std::size_t size = in_.size();
  std::size_t k = from;
  while (k < size) {
    // Eight bytes at a time while they are printable ASCII (none at or above 0x80, none below
    // 0x20).
    while (k + 8 <= size) {
      std::uint64_t word;
      std::memcpy(&word, bytes + k, 8);
      constexpr std::uint64_t kHigh = 0x8080808080808080u;
      if (((word | (word - 0x2020202020202020u)) & kHigh) != 0) break;
      k += 8;
    }
    if (k >= size) break;
    const unsigned char b = bytes[k];
    if (b >= 0x20 && b < 0x80) {
      ++k;
      continue;
    }
    if (b < 0x80) {
      if (b == '\t' || b == '\n' || b == '\r') {
        ++k;
        continue;
      }
      Malformed(k);
    }
    const std::size_t length = Utf8SequenceLength(in_.data() + k, in_.data() + size);
    if (length == 0) Malformed(k);
    // U+FFFE and U+FFFF are no characters.
    if (b == 0xEF && bytes[k + 1] == 0xBF && bytes[k + 2] >= 0xBE) Malformed(k);
    k += length;
  }
}

std::size_t XmlPull::SkipSpace(std::size_t at) const {
  while (at < in_.size() && IsSpace(in_[at])) ++at;
  return at;
}

// Whether the input has `literal` at `at`; a mismatch is not an error, but an input that ends
// inside it is incomplete.
bool XmlPull::Literal(std::size_t at, std::string_view literal) const {
  const std::string_view rest = in_.substr(std::min(at, in_.size()));
  if (rest.size() < literal.size()) {
    if (literal.substr(0, rest.size()) == rest) Incomplete();
    return false;
  }
  return rest.substr(0, literal.size()) == literal;
}

// Whether this is an XML name without a colon (an NCName).
bool XmlPull::IsNcName(std::string_view name) {
  if (name.empty()) return false;
  // ASCII at once.
  std::size_t k = 0;
  if (kCharacterClass[static_cast<unsigned char>(name[0])] & kAsciiNameStart) {
    k = 1;
    while (k < name.size() && (kCharacterClass[static_cast<unsigned char>(name[k])] & kAsciiName))
      ++k;
    if (k == name.size()) return true;
  }
  while (k < name.size()) {
    std::size_t length = 1;
    const char32_t code = DecodeAt(name, k, &length);
    if (k == 0 ? !IsNameStart(code) : !IsNameChar(code)) return false;
    k += length;
  }
  return true;
}

// The end of the name at `at`, read as loosely as Qt's reader reads names: any
// character but markup and white space; the first no digit, '-', '.' nor ':'; with allowColon
// at most one colon, not at the end (`colon` its place or npos), without it a colon ends the
// name. Whether an element's name or a target is an XML name is checked apart (IsNcName), once
// the name is followed by something.
std::size_t XmlPull::LooseName(std::size_t at, bool allowColon, std::size_t* colon) {
  std::size_t none = std::string_view::npos;
  if (colon == nullptr) colon = &none;
  *colon = std::string_view::npos;
  if (at >= in_.size()) Incomplete();
  if (kCharacterClass[static_cast<unsigned char>(in_[at])] & kNotFirst) Malformed(at);
  const std::size_t end = std::min(in_.size(), at + kMaxName);
  std::size_t k = at + 1;
  for (;;) {
    while (k < end && (kCharacterClass[static_cast<unsigned char>(in_[k])] & kEndsName) == 0) ++k;
    if (k >= in_.size()) Incomplete();
    if (k >= end) Malformed(at);  // longer than any name
    if (in_[k] == ':' && allowColon) {
      if (*colon != std::string_view::npos) Malformed(k);
      *colon = k++;
      continue;
    }
    if (*colon == k - 1) Malformed(k - 1);
    return k;
  }
}

std::string_view XmlPull::Resolve(std::string_view prefix, std::size_t at) const {
  for (std::size_t k = bindings_.size(); k-- > 0;) {
    if (bindings_[k].prefix == prefix) return bindings_[k].uri;
  }
  if (prefix == "xml") return kXmlNamespace;
  if (!prefix.empty()) Malformed(at);  // a prefix no declaration binds
  return {};
}

// The reference at `at` ('&') appended to `out`; the position after it.
std::size_t XmlPull::Reference(std::size_t at, std::string& out) {
  std::size_t k = at + 1;
  if (k >= in_.size()) Incomplete();
  if (in_[k] == '#') {
    // Letters and digits up to ';' (as Qt's reader takes them: any character but
    // markup, white space and punctuation), then read as "x" and hexadecimal digits or as
    // decimal ones.
    const std::size_t first = ++k;
    while (k < in_.size() &&
           (kCharacterClass[static_cast<unsigned char>(in_[k])] & kNotLetter) == 0) {
      ++k;
    }
    if (k >= in_.size()) Incomplete();
    if (k == first || in_[k] != ';') Malformed(k);
    std::string_view digits = in_.substr(first, k - first);
    const bool hex = digits.front() == 'x';
    if (hex) digits.remove_prefix(1);
    char32_t value = 0;
    for (const char c : digits) {
      int digit = -1;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (hex && c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (hex && c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      }
      if (digit < 0) Malformed(at);
      value = std::min<char32_t>(value * (hex ? 16 : 10) + static_cast<char32_t>(digit), 0x110000);
    }
    if (digits.empty() || !IsChar(value)) Malformed(at);
    AppendUtf8(out, value);
    return k + 1;
  }
  const std::size_t end = LooseName(k, false, nullptr);
  if (in_[end] != ';') Malformed(end);
  const std::string_view name = in_.substr(k, end - k);
  if (name == "lt") {
    out += '<';
  } else if (name == "gt") {
    out += '>';
  } else if (name == "amp") {
    out += '&';
  } else if (name == "apos") {
    out += '\'';
  } else if (name == "quot") {
    out += '"';
  } else {
    Malformed(at);  // an entity no declaration could have declared: there is no DOCTYPE
  }
  return end + 1;
}

XmlPull::Token XmlPull::Next() {
  if (done_) return Token::EndDocument;
  attributes_.clear();
  text_ = {};
  cdata_ = false;
  textHasReference_ = false;
  if (closed_) {
    // The element the last EndElement closed: its names lived until now.
    closed_ = false;
    bindings_.resize(open_.back().bindings);
    boundUris_.resize(open_.back().uris);
    open_.pop_back();
    if (open_.empty()) rootClosed_ = true;
  }
  if (pendingEnd_) {
    pendingEnd_ = false;
    closed_ = true;
    const Open& open = open_.back();
    namespaceUri_ = open.namespaceUri;
    name_ = open.name;
    qualifiedName_ = open.qualifiedName;
    return Token::EndElement;
  }
  if (!started_) {
    started_ = true;
    // Fewer than four bytes are never a document (nor enough to tell an encoding by).
    if (in_.size() < 4) Incomplete();
    const auto byte = [this](std::size_t k) { return static_cast<unsigned char>(in_[k]); };
    if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
      pos_ = 3;  // the UTF-8 byte order mark
    } else if ((byte(0) == 0xFE && byte(1) == 0xFF) || (byte(0) == 0xFF && byte(1) == 0xFE) ||
               (byte(0) == 0 && byte(1) == 0)) {
      Fail(XmlPullError::Kind::Encoding, 0);  // UTF-16 or UTF-32
    }
    // The declaration is read first, as far as it goes, then every character is checked.
    CutCharacterAtEnd();
    const std::size_t start = pos_;
    if (in_.substr(pos_, 5) == "<?xml" && pos_ + 5 < in_.size() && IsSpace(in_[pos_ + 5])) {
      ReadDeclaration();
    }
    CheckCharacters(start);
  }
  for (;;) {
    if (pos_ >= in_.size()) {
      if (!rootClosed_) Incomplete();
      done_ = true;
      return Token::EndDocument;
    }
    if (in_[pos_] == '<') return Markup();
    if (!open_.empty()) return Text();
    // Outside the root element only white space.
    const std::size_t k = SkipSpace(pos_);
    if (k < in_.size() && in_[k] != '<') Malformed(k);
    pos_ = k;
  }
}

// The XML declaration at pos_: "version" first, then pseudo-attributes, each name = "value",
// up to "?>"; then what they say is checked: version 1.0, encodings (names that stand for UTF-8)
// and then standalone (yes or no).
void XmlPull::ReadDeclaration() {
  // Characters XML forbids end the declaration at once (malformed UTF-8 is left to the check
  // of every character that follows it).
  const auto forbidden = [this](std::size_t at) {
    const auto c = static_cast<unsigned char>(in_[at]);
    return (c < 0x20 && !IsSpace(static_cast<char>(c))) ||
           (c == 0xEF &&
            (in_.substr(at, 3) == "\xEF\xBF\xBE" || in_.substr(at, 3) == "\xEF\xBF\xBF"));
  };
  const auto value = [this, &forbidden](std::size_t& at, bool version) {
    at = SkipSpace(at);
    if (at >= in_.size()) Incomplete();
    if (in_[at] != '=') Malformed(at);
    at = SkipSpace(at + 1);
    if (at >= in_.size()) Incomplete();
    const char quote = in_[at];
    if (quote != '"' && quote != '\'') Malformed(at);
    std::size_t end = at + 1;
    while (end < in_.size() && in_[end] != quote) {
      const char c = in_[end];
      if (c == '<' || forbidden(end) || (c == '&' && version)) Malformed(end);
      if (c == '&') {
        std::string replaced;
        end = Reference(end, replaced);
      } else {
        ++end;
      }
    }
    if (end >= in_.size()) Incomplete();
    const std::string_view text = in_.substr(at + 1, end - at - 1);
    at = end + 1;
    return text;
  };
  std::size_t k = SkipSpace(pos_ + 5);
  if (!Literal(k, "version")) Malformed(k);
  k += 7;
  const std::size_t versionAt = k;
  const std::string_view version = value(k, true);
  struct Pseudo {
    std::string_view name;
    std::string_view value;
    std::size_t at;
  };
  std::vector<Pseudo> pseudo;
  for (;;) {
    const std::size_t before = k;
    k = SkipSpace(k);
    if (k >= in_.size()) Incomplete();
    if (in_[k] == '?') {
      if (k + 1 >= in_.size()) Incomplete();
      if (in_[k + 1] != '>') Malformed(k + 1);
      k += 2;
      break;
    }
    if (k == before) Malformed(k);  // pseudo-attributes are set apart by white space
    if (forbidden(k)) Malformed(k);
    std::size_t colon = 0;
    const std::size_t end = LooseName(k, true, &colon);
    Pseudo attribute{in_.substr(k, end - k), {}, k};
    k = end;
    attribute.value = value(k, false);
    const bool isDefault = attribute.name == "xmlns";
    if ((isDefault || attribute.name.substr(0, 6) == "xmlns:") &&
        IllegalDeclaration(isDefault,
                           attribute.name.substr(std::min<std::size_t>(6, attribute.name.size())),
                           attribute.value)) {
      Malformed(attribute.at);  // held to the rules of a namespace declaration at once
    }
    pseudo.push_back(attribute);
  }
  if (version != "1.0") Malformed(versionAt);
  bool otherEncoding = false;
  std::size_t encodingAt = 0;
  bool standaloneSeen = false;  // as Qt's reader, a pseudo-attribute may come again
  for (const Pseudo& attribute : pseudo) {
    if (attribute.name == "encoding" && !standaloneSeen) {
      const std::string_view name = attribute.value;
      const bool valid =
          !name.empty() &&
          ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) &&
          std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                   c == '.' || c == '_' || c == '-';
          });
      if (!valid) Malformed(attribute.at);
      if (!IsUtf8Name(name)) otherEncoding = true;
      encodingAt = attribute.at;
    } else if (attribute.name == "standalone") {
      if (attribute.value != "yes" && attribute.value != "no") Malformed(attribute.at);
      standaloneSeen = true;
    } else {
      Malformed(attribute.at);  // no other, a namespace declaration neither
    }
  }
  if (otherEncoding) Fail(XmlPullError::Kind::Encoding, encodingAt);
  pos_ = k;
}

XmlPull::Token XmlPull::Markup() {
  if (pos_ + 1 >= in_.size()) Incomplete();
  switch (in_[pos_ + 1]) {
    case '/':
      return EndTag();
    case '!':
      return CommentOrCdata();
    case '?':
      return Instruction();
    default:
      return StartTag();
  }
}

XmlPull::Token XmlPull::StartTag() {
  const std::size_t tagAt = pos_;
  std::size_t colon = 0;
  std::size_t k = LooseName(pos_ + 1, true, &colon);
  const std::string_view qualified = in_.substr(pos_ + 1, k - pos_ - 1);
  const std::string_view prefix =
      colon == std::string_view::npos ? std::string_view() : in_.substr(pos_ + 1, colon - pos_ - 1);
  const std::string_view local =
      colon == std::string_view::npos ? qualified : in_.substr(colon + 1, k - colon - 1);
  if ((!prefix.empty() && !IsNcName(prefix)) || !IsNcName(local)) Malformed(pos_ + 1);

  raw_.clear();
  spans_.clear();
  valueBuffer_.clear();
  bool empty = false;
  for (;;) {
    const std::size_t s = SkipSpace(k);
    if (s >= in_.size()) Incomplete();
    const char c = in_[s];
    if (c == '>') {
      k = s + 1;
      break;
    }
    if (c == '/') {
      if (s + 1 >= in_.size()) Incomplete();
      if (in_[s + 1] != '>') Malformed(s + 1);
      k = s + 2;
      empty = true;
      break;
    }
    if (s == k) Malformed(s);  // an attribute needs white space before it
    RawAttribute attribute;
    attribute.at = s;
    const std::size_t end = LooseName(s, true, &colon);
    attribute.qualifiedName = in_.substr(s, end - s);
    attribute.prefix =
        colon == std::string_view::npos ? std::string_view() : in_.substr(s, colon - s);
    attribute.name = colon == std::string_view::npos ? attribute.qualifiedName
                                                     : in_.substr(colon + 1, end - colon - 1);
    k = SkipSpace(end);
    if (k >= in_.size()) Incomplete();
    if (in_[k] != '=') Malformed(k);
    k = SkipSpace(k + 1);
    if (k >= in_.size()) Incomplete();
    const char quote = in_[k];
    if (quote != '"' && quote != '\'') Malformed(k);
    // The value, references replaced and white space normalised: a view into the input where
    // nothing had to be, into valueBuffer_ otherwise (made a view once it has stopped growing).
    std::size_t v = k + 1;
    bool plain = true;
    const std::size_t buffered = valueBuffer_.size();
    for (;;) {
      const std::size_t run = v;
      while (v < in_.size() &&
             (kCharacterClass[static_cast<unsigned char>(in_[v])] & kInValue) == 0) {
        ++v;
      }
      if (!plain) valueBuffer_.append(in_.data() + run, v - run);
      if (v >= in_.size()) Incomplete();
      const char c = in_[v];
      if (c == quote) break;
      if (c == '<') Malformed(v);
      if (c == '"' || c == '\'') {  // the other quote
        if (!plain) valueBuffer_ += c;
        ++v;
        continue;
      }
      if (plain) {
        plain = false;
        valueBuffer_.append(in_.data() + k + 1, v - k - 1);
      }
      if (c == '&') {
        v = Reference(v, valueBuffer_);
      } else {
        valueBuffer_ += ' ';
        v += c == '\r' && v + 1 < in_.size() && in_[v + 1] == '\n' ? 2 : 1;
      }
    }
    spans_.push_back(plain ? Span{false, k + 1, v - k - 1}
                           : Span{true, buffered, valueBuffer_.size() - buffered});
    const bool isDefault = attribute.prefix.empty() && attribute.name == "xmlns";
    if ((isDefault || attribute.prefix == "xmlns") &&
        IllegalDeclaration(isDefault, isDefault ? std::string_view() : attribute.name,
                           plain ? in_.substr(k + 1, v - k - 1)
                                 : std::string_view(valueBuffer_).substr(buffered))) {
      Malformed(s);
    }
    raw_.push_back(attribute);
    k = v + 1;
  }

  const auto valueOf = [this](std::size_t n) {
    const auto& span = spans_[n];
    return span.buffered ? std::string_view(valueBuffer_).substr(span.begin, span.size)
                         : in_.substr(span.begin, span.size);
  };

  // Namespace declarations first: they hold for the element's own name and attributes.
  const std::size_t bindingsOutside = bindings_.size();
  const std::size_t urisOutside = boundUris_.size();
  for (std::size_t n = 0; n < raw_.size(); ++n) {
    const RawAttribute& attribute = raw_[n];
    Binding binding;
    if (attribute.prefix.empty() && attribute.name == "xmlns") {
      binding.prefix = {};
    } else if (attribute.prefix == "xmlns") {
      binding.prefix = attribute.name;
    } else {
      continue;
    }
    const std::string_view uri = valueOf(n);
    if (spans_[n].buffered) {
      boundUris_.emplace_back(uri);
      binding.uri = boundUris_.back();
    } else {
      binding.uri = uri;
    }
    bindings_.push_back(binding);
  }
  declarationsBegin_ = bindingsOutside;
  declarationsEnd_ = bindings_.size();

  namespaceUri_ = Resolve(prefix, tagAt + 1);
  name_ = local;
  qualifiedName_ = qualified;
  for (std::size_t n = 0; n < raw_.size(); ++n) {
    const RawAttribute& raw = raw_[n];
    if ((raw.prefix.empty() && raw.name == "xmlns") || raw.prefix == "xmlns") continue;
    Attribute attribute;
    attribute.namespaceUri = raw.prefix.empty() ? std::string_view() : Resolve(raw.prefix, raw.at);
    attribute.name = raw.name;
    attribute.qualifiedName = raw.qualifiedName;
    attribute.value = valueOf(n);
    attributes_.push_back(attribute);
  }
  // An attribute twice: the same local name in the same namespace. Sorted when there are many,
  // so that a tag with thousands of attributes costs no more than their number times its log.
  if (attributes_.size() <= 16) {
    for (std::size_t i = 1; i < attributes_.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        if (attributes_[i].name == attributes_[j].name &&
            attributes_[i].namespaceUri == attributes_[j].namespaceUri) {
          Malformed(raw_.front().at);
        }
      }
    }
  } else {
    std::vector<std::size_t> order(attributes_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto key = [this](std::size_t n) {
      return std::pair(attributes_[n].name, attributes_[n].namespaceUri);
    };
    std::sort(order.begin(), order.end(),
              [&key](std::size_t a, std::size_t b) { return key(a) < key(b); });
    for (std::size_t i = 1; i < order.size(); ++i) {
      if (key(order[i]) == key(order[i - 1])) Malformed(raw_.front().at);
    }
  }

  if (rootClosed_) Malformed(tagAt);  // a second root element
  if (open_.size() >= static_cast<std::size_t>(kMaxDepth)) Fail(XmlPullError::Kind::TooDeep, tagAt);
  open_.push_back({qualified, namespaceUri_, local, bindingsOutside, urisOutside});
  pendingEnd_ = empty;
  pos_ = k;
  return Token::StartElement;
}

XmlPull::Token XmlPull::EndTag() {
  const std::size_t at = pos_ + 2;
  if (open_.empty()) Malformed(pos_ + 1);  // no element to end
  std::size_t colon = 0;
  const std::size_t end = LooseName(at, true, &colon);
  const std::size_t k = SkipSpace(end);
  if (k >= in_.size()) Incomplete();
  if (in_[k] != '>') Malformed(k);
  if (open_.empty() || open_.back().qualifiedName != in_.substr(at, end - at)) Malformed(at);
  pos_ = k + 1;
  pendingEnd_ = true;
  return Next();
}

XmlPull::Token XmlPull::CommentOrCdata() {
  const std::size_t at = pos_;
  if (Literal(at, "<!--")) {
    const std::size_t end = in_.find("--", at + 4);
    if (end == std::string_view::npos || end + 2 >= in_.size()) Incomplete();
    if (in_[end + 2] != '>') Malformed(end + 2);  // "--" only where the comment ends
    text_ = WithoutCarriageReturns(in_.substr(at + 4, end - at - 4), textBuffer_);
    pos_ = end + 3;
    return Token::Comment;
  }
  if (Literal(at, "<![CDATA[")) {
    if (open_.empty()) Malformed(at);
    const std::size_t end = in_.find("]]>", at + 9);
    if (end == std::string_view::npos) Incomplete();
    text_ = WithoutCarriageReturns(in_.substr(at + 9, end - at - 9), textBuffer_);
    cdata_ = true;
    pos_ = end + 3;
    return Token::Characters;
  }
  if (Literal(at, "<!DOCTYPE")) Fail(XmlPullError::Kind::Doctype, at);
  if (in_.substr(at + 2) == "-\r") Incomplete();  // "<!-" and half a line end, perhaps "<!--"
  Malformed(at + 2);
}

XmlPull::Token XmlPull::Instruction() {
  const std::size_t at = pos_ + 2;
  const std::size_t end = LooseName(at, false, nullptr);
  std::size_t begin = end;
  if (!Literal(end, "?>")) {
    if (!IsSpace(in_[end])) Malformed(end);
    begin = SkipSpace(end);
  }
  const std::size_t close = in_.find("?>", begin);
  if (close == std::string_view::npos) Incomplete();
  const std::string_view target = in_.substr(at, end - at);
  if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
      (target[2] | 0x20) == 'l') {
    Malformed(at);  // an XML declaration, and not at the start
  }
  if (!IsNcName(target)) Malformed(at);
  name_ = target;
  text_ = WithoutCarriageReturns(in_.substr(begin, close - begin), textBuffer_);
  pos_ = close + 2;
  return Token::ProcessingInstruction;
}

XmlPull::Token XmlPull::Text() {
  const std::size_t begin = pos_;
  std::size_t k = begin;
  const std::size_t size = in_.size();
  // The common case: no reference and no CR, a view into the input.
  for (;;) {
    while (k < size && (kCharacterClass[static_cast<unsigned char>(in_[k])] & kInText) == 0) ++k;
    if (k < size && in_[k] == ']') {
      if (in_.substr(k, 3) == "]]>") Malformed(k);
      ++k;
      continue;
    }
    break;
  }
  if (k >= size || in_[k] == '<') {
    text_ = in_.substr(begin, k - begin);
    pos_ = k;
    return Token::Characters;
  }
  // References or line ends to replace: decoded once, from here on.
  textBuffer_.assign(in_.data() + begin, k - begin);
  while (k < size && in_[k] != '<') {
    const char c = in_[k];
    if (c == '&') {
      k = Reference(k, textBuffer_);
      textHasReference_ = true;
    } else if (c == '\r') {
      textBuffer_ += '\n';
      k += k + 1 < size && in_[k + 1] == '\n' ? 2 : 1;
    } else {
      if (c == ']' && in_.substr(k, 3) == "]]>") Malformed(k);
      textBuffer_ += c;
      ++k;
    }
  }
  text_ = textBuffer_;
  pos_ = k;
  return Token::Characters;
}

bool XmlPull::isWhitespace() const {
  if (cdata_ || textHasReference_) return false;
  return std::all_of(text_.begin(), text_.end(), [](char c) { return IsSpace(c); });
}

std::string_view XmlPull::AttributeValue(std::string_view localName) const {
  for (const Attribute& attribute : attributes_) {
    if (attribute.name == localName) return attribute.value;
  }
  return {};
}

std::vector<XmlPull::Declaration> XmlPull::namespaceDeclarations() const {
  std::vector<Declaration> out;
  for (std::size_t k = declarationsBegin_; k < declarationsEnd_ && k < bindings_.size(); ++k) {
    out.push_back({bindings_[k].prefix, bindings_[k].uri});
  }
  return out;
}

}  // namespace valdoria
