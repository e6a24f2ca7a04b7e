#include "case/statement_case.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <QXmlStreamWriter>
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <set>
#include <system_error>
#include <utility>

#include "calc/numbers/utf8.h"
#include "case/kinds/shared_inputs.h"
#include "formats/shared/xml_pull.h"
#include "valdoria/version.h"

namespace valdoria {

namespace {

// What XML 1.0 can carry.
bool XmlChar(char32_t c) {
  return c == U'\t' || c == U'\n' || c == U'\r' || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

QString Q(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Whether a text must go as base64 to come back exactly: not well-formed UTF-8, or a character
// XML cannot carry, or a carriage return (parsers turn it into a line feed). A text that starts
// with a byte order mark goes as base64 too, as it always has: some readers drop that mark.
bool NeedsBase64(std::string_view text) {
  if (!IsWellFormedUtf8(text) || text.starts_with("\xEF\xBB\xBF")) return true;
  for (const char32_t c : DecodeUtf8(text)) {
    if (c == U'\r' || !XmlChar(c)) return true;
  }
  return false;
}

void WriteText(QXmlStreamWriter& xml, const char* element, std::string_view text,
               const char* nameAttribute = nullptr, std::string_view name = {}) {
  xml.writeStartElement(kCaseNamespace, element);
  if (nameAttribute != nullptr) xml.writeAttribute(nameAttribute, Q(name));
  if (NeedsBase64(text)) {
    xml.writeAttribute("encoding", "base64");
    xml.writeCharacters(QString::fromLatin1(
        QByteArray(text.data(), static_cast<qsizetype>(text.size())).toBase64()));
  } else {
    xml.writeCharacters(Q(text));
  }
  xml.writeEndElement();
}

const char* KindName(CalcValue::Kind kind) {
  switch (kind) {
    case CalcValue::Kind::Empty:
      return "Empty";
    case CalcValue::Kind::Integer:
      return "Integer";
    case CalcValue::Kind::Number:
      return "Number";
    case CalcValue::Kind::Text:
      return "Text";
  }
  return "Empty";
}

// The exact value of a variable: the shortest decimal that reads back as the same double.
std::string ExactValue(const CalcValue& value) {
  if (value.kind() != CalcValue::Kind::Number) return value.TextForm();
  const double number = *value.TryNumeric();
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
  return error == std::errc() ? std::string(buffer, end) : value.TextForm();
}

QString NowUtc() {
  return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// Any field typed at all, blanks included, so that the case comes back exactly as typed.
bool HasProjectData(const ProjectData& data) {
  for (const ProjectField& field : kProjectFields) {
    if (!(data.*field.member).empty()) return true;
  }
  return false;
}

std::string TextOf(const std::vector<NamedText>& list, std::string_view name) {
  for (const NamedText& entry : list) {
    if (entry.name == name) return entry.text;
  }
  return {};
}

// Relief conditions: the element and its reading, the names of valdoria-calc's options.
constexpr std::pair<ReliefRateSource, const char*> kRateSources[] = {
    {ReliefRateSource::Calculated, "calculated"},
    {ReliefRateSource::MassFlow, "mass-flow"},
    {ReliefRateSource::VolumeFlow, "volume-flow"},
};
// The conditions' texts under their names in the case file, from the declaration (a known mass
// flow and a known volume flow are one text, the rate attribute telling them apart).
constexpr std::size_t kConditionTextCount = [] {
  std::size_t count = 0;
  for (std::size_t n = 0; n < std::size(kReliefInputs); ++n) {
    count += n == 0 || kReliefInputs[n].record != kReliefInputs[n - 1].record;
  }
  return count;
}();
constexpr auto kConditionTexts = [] {
  std::array<std::pair<const char*, std::string ReliefConditions::*>, kConditionTextCount> out{};
  std::size_t count = 0;
  for (std::size_t n = 0; n < std::size(kReliefInputs); ++n) {
    if (n > 0 && kReliefInputs[n].record == kReliefInputs[n - 1].record) continue;
    out[count++] = {kReliefInputs[n].record.data(), kReliefInputs[n].field.text};
  }
  return out;
}();

void WriteReliefConditions(QXmlStreamWriter& xml, const CaseReliefConditions& stated) {
  xml.writeStartElement(kCaseNamespace, "reliefConditions");
  for (const auto& [source, name] : kRateSources) {
    if (source == stated.conditions.rateSource) xml.writeAttribute("rate", name);
  }
  if (stated.steamDensityFromIf97) xml.writeAttribute("steamDensity", "IAPWS-IF97");
  for (const auto& [name, text] : kConditionTexts) {
    if (!(stated.conditions.*text).empty()) {
      WriteText(xml, "condition", stated.conditions.*text, "name", name);
    }
  }
  xml.writeEndElement();
}

// --- reading -------------------------------------------------------------------------------

[[noreturn]] void Damaged(const std::string& why) {
  throw CaseFormatError("计算书中的案例无法读取：" + why + "。");
}

std::string Utf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The case read with the statement reader's own XML reader (formats/shared/xml_pull.h): it refuses
// a DOCTYPE, entities and nesting beyond its depth; its refusals say why in the case's message.
class CaseXmlReader {
 public:
  explicit CaseXmlReader(std::string_view text) : xml_(text) {}

  XmlPull::Token Next() { return xml_.Next(); }

  // The attribute of the current start element with this (unprefixed) name; empty when none.
  std::string Attribute(std::string_view name) const {
    for (const XmlPull::Attribute& attribute : xml_.attributes()) {
      if (attribute.qualifiedName == name) return std::string(attribute.value);
    }
    return {};
  }

  bool InCaseNamespace() const { return xml_.namespaceUri() == kCaseNamespace; }
  bool IsElement(std::string_view name) const { return InCaseNamespace() && xml_.name() == name; }
  std::string_view name() const { return xml_.name(); }

  // The text of the current element up to its end; damaged when it holds elements.
  std::string ElementText() {
    std::string text;
    for (;;) {
      switch (Next()) {
        case XmlPull::Token::Characters:
          text += xml_.text();
          break;
        case XmlPull::Token::EndElement:
          return text;
        case XmlPull::Token::StartElement:
          Damaged("XML中的文字里出现了元素");
        case XmlPull::Token::EndDocument:
          Damaged("XML不完整");
        default:
          break;  // comments, processing instructions
      }
    }
  }

  // Skips the current element with everything inside it.
  void Skip() {
    const int depth = xml_.depth();
    for (;;) {
      const XmlPull::Token token = Next();
      if (token == XmlPull::Token::EndDocument) Damaged("XML不完整");
      if (token == XmlPull::Token::EndElement && xml_.depth() < depth) return;
    }
  }

 private:
  XmlPull xml_;
};

// What a case may hold once: its elements, and the entries of a list by their name. A second
// one would leave the case saying two things, so it is damaged.
class Once {
 public:
  void Mark(std::string what) {
    if (!seen_.insert(what).second) Damaged("“" + what + "”出现了两次");
  }

 private:
  std::set<std::string> seen_;
};

// An entry of a list, as a message names it: <field name="tag">.
std::string Entry(const char* element, const std::string& name) {
  return "<" + std::string(element) + " name=\"" + name + "\">";
}

// The most a text of a case holds, in UTF-16 units: what a window's box (and the 项目信息
// dialog's) holds. A longer one was not typed in the program; every statement line printing it
// would be as long.
constexpr std::size_t kMaxTextUnits = 32767;

// The UTF-16 units of UTF-8 text: one a character, two beyond U+FFFF.
std::size_t Utf16Units(std::string_view utf8) {
  std::size_t units = 0;
  for (const char ch : utf8) {
    const auto byte = static_cast<unsigned char>(ch);
    if ((byte & 0xC0) != 0x80) ++units;
    if (byte >= 0xF0) ++units;
  }
  return units;
}

// The text of the current element, decoded when it is base64.
std::string ReadText(CaseXmlReader& reader) {
  const bool base64 = reader.Attribute("encoding") == "base64";
  const std::string element(reader.name());
  const std::string name = reader.Attribute("name");
  std::string text = reader.ElementText();
  if (base64) {
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray(text.data(), static_cast<qsizetype>(text.size())),
                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) Damaged("base64编码的文字有误");
    text.assign(decoded.decoded.constData(), static_cast<std::size_t>(decoded.decoded.size()));
  }
  if (Utf16Units(text) > kMaxTextUnits) {
    const std::string what = name.empty() ? "<" + element + ">" : Entry(element.c_str(), name);
    Damaged(what + "的文字超过" + std::to_string(kMaxTextUnits) + "个字符，窗口的输入框容不下");
  }
  return text;
}

int ReadInt(const std::string& text, int low, int high, const char* what) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    Damaged(std::string(what) + "“" + text + "”无效");
  }
  return value;
}

CalcValue ReadValue(const std::string& kind, const std::string& text) {
  if (kind == "Empty") return CalcValue();
  if (kind == "Text") return CalcValue::Text(text);
  if (kind == "Integer") {
    return CalcValue::Integer(static_cast<std::int16_t>(ReadInt(text, -32768, 32767, "整数")));
  }
  if (kind == "Number") {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
      Damaged("数值“" + text + "”无效");
    }
    return CalcValue::Number(value);
  }
  Damaged("变量类型“" + kind + "”无效");
}

// Calls each() at every child element of the current element; each() reads or skips it.
template <class Each>
void ReadChildren(CaseXmlReader& reader, Each each) {
  for (;;) {
    const XmlPull::Token token = reader.Next();
    if (token == XmlPull::Token::EndElement) return;
    if (token == XmlPull::Token::EndDocument) Damaged("XML不完整");
    if (token == XmlPull::Token::StartElement) each();
  }
}

// How a list's entries are told apart: by their name attribute, each name once; or by the
// window, which knows its boxes, results and variables and says which one stands twice.
enum class Names { Once, ForTheWindow };

// Calls each() at every child element in the case namespace named `child`; anything else is
// skipped (a later revision of the same format may add elements).
template <class Each>
void ReadList(CaseXmlReader& reader, const char* child, Names names, Each each) {
  Once seen;
  ReadChildren(reader, [&] {
    if (reader.IsElement(child)) {
      if (names == Names::Once) seen.Mark(Entry(child, reader.Attribute("name")));
      each();
    } else {
      reader.Skip();
    }
  });
}

void ReadReliefConditions(CaseXmlReader& reader, StatementCase& c) {
  CaseReliefConditions stated;
  const std::string rate = reader.Attribute("rate");
  bool known = false;
  for (const auto& [source, name] : kRateSources) {
    if (rate == name) {
      stated.conditions.rateSource = source;
      known = true;
    }
  }
  if (!known) Damaged("泄放量来源“" + rate + "”无效");
  const std::string density = reader.Attribute("steamDensity");
  if (!density.empty() && density != "IAPWS-IF97") Damaged("蒸汽密度来源“" + density + "”无效");
  stated.steamDensityFromIf97 = !density.empty();
  ReadList(reader, "condition", Names::Once, [&] {
    const std::string name = reader.Attribute("name");
    std::string ReliefConditions::*field = nullptr;
    for (const auto& [known_name, text] : kConditionTexts) {
      if (name == known_name) field = text;
    }
    if (field == nullptr) Damaged("泄放条件“" + name + "”无效");
    stated.conditions.*field = ReadText(reader);
  });
  c.reliefConditions = std::move(stated);
}

void ReadCaseBody(CaseXmlReader& reader, StatementCase& c) {
  bool program = false;
  bool window = false;
  Once elements;
  for (;;) {
    const XmlPull::Token token = reader.Next();
    if (token == XmlPull::Token::EndElement) break;
    if (token == XmlPull::Token::EndDocument) Damaged("XML不完整");
    if (token != XmlPull::Token::StartElement) continue;
    if (!reader.InCaseNamespace()) {
      reader.Skip();
      continue;
    }
    const std::string name(reader.name());
    if (name == "program") {
      elements.Mark("<program>");
      c.programVersion = reader.Attribute("version");
      program = true;
      reader.Skip();
    } else if (name == "time") {
      elements.Mark("<time>");
      c.time = reader.ElementText();
    } else if (name == "window") {
      elements.Mark("<window>");
      const std::string windowName = reader.Attribute("name");
      const std::optional<CaseWindow> kind = WindowNamed(windowName);
      if (!kind) Damaged("窗口“" + windowName + "”无效");
      c.window = *kind;
      if (RecordOf(*kind).medium) {
        c.mediumIndex =
            ReadInt(reader.Attribute("medium"), kMediumNone, kMediumLiquefied, "介质序号");
      }
      window = true;
      reader.Skip();
    } else if (name == "options") {
      elements.Mark("<options>");
      ReadList(reader, "option", Names::Once, [&] {
        const std::string optionName = reader.Attribute("name");
        const std::string selected = reader.Attribute("selected");
        const int n =
            optionName.size() == 7 && optionName.rfind("Option", 0) == 0 ? optionName[6] - '0' : 0;
        if (n < 1 || n > 6 || (selected != "true" && selected != "false")) {
          Damaged("选项“" + optionName + "”无效");
        }
        c.options[static_cast<std::size_t>(n - 1)] = selected == "true";
        reader.Skip();
      });
    } else if (name == "boxes" || name == "results") {
      elements.Mark("<" + name + ">");
      std::vector<NamedText>& list = name == "boxes" ? c.boxes : c.results;
      ReadList(reader, "box", Names::ForTheWindow, [&] {
        std::string boxName = reader.Attribute("name");
        list.push_back({std::move(boxName), ReadText(reader)});
      });
    } else if (name == "reliefConditions") {
      elements.Mark("<reliefConditions>");
      ReadReliefConditions(reader, c);
    } else if (name == "variables") {
      elements.Mark("<variables>");
      ReadList(reader, "variable", Names::ForTheWindow, [&] {
        std::string variableName = reader.Attribute("name");
        const std::string kind = reader.Attribute("kind");
        const std::string text = ReadText(reader);
        c.variables.push_back({std::move(variableName), ReadValue(kind, text)});
      });
    } else if (name == "valve") {
      elements.Mark("<valve>");
      if (reader.Attribute("outOfRange") == "true") {
        c.valve.reset();
      } else {
        StandardValveSize size{};
        size.doMm = static_cast<std::int16_t>(ReadInt(reader.Attribute("do"), 0, 32767, "喉径do"));
        size.dn =
            static_cast<std::int16_t>(ReadInt(reader.Attribute("DN"), 0, 32767, "公称直径DN"));
        c.valve = size;
      }
      reader.Skip();
    } else if (name == "notes") {
      elements.Mark("<notes>");
      // Notes are a list in order, not entries by name: the same code may stand twice.
      ReadChildren(reader, [&] {
        if (!reader.IsElement("note")) return reader.Skip();
        CaseNote note;
        note.code = reader.Attribute("code");
        Once parts;
        ReadChildren(reader, [&] {
          if (reader.IsElement("input")) {
            parts.Mark("<input>");
            note.input = ReadText(reader);
          } else if (reader.IsElement("text")) {
            parts.Mark("<text>");
            note.text = ReadText(reader);
          } else {
            reader.Skip();
          }
        });
        c.notes.push_back(std::move(note));
      });
    } else if (name == "substance") {
      elements.Mark("<substance>");
      c.substance.key = reader.Attribute("key");
      if (c.substance.key.empty()) Damaged("介质库的记录缺少介质");
      ReadList(reader, "box", Names::Once, [&] {
        const std::string boxName = reader.Attribute("name");
        const std::string state = reader.Attribute("state");
        if (boxName.empty() || (state != "filled" && state != "typed")) {
          Damaged("介质库填入的框“" + boxName + "”无效");
        }
        c.substance.filled.push_back(boxName);
        if (state == "typed") c.substance.typedOver.push_back(boxName);
        reader.Skip();
      });
    } else if (name == "project") {
      elements.Mark("<project>");
      ReadList(reader, "field", Names::Once, [&] {
        const std::string fieldName = reader.Attribute("name");
        const std::string text = ReadText(reader);
        for (const ProjectField& field : kProjectFields) {
          if (fieldName == field.key) c.project.*field.member = text;
        }
      });
    } else if (name == "visibleText") {
      elements.Mark("<visibleText>");
      if (reader.Attribute("algorithm") != "SHA-256") Damaged("不认识的校验算法");
      const std::string text = reader.ElementText();
      c.visibleTextSha256 =
          Utf8(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed());
    } else {
      reader.Skip();
    }
  }
  if (!program || !window) Damaged("缺少程序版本或窗口");
}

}  // namespace

std::string ProgramVersion() {
  return kProgramVersion;
}

bool VersionBefore(std::string_view version, int major, int minor) {
  int parts[3] = {0, 0, 0};
  std::size_t at = 0;
  for (int n = 0; n < 3; ++n) {
    if (n > 0) {
      if (at >= version.size() || version[at] != '.') return false;
      ++at;
    }
    const std::size_t start = at;
    while (at < version.size() && at - start < 6 && version[at] >= '0' && version[at] <= '9') {
      parts[n] = parts[n] * 10 + (version[at] - '0');
      ++at;
    }
    if (at == start) return false;
  }
  if (at != version.size()) return false;
  return parts[0] < major || (parts[0] == major && parts[1] < minor);
}

std::string StatementCase::Box(std::string_view name) const {
  return TextOf(boxes, name);
}

std::string StatementCase::Result(std::string_view name) const {
  return TextOf(results, name);
}

const CalcValue* StatementCase::Variable(std::string_view name) const {
  for (const CaseVariable& variable : variables) {
    if (variable.name == name) return &variable.value;
  }
  return nullptr;
}

std::optional<CaseReliefConditions> RecordedReliefConditions(const ReliefConditions& conditions,
                                                             bool steamDensityFromIf97) {
  bool stated = steamDensityFromIf97 || conditions.rateSource != ReliefRateSource::Calculated;
  for (const auto& [name, text] : kConditionTexts) stated = stated || !(conditions.*text).empty();
  if (!stated) return std::nullopt;
  CaseReliefConditions recorded{conditions, steamDensityFromIf97};
  recorded.conditions.fillSteamDensity = false;
  return recorded;
}

StatementCase NewRecord(CaseWindow window, std::vector<CaseNote> notes) {
  StatementCase c;
  c.notes = std::move(notes);
  c.programVersion = ProgramVersion();
  c.time = Utf8(NowUtc());
  c.window = window;
  return c;
}

StatementCase CaseAsWritten(const StatementCase& c, const ReportDocument& document,
                            std::chrono::system_clock::time_point created) {
  StatementCase written = c;
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(created.time_since_epoch()).count();
  written.time = Utf8(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate));
  written.visibleTextSha256 = Sha256Hex(CanonicalVisibleText(VisibleTextOf(document)));
  return written;
}

int RecordFormat(const StatementCase& c) {
  int format = kCaseFormat;
  if (c.substance.picked()) format = 2;       // media library
  if (c.reliefConditions) format = 2;         // relief conditions
  if (HasProjectData(c.project)) format = 2;  // project data
  return format;
}

std::string CaseXml(const StatementCase& c) {
  QByteArray bytes;
  QXmlStreamWriter xml(&bytes);
  xml.setAutoFormatting(true);
  xml.setAutoFormattingIndent(1);
  xml.writeStartDocument("1.0", true);
  xml.writeDefaultNamespace(kCaseNamespace);
  xml.writeStartElement(kCaseNamespace, "case");
  xml.writeAttribute("format", QString::number(RecordFormat(c)));

  xml.writeEmptyElement(kCaseNamespace, "program");
  xml.writeAttribute("version", Q(c.programVersion));
  WriteText(xml, "time", c.time);

  xml.writeEmptyElement(kCaseNamespace, "window");
  const WindowRecord& kind = RecordOf(c.window);
  xml.writeAttribute("name", Q(kind.name));
  if (kind.medium) xml.writeAttribute("medium", QString::number(c.mediumIndex));
  if (kind.options) {
    xml.writeStartElement(kCaseNamespace, "options");
    for (std::size_t n = 0; n < c.options.size(); ++n) {
      xml.writeEmptyElement(kCaseNamespace, "option");
      xml.writeAttribute("name", QStringLiteral("Option%1").arg(n + 1));
      xml.writeAttribute("selected", c.options[n] ? "true" : "false");
    }
    xml.writeEndElement();
  }

  // Media library: the picked medium and the state of each box it filled.
  if (c.substance.picked()) {
    xml.writeStartElement(kCaseNamespace, "substance");
    xml.writeAttribute("key", Q(c.substance.key));
    for (const std::string& box : c.substance.filled) {
      xml.writeEmptyElement(kCaseNamespace, "box");
      xml.writeAttribute("name", Q(box));
      const bool typed = std::find(c.substance.typedOver.begin(), c.substance.typedOver.end(),
                                   box) != c.substance.typedOver.end();
      xml.writeAttribute("state", typed ? "typed" : "filled");
    }
    xml.writeEndElement();
  }

  xml.writeStartElement(kCaseNamespace, "boxes");
  for (const NamedText& box : c.boxes) WriteText(xml, "box", box.text, "name", box.name);
  xml.writeEndElement();
  xml.writeStartElement(kCaseNamespace, "results");
  for (const NamedText& box : c.results) WriteText(xml, "box", box.text, "name", box.name);
  xml.writeEndElement();
  // Relief conditions
  if (c.reliefConditions) WriteReliefConditions(xml, *c.reliefConditions);

  xml.writeStartElement(kCaseNamespace, "variables");
  for (const CaseVariable& variable : c.variables) {
    xml.writeStartElement(kCaseNamespace, "variable");
    xml.writeAttribute("name", Q(variable.name));
    xml.writeAttribute("kind", KindName(variable.value.kind()));
    const std::string value = ExactValue(variable.value);
    if (NeedsBase64(value)) {
      xml.writeAttribute("encoding", "base64");
      xml.writeCharacters(
          QString::fromLatin1(QByteArray(value.data(), qsizetype(value.size())).toBase64()));
    } else {
      xml.writeCharacters(Q(value));
    }
    xml.writeEndElement();
  }
  xml.writeEndElement();

  xml.writeEmptyElement(kCaseNamespace, "valve");
  if (c.valve) {
    xml.writeAttribute("do", QString::number(c.valve->doMm));
    xml.writeAttribute("DN", QString::number(c.valve->dn));
  } else {
    xml.writeAttribute("outOfRange", "true");
  }

  xml.writeStartElement(kCaseNamespace, "notes");
  for (const CaseNote& note : c.notes) {
    xml.writeStartElement(kCaseNamespace, "note");
    xml.writeAttribute("code", Q(note.code));
    WriteText(xml, "input", note.input);
    WriteText(xml, "text", note.text);
    xml.writeEndElement();
  }
  xml.writeEndElement();

  // Project data: only a case that has some is written in format 2.
  if (HasProjectData(c.project)) {
    xml.writeStartElement(kCaseNamespace, "project");
    for (const ProjectField& field : kProjectFields) {
      WriteText(xml, "field", c.project.*field.member, "name", field.key);
    }
    xml.writeEndElement();
  }

  xml.writeStartElement(kCaseNamespace, "visibleText");
  xml.writeAttribute("algorithm", "SHA-256");
  xml.writeCharacters(Q(c.visibleTextSha256));
  xml.writeEndElement();

  xml.writeEndElement();  // case
  xml.writeEndDocument();
  return bytes.toStdString();
}

std::vector<CasePackagePart> CaseParts(const StatementCase& c) {
  return CustomXmlItemParts(CaseXml(c));
}

std::string StatementCase::XmlFor(const ReportDocument& document,
                                  std::chrono::system_clock::time_point created) const {
  return CaseXml(CaseAsWritten(*this, document, created));
}

StatementCase ParseCaseXml(std::string_view text) {
  CaseXmlReader reader(text);
  StatementCase c;
  try {
    for (;;) {
      const XmlPull::Token token = reader.Next();
      if (token == XmlPull::Token::EndDocument) Damaged("没有内容");
      if (token != XmlPull::Token::StartElement) continue;
      if (!reader.IsElement("case")) {
        throw CaseFormatError("这不是Valdoria计算书的案例。");
      }
      const std::string format = reader.Attribute("format");
      c.format = ReadInt(format, 1, 1 << 30, "格式版本");
      if (c.format > kNewestCaseFormat) {
        throw CaseFormatError("计算书中的案例是第" + format + "版格式，比本程序（Valdoria " +
                              ProgramVersion() + "）能读的新。");
      }
      ReadCaseBody(reader, c);
      break;
    }
    // The rest must be well-formed too.
    while (reader.Next() != XmlPull::Token::EndDocument) {
    }
  } catch (const XmlPullError& refused) {
    Damaged(refused.what());
  }
  return c;
}

}  // namespace valdoria
