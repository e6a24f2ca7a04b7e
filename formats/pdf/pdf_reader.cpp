#include "formats/pdf/pdf_reader.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "document/visible_text.h"
#include "formats/shared/package.h"
#include "formats/shared/part_reading.h"
#include "formats/shared/statement_contents.h"

namespace valdoria {

namespace {

[[noreturn]] void Refuse(const std::string& why) {
  throw StatementReadError(why);
}

// An object that cannot be parsed; the scan goes on after it.
struct Malformed {};

constexpr int kMaxDepth = 64;                            // nesting of arrays and dictionaries
constexpr int kMaxReferenceHops = 16;                    // a reference to a reference to …
constexpr std::size_t kMaxNameTreeNodes = 10000;         // nodes of the embedded files' name tree
constexpr std::size_t kMaxObjectStreamBytes = 4u << 20;  // one object stream, decompressed
// What looking at one item of a list costs the reading's work, beyond the bytes it was read
// from: a name tree may name one list from many nodes.
constexpr std::size_t kItemWork = 16;

bool IsWhite(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}
bool IsDelimiter(char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
         c == '}' || c == '/' || c == '%';
}
bool IsRegular(char c) {
  return !IsWhite(c) && !IsDelimiter(c);
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Obj {
  enum class Kind {
    kNull,
    kBool,
    kInteger,
    kReal,
    kName,
    kString,
    kArray,
    kDictionary,
    kReference
  };
  Kind kind = Kind::kNull;
  std::int64_t integer = 0;  // kBool, kInteger; kReference: the object number
  std::string text;          // kName (decoded, without the "/"), kString (its bytes), kReal
  std::vector<Obj> items;    // kArray; kDictionary: key (a kName), value, key, value, …

  const Obj* Get(std::string_view key) const {
    if (kind != Kind::kDictionary) return nullptr;
    for (std::size_t k = 0; k + 1 < items.size(); k += 2) {
      if (items[k].text == key) return &items[k + 1];
    }
    return nullptr;
  }
  bool IsName(std::string_view name) const { return kind == Kind::kName && text == name; }
};

const Obj kNullObject;

// Reads PDF values from `data` at a position. Every step consumes at least one byte or throws
// Malformed, so no input makes it loop. The bytes it reads are charged to the reading's work,
// the values and the bytes of the strings and names it builds to its memory, as they are built.
class Parser {
 public:
  Parser(std::string_view data, std::size_t pos, ReadBudget& budget)
      : data_(data), pos_(pos), budget_(budget) {}

  std::size_t pos() const { return pos_; }

  // One value with what it holds; the bytes read are charged whether or not it is well formed.
  Obj Parse() {
    const std::size_t start = pos_;
    try {
      Obj value = Value();
      budget_.Work(pos_ - start);
      return value;
    } catch (const Malformed&) {
      budget_.Work(pos_ - start);
      throw;
    }
  }

  void SkipWhite() {
    while (pos_ < data_.size()) {
      const char c = data_[pos_];
      if (IsWhite(c)) {
        ++pos_;
      } else if (c == '%') {
        while (pos_ < data_.size() && data_[pos_] != '\n' && data_[pos_] != '\r') ++pos_;
      } else {
        break;
      }
    }
  }

  // Whether the next token is this keyword; when it is, pos() is at its first byte.
  bool AtKeyword(std::string_view keyword) {
    SkipWhite();
    return data_.substr(pos_).starts_with(keyword) &&
           (pos_ + keyword.size() == data_.size() || !IsRegular(data_[pos_ + keyword.size()]));
  }

  // A non-negative integer, or nullopt (pos() unchanged).
  std::optional<std::int64_t> Integer() {
    const std::size_t start = pos_;
    SkipWhite();
    std::size_t end = pos_;
    while (end < data_.size() && IsDigit(data_[end])) ++end;
    budget_.Work(end - start);
    if (end == pos_ || end - pos_ > 18 || (end < data_.size() && IsRegular(data_[end]))) {
      return std::nullopt;
    }
    std::int64_t value = 0;
    std::from_chars(data_.data() + pos_, data_.data() + end, value);
    pos_ = end;
    return value;
  }

 private:
  Obj Value(int depth = 0) {
    if (depth > kMaxDepth) throw Malformed{};
    budget_.Values(sizeof(Obj));
    SkipWhite();
    if (pos_ >= data_.size()) throw Malformed{};
    const char c = data_[pos_];
    if (c == '/') return Name();
    if (c == '(') return LiteralString();
    if (c == '<') {
      if (pos_ + 1 < data_.size() && data_[pos_ + 1] == '<') return Dictionary(depth);
      return HexString();
    }
    if (c == '[') return Array(depth);
    if (IsDigit(c) || c == '+' || c == '-' || c == '.') return NumberOrReference();
    if (!IsRegular(c)) throw Malformed{};
    const std::size_t start = pos_;
    while (pos_ < data_.size() && IsRegular(data_[pos_])) ++pos_;
    const std::string_view word = data_.substr(start, pos_ - start);
    Obj out;
    if (word == "true" || word == "false") {
      out.kind = Obj::Kind::kBool;
      out.integer = word == "true";
    } else if (word != "null") {
      throw Malformed{};  // a keyword where a value belongs (endobj, stream, …)
    }
    return out;
  }

  // A byte of a name or a string, charged before it is kept.
  void Keep(Obj& out, char c) {
    if (out.text.size() >= 15) budget_.Values(1);  // beyond what the string holds in itself
    out.text.push_back(c);
  }

  Obj Name() {
    ++pos_;
    Obj out;
    out.kind = Obj::Kind::kName;
    while (pos_ < data_.size() && IsRegular(data_[pos_])) {
      const char c = data_[pos_++];
      if (c == '#' && pos_ + 1 < data_.size() && HexValue(data_[pos_]) >= 0 &&
          HexValue(data_[pos_ + 1]) >= 0) {
        Keep(out, static_cast<char>(HexValue(data_[pos_]) * 16 + HexValue(data_[pos_ + 1])));
        pos_ += 2;
      } else {
        Keep(out, c);
      }
    }
    return out;
  }

  Obj LiteralString() {
    ++pos_;
    Obj out;
    out.kind = Obj::Kind::kString;
    int open = 1;
    while (pos_ < data_.size()) {
      char c = data_[pos_++];
      if (c == '(') {
        ++open;
      } else if (c == ')') {
        if (--open == 0) return out;
      } else if (c == '\\') {
        if (pos_ >= data_.size()) break;
        c = data_[pos_++];
        switch (c) {
          case 'n':
            c = '\n';
            break;
          case 'r':
            c = '\r';
            break;
          case 't':
            c = '\t';
            break;
          case 'b':
            c = '\b';
            break;
          case 'f':
            c = '\f';
            break;
          case '\r':
            if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
            continue;
          case '\n':
            continue;
          default:
            if (c >= '0' && c <= '7') {
              int value = c - '0';
              for (int k = 0;
                   k < 2 && pos_ < data_.size() && data_[pos_] >= '0' && data_[pos_] <= '7'; ++k) {
                value = value * 8 + (data_[pos_++] - '0');
              }
              c = static_cast<char>(value & 0xFF);
            }
        }
      }
      Keep(out, c);
    }
    throw Malformed{};
  }

  Obj HexString() {
    ++pos_;
    Obj out;
    out.kind = Obj::Kind::kString;
    int high = -1;
    while (pos_ < data_.size()) {
      const char c = data_[pos_++];
      if (c == '>') {
        if (high >= 0) Keep(out, static_cast<char>(high * 16));
        return out;
      }
      if (IsWhite(c)) continue;
      const int value = HexValue(c);
      if (value < 0) throw Malformed{};
      if (high < 0) {
        high = value;
      } else {
        Keep(out, static_cast<char>(high * 16 + value));
        high = -1;
      }
    }
    throw Malformed{};
  }

  Obj Array(int depth) {
    ++pos_;
    Obj out;
    out.kind = Obj::Kind::kArray;
    for (;;) {
      SkipWhite();
      if (pos_ >= data_.size()) throw Malformed{};
      if (data_[pos_] == ']') {
        ++pos_;
        return out;
      }
      out.items.push_back(Value(depth + 1));
    }
  }

  Obj Dictionary(int depth) {
    pos_ += 2;
    Obj out;
    out.kind = Obj::Kind::kDictionary;
    for (;;) {
      SkipWhite();
      if (pos_ + 1 < data_.size() && data_[pos_] == '>' && data_[pos_ + 1] == '>') {
        pos_ += 2;
        return out;
      }
      Obj key = Value(depth + 1);
      if (key.kind != Obj::Kind::kName) throw Malformed{};
      Obj value = Value(depth + 1);
      out.items.push_back(std::move(key));
      out.items.push_back(std::move(value));
    }
  }

  Obj NumberOrReference() {
    const std::size_t start = pos_;
    if (data_[pos_] == '+' || data_[pos_] == '-') ++pos_;
    bool digits = false;
    bool point = false;
    while (pos_ < data_.size() && (IsDigit(data_[pos_]) || (data_[pos_] == '.' && !point))) {
      if (data_[pos_] == '.') {
        point = true;
      } else {
        digits = true;
      }
      ++pos_;
    }
    if (!digits) throw Malformed{};
    Obj out;
    if (point || pos_ - start > 18) {
      out.kind = Obj::Kind::kReal;  // kept as written: only a drawing's comparison reads it
      for (std::size_t k = start; k < pos_; ++k) Keep(out, data_[k]);
      return out;
    }
    out.kind = Obj::Kind::kInteger;
    std::from_chars(data_.data() + start + (data_[start] == '+'), data_.data() + pos_, out.integer);
    // "12 0 R": a reference.
    if (IsDigit(data_[start])) {
      const std::size_t after = pos_;
      if (Integer() && AtKeyword("R")) {
        ++pos_;
        out.kind = Obj::Kind::kReference;
        return out;
      }
      pos_ = after;
    }
    return out;
  }

  std::string_view data_;
  std::size_t pos_;
  ReadBudget& budget_;
};

struct Entry {
  Obj value;
  bool stream = false;
  std::size_t dataBegin = 0;  // the stream's bytes: from after "stream" and its line end
  std::size_t dataEnd = 0;    // to "endstream" (its line end left out)
  std::size_t order = 0;      // where it stands in the file: the later definition wins
};

enum class Decoded { kDone, kDamaged, kTooLarge, kUnsupported };

// Every byte taken in and given out is charged to the reading's work as it goes, those of a
// stream that turns out damaged or too large included.
Decoded Inflate(std::string_view in, std::size_t limit, std::string& out, ReadBudget& budget) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return Decoded::kDamaged;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());  // at most the file's size, far below 4 GiB
  std::string result;
  Decoded status = Decoded::kDone;
  char buffer[64 * 1024];
  for (;;) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    const uInt before = z.avail_in;
    const int code = inflate(&z, Z_NO_FLUSH);
    const std::size_t produced = sizeof buffer - z.avail_out;
    try {
      budget.Work(produced + (before - z.avail_in));
    } catch (...) {
      inflateEnd(&z);
      throw;
    }
    if (result.size() + produced > limit) {
      status = Decoded::kTooLarge;
      break;
    }
    result.append(buffer, produced);
    if (code == Z_STREAM_END) break;
    // Z_BUF_ERROR: no progress was possible, the input ended before the stream did.
    if (code != Z_OK) {
      status = Decoded::kDamaged;
      break;
    }
  }
  inflateEnd(&z);
  if (status == Decoded::kDone) out = std::move(result);
  return status;
}

// Every object of a PDF file, found by scanning it: the cross-reference tables are not
// needed (and a damaged or re-saved file's are not trusted).
class PdfObjects {
 public:
  PdfObjects(std::string_view data, const StatementReadLimits& limits, ReadBudget& budget)
      : data_(data), limits_(limits), budget_(budget) {
    Scan();
    FindEncryption();
    UnpackObjectStreams();
  }

  bool empty() const { return entries_.empty(); }
  std::string_view data() const { return data_; }
  // Whether a trailer (or a cross-reference stream, which stands for one) has /Encrypt.
  bool encrypted() const { return encrypted_; }
  ReadBudget& budget() const { return budget_; }

  // The object a reference stands for (following references to references), or null.
  const Entry* EntryOf(const Obj& obj) const {
    const Obj* current = &obj;
    const Entry* entry = nullptr;
    for (int hop = 0; hop < kMaxReferenceHops && current->kind == Obj::Kind::kReference; ++hop) {
      const auto found = entries_.find(current->integer);
      if (found == entries_.end()) return nullptr;
      entry = &found->second;
      current = &entry->value;
    }
    return current->kind == Obj::Kind::kReference ? nullptr : entry;
  }

  // The value itself, or what a reference stands for (null when missing).
  const Obj& Resolve(const Obj* obj) const {
    if (obj == nullptr) return kNullObject;
    if (obj->kind != Obj::Kind::kReference) return *obj;
    const Entry* entry = EntryOf(*obj);
    return entry != nullptr ? entry->value : kNullObject;
  }

  // The stream's bytes with its filters undone, at most `limit`. `filter` names a filter
  // this reader does not undo.
  Decoded StreamData(const Entry& entry, std::size_t limit, std::string& out,
                     std::string& filter) const {
    const std::string_view raw = RawStream(entry);
    std::string data;
    bool inflated = false;  // else the bytes are still `raw`
    const Obj& filters = Resolve(entry.value.Get("Filter"));
    std::vector<const Obj*> names;
    if (filters.kind == Obj::Kind::kName) {
      names.push_back(&filters);
    } else if (filters.kind == Obj::Kind::kArray) {
      for (const Obj& item : filters.items) names.push_back(&Resolve(&item));
    } else if (filters.kind != Obj::Kind::kNull) {
      return Decoded::kDamaged;
    }
    const Obj& parameters = Resolve(entry.value.Get("DecodeParms"));
    for (std::size_t k = 0; k < names.size(); ++k) {
      const Obj* name = names[k];
      if (!name->IsName("FlateDecode") && !name->IsName("Fl")) {
        filter = name->kind == Obj::Kind::kName ? name->text : "?";
        return Decoded::kUnsupported;
      }
      // A predictor (for images) is not what an embedded file uses.
      const Obj& own = parameters.kind == Obj::Kind::kArray && k < parameters.items.size()
                           ? Resolve(&parameters.items[k])
                           : parameters;
      const Obj& predictor = Resolve(own.Get("Predictor"));
      if (predictor.kind == Obj::Kind::kInteger && predictor.integer > 1) {
        filter = "FlateDecode /Predictor";
        return Decoded::kUnsupported;
      }
      std::string result;
      const Decoded status =
          Inflate(inflated ? std::string_view(data) : raw, limit, result, budget_);
      if (status != Decoded::kDone) return status;
      data = std::move(result);
      inflated = true;
    }
    if (!inflated) {
      if (raw.size() > limit) return Decoded::kTooLarge;
      data.assign(raw);
    }
    out = std::move(data);
    return Decoded::kDone;
  }

  template <class F>
  void ForEach(F visit) const {
    for (const auto& [number, entry] : entries_) visit(entry);
  }

  // The catalog defined last, or null.
  const Entry* Catalog() const {
    const Entry* found = nullptr;
    for (const auto& [number, entry] : entries_) {
      if (Resolve(entry.value.Get("Type")).IsName("Catalog") &&
          (found == nullptr || entry.order > found->order)) {
        found = &entry;
      }
    }
    return found;
  }

 private:
  // "N G obj" ending at `hit` (the "obj"): the object number, else nullopt.
  std::optional<std::int64_t> ObjectNumberBefore(std::size_t hit, std::size_t& start) const {
    std::size_t k = hit;
    const auto skip = [&](bool digits) {
      const std::size_t end = k;
      while (k > 0 && (digits ? IsDigit(data_[k - 1]) : IsWhite(data_[k - 1])) && end - k <= 18)
        --k;
      return end - k;
    };
    if (skip(false) == 0) return std::nullopt;
    const std::size_t generation = skip(true);
    if (generation == 0 || generation > 10) return std::nullopt;
    if (skip(false) == 0) return std::nullopt;
    const std::size_t numberEnd = k;
    const std::size_t digits = skip(true);
    if (digits == 0 || digits > 10 || (k > 0 && IsRegular(data_[k - 1]))) return std::nullopt;
    std::int64_t number = 0;
    std::from_chars(data_.data() + k, data_.data() + numberEnd, number);
    start = k;
    return number;
  }

  bool EndstreamAt(std::size_t pos) const {
    const std::size_t start = pos;
    while (pos < data_.size() && IsWhite(data_[pos])) ++pos;
    budget_.Work(pos - start);
    return data_.substr(pos).starts_with("endstream");
  }

  void Scan() {
    std::size_t pos = 0;
    std::size_t objects = 0;
    for (;;) {
      const std::size_t hit = data_.find("obj", pos);
      budget_.Work((hit == std::string_view::npos ? data_.size() : hit) - pos);
      if (hit == std::string_view::npos) break;
      pos = hit + 3;
      if (pos < data_.size() && IsRegular(data_[pos])) continue;
      std::size_t start = 0;
      const std::optional<std::int64_t> number = ObjectNumberBefore(hit, start);
      if (!number) continue;
      Parser parser(data_, hit + 3, budget_);
      Entry entry;
      entry.order = start;
      try {
        entry.value = parser.Parse();
      } catch (const Malformed&) {
        continue;
      }
      std::size_t end = parser.pos();
      if (entry.value.kind == Obj::Kind::kDictionary && parser.AtKeyword("stream")) {
        std::size_t begin = parser.pos() + 6;
        if (begin < data_.size() && data_[begin] == '\r') ++begin;
        if (begin < data_.size() && data_[begin] == '\n') ++begin;
        entry.stream = true;
        entry.dataBegin = begin;
        const Obj* length = entry.value.Get("Length");
        if (length != nullptr && length->kind == Obj::Kind::kInteger && length->integer >= 0 &&
            static_cast<std::uint64_t>(length->integer) <= data_.size() - begin &&
            EndstreamAt(begin + static_cast<std::size_t>(length->integer))) {
          entry.dataEnd = begin + static_cast<std::size_t>(length->integer);
        } else {
          const std::size_t keyword = data_.find("endstream", begin);
          entry.dataEnd = keyword == std::string_view::npos ? data_.size() : keyword;
          budget_.Work(entry.dataEnd - begin);
          if (entry.dataEnd > begin && data_[entry.dataEnd - 1] == '\n') --entry.dataEnd;
          if (entry.dataEnd > begin && data_[entry.dataEnd - 1] == '\r') --entry.dataEnd;
        }
        end = entry.dataEnd;
      }
      pos = std::max(pos, end);
      Add(*number, std::move(entry), objects);
    }
  }

  // "trailer" and the dictionary after it, wherever it stands: an update appends its own.
  void FindEncryption() {
    for (const auto& [number, entry] : entries_) {
      if (entry.stream && Resolve(entry.value.Get("Type")).IsName("XRef") &&
          entry.value.Get("Encrypt") != nullptr) {
        encrypted_ = true;
        return;
      }
    }
    std::size_t pos = 0;
    for (;;) {
      const std::size_t hit = data_.find("trailer", pos);
      budget_.Work((hit == std::string_view::npos ? data_.size() : hit) - pos);
      if (hit == std::string_view::npos) return;
      pos = hit + 7;
      Parser parser(data_, pos, budget_);
      try {
        const Obj trailer = parser.Parse();
        const Obj* encrypt = trailer.Get("Encrypt");
        if (encrypt != nullptr && encrypt->kind != Obj::Kind::kNull) {
          encrypted_ = true;
          return;
        }
      } catch (const Malformed&) {
      }
      pos = std::max(pos, parser.pos());
    }
  }

  void Add(std::int64_t number, Entry entry, std::size_t& objects) {
    // What an entry costs in the table beside its value's own values.
    budget_.Values(sizeof(Entry) + 4 * sizeof(void*));
    if (++objects > limits_.pdfObjects) {
      Refuse("PDF文件中的对象过多（超过" + std::to_string(limits_.pdfObjects) +
             "个），不像是计算书");
    }
    auto [it, inserted] = entries_.try_emplace(number);
    if (inserted || it->second.order <= entry.order) it->second = std::move(entry);
  }

  // The stream's bytes as the file has them: `Length` when it is right, else up to
  // "endstream".
  std::string_view RawStream(const Entry& entry) const {
    const Obj& length = Resolve(entry.value.Get("Length"));
    if (length.kind == Obj::Kind::kInteger && length.integer >= 0 &&
        static_cast<std::uint64_t>(length.integer) <= data_.size() - entry.dataBegin &&
        EndstreamAt(entry.dataBegin + static_cast<std::size_t>(length.integer))) {
      return data_.substr(entry.dataBegin, static_cast<std::size_t>(length.integer));
    }
    return data_.substr(entry.dataBegin, entry.dataEnd - entry.dataBegin);
  }

  // The objects packed into object streams, placed where their stream stands in the file.
  void UnpackObjectStreams() {
    std::vector<const Entry*> streams;
    for (const auto& [number, entry] : entries_) {
      if (entry.stream && Resolve(entry.value.Get("Type")).IsName("ObjStm")) {
        streams.push_back(&entry);
      }
    }
    std::size_t objects = entries_.size();
    std::vector<std::pair<std::int64_t, Entry>> unpacked;
    for (const Entry* stream : streams) {
      std::string data;
      std::string filter;
      const Decoded decoded = StreamData(*stream, kMaxObjectStreamBytes, data, filter);
      // As a .docx's part beyond its limit: no statement packs that much into one stream.
      if (decoded == Decoded::kTooLarge) {
        Refuse("PDF文件中的对象流解压后超过" + std::to_string(kMaxObjectStreamBytes >> 10) +
               " KiB，不像是计算书，不予读取");
      }
      if (decoded != Decoded::kDone) continue;
      const Obj& count = Resolve(stream->value.Get("N"));
      const Obj& first = Resolve(stream->value.Get("First"));
      if (count.kind != Obj::Kind::kInteger || first.kind != Obj::Kind::kInteger ||
          count.integer < 0 || static_cast<std::uint64_t>(count.integer) > limits_.pdfObjects ||
          first.integer < 0 || static_cast<std::uint64_t>(first.integer) > data.size()) {
        continue;
      }
      Parser header(data, 0, budget_);
      for (std::int64_t k = 0; k < count.integer; ++k) {
        const std::optional<std::int64_t> number = header.Integer();
        const std::optional<std::int64_t> offset = number ? header.Integer() : std::nullopt;
        if (!offset || static_cast<std::uint64_t>(*offset) >= data.size() - first.integer) break;
        Parser parser(data, static_cast<std::size_t>(first.integer + *offset), budget_);
        Entry entry;
        entry.order = stream->order + 1;
        try {
          entry.value = parser.Parse();
        } catch (const Malformed&) {
          continue;
        }
        if (++objects > limits_.pdfObjects) {
          Refuse("PDF文件中的对象过多（超过" + std::to_string(limits_.pdfObjects) +
                 "个），不像是计算书");
        }
        unpacked.emplace_back(*number, std::move(entry));
      }
    }
    std::size_t ignored = 0;
    for (auto& [number, entry] : unpacked) Add(number, std::move(entry), ignored);
  }

  std::string_view data_;
  const StatementReadLimits& limits_;
  ReadBudget& budget_;
  std::unordered_map<std::int64_t, Entry> entries_;
  bool encrypted_ = false;
};

// A file name as a PDF text string: UTF-16BE after its byte order mark, UTF-8 after its own,
// else one byte a character. Only its ASCII characters are kept, the others as '?': the name
// looked for is ASCII.
std::string AsciiName(const std::string& text) {
  std::string out;
  if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFE &&
      static_cast<unsigned char>(text[1]) == 0xFF) {
    for (std::size_t k = 2; k + 1 < text.size(); k += 2) {
      const bool ascii = text[k] == 0 && static_cast<unsigned char>(text[k + 1]) < 0x80;
      out.push_back(ascii ? text[k + 1] : '?');
    }
    return out;
  }
  const std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  for (std::size_t k = start; k < text.size(); ++k) {
    out.push_back(static_cast<unsigned char>(text[k]) < 0x80 ? text[k] : '?');
  }
  return out;
}

bool NamesTheCase(const PdfObjects& pdf, const Obj& fileSpec) {
  for (const char* key : {"UF", "F"}) {
    const Obj& name = pdf.Resolve(fileSpec.Get(key));
    if (name.kind == Obj::Kind::kString && AsciiName(name.text) == kCaseAttachmentName) return true;
  }
  return false;
}

// The embedded file stream of a Filespec dictionary, or null.
const Entry* EmbeddedFile(const PdfObjects& pdf, const Obj& fileSpec) {
  const Obj& files = pdf.Resolve(fileSpec.Get("EF"));
  for (const char* key : {"UF", "F"}) {
    if (const Obj* file = files.Get(key)) {
      const Entry* entry = pdf.EntryOf(*file);
      if (entry != nullptr && entry->stream) return entry;
    }
  }
  return nullptr;
}

// The case's embedded file as the catalog's name tree of embedded files names it.
const Entry* FromNameTree(const PdfObjects& pdf) {
  const Entry* catalog = pdf.Catalog();
  if (catalog == nullptr) return nullptr;
  const Obj& names = pdf.Resolve(catalog->value.Get("Names"));
  const Obj* root = names.Get("EmbeddedFiles");
  if (root == nullptr) return nullptr;
  std::vector<const Obj*> pending{root};
  std::unordered_set<const Obj*> seen;
  std::size_t nodes = 0;
  while (!pending.empty() && nodes++ < kMaxNameTreeNodes) {
    const Obj& node = pdf.Resolve(pending.back());
    pending.pop_back();
    if (!seen.insert(&node).second) continue;  // a tree that loops
    if (const Obj* pairs = node.Get("Names"); pairs != nullptr) {
      const Obj& list = pdf.Resolve(pairs);
      pdf.budget().Work(list.items.size() * kItemWork);
      for (std::size_t k = 0; k + 1 < list.items.size(); k += 2) {
        const Obj& key = pdf.Resolve(&list.items[k]);
        if (key.kind != Obj::Kind::kString || AsciiName(key.text) != kCaseAttachmentName) continue;
        if (const Entry* file = EmbeddedFile(pdf, pdf.Resolve(&list.items[k + 1]))) return file;
      }
    }
    if (const Obj* kids = node.Get("Kids"); kids != nullptr) {
      const Obj& list = pdf.Resolve(kids);
      pdf.budget().Work(list.items.size() * kItemWork);
      pdf.budget().Values(list.items.size() * sizeof(const Obj*));
      for (const Obj& kid : list.items) pending.push_back(&kid);
    }
  }
  return nullptr;
}

// The case's embedded file by its Filespec dictionary's name, wherever the Filespec dictionary
// stands: the one defined last.
const Entry* FromFilespecDictionaries(const PdfObjects& pdf) {
  const Entry* found = nullptr;
  std::size_t foundOrder = 0;
  pdf.ForEach([&](const Entry& entry) {
    if (found != nullptr && entry.order < foundOrder) return;
    // The Filespec dictionary itself, or one written directly inside this object (values nest at
    // most kMaxDepth deep, so the walk ends).
    std::vector<const Obj*> pending{&entry.value};
    while (!pending.empty()) {
      const Obj* obj = pending.back();
      pending.pop_back();
      if (obj->kind == Obj::Kind::kDictionary && obj->Get("EF") != nullptr &&
          NamesTheCase(pdf, *obj)) {
        if (const Entry* file = EmbeddedFile(pdf, *obj)) {
          found = file;
          foundOrder = entry.order;
          return;
        }
      }
      for (const Obj& item : obj->items) {
        if (item.kind == Obj::Kind::kArray || item.kind == Obj::Kind::kDictionary) {
          pending.push_back(&item);
        }
      }
    }
  });
  return found;
}

// --- what the pages draw ----------------------------------------------------------------------

constexpr int kMaxDrawingDepth = 256;  // nesting through references of what a page refers to
constexpr std::size_t kMaxPageTreeNodes = 100000;
// Keys left out of the canonical form: the way back up the page tree (a page is compared with
// what it inherits, not with its neighbours) and how a stream's bytes are stored (it is compared
// decoded).
bool LeftOut(std::string_view key) {
  return key == "Parent" || key == "Length" || key == "Filter" || key == "DecodeParms";
}

// The decoded bytes of every stream a drawing needs, decoded once and charged once. A stream this
// reader cannot decode (another filter, damaged, too large) stands as its raw bytes with the
// reason: it differs from anything the writer draws.
class DecodedStreams {
 public:
  DecodedStreams(const PdfObjects& pdf, std::size_t limit) : pdf_(pdf), limit_(limit) {}

  const std::string& Of(const Entry& entry) {
    const auto found = decoded_.find(&entry);
    if (found != decoded_.end()) return found->second;
    std::string data;
    std::string filter;
    const Decoded status = pdf_.StreamData(entry, limit_, data, filter);
    if (status != Decoded::kDone) {
      const std::string_view raw = pdf_.data().substr(
          entry.dataBegin, std::min(entry.dataEnd, pdf_.data().size()) - entry.dataBegin);
      data = "undecoded(" + std::to_string(static_cast<int>(status)) + "/" + filter + "):";
      data += raw;
    }
    pdf_.budget().Values(data.size() + sizeof(void*) * 4);
    return decoded_.emplace(&entry, std::move(data)).first->second;
  }

 private:
  const PdfObjects& pdf_;
  std::size_t limit_;
  std::unordered_map<const Entry*, std::string> decoded_;
};

void AppendHex(std::string& out, std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (const char c : bytes) {
    out.push_back(kDigits[(static_cast<unsigned char>(c) >> 4) & 0xF]);
    out.push_back(kDigits[static_cast<unsigned char>(c) & 0xF]);
  }
}

// A number as one text whatever its writing: "595.000000", "595." and "+595" are "595".
std::string CanonicalReal(std::string_view text) {
  std::string out(text.starts_with('+') ? text.substr(1) : text);
  if (out.find('.') != std::string::npos) {
    while (!out.empty() && out.back() == '0') out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
  }
  const bool negative = out.starts_with('-');
  std::string digits = negative ? out.substr(1) : out;
  while (digits.size() > 1 && digits[0] == '0' && digits[1] != '.') digits.erase(0, 1);
  if (digits.empty() || digits.starts_with('.')) digits.insert(0, "0");
  if (digits == "0") return "0";
  return (negative ? "-" : "") + digits;
}

// "ABCDEF+SimSun" → "SimSun": the subset's tag changes with the glyphs taken, the face does not.
std::string FaceName(const std::string& baseFont) {
  if (baseFont.size() > 7 && baseFont[6] == '+' &&
      std::all_of(baseFont.begin(), baseFont.begin() + 6,
                  [](char c) { return c >= 'A' && c <= 'Z'; })) {
    return baseFont.substr(7);
  }
  return baseFont;
}

// The canonical form of values: references resolved, each object written once and numbered in
// the order met, so that two files that draw alike give the same text whatever their object
// numbers, key order, number writing and stream compression.
class Canonical {
 public:
  Canonical(const PdfObjects& pdf, DecodedStreams& streams) : pdf_(pdf), streams_(streams) {}

  void Add(std::string_view label, const Obj& value) {
    out_ += label;
    Value(value, 0, false);
    out_ += '\n';
  }

  // The SHA-256 of what was added; charged to the reading's work, as every byte written is.
  std::string Digest() {
    pdf_.budget().Work(out_.size());
    return Sha256Hex(out_);
  }

 private:
  void Value(const Obj& obj, int depth, bool embedded) {
    pdf_.budget().Work(kItemWork);
    if (depth > kMaxDrawingDepth) {
      out_ += "!deep";
      return;
    }
    switch (obj.kind) {
      case Obj::Kind::kNull:
        out_ += "null";
        return;
      case Obj::Kind::kBool:
        out_ += obj.integer ? "true" : "false";
        return;
      case Obj::Kind::kInteger:
        out_ += std::to_string(obj.integer);
        return;
      case Obj::Kind::kReal:
        out_ += CanonicalReal(obj.text);
        return;
      case Obj::Kind::kName:
        out_ += '/';
        AppendHex(out_, obj.text);
        return;
      case Obj::Kind::kString:
        out_ += '<';
        AppendHex(out_, obj.text);
        out_ += '>';
        return;
      case Obj::Kind::kArray:
        out_ += '[';
        for (const Obj& item : obj.items) {
          Value(item, depth + 1, embedded);
          out_ += ' ';
        }
        out_ += ']';
        return;
      case Obj::Kind::kDictionary:
        Dictionary(obj, depth, embedded);
        return;
      case Obj::Kind::kReference:
        Reference(obj, depth, embedded);
        return;
    }
  }

  void Dictionary(const Obj& obj, int depth, bool embedded) {
    std::vector<std::size_t> keys;
    for (std::size_t k = 0; k + 1 < obj.items.size(); k += 2) {
      const std::string& key = obj.items[k].text;
      if (LeftOut(key) || (embedded && key == "Params")) continue;
      keys.push_back(k);
    }
    pdf_.budget().Values(keys.size() * sizeof(std::size_t));
    std::stable_sort(keys.begin(), keys.end(), [&](std::size_t a, std::size_t b) {
      return obj.items[a].text < obj.items[b].text;
    });
    out_ += "<<";
    for (const std::size_t k : keys) {
      out_ += '/';
      AppendHex(out_, obj.items[k].text);
      out_ += ' ';
      const std::string& key = obj.items[k].text;
      const Obj& value = obj.items[k + 1];
      if ((key == "BaseFont" || key == "FontName") && value.kind == Obj::Kind::kName) {
        // A subset's tag is made from where its font stands in the file, not from its glyphs.
        out_ += '/';
        AppendHex(out_, FaceName(value.text));
        out_ += ' ';
        continue;
      }
      // An embedded file's bytes are the case, which is compared by what it computes.
      Value(value, depth + 1, embedded || key == "EF");
      out_ += ' ';
    }
    out_ += ">>";
  }

  void Reference(const Obj& obj, int depth, bool embedded) {
    const Entry* entry = pdf_.EntryOf(obj);
    if (entry == nullptr) {
      out_ += "null";  // a reference to no object stands for null
      return;
    }
    const auto [found, added] = numbers_.try_emplace(entry, numbers_.size());
    out_ += '#' + std::to_string(found->second);
    if (!added) return;
    pdf_.budget().Values(sizeof(void*) * 4);
    out_ += '=';
    Value(entry->value, depth + 1, embedded);
    if (!entry->stream) return;
    if (embedded) {
      out_ += "stream(embedded)";
      return;
    }
    const std::string& data = streams_.Of(*entry);
    out_ += "stream" + std::to_string(data.size()) + ':';
    pdf_.budget().Work(data.size());
    out_ += data;
  }

  const PdfObjects& pdf_;
  DecodedStreams& streams_;
  std::unordered_map<const Entry*, std::size_t> numbers_;
  std::string out_;
};

// A page with what it inherits from the page tree above it.
struct TreePage {
  const Obj* page;  // the reference or the dictionary in its parent's /Kids
  std::vector<std::pair<std::string, const Obj*>> inherited;
};

constexpr const char* kInheritable[] = {"Resources", "MediaBox", "CropBox", "Rotate"};

// The pages in the tree's order, each with the attributes it inherits and does not set itself.
std::vector<TreePage> PagesOf(const PdfObjects& pdf, const Obj& catalog) {
  std::vector<TreePage> pages;
  struct Pending {
    const Obj* node;
    std::vector<std::pair<std::string, const Obj*>> inherited;
  };
  std::vector<Pending> pending{{catalog.Get("Pages"), {}}};
  std::unordered_set<const Obj*> seen;
  std::size_t nodes = 0;
  while (!pending.empty() && nodes++ < kMaxPageTreeNodes) {
    Pending item = std::move(pending.back());
    pending.pop_back();
    if (item.node == nullptr) continue;
    const Obj& node = pdf.Resolve(item.node);
    if (!seen.insert(&node).second) continue;  // a tree that loops
    pdf.budget().Values(sizeof(Pending) + item.inherited.size() * sizeof(item.inherited[0]));
    std::vector<std::pair<std::string, const Obj*>> inherited = item.inherited;
    for (const char* key : kInheritable) {
      if (const Obj* own = node.Get(key)) {
        std::erase_if(inherited, [&](const auto& pair) { return pair.first == key; });
        inherited.emplace_back(key, own);
      }
    }
    const Obj* kids = node.Get("Kids");
    if (kids == nullptr || pdf.Resolve(node.Get("Type")).IsName("Page")) {
      std::erase_if(inherited, [&](const auto& pair) { return node.Get(pair.first) != nullptr; });
      pages.push_back({item.node, std::move(inherited)});
      continue;
    }
    const Obj& list = pdf.Resolve(kids);
    pdf.budget().Work(list.items.size() * kItemWork);
    for (auto kid = list.items.rbegin(); kid != list.items.rend(); ++kid) {
      pending.push_back({&*kid, inherited});
    }
  }
  return pages;
}

// A ToUnicode CMap's codes and the text each stands for (bfchar and bfrange; the text as UTF-16
// code units written in hex).
using CodeMap = std::unordered_map<std::uint32_t, std::string>;

std::uint32_t HexNumber(std::string_view hex) {
  std::uint32_t value = 0;
  for (const char c : hex.substr(0, 8))
    value = value * 16 + static_cast<std::uint32_t>(HexValue(c));
  return value;
}

// The hex strings of a CMap's text, "<...>", one after another from `at`, and "[" "]" as
// tokens; every other token as it stands.
std::vector<std::string_view> CMapTokens(std::string_view data) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < data.size()) {
    const char c = data[at];
    if (IsWhite(c)) {
      ++at;
    } else if (c == '<' && at + 1 < data.size() && data[at + 1] != '<') {
      const std::size_t end = data.find('>', at);
      if (end == std::string_view::npos) break;
      out.push_back(data.substr(at, end + 1 - at));
      at = end + 1;
    } else if (c == '[' || c == ']') {
      out.push_back(data.substr(at++, 1));
    } else {
      const std::size_t start = at;
      while (at < data.size() && !IsWhite(data[at]) && data[at] != '<' && data[at] != '[' &&
             data[at] != ']') {
        ++at;
      }
      out.push_back(data.substr(start, std::max<std::size_t>(1, at - start)));
      at = std::max(at, start + 1);
    }
  }
  return out;
}

std::string HexText(std::string_view token) {
  std::string out;
  for (std::size_t k = 1; k + 2 < token.size() + 1 && k + 1 < token.size(); k += 2) {
    if (HexValue(token[k]) < 0 || HexValue(token[k + 1]) < 0) break;
    out.push_back(static_cast<char>(HexValue(token[k]) * 16 + HexValue(token[k + 1])));
  }
  return out;
}

CodeMap CodeMapOf(std::string_view data, ReadBudget& budget) {
  CodeMap out;
  const std::vector<std::string_view> tokens = CMapTokens(data);
  budget.Values(tokens.size() * sizeof(std::string_view));
  const auto hex = [&](std::size_t k) {
    return k < tokens.size() && tokens[k].starts_with('<') && tokens[k].ends_with('>');
  };
  const auto put = [&](std::uint32_t code, std::string text) {
    budget.Values(text.size() + 32);
    out[code] = std::move(text);
  };
  std::string section;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const std::string_view t = tokens[k];
    if (t == "beginbfchar" || t == "beginbfrange") {
      section = std::string(t);
    } else if (t == "endbfchar" || t == "endbfrange") {
      section.clear();
    } else if (section == "beginbfchar" && hex(k) && hex(k + 1)) {
      put(HexNumber(t.substr(1, t.size() - 2)), HexText(tokens[k + 1]));
      ++k;
    } else if (section == "beginbfrange" && hex(k) && hex(k + 1)) {
      const std::uint32_t lo = HexNumber(t.substr(1, t.size() - 2));
      const std::uint32_t hi = HexNumber(tokens[k + 1].substr(1, tokens[k + 1].size() - 2));
      if (hi < lo || hi - lo > 0xFFFF) break;  // no statement's font maps more
      k += 2;
      if (k < tokens.size() && tokens[k] == "[") {
        for (std::uint32_t code = lo; code <= hi && hex(k + 1); ++code)
          put(code, HexText(tokens[++k]));
        while (k < tokens.size() && tokens[k] != "]") ++k;
      } else if (hex(k)) {
        std::string first = HexText(tokens[k]);
        for (std::uint32_t code = lo; code <= hi && !first.empty(); ++code) {
          put(code, first);
          ++first.back();  // the last code unit counts up
        }
      }
    }
  }
  return out;
}

// The text the page's strings show: each string's codes (two bytes each for a composite font)
// through its font's ToUnicode map, a code without one as "?" and its value.
std::string ShownText(const PdfObjects& pdf, DecodedStreams& streams, std::string_view content,
                      const Obj& fonts) {
  struct Font {
    CodeMap codes;
    bool twoBytes = false;
  };
  std::unordered_map<std::string, Font> known;
  const auto fontNamed = [&](const std::string& name) -> const Font& {
    auto found = known.find(name);
    if (found != known.end()) return found->second;
    Font font;
    const Obj& dictionary = pdf.Resolve(fonts.Get(name));
    font.twoBytes = pdf.Resolve(dictionary.Get("Subtype")).IsName("Type0");
    const Obj* map = dictionary.Get("ToUnicode");
    const Entry* entry = map != nullptr ? pdf.EntryOf(*map) : nullptr;
    if (entry != nullptr && entry->stream) font.codes = CodeMapOf(streams.Of(*entry), pdf.budget());
    pdf.budget().Values(sizeof(Font) + name.size());
    return known.emplace(name, std::move(font)).first->second;
  };
  std::string out;
  std::string font;
  std::string lastName;
  std::vector<std::string> strings;
  ReadBudget& budget = pdf.budget();
  std::size_t at = 0;
  const auto show = [&] {
    const Font& f = fontNamed(font);
    for (const std::string& bytes : strings) {
      const std::size_t step = f.twoBytes ? 2 : 1;
      for (std::size_t k = 0; k + step <= bytes.size(); k += step) {
        const std::uint32_t code = f.twoBytes ? (static_cast<unsigned char>(bytes[k]) << 8) |
                                                    static_cast<unsigned char>(bytes[k + 1])
                                              : static_cast<unsigned char>(bytes[k]);
        const auto text = f.codes.find(code);
        out += text != f.codes.end() ? text->second : "?" + std::to_string(code);
      }
    }
    out += '\n';
    budget.Work(out.size() / 64 + 1);
  };
  while (at < content.size()) {
    const char c = content[at];
    if (IsWhite(c)) {
      ++at;
    } else if (c == '%') {
      while (at < content.size() && content[at] != '\n' && content[at] != '\r') ++at;
    } else if (c == '/' || c == '(' ||
               (c == '<' && (at + 1 >= content.size() || content[at + 1] != '<'))) {
      Parser parser(content, at, budget);
      Obj value;
      try {
        value = parser.Parse();
      } catch (const Malformed&) {
        out += "!malformed";
        return out;
      }
      at = std::max(parser.pos(), at + 1);
      if (value.kind == Obj::Kind::kName) lastName = value.text;
      if (value.kind == Obj::Kind::kString) strings.push_back(std::move(value.text));
    } else if (c == '[' || c == ']' || c == '<' || c == '>' || c == '{' || c == '}' || c == ')') {
      ++at;
    } else {
      const std::size_t start = at;
      while (at < content.size() && IsRegular(content[at])) ++at;
      at = std::max(at, start + 1);
      const std::string_view word = content.substr(start, at - start);
      budget.Work(word.size());
      if (word == "Tf") {
        font = lastName;
      } else if (word == "Tj" || word == "TJ" || word == "'" || word == "\"") {
        show();
      }
      if (!word.empty() && !IsDigit(word[0]) && word[0] != '-' && word[0] != '+' &&
          word[0] != '.') {
        strings.clear();
      }
    }
  }
  return out;
}

PdfPageDrawing PageDrawing(const PdfObjects& pdf, DecodedStreams& streams, const TreePage& page) {
  PdfPageDrawing out;
  const Obj& dictionary = pdf.Resolve(page.page);
  {
    Canonical whole(pdf, streams);
    whole.Add("page ", *page.page);
    for (const auto& [key, value] : page.inherited) whole.Add("inherited " + key + " ", *value);
    out.whole = whole.Digest();
  }
  {
    std::string content;
    const Obj& contents = pdf.Resolve(dictionary.Get("Contents"));
    std::vector<const Obj*> parts;
    if (contents.kind == Obj::Kind::kArray) {
      for (const Obj& part : contents.items) parts.push_back(&part);
    } else if (const Obj* one = dictionary.Get("Contents")) {
      parts.push_back(one);
    }
    for (const Obj* part : parts) {
      const Entry* entry = pdf.EntryOf(*part);
      content += entry != nullptr && entry->stream ? streams.Of(*entry) : std::string("!missing");
      content += '\n';
      pdf.budget().Work(content.size());
    }
    out.content = Sha256Hex(content);
    const Obj* resources = dictionary.Get("Resources");
    for (const auto& [key, value] : page.inherited) {
      if (key == "Resources") resources = value;
    }
    out.text = Sha256Hex(
        ShownText(pdf, streams, content, pdf.Resolve(pdf.Resolve(resources).Get("Font"))));
  }
  const Obj* resources = dictionary.Get("Resources");
  for (const auto& [key, value] : page.inherited) {
    if (key == "Resources") resources = value;
  }
  const Obj& fonts = pdf.Resolve(pdf.Resolve(resources).Get("Font"));
  std::vector<std::pair<std::string, const Obj*>> named;
  for (std::size_t k = 0; k + 1 < fonts.items.size() && fonts.kind == Obj::Kind::kDictionary;
       k += 2) {
    named.emplace_back(fonts.items[k].text, &fonts.items[k + 1]);
  }
  pdf.budget().Values(named.size() * sizeof(named[0]));
  std::sort(named.begin(), named.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string programs;
  for (const auto& [key, value] : named) {
    const Obj& font = pdf.Resolve(value);
    const Obj& base = pdf.Resolve(font.Get("BaseFont"));
    out.faces.push_back(base.kind == Obj::Kind::kName ? FaceName(AsciiName(base.text)) : "?");
    pdf.budget().Values(out.faces.back().size() + sizeof(std::string));
    const Obj* descriptor = font.Get("FontDescriptor");
    const Obj& descendants = pdf.Resolve(font.Get("DescendantFonts"));
    if (descriptor == nullptr && descendants.kind == Obj::Kind::kArray &&
        !descendants.items.empty()) {
      descriptor = pdf.Resolve(&descendants.items[0]).Get("FontDescriptor");
    }
    programs += key + ':';
    for (const char* file : {"FontFile", "FontFile2", "FontFile3"}) {
      const Obj* program = pdf.Resolve(descriptor).Get(file);
      const Entry* entry = program != nullptr ? pdf.EntryOf(*program) : nullptr;
      if (entry == nullptr || !entry->stream) continue;
      const std::string& data = streams.Of(*entry);
      pdf.budget().Work(data.size());
      programs += std::string(file) + std::to_string(data.size()) + ':' + data;
    }
    programs += '\n';
  }
  out.fontPrograms = Sha256Hex(programs);
  return out;
}

// The distinct embedded file streams that file specifications name, wherever they stand.
std::size_t EmbeddedFileCount(const PdfObjects& pdf) {
  std::unordered_set<const Entry*> files;
  pdf.ForEach([&](const Entry& entry) {
    std::vector<const Obj*> pending{&entry.value};
    while (!pending.empty()) {
      const Obj* obj = pending.back();
      pending.pop_back();
      pdf.budget().Work(kItemWork);
      if (obj->kind == Obj::Kind::kDictionary && obj->Get("EF") != nullptr) {
        const Obj& ef = pdf.Resolve(obj->Get("EF"));
        for (std::size_t k = 1; k < ef.items.size() && ef.kind == Obj::Kind::kDictionary; k += 2) {
          const Entry* file = pdf.EntryOf(ef.items[k]);
          if (file != nullptr) files.insert(file);
        }
      }
      for (const Obj& item : obj->items) {
        if (item.kind == Obj::Kind::kArray || item.kind == Obj::Kind::kDictionary) {
          pending.push_back(&item);
        }
      }
    }
  });
  return files.size();
}

std::size_t Occurrences(const PdfObjects& pdf, std::string_view word) {
  std::size_t count = 0;
  for (std::size_t at = pdf.data().find(word); at != std::string_view::npos;
       at = pdf.data().find(word, at + word.size())) {
    ++count;
  }
  pdf.budget().Work(pdf.data().size());
  return count;
}

PdfDrawing DrawingOf(const PdfObjects& pdf, const StatementReadLimits& limits) {
  PdfDrawing out;
  DecodedStreams streams(pdf, limits.partBytes);
  out.revisions = Occurrences(pdf, "startxref");
  pdf.ForEach([&](const Entry& entry) {
    const Obj& type = pdf.Resolve(entry.value.Get("Type"));
    if (type.IsName("Catalog")) ++out.catalogs;
    if (!entry.stream && entry.value.Get("Producer") != nullptr) {
      const Obj& producer = pdf.Resolve(entry.value.Get("Producer"));
      if (producer.kind == Obj::Kind::kString) out.producer = AsciiName(producer.text);
    }
  });
  out.embeddedFiles = EmbeddedFileCount(pdf);
  const Entry* catalog = pdf.Catalog();
  if (catalog == nullptr) return out;
  {
    Canonical document(pdf, streams);
    document.Add("catalog ", catalog->value);
    out.document = document.Digest();
  }
  for (const TreePage& page : PagesOf(pdf, catalog->value)) {
    out.pages.push_back(PageDrawing(pdf, streams, page));
  }
  return out;
}

}  // namespace

bool LooksLikePdf(std::string_view bytes) {
  return bytes.substr(0, 1024).find("%PDF-") != std::string_view::npos;
}

StatementFileContents ReadPdfStatementBytes(std::string_view bytes,
                                            const StatementReadLimits& limits) {
  if (bytes.size() > limits.fileBytes) Refuse("文件过大，不像是计算书");
  if (!LooksLikePdf(bytes)) Refuse("文件不是PDF文件");
  ReadBudget budget(limits, "PDF文件");
  const PdfObjects pdf(bytes, limits, budget);
  if (pdf.empty()) Refuse("文件不是完好的PDF文件（找不到任何对象）");
  // Its strings and streams are ciphered: the case can be neither read nor trusted.
  if (pdf.encrypted()) throw StatementEncryptedError();

  StatementFileContents contents;
  contents.visibleTextRead = false;
  const Entry* file = FromNameTree(pdf);
  if (file == nullptr) file = FromFilespecDictionaries(pdf);
  if (file == nullptr) return contents;

  const std::string what = std::string("PDF文件中嵌入的计算条件“") + kCaseAttachmentName + "”";
  std::string xml;
  std::string filter;
  switch (pdf.StreamData(*file, limits.partBytes, xml, filter)) {
    case Decoded::kDone:
      // Bounded as a .docx's case part is before the case's reader reads it.
      CheckXmlShape(xml, kCaseAttachmentName, limits);
      contents.caseXml = std::move(xml);
      contents.drawing = DrawingOf(pdf, limits);
      return contents;
    case Decoded::kTooLarge:
      Refuse(what + "解压后超过" + std::to_string(limits.partBytes >> 10) +
             " KiB，不像是计算书，不予读取");
    case Decoded::kUnsupported:
      Refuse(what + "使用了本程序不能解码的压缩方式（/" + filter + "）");
    case Decoded::kDamaged:
      break;
  }
  // A trailer cut off may still have left its /Encrypt behind.
  if (bytes.find("/Encrypt") != std::string_view::npos) throw StatementEncryptedError();
  Refuse(what + "已损坏，无法解压");
}

}  // namespace valdoria
