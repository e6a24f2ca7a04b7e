#include "formats/docx/docx_reader.h"

#include <zip.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "document/report_document.h"
#include "formats/docx/docx_formatting.h"
#include "formats/docx/zip_reason.h"
#include "formats/shared/opc.h"
#include "formats/shared/package.h"
#include "formats/shared/part_reading.h"
#include "formats/shared/xml_pull.h"

namespace valdoria {

namespace {

constexpr const char* kWordNamespaces[] = {opc::ns::kWordprocessingMl,
                                           opc::ns::kWordprocessingMlStrict};
constexpr const char* kMarkupCompatibility = opc::ns::kMarkupCompatibility;
constexpr std::string_view kFontExtensions[] = {".odttf",   ".ttf",  ".otf",   ".ttc",
                                                ".fntdata", ".woff", ".woff2", ".eot"};
constexpr std::string_view kFooterContentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml";

[[noreturn]] void Refuse(const std::string& why) {
  throw StatementReadError(why);
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// A name that would leave the folder it is unpacked into, or could not be unpacked at all.
bool UnsafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return true;
  if (name.size() >= 2 && name[1] == ':') return true;  // a drive letter
  if (name.find('\0') != std::string::npos) return true;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = name.find('/', start);
    const std::string segment = name.substr(start, slash - start);
    if (segment == "..") return true;
    if (slash == std::string::npos) return false;
    start = slash + 1;
  }
}

struct Relationship {
  std::string type;
  std::string target;  // resolved part name, "" when external or outside the package
  std::string id;
};

// The part name a relationship target of `source` stands for; "" when it leaves the package.
std::string ResolveTarget(const std::string& source, const std::string& target) {
  std::vector<std::string> segments;
  std::string path;
  if (!target.empty() && target.front() == '/') {
    path = target.substr(1);
  } else {
    const std::size_t slash = source.rfind('/');
    path = (slash == std::string::npos ? std::string() : source.substr(0, slash + 1)) + target;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    const std::string segment = path.substr(start, slash - start);
    if (segment == "..") {
      if (segments.empty()) return {};
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::string out;
  for (const std::string& segment : segments) {
    if (!out.empty()) out += '/';
    out += segment;
  }
  return out;
}

std::string RelationshipsPartOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
  return folder + "_rels/" + file + ".rels";
}

bool EndsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The relationship types the reader follows, by their last segment. A type is one of them
// only when it is the whole name, in the transitional or the strict form of the standard.
constexpr std::string_view kTransitionalRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr std::string_view kStrictRelationships =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/";
constexpr std::string_view kFollowedRelationships[] = {"officeDocument", "styles", "header",
                                                       "footer", "customXml"};

bool IsRelationshipType(const std::string& type, std::string_view name) {
  for (const std::string_view base : {kTransitionalRelationships, kStrictRelationships}) {
    if (type.size() == base.size() + name.size() && type.starts_with(base) &&
        type.ends_with(name)) {
      return true;
    }
  }
  return false;
}

// A type that ends as one the reader follows does but is not it: a word processor may take
// it for the one it resembles.
bool LooksLikeFollowedType(const std::string& type) {
  const std::string lower = Lower(type);
  for (const std::string_view name : kFollowedRelationships) {
    if (IsRelationshipType(type, name)) return false;
  }
  for (const std::string_view name : kFollowedRelationships) {
    if (EndsWith(lower, Lower(std::string(name)))) return true;
  }
  return false;
}

class ZipArchive {
 public:
  ZipArchive(std::string_view bytes, const StatementReadLimits& limits, ReadBudget& budget)
      : limits_(limits), budget_(budget) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
      zip_error_fini(&error);
      Refuse("无法读取文件（内存不足）");
    }
    archive_.reset(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive_) {
      zip_source_free(source);
      const int code = zip_error_code_zip(&error);
      zip_error_fini(&error);
      Refuse("文件不是Word文档（.docx），也不是完好的zip压缩包（" + ZipReadReason(code) + "）");
    }
    const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
    if (count < 0) Refuse("文件的目录无法读取");
    if (static_cast<zip_uint64_t>(count) > limits_.entries) {
      Refuse("文件中的条目过多（" + std::to_string(count) + "个），不像是计算书");
    }
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
      const char* name = zip_get_name(archive_.get(), index, ZIP_FL_ENC_GUESS);
      if (name == nullptr) Refuse("文件的目录已损坏");
      const std::string entry(name);
      if (UnsafeName(entry))
        Refuse("文件中含有不安全的路径“" + NameInMessage(entry) + "”，不予读取");
      if (entry.find('%') != std::string::npos) {
        Refuse("文件中的条目名称“" + NameInMessage(entry) +
               "”含有%转义，文字处理软件打不开，不予校核");
      }
      // Part names compare without case: of two that differ only in it, a word processor
      // may show the one this reader would not take.
      if (!index_.emplace(Lower(entry), index).second) {
        Refuse("文件中有两个名称相同（不计大小写）的条目“" + NameInMessage(entry) + "”，不予读取");
      }
      names_.push_back(entry);
    }
  }
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  const std::vector<std::string>& names() const { return names_; }
  bool Has(const std::string& part) const { return index_.count(Lower(part)) != 0; }

  // The part decompressed, at most `limit` bytes; larger refuses the file. nullopt when there
  // is no such part (part names compare without case, as the package format says).
  std::optional<std::string> Read(const std::string& part, std::size_t limit) {
    const auto found = index_.find(Lower(part));
    if (found == index_.end()) return std::nullopt;
    const zip_uint64_t index = found->second;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_.get(), index, 0, &stat) < 0)
      Refuse("文件中的“" + NameInMessage(part) + "”无法读取");
    // A declared size above the limit is refused at once; one below it is not trusted: the
    // stream is cut at the limit whatever the header says.
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > limit) TooLarge(part, limit);
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
        zip_fopen_index(archive_.get(), index, 0), &zip_fclose);
    if (!file) {
      Refuse("文件中的“" + NameInMessage(part) + "”无法解压（" +
             ZipReadReason(zip_error_code_zip(zip_get_error(archive_.get()))) + "）");
    }
    std::string data;
    char buffer[64 * 1024];
    for (;;) {
      const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
      if (got < 0) {
        Refuse("文件中的“" + NameInMessage(part) + "”已损坏（" +
               ZipReadReason(zip_error_code_zip(zip_file_get_error(file.get()))) + "）");
      }
      if (got == 0) break;
      budget_.Work(static_cast<std::size_t>(got));
      if (data.size() + static_cast<std::size_t>(got) > limit) TooLarge(part, limit);
      data.append(buffer, static_cast<std::size_t>(got));
    }
    return data;
  }

 private:
  [[noreturn]] static void TooLarge(const std::string& part, std::size_t limit) {
    Refuse("文件中的“" + NameInMessage(part) + "”解压后超过" + std::to_string(limit >> 10) +
           " KiB，不像是计算书，不予读取");
  }

  const StatementReadLimits& limits_;
  ReadBudget& budget_;
  // Owned, so that a constructor that refuses the file still releases it.
  std::unique_ptr<zip_t, void (*)(zip_t*)> archive_{nullptr, &zip_discard};
  std::vector<std::string> names_;
  std::map<std::string, zip_uint64_t> index_;
};

// The part's XML read by `read` over a pull reader; refused XML refuses the file.
template <typename Read>
void ReadXml(std::string_view xmlText, const std::string& partName, Read read) {
  XmlPull xml(xmlText);
  try {
    read(xml);
  } catch (const XmlPullError& refused) {
    Refuse("文件中的“" + NameInMessage(partName) + "”无法读取：" + refused.what());
  }
}

std::vector<Relationship> ParseRelationships(const std::string& source, std::string_view xmlText,
                                             const std::string& partName) {
  std::vector<Relationship> out;
  ReadXml(xmlText, partName, [&](XmlPull& xml) {
    for (;;) {
      const XmlPull::Token token = xml.Next();
      if (token == XmlPull::Token::EndDocument) break;
      if (token != XmlPull::Token::StartElement || xml.name() != "Relationship") continue;
      Relationship rel;
      rel.id = std::string(xml.AttributeValue("Id"));
      rel.type = std::string(xml.AttributeValue("Type"));
      if (xml.AttributeValue("TargetMode") != "External") {
        rel.target = ResolveTarget(source, std::string(xml.AttributeValue("Target")));
      }
      if (LooksLikeFollowedType(rel.type)) {
        Refuse("文件中的“" + NameInMessage(partName) + "”有一个类型形似而不是标准类型的关系“" +
               NameInMessage(rel.type) + "”，不予校核");
      }
      for (const Relationship& earlier : out) {
        if (earlier.id == rel.id) {
          Refuse("文件中的“" + NameInMessage(partName) + "”有两个编号同为“" +
                 NameInMessage(rel.id) + "”的关系，不予校核");
        }
      }
      if (rel.target.find('%') != std::string::npos) {
        Refuse("文件中的“" + NameInMessage(partName) + "”的关系指向含有%转义的部件名“" +
               NameInMessage(rel.target) + "”，文字处理软件打不开，不予校核");
      }
      out.push_back(std::move(rel));
    }
  });
  return out;
}

// [Content_Types].xml: the content type of a part by its name, else by its extension, both
// without case.
class ContentTypes {
 public:
  ContentTypes(std::string_view xmlText, const std::string& partName) {
    ReadXml(xmlText, partName, [&](XmlPull& xml) {
      for (;;) {
        const XmlPull::Token token = xml.Next();
        if (token == XmlPull::Token::EndDocument) break;
        if (token != XmlPull::Token::StartElement) continue;
        if (xml.name() == "Default") {
          defaults_.emplace(Lower(std::string(xml.AttributeValue("Extension"))),
                            std::string(xml.AttributeValue("ContentType")));
        } else if (xml.name() == "Override") {
          std::string name(xml.AttributeValue("PartName"));
          if (name.starts_with("/")) name.erase(0, 1);
          overrides_.emplace(Lower(name), std::string(xml.AttributeValue("ContentType")));
        }
      }
    });
  }

  std::string Of(const std::string& part) const {
    const auto named = overrides_.find(Lower(part));
    if (named != overrides_.end()) return named->second;
    const std::size_t dot = part.rfind('.');
    if (dot == std::string::npos || part.find('/', dot) != std::string::npos) return {};
    const auto byExtension = defaults_.find(Lower(part.substr(dot + 1)));
    return byExtension == defaults_.end() ? std::string() : byExtension->second;
  }

  // Refuses the file unless the part has this content type: a word processor does not open
  // a part as what its content type does not say it is.
  void Expect(const std::string& part, std::string_view wanted, const char* what) const {
    const std::string type = Of(part);
    if (type != wanted) {
      Refuse("文件中的“" + NameInMessage(part) + "”的内容类型“" + NameInMessage(type) + "”不是" +
             what + "的，文字处理软件打不开，不予校核");
    }
  }

 private:
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> overrides_;
};

bool IsWordNamespace(std::string_view uri) {
  for (const char* ns : kWordNamespaces) {
    if (uri == ns) return true;
  }
  return false;
}

// An ST_OnOff property: absent w:val or anything but "0", "false" and "off" is on.
bool IsOn(const XmlPull& xml) {
  const std::string_view value = xml.AttributeValue("val");
  return !(value == "0" || value == "false" || value == "off");
}

// The order the findings were first met, each once.
class Findings {
 public:
  void Add(ReadFinding finding) {
    if (std::find(list_.begin(), list_.end(), finding) == list_.end()) list_.push_back(finding);
  }
  std::vector<ReadFinding> Take() { return std::move(list_); }

 private:
  std::vector<ReadFinding> list_;
};

// The WordprocessingML elements the reader tells apart; every other one is Tag::Other.
enum class Tag {
  Other,
  Document,
  Body,
  Background,
  Hdr,
  Ftr,
  P,
  R,
  T,
  Tab,
  Br,
  NoBreakHyphen,
  Sym,
  Ignorable,  // run content that shows nothing: soft hyphen, rendered breaks, comment marks
  Marker,     // empty markers between runs or paragraphs: bookmarks, proofing, permissions
  Comment,    // a comment's range and reference: the comment shows beside the text
  Properties,
  RPr,
  SectPr,
  HeaderReference,
  FooterReference,
  Tbl,
  Tr,
  Tc,
  Transparent,  // wrappers whose content shows as it is: hyperlinks, smart tags, custom XML
  Sdt,
  SdtContent,
  FldSimple,
  FldChar,
  InstrText,
  DelText,
  Revision,        // w:ins, w:del, w:moveFrom, w:moveTo
  CellRevision,    // w:cellIns, w:cellDel, w:cellMerge
  PropertyChange,  // w:rPrChange, w:pPrChange, …
  Vanish,
  Direction,  // w:rtl, w:bidi: on is right to left
  Dir,
  Bdo,
  NumId,
  StyleRef,  // w:pStyle, w:rStyle, w:tblStyle
  TxbxContent,
  Drawing,  // w:drawing, w:pict, w:object, w:contentPart
  NoteReference,
  FieldBlock,  // w:pgNum and the date blocks: computed like fields
  DataBinding,
  Unsupported,  // w:altChunk, w:subDoc, w:ruby: shown content the reader does not read
};

Tag TagOf(std::string_view name) {
  static const std::unordered_map<std::string_view, Tag> kTags = {
      {"document", Tag::Document},
      {"body", Tag::Body},
      {"background", Tag::Background},
      {"hdr", Tag::Hdr},
      {"ftr", Tag::Ftr},
      {"p", Tag::P},
      {"r", Tag::R},
      {"t", Tag::T},
      {"tab", Tag::Tab},
      {"ptab", Tag::Tab},
      {"br", Tag::Br},
      {"cr", Tag::Br},
      {"noBreakHyphen", Tag::NoBreakHyphen},
      {"sym", Tag::Sym},
      {"softHyphen", Tag::Ignorable},
      {"lastRenderedPageBreak", Tag::Ignorable},
      {"commentReference", Tag::Comment},
      {"annotationRef", Tag::Comment},
      {"footnoteRef", Tag::Ignorable},
      {"endnoteRef", Tag::Ignorable},
      {"separator", Tag::Ignorable},
      {"continuationSeparator", Tag::Ignorable},
      {"bookmarkStart", Tag::Marker},
      {"bookmarkEnd", Tag::Marker},
      {"proofErr", Tag::Marker},
      {"permStart", Tag::Marker},
      {"permEnd", Tag::Marker},
      {"commentRangeStart", Tag::Comment},
      {"commentRangeEnd", Tag::Comment},
      {"moveFromRangeStart", Tag::Marker},
      {"moveFromRangeEnd", Tag::Marker},
      {"moveToRangeStart", Tag::Marker},
      {"moveToRangeEnd", Tag::Marker},
      {"customXmlInsRangeStart", Tag::Marker},
      {"customXmlInsRangeEnd", Tag::Marker},
      {"customXmlDelRangeStart", Tag::Marker},
      {"customXmlDelRangeEnd", Tag::Marker},
      {"customXmlMoveFromRangeStart", Tag::Marker},
      {"customXmlMoveFromRangeEnd", Tag::Marker},
      {"customXmlMoveToRangeStart", Tag::Marker},
      {"customXmlMoveToRangeEnd", Tag::Marker},
      {"pPr", Tag::Properties},
      {"tblPr", Tag::Properties},
      {"tblGrid", Tag::Properties},
      {"trPr", Tag::Properties},
      {"tcPr", Tag::Properties},
      {"tblPrEx", Tag::Properties},
      {"sdtPr", Tag::Properties},
      {"sdtEndPr", Tag::Properties},
      {"customXmlPr", Tag::Properties},
      {"smartTagPr", Tag::Properties},
      {"rPr", Tag::RPr},
      {"sectPr", Tag::SectPr},
      {"headerReference", Tag::HeaderReference},
      {"footerReference", Tag::FooterReference},
      {"tbl", Tag::Tbl},
      {"tr", Tag::Tr},
      {"tc", Tag::Tc},
      {"hyperlink", Tag::Transparent},
      {"smartTag", Tag::Transparent},
      {"customXml", Tag::Transparent},
      {"sdt", Tag::Sdt},
      {"sdtContent", Tag::SdtContent},
      {"fldSimple", Tag::FldSimple},
      {"fldChar", Tag::FldChar},
      {"instrText", Tag::InstrText},
      {"delInstrText", Tag::InstrText},
      {"delText", Tag::DelText},
      {"ins", Tag::Revision},
      {"del", Tag::Revision},
      {"moveFrom", Tag::Revision},
      {"moveTo", Tag::Revision},
      {"cellIns", Tag::CellRevision},
      {"cellDel", Tag::CellRevision},
      {"cellMerge", Tag::CellRevision},
      {"rPrChange", Tag::PropertyChange},
      {"pPrChange", Tag::PropertyChange},
      {"sectPrChange", Tag::PropertyChange},
      {"tblPrChange", Tag::PropertyChange},
      {"tblPrExChange", Tag::PropertyChange},
      {"tblGridChange", Tag::PropertyChange},
      {"trPrChange", Tag::PropertyChange},
      {"tcPrChange", Tag::PropertyChange},
      {"numberingChange", Tag::PropertyChange},
      {"vanish", Tag::Vanish},
      {"specVanish", Tag::Vanish},
      {"rtl", Tag::Direction},
      {"bidi", Tag::Direction},
      {"dir", Tag::Dir},
      {"bdo", Tag::Bdo},
      {"numId", Tag::NumId},
      {"pStyle", Tag::StyleRef},
      {"rStyle", Tag::StyleRef},
      {"tblStyle", Tag::StyleRef},
      {"txbxContent", Tag::TxbxContent},
      {"drawing", Tag::Drawing},
      {"pict", Tag::Drawing},
      {"object", Tag::Drawing},
      {"contentPart", Tag::Drawing},
      {"footnoteReference", Tag::NoteReference},
      {"endnoteReference", Tag::NoteReference},
      {"pgNum", Tag::FieldBlock},
      {"dayShort", Tag::FieldBlock},
      {"dayLong", Tag::FieldBlock},
      {"monthShort", Tag::FieldBlock},
      {"monthLong", Tag::FieldBlock},
      {"yearShort", Tag::FieldBlock},
      {"yearLong", Tag::FieldBlock},
      {"dataBinding", Tag::DataBinding},
      {"altChunk", Tag::Unsupported},
      {"subDoc", Tag::Unsupported},
      {"ruby", Tag::Unsupported},
  };
  const auto found = kTags.find(name);
  return found == kTags.end() ? Tag::Other : found->second;
}

// What a subtree is to the reader.
enum class Context {
  Root,           // no element open yet
  DocumentLevel,  // w:document's children
  Block,          // where paragraphs and tables go
  Inline,         // a paragraph's content: runs and their wrappers
  Run,
  Text,           // w:t: its characters are the text
  RunProperties,  // a run's w:rPr: a w:vanish here hides the run
  Section,        // w:sectPr: the header and footer references
  Alternatives,   // mc:AlternateContent: its first choice is read
  Ignored,        // properties, field codes, the alternatives not taken: nothing shown
  FieldCode,      // a field's instruction where page numbers may stand: read, not shown
  Flagged,        // shown in a way the reader does not read: any text here is the finding
};

struct Frame {
  Context context = Context::Root;
  ReadFinding flag = ReadFinding::Unrecognised;  // Flagged: what text here is
  Context inner = Context::Root;                 // Alternatives: the context its choice is read in
  bool choiceTaken = false;                      // Alternatives
  bool shown = false;                            // Text: not hidden, not a field code
  PropertyOwner owner = PropertyOwner::None;     // the properties this element holds, if any
};

struct HeaderFooterReference {
  bool footer = false;
  std::string type;  // "default", "first", "even"
  std::string id;
};

struct WordText {
  std::vector<std::string> paragraphs;
  std::vector<HeaderFooterReference> references;  // of every section, in document order
  std::set<std::string> styles;                   // the paragraph, run and table styles named
};

// The fields a footer may hold: the page's number and the count of pages, in Arabic figures,
// as the statements' footers have them ("PAGE", "NUMPAGES", with the format switches Word and
// LibreOffice add when they save: \* Arabic, \* MERGEFORMAT). Any other field is a finding.
bool IsPageNumberField(std::string_view instruction) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : instruction) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  if (words.empty() || (words[0] != "PAGE" && words[0] != "NUMPAGES")) return false;
  for (std::size_t k = 1; k < words.size(); k += 2) {
    if (words[k] != "\\*" || k + 1 >= words.size()) return false;
    const std::string& format = words[k + 1];
    if (format != "ARABIC" && format != "MERGEFORMAT") return false;
  }
  return true;
}

// A footer shows nothing, or the page numbers "第n页 共m页" (n and m in figures).
bool IsPageNumberFooter(const std::vector<std::string>& shown) {
  if (shown.empty()) return true;
  if (shown.size() != 1) return false;
  std::string_view text = shown[0];
  const auto literal = [&text](std::string_view expected) {
    if (!text.starts_with(expected)) return false;
    text.remove_prefix(expected.size());
    return true;
  };
  const auto figures = [&text] {
    std::size_t n = 0;
    while (n < text.size() && n < 6 && text[n] >= '0' && text[n] <= '9') ++n;
    text.remove_prefix(n);
    return n > 0;
  };
  return literal(kPageNumberBefore) && figures() && literal(kPageNumberBetween) && figures() &&
         literal(kPageNumberAfter) && text.empty();
}

// Reads one WordprocessingML part (the main document, a header or a footer) as a word
// processor shows it: the outermost paragraphs, each as the text of its runs' w:t, w:tab as
// a tab, w:br and w:cr as a line feed; what it cannot read as shown goes into the findings.
// pageFields (a footer): the page-number fields are allowed, every other field a finding.
class WordPartReader {
 public:
  WordPartReader(Findings& findings, bool mainDocument, bool pageFields = false)
      : findings_(findings), mainDocument_(mainDocument), pageFields_(pageFields) {}

  WordText Read(const std::string& xmlText, const std::string& partName) {
    ReadXml(xmlText, partName, [this](XmlPull& xml) {
      for (;;) {
        const XmlPull::Token token = xml.Next();
        if (token == XmlPull::Token::EndDocument) break;
        if (token == XmlPull::Token::StartElement) {
          Start(xml);
        } else if (token == XmlPull::Token::EndElement) {
          End();
        } else if (token == XmlPull::Token::Characters) {
          Characters(xml);
        }
      }
    });
    return std::move(out_);
  }

 private:
  void Start(const XmlPull& xml) {
    const Frame parent = stack_.empty() ? Frame{} : stack_.back();
    Tag tag = Tag::Other;
    bool word = false;
    bool alternatives = false;
    bool choice = false;
    bool fallback = false;
    if (IsWordNamespace(xml.namespaceUri())) {
      word = true;
      tag = TagOf(xml.name());
    } else if (xml.namespaceUri() == kMarkupCompatibility) {
      alternatives = xml.name() == "AlternateContent";
      choice = xml.name() == "Choice";
      fallback = xml.name() == "Fallback";
    }
    if (word) Notice(tag, xml, parent);
    if (const std::optional<ReadFinding> formatting =
            FormattingFinding(parent.owner, word, xml.name(), xml)) {
      findings_.Add(*formatting);
    }
    if (word && parent.owner == PropertyOwner::Paragraph && xml.name() == "spacing" &&
        SqueezesLines(xml)) {
      paragraphSqueezed_ = true;
    }
    if (alternatives) findings_.Add(ReadFinding::AlternateContent);

    Frame frame;
    switch (parent.context) {
      case Context::Ignored:
      case Context::Section:
        frame.context = tag == Tag::SectPr ? Context::Section : Context::Ignored;
        break;
      case Context::RunProperties:
        frame.context = Context::Ignored;
        break;
      case Context::Flagged:
        frame = parent;
        if (IsText(tag)) findings_.Add(parent.flag);
        break;
      case Context::Alternatives:
        if (choice && !stack_.back().choiceTaken) {
          stack_.back().choiceTaken = true;
          frame.context = parent.inner;
        } else {
          frame.context = Context::Ignored;  // another choice, or the fallback
        }
        break;
      default:
        frame = Enter(parent, tag, word, alternatives, fallback, xml);
        break;
    }
    frame.owner = word ? PropertyOwnerOf(xml.name()) : PropertyOwner::None;
    stack_.push_back(frame);
  }

  // The context of an element met where content is shown.
  Frame Enter(const Frame& parent, Tag tag, bool word, bool alternatives, bool fallback,
              const XmlPull& xml) {
    Frame frame;
    const auto flagged = [&frame](ReadFinding finding) {
      frame.context = Context::Flagged;
      frame.flag = finding;
      return frame;
    };
    if (alternatives) {
      frame.context = Context::Alternatives;
      frame.inner = parent.context;
      return frame;
    }
    if (fallback) return flagged(ReadFinding::AlternateContent);
    if (tag == Tag::SectPr) {
      frame.context = Context::Section;
      return frame;
    }
    if (!word) return flagged(ReadFinding::Unrecognised);
    switch (tag) {
      case Tag::Properties:
      case Tag::Marker:
      case Tag::Comment:
      case Tag::PropertyChange:
        frame.context = Context::Ignored;
        return frame;
      case Tag::TxbxContent:
        return flagged(ReadFinding::TextBox);
      case Tag::Drawing:
        return flagged(ReadFinding::Drawing);
      default:
        break;
    }
    switch (parent.context) {
      case Context::Root:
        if (mainDocument_ ? tag == Tag::Document : tag == Tag::Hdr || tag == Tag::Ftr) {
          frame.context = mainDocument_ ? Context::DocumentLevel : Context::Block;
          return frame;
        }
        return flagged(ReadFinding::Unrecognised);
      case Context::DocumentLevel:
        if (tag == Tag::Body && !bodySeen_) {
          bodySeen_ = true;
          frame.context = Context::Block;
          return frame;
        }
        if (tag == Tag::Background) {
          frame.context = Context::Ignored;
          return frame;
        }
        return flagged(ReadFinding::Unrecognised);
      case Context::Block:
        if (tag == Tag::P) {
          paragraph_.clear();
          paragraphSqueezed_ = false;
          frame.context = Context::Inline;
          paragraphDepth_ = stack_.size() + 1;
          return frame;
        }
        if (tag == Tag::Tbl || tag == Tag::Tr || tag == Tag::Tc) {
          EnterTable(tag);
          frame.context = Context::Block;
          return frame;
        }
        if (tag == Tag::Transparent || tag == Tag::Sdt || tag == Tag::SdtContent ||
            tag == Tag::Revision) {
          frame.context = Context::Block;
          return frame;
        }
        return flagged(ReadFinding::Unrecognised);
      case Context::Inline:
        if (tag == Tag::R) {
          runHidden_ = false;
          frame.context = Context::Run;
          return frame;
        }
        if (tag == Tag::Transparent || tag == Tag::Sdt || tag == Tag::SdtContent ||
            tag == Tag::FldSimple || tag == Tag::Dir || tag == Tag::Bdo || tag == Tag::Revision) {
          frame.context = Context::Inline;
          return frame;
        }
        return flagged(ReadFinding::Unrecognised);
      case Context::Run:
        return InRun(tag, xml);
      default:
        return flagged(ReadFinding::Unrecognised);
    }
  }

  Frame InRun(Tag tag, const XmlPull& xml) {
    Frame frame;
    frame.context = Context::Ignored;
    const bool shown = !runHidden_ && !InFieldCode();
    switch (tag) {
      case Tag::RPr:
        frame.context = Context::RunProperties;
        break;
      case Tag::T:
        frame.context = Context::Text;
        frame.shown = shown;
        break;
      case Tag::Tab:
        if (shown) paragraph_ += '\t';
        break;
      case Tag::Br:
        if (shown) paragraph_ += '\n';
        break;
      case Tag::NoBreakHyphen:
        if (shown) paragraph_ += "\xE2\x80\x91";  // U+2011
        break;
      case Tag::Sym:
        if (shown) AppendSymbol(xml);
        break;
      case Tag::FldChar: {
        const std::string_view type = xml.AttributeValue("fldCharType");
        if (type == "begin") {
          // A field in a field: its result is the outer field's instruction.
          if (pageFields_ && !fields_.empty()) findings_.Add(ReadFinding::Field);
          fields_.push_back(true);
          ++fieldsInCode_;
          instruction_.clear();
        } else if (type == "separate") {
          if (!fields_.empty() && fields_.back()) {
            fields_.back() = false;
            --fieldsInCode_;
            CheckPageField();
          }
        } else if (type == "end") {
          if (!fields_.empty()) {
            if (fields_.back()) {
              --fieldsInCode_;
              CheckPageField();
            }
            fields_.pop_back();
          }
        }
        break;
      }
      case Tag::InstrText:
        if (pageFields_ && InFieldCode()) frame.context = Context::FieldCode;
        break;
      case Tag::Ignorable:
      case Tag::DelText:
      case Tag::NoteReference:
      case Tag::FieldBlock:
        break;
      default:
        frame.context = Context::Flagged;
        frame.flag = ReadFinding::Unrecognised;
        break;
    }
    return frame;
  }

  // Elements that matter wherever they are: each kind the reader cannot read as shown.
  void Notice(Tag tag, const XmlPull& xml, const Frame& parent) {
    switch (tag) {
      case Tag::Revision:
      case Tag::CellRevision:
      case Tag::PropertyChange:
        findings_.Add(ReadFinding::Revisions);
        break;
      case Tag::Vanish:
        if (IsOn(xml)) {
          findings_.Add(ReadFinding::HiddenText);
          if (parent.context == Context::RunProperties) runHidden_ = true;
        }
        break;
      case Tag::Direction:
        if (IsOn(xml)) findings_.Add(ReadFinding::TextDirection);
        break;
      case Tag::Bdo:
        findings_.Add(ReadFinding::TextDirection);
        break;
      case Tag::Dir:
        if (xml.AttributeValue("val") != "ltr") {
          findings_.Add(ReadFinding::TextDirection);
        }
        break;
      case Tag::NumId:
        if (xml.AttributeValue("val") != "0") {
          findings_.Add(ReadFinding::Numbering);
        }
        break;
      case Tag::StyleRef:
        if (out_.styles.size() < kMaxStyleNames) {
          out_.styles.insert(std::string(xml.AttributeValue("val")));
        }
        break;
      case Tag::TxbxContent:
        findings_.Add(ReadFinding::TextBox);
        break;
      case Tag::Drawing:
        findings_.Add(ReadFinding::Drawing);
        break;
      case Tag::Sym:
        findings_.Add(ReadFinding::Symbol);
        break;
      case Tag::FldSimple:
        if (!pageFields_ || !IsPageNumberField(xml.AttributeValue("instr"))) {
          findings_.Add(ReadFinding::Field);
        }
        break;
      case Tag::FldChar:
      case Tag::InstrText:
        if (!pageFields_) findings_.Add(ReadFinding::Field);
        break;
      case Tag::FieldBlock:
      case Tag::DataBinding:
        findings_.Add(ReadFinding::Field);
        break;
      case Tag::NoteReference:
        findings_.Add(ReadFinding::Notes);
        break;
      case Tag::Comment:
        findings_.Add(ReadFinding::Comment);
        break;
      case Tag::Unsupported:
        findings_.Add(ReadFinding::Unrecognised);
        break;
      case Tag::HeaderReference:
      case Tag::FooterReference:
        if (parent.context == Context::Section &&
            out_.references.size() < kMaxHeaderFooterReferences) {
          HeaderFooterReference reference;
          reference.footer = tag == Tag::FooterReference;
          reference.type = std::string(xml.AttributeValue("type"));
          if (reference.type.empty()) reference.type = "default";
          reference.id = std::string(xml.AttributeValue("id"));
          out_.references.push_back(std::move(reference));
        }
        break;
      default:
        break;
    }
  }

  // The outermost table gives one paragraph per row, its cells' texts joined by tabs, a cell's
  // paragraphs (and anything nested in it) joined by line feeds, as VisibleTextOf gives a
  // table's rows.
  void EnterTable(Tag tag) {
    const std::size_t depth = stack_.size() + 1;
    // The statements' one table has paragraphs in its cells; a table in a cell is laid out by
    // rules the text read does not follow.
    if (tag == Tag::Tbl && tableDepth_ != 0) findings_.Add(ReadFinding::TableLayout);
    if (tag == Tag::Tbl && tableDepth_ == 0) {
      tableDepth_ = depth;
    } else if (tag == Tag::Tr && tableDepth_ != 0 && rowDepth_ == 0) {
      rowDepth_ = depth;
      row_.clear();
    } else if (tag == Tag::Tc && rowDepth_ != 0 && cellDepth_ == 0) {
      cellDepth_ = depth;
      cell_.clear();
      cellHasText_ = false;
    }
  }

  void End() {
    const std::size_t depth = stack_.size();
    if (depth == paragraphDepth_) {
      EndParagraph(std::move(paragraph_));
      paragraph_.clear();
      paragraphDepth_ = 0;
    }
    if (depth == cellDepth_) {
      row_ += '\t';  // before every cell; the row drops the first
      row_ += cell_;
      cell_.clear();
      cellHasText_ = false;
      cellDepth_ = 0;
    }
    if (depth == rowDepth_) {
      out_.paragraphs.push_back(row_.empty() ? row_ : row_.substr(1));
      row_.clear();
      rowDepth_ = 0;
    }
    if (depth == tableDepth_) tableDepth_ = 0;
    stack_.pop_back();
  }

  void EndParagraph(std::string text) {
    if (paragraphSqueezed_ && !text.empty()) findings_.Add(ReadFinding::SmallText);
    paragraphSqueezed_ = false;
    if (cellDepth_ != 0) {
      if (cellHasText_) cell_ += '\n';
      cell_ += text;
      cellHasText_ = true;
    } else if (tableDepth_ == 0) {
      out_.paragraphs.push_back(std::move(text));
    }
  }

  void Characters(const XmlPull& xml) {
    if (stack_.empty()) return;
    const Frame& frame = stack_.back();
    if (frame.context == Context::Text) {
      if (frame.shown) paragraph_.append(xml.text());
    } else if (frame.context == Context::FieldCode) {
      if (instruction_.size() < kMaxInstruction) instruction_.append(xml.text());
    } else if (xml.isWhitespace()) {
      return;
    } else if (frame.context == Context::Flagged) {
      findings_.Add(frame.flag);
    } else if (frame.context == Context::DocumentLevel || frame.context == Context::Block ||
               frame.context == Context::Inline || frame.context == Context::Run) {
      findings_.Add(ReadFinding::Unrecognised);  // characters outside w:t
    }
  }

  // w:sym as the character it names (the glyph of a symbol font's code is that font's).
  void AppendSymbol(const XmlPull& xml) {
    bool ok = false;
    const std::string_view hex = xml.AttributeValue("char");
    const uint code =
        QString::fromUtf8(hex.data(), static_cast<qsizetype>(hex.size())).toUInt(&ok, 16);
    if (ok && code > 0 && code < 0x110000 && !(code >= 0xD800 && code < 0xE000)) {
      const char32_t c = code;
      paragraph_ += QString::fromUcs4(&c, 1).toStdString();
    }
  }

  bool InFieldCode() const { return fieldsInCode_ != 0; }

  // A footer's field at the end of its instruction: a page number, or a finding.
  void CheckPageField() {
    if (pageFields_ && !IsPageNumberField(instruction_)) findings_.Add(ReadFinding::Field);
    instruction_.clear();
  }

  static bool IsText(Tag tag) {
    return tag == Tag::T || tag == Tag::DelText || tag == Tag::Tab || tag == Tag::Br ||
           tag == Tag::Sym || tag == Tag::NoBreakHyphen;
  }

  static constexpr std::size_t kMaxStyleNames = 256;
  static constexpr std::size_t kMaxHeaderFooterReferences = 64;
  static constexpr std::size_t kMaxInstruction = 256;  // longer is no page number anyway

  Findings& findings_;
  const bool mainDocument_;
  const bool pageFields_;
  std::string instruction_;  // the open field's instruction so far (pageFields_ only)
  WordText out_;
  std::vector<Frame> stack_;
  std::size_t paragraphDepth_ = 0;  // stack size with the open paragraph on top; 0: none
  std::size_t tableDepth_ = 0;      // the same for the outermost table, its row and its cell
  std::size_t rowDepth_ = 0;
  std::size_t cellDepth_ = 0;
  std::string row_;           // the cells so far of the open row, each after a tab
  std::string cell_;          // the paragraphs so far of the open cell
  bool cellHasText_ = false;  // a paragraph of the open cell has ended
  std::string paragraph_;     // UTF-8
  bool runHidden_ = false;
  bool paragraphSqueezed_ = false;  // the open paragraph's lines are cut below 8 pt
  bool bodySeen_ = false;
  std::vector<bool> fields_;      // open complex fields, innermost last: true while in its code
  std::size_t fieldsInCode_ = 0;  // how many of them are
};

// What the styles a document uses say about hiding, numbering, direction and the formatting
// they give: the document defaults, every style the document names or makes the default, and
// the styles each is based on, to the end of the chain.
void CheckStyles(const std::string& xmlText, const std::string& partName,
                 const std::set<std::string>& used, Findings& findings) {
  struct Style {
    std::string basedOn;
    std::vector<ReadFinding> findings;
    void Add(ReadFinding finding) {
      if (std::find(findings.begin(), findings.end(), finding) == findings.end()) {
        findings.push_back(finding);
      }
    }
  };
  std::map<std::string, Style> styles;
  std::vector<std::string> defaults;
  Style documentDefaults;
  Style overflow;  // the styles beyond the reader's count: their findings count for every use
  ReadXml(xmlText, partName, [&](XmlPull& xml) {
    int styleDepth = 0;
    int defaultsDepth = 0;
    Style* current = nullptr;
    std::vector<PropertyOwner> owners;  // of the open elements
    for (;;) {
      const XmlPull::Token token = xml.Next();
      if (token == XmlPull::Token::EndDocument) break;
      if (token == XmlPull::Token::EndElement) {
        if (!owners.empty()) owners.pop_back();
        const int closed = xml.depth() + 1;
        if (closed == styleDepth || closed == defaultsDepth) {
          styleDepth = defaultsDepth = 0;
          current = nullptr;
        }
        continue;
      }
      if (token != XmlPull::Token::StartElement) continue;
      const bool word = IsWordNamespace(xml.namespaceUri());
      const std::string_view name = xml.name();
      const PropertyOwner parent = owners.empty() ? PropertyOwner::None : owners.back();
      owners.push_back(word ? PropertyOwnerOf(name) : PropertyOwner::None);
      if (current == nullptr) {
        if (!word) continue;
        if (name == "style") {
          const std::string id(xml.AttributeValue("styleId"));
          current = styles.size() >= 4096 && styles.count(id) == 0 ? &overflow : &styles[id];
          styleDepth = xml.depth();
          const std::string_view isDefault = xml.AttributeValue("default");
          if (isDefault == "1" || isDefault == "true" || isDefault == "on") defaults.push_back(id);
        } else if (name == "docDefaults") {
          current = &documentDefaults;
          defaultsDepth = xml.depth();
        }
        continue;
      }
      if (const std::optional<ReadFinding> formatting =
              FormattingFinding(parent, word, name, xml)) {
        current->Add(*formatting);
      }
      if (!word) continue;
      const Tag tag = TagOf(name);
      if (name == "basedOn") {
        current->basedOn = std::string(xml.AttributeValue("val"));
      } else if (tag == Tag::Vanish) {
        if (IsOn(xml)) current->Add(ReadFinding::HiddenText);
      } else if (tag == Tag::NumId) {
        if (xml.AttributeValue("val") != "0") current->Add(ReadFinding::Numbering);
      } else if (tag == Tag::Direction) {
        if (IsOn(xml)) current->Add(ReadFinding::TextDirection);
      } else if (name == "spacing" && parent == PropertyOwner::Paragraph && SqueezesLines(xml)) {
        current->Add(ReadFinding::SmallText);
      }
    }
  });
  const auto add = [&findings](const Style& style) {
    for (ReadFinding finding : style.findings) findings.Add(finding);
  };
  add(documentDefaults);
  add(overflow);
  std::vector<std::string> names(used.begin(), used.end());
  names.insert(names.end(), defaults.begin(), defaults.end());
  // A word processor follows a chain this long; one longer, or a circle, is not read to its
  // end, and what its far end does is not known.
  constexpr int kLongestChain = 64;
  for (const std::string& name : names) {
    std::string id = name;
    std::set<std::string> visited;
    bool ended = false;
    for (int step = 0; step < kLongestChain; ++step) {
      const auto found = styles.find(id);
      if (found == styles.end()) {
        ended = true;
        break;
      }
      if (!visited.insert(id).second) break;  // a circle
      add(found->second);
      if (found->second.basedOn.empty()) {
        ended = true;
        break;
      }
      id = found->second.basedOn;
    }
    if (!ended) findings.Add(ReadFinding::StyleChain);
  }
}

std::vector<std::string> WithoutTrailingEmpty(std::vector<std::string> paragraphs) {
  while (!paragraphs.empty() && paragraphs.back().empty()) paragraphs.pop_back();
  return paragraphs;
}

bool IsCustomXmlItem(const std::string& name) {
  const std::string lower = Lower(name);
  if (lower.rfind("customxml/item", 0) != 0 || !EndsWith(lower, ".xml")) return false;
  const std::string number = lower.substr(14, lower.size() - 14 - 4);
  return !number.empty() &&
         std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

StatementFileContents ReadStatementBytes(std::string_view bytes,
                                         const StatementReadLimits& limits) {
  if (bytes.size() > limits.fileBytes) Refuse("文件过大，不像是计算书");
  ReadBudget budget(limits, "文件");
  ZipArchive zip(bytes, limits, budget);
  // A part's XML is passed over twice, by the shape check and by the reader after it.
  const auto checkShape = [&](const std::string& xml, const std::string& partName) {
    budget.Work(2 * xml.size());
    CheckXmlShape(xml, partName, limits);
  };

  // The package's relationships name the main document.
  const std::optional<std::string> packageRels =
      zip.Read(opc::part::kPackageRelationships, limits.partBytes);
  if (!packageRels) Refuse("文件不是Word文档（.docx）：缺少_rels/.rels");
  checkShape(*packageRels, opc::part::kPackageRelationships);
  const std::optional<std::string> contentTypesXml =
      zip.Read(opc::part::kContentTypes, limits.partBytes);
  if (!contentTypesXml) Refuse("文件不是Word文档（.docx）：缺少[Content_Types].xml");
  checkShape(*contentTypesXml, opc::part::kContentTypes);
  const ContentTypes contentTypes(*contentTypesXml, opc::part::kContentTypes);
  std::string mainPart;
  int mainDocuments = 0;
  for (const Relationship& rel :
       ParseRelationships("", *packageRels, opc::part::kPackageRelationships)) {
    if (IsRelationshipType(rel.type, "officeDocument")) {
      ++mainDocuments;
      mainPart = rel.target;
    }
  }
  if (mainDocuments == 0 || mainPart.empty()) Refuse("文件不是Word文档（.docx）：没有主文档");
  if (mainDocuments > 1) {
    Refuse("文件有" + std::to_string(mainDocuments) +
           "个主文档，不知文字处理软件打开的是哪一个，不予校核");
  }
  contentTypes.Expect(mainPart, opc::content_type::kDocument, "Word主文档");
  const std::optional<std::string> document = zip.Read(mainPart, limits.documentBytes);
  if (!document) Refuse("文件不是Word文档（.docx）：缺少" + NameInMessage(mainPart));

  checkShape(*document, mainPart);

  StatementFileContents contents;
  Findings findings;
  // A font carried in the package draws its glyphs as it likes: a "5" may show as a "0".
  for (const std::string& name : zip.names()) {
    const std::string lower = Lower(name);
    const std::string type = Lower(contentTypes.Of(name));
    const bool fontType =
        type.find("font") != std::string::npos && type != Lower(opc::content_type::kFontTable);
    if (fontType || lower.starts_with("word/fonts/") ||
        std::any_of(std::begin(kFontExtensions), std::end(kFontExtensions),
                    [&lower](std::string_view extension) { return EndsWith(lower, extension); })) {
      findings.Add(ReadFinding::EmbeddedFont);
      break;
    }
  }
  WordText body = WordPartReader(findings, true).Read(*document, mainPart);
  contents.text.paragraphs = std::move(body.paragraphs);

  std::vector<Relationship> documentRels;
  const std::string relsPart = RelationshipsPartOf(mainPart);
  if (const std::optional<std::string> rels = zip.Read(relsPart, limits.partBytes)) {
    checkShape(*rels, relsPart);
    documentRels = ParseRelationships(mainPart, *rels, relsPart);
  }
  const auto targetOf = [&documentRels](const std::string& id) -> std::string {
    for (const Relationship& rel : documentRels) {
      if (rel.id == id) return rel.target;
    }
    return {};
  };

  // Headers and footers: the first default header is the one compared. Every other header a
  // section names (first page, even pages, later sections) must read the same, and every
  // footer must be empty or show the page numbers; a word processor shows them on some page.
  std::vector<std::pair<const HeaderFooterReference*, std::string>> parts;  // with the target
  for (const HeaderFooterReference& reference : body.references) {
    const std::string target = targetOf(reference.id);
    if (target.empty()) continue;
    const bool compared = !reference.footer && reference.type == "default" &&
                          std::none_of(parts.begin(), parts.end(), [](const auto& part) {
                            return !part.first->footer && part.first->type == "default";
                          });
    const auto same = [&](const auto& part) { return Lower(part.second) == Lower(target); };
    if (!compared && std::any_of(parts.begin(), parts.end(), same)) continue;
    if (compared) {
      parts.insert(parts.begin(), {&reference, target});
    } else {
      parts.emplace_back(&reference, target);
    }
  }
  std::set<std::string> styles = body.styles;
  std::vector<std::string> shownHeader;
  const std::vector<std::string>* comparedHeader = nullptr;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k >= limits.headerParts) {
      findings.Add(ReadFinding::OtherHeaderFooter);
      break;
    }
    const auto& [reference, target] = parts[k];
    const std::optional<std::string> xml = zip.Read(target, limits.partBytes);
    if (!xml) continue;  // a part that is not there shows nothing
    if (reference->footer) {
      contentTypes.Expect(target, kFooterContentType, "页脚");
    } else {
      contentTypes.Expect(target, opc::content_type::kHeader, "页眉");
    }
    checkShape(*xml, target);
    WordText part = WordPartReader(findings, false, reference->footer).Read(*xml, target);
    styles.insert(part.styles.begin(), part.styles.end());
    const std::vector<std::string> shown = WithoutTrailingEmpty(part.paragraphs);
    if (k == 0 && !reference->footer && reference->type == "default") {
      contents.text.header = std::move(part.paragraphs);
      comparedHeader = &shownHeader;
      shownHeader = shown;
    } else if (reference->footer ? !IsPageNumberFooter(shown)
                                 : comparedHeader == nullptr || shown != *comparedHeader) {
      findings.Add(ReadFinding::OtherHeaderFooter);
    }
  }

  for (const Relationship& rel : documentRels) {
    if (!IsRelationshipType(rel.type, "styles") || rel.target.empty()) continue;
    if (const std::optional<std::string> xml = zip.Read(rel.target, limits.partBytes)) {
      contentTypes.Expect(rel.target, opc::content_type::kStyles, "样式");
      checkShape(*xml, rel.target);
      CheckStyles(*xml, rel.target, styles, findings);
    }
    break;
  }
  contents.findings = findings.Take();
  // Faces taken from the theme: allowed when the document's theme names text faces only.
  if (std::find(contents.findings.begin(), contents.findings.end(), ReadFinding::ThemeFont) !=
      contents.findings.end()) {
    bool textFaces = false;
    for (const Relationship& rel : documentRels) {
      if (!IsRelationshipType(rel.type, "theme") || rel.target.empty()) continue;
      if (const std::optional<std::string> xml = zip.Read(rel.target, limits.partBytes)) {
        checkShape(*xml, rel.target);
        ReadXml(*xml, rel.target, [&](XmlPull&) { textFaces = ThemeFacesAreTextFaces(*xml); });
      }
      break;
    }
    if (textFaces) std::erase(contents.findings, ReadFinding::ThemeFont);
  }

  // The case: the custom XML parts the document relates to, then any other custom XML item
  // (a word processor that re-saves may renumber them).
  std::vector<std::string> candidates;
  for (const Relationship& rel : documentRels) {
    if (IsRelationshipType(rel.type, "customXml") && !rel.target.empty()) {
      candidates.push_back(rel.target);
    }
  }
  for (const std::string& name : zip.names()) {
    if (IsCustomXmlItem(name)) candidates.push_back(name);
  }
  std::size_t looked = 0;
  std::vector<std::string> seen;
  for (const std::string& part : candidates) {
    if (std::find(seen.begin(), seen.end(), Lower(part)) != seen.end()) continue;
    seen.push_back(Lower(part));
    if (++looked > limits.customXmlParts) break;
    const std::optional<std::string> data = zip.Read(part, limits.partBytes);
    // A part that names the case namespace but cannot be read as XML is still the case: its
    // reader then says what is wrong with it.
    if (data && data->find(kCaseNamespace) != std::string::npos) {
      checkShape(*data, part);
      contents.caseXml = *data;
      break;
    }
  }
  return contents;
}

}  // namespace valdoria
