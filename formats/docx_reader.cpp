#include "formats/docx_reader.h"

#include <zip.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "formats/opc.h"
#include "formats/package.h"
#include "platform/safe_xml.h"

namespace valdoria {

namespace {

constexpr const char* kWordNamespaces[] = {opc::ns::kWordprocessingMl,
                                           opc::ns::kWordprocessingMlStrict};
constexpr const char* kMarkupCompatibility = opc::ns::kMarkupCompatibility;

[[noreturn]] void Refuse(const std::string& why) {
  throw StatementReadError(why);
}

std::string Utf8(const QString& text) {
  return text.toStdString();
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

class ZipArchive {
 public:
  ZipArchive(std::string_view bytes, const StatementReadLimits& limits) : limits_(limits) {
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
      const std::string detail = zip_error_strerror(&error);
      zip_error_fini(&error);
      Refuse("文件不是Word文档（.docx），也不是完好的zip压缩包（" + detail + "）");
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
      if (UnsafeName(entry)) Refuse("文件中含有不安全的路径“" + entry + "”，不予读取");
      names_.push_back(entry);
      index_.emplace(Lower(entry), index);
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
      Refuse("文件中的“" + part + "”无法读取");
    // A declared size above the limit is refused at once; one below it is not trusted: the
    // stream is cut at the limit whatever the header says.
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > limit) TooLarge(part, limit);
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
        zip_fopen_index(archive_.get(), index, 0), &zip_fclose);
    if (!file) {
      Refuse("文件中的“" + part + "”无法解压（" + std::string(zip_strerror(archive_.get())) + "）");
    }
    std::string data;
    char buffer[64 * 1024];
    for (;;) {
      const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
      if (got < 0) {
        Refuse("文件中的“" + part + "”已损坏（" + std::string(zip_file_strerror(file.get())) +
               "）");
      }
      if (got == 0) break;
      if (data.size() + static_cast<std::size_t>(got) > limit) TooLarge(part, limit);
      data.append(buffer, static_cast<std::size_t>(got));
    }
    return data;
  }

 private:
  [[noreturn]] static void TooLarge(const std::string& part, std::size_t limit) {
    Refuse("文件中的“" + part + "”解压后超过" + std::to_string(limit >> 10) +
           " KiB，不像是计算书，不予读取");
  }

  const StatementReadLimits& limits_;
  // Owned, so that a constructor that refuses the file still releases it.
  std::unique_ptr<zip_t, void (*)(zip_t*)> archive_{nullptr, &zip_discard};
  std::vector<std::string> names_;
  std::map<std::string, zip_uint64_t> index_;
};

QString AttributeByLocalName(QXmlStreamReader& xml, const char* name) {
  for (const QXmlStreamAttribute& attribute : xml.attributes()) {
    if (attribute.name() == QLatin1String(name)) return attribute.value().toString();
  }
  return {};
}

std::vector<Relationship> ParseRelationships(const std::string& source, const std::string& xmlText,
                                             const std::string& partName) {
  std::vector<Relationship> out;
  SafeXmlReader reader(QByteArray::fromStdString(xmlText));
  try {
    for (;;) {
      const QXmlStreamReader::TokenType token = reader.Next();
      if (token == QXmlStreamReader::EndDocument) break;
      if (token != QXmlStreamReader::StartElement ||
          reader.xml().name() != QLatin1String("Relationship")) {
        continue;
      }
      QXmlStreamReader& xml = reader.xml();
      Relationship rel;
      rel.id = Utf8(AttributeByLocalName(xml, "Id"));
      rel.type = Utf8(AttributeByLocalName(xml, "Type"));
      if (AttributeByLocalName(xml, "TargetMode") != QLatin1String("External")) {
        rel.target = ResolveTarget(source, Utf8(AttributeByLocalName(xml, "Target")));
      }
      out.push_back(std::move(rel));
    }
  } catch (const XmlRefused& refused) {
    Refuse("文件中的“" + partName + "”无法读取：" + refused.what());
  }
  return out;
}

bool IsWord(QXmlStreamReader& xml, const char* name) {
  if (xml.name() != QLatin1String(name)) return false;
  for (const char* ns : kWordNamespaces) {
    if (xml.namespaceUri() == QLatin1String(ns)) return true;
  }
  return false;
}

struct WordText {
  std::vector<std::string> paragraphs;
  std::string defaultHeaderId;  // of the first section; "" when none
};

// The outermost paragraphs of a WordprocessingML part, each as the text a reader sees: the
// runs' w:t, w:tab as a tab, w:br and w:cr as a line feed. Properties (where w:tab is a tab
// stop), deleted text, field codes, alternative content's fallback and paragraphs nested in
// text boxes are not part of it. A table of the body gives one paragraph per row, its cells'
// texts joined by tabs (a cell's paragraphs, and anything nested in it, joined by line feeds),
// as VisibleTextOf gives a table's rows.
WordText ParseWordText(const std::string& xmlText, const std::string& partName) {
  WordText out;
  SafeXmlReader reader(QByteArray::fromStdString(xmlText));
  bool sectionSeen = false;
  try {
    int paragraphDepth = 0;  // depth of the open paragraph, 0 when none
    int propertiesDepth = 0;
    int sectionDepth = 0;
    int tableDepth = 0;  // the outermost table, its row and its cell; 0 when none is open
    int rowDepth = 0;
    int cellDepth = 0;
    QString text;
    QString row;               // the cells so far of the open row
    QString cell;              // the paragraphs so far of the open cell
    bool cellHasText = false;  // a paragraph of the open cell has ended
    for (;;) {
      const QXmlStreamReader::TokenType token = reader.Next();
      if (token == QXmlStreamReader::EndDocument) break;
      QXmlStreamReader& xml = reader.xml();
      if (token == QXmlStreamReader::EndElement) {
        const int closed = reader.depth() + 1;
        if (closed == paragraphDepth) {
          if (cellDepth != 0) {
            if (cellHasText) cell += QLatin1Char('\n');
            cell += text;
            cellHasText = true;
          } else if (tableDepth == 0) {
            out.paragraphs.push_back(Utf8(text));
          }
          text.clear();
          paragraphDepth = 0;
        }
        if (closed == cellDepth) {
          row += QLatin1Char('\t');  // before every cell; the row drops the first
          row += cell;
          cell.clear();
          cellHasText = false;
          cellDepth = 0;
        }
        if (closed == rowDepth) {
          out.paragraphs.push_back(Utf8(row.mid(1)));
          row.clear();
          rowDepth = 0;
        }
        if (closed == tableDepth) tableDepth = 0;
        if (closed == propertiesDepth) propertiesDepth = 0;
        if (closed == sectionDepth) sectionDepth = 0;
        continue;
      }
      if (token != QXmlStreamReader::StartElement) continue;
      if (xml.name() == QLatin1String("Fallback") &&
          xml.namespaceUri() == QLatin1String(kMarkupCompatibility)) {
        reader.Skip();
        continue;
      }
      if (IsWord(xml, "sectPr") && !sectionSeen) {
        sectionSeen = true;
        sectionDepth = reader.depth();
        continue;
      }
      if (sectionDepth != 0) {
        if (IsWord(xml, "headerReference")) {
          const QString type = AttributeByLocalName(xml, "type");
          if ((type.isEmpty() || type == QLatin1String("default")) && out.defaultHeaderId.empty()) {
            out.defaultHeaderId = Utf8(AttributeByLocalName(xml, "id"));
          }
        }
        continue;
      }
      if (paragraphDepth == 0) {
        if (IsWord(xml, "tbl") && tableDepth == 0) {
          tableDepth = reader.depth();
          continue;
        }
        if (IsWord(xml, "tr") && tableDepth != 0 && rowDepth == 0) {
          rowDepth = reader.depth();
          continue;
        }
        if (IsWord(xml, "tc") && rowDepth != 0 && cellDepth == 0) {
          cellDepth = reader.depth();
          continue;
        }
      }
      if (IsWord(xml, "p")) {
        if (paragraphDepth != 0) {
          reader.Skip();  // a paragraph in a text box inside this one
        } else {
          paragraphDepth = reader.depth();
        }
        continue;
      }
      if (paragraphDepth == 0) continue;
      if (IsWord(xml, "pPr") || IsWord(xml, "rPr")) {
        if (propertiesDepth == 0) propertiesDepth = reader.depth();
        continue;
      }
      if (propertiesDepth != 0) continue;
      if (IsWord(xml, "t")) {
        text += reader.ElementText();
      } else if (IsWord(xml, "tab")) {
        text += QLatin1Char('\t');
      } else if (IsWord(xml, "br") || IsWord(xml, "cr")) {
        text += QLatin1Char('\n');
      } else if (IsWord(xml, "noBreakHyphen")) {
        text += QChar(0x2011);
      }
    }
  } catch (const XmlRefused& refused) {
    Refuse("文件中的“" + partName + "”无法读取：" + refused.what());
  }
  return out;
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
  ZipArchive zip(bytes, limits);

  // The package's relationships name the main document.
  const std::optional<std::string> packageRels =
      zip.Read(opc::part::kPackageRelationships, limits.partBytes);
  if (!packageRels) Refuse("文件不是Word文档（.docx）：缺少_rels/.rels");
  std::string mainPart;
  for (const Relationship& rel :
       ParseRelationships("", *packageRels, opc::part::kPackageRelationships)) {
    if (EndsWith(rel.type, "/officeDocument") && !rel.target.empty()) {
      mainPart = rel.target;
      break;
    }
  }
  if (mainPart.empty()) Refuse("文件不是Word文档（.docx）：没有主文档");
  const std::optional<std::string> document = zip.Read(mainPart, limits.documentBytes);
  if (!document) Refuse("文件不是Word文档（.docx）：缺少" + mainPart);

  StatementFileContents contents;
  const WordText body = ParseWordText(*document, mainPart);
  contents.text.paragraphs = body.paragraphs;

  std::vector<Relationship> documentRels;
  const std::string relsPart = RelationshipsPartOf(mainPart);
  if (const std::optional<std::string> rels = zip.Read(relsPart, limits.partBytes)) {
    documentRels = ParseRelationships(mainPart, *rels, relsPart);
  }

  if (!body.defaultHeaderId.empty()) {
    for (const Relationship& rel : documentRels) {
      if (rel.id != body.defaultHeaderId || rel.target.empty()) continue;
      if (const std::optional<std::string> header = zip.Read(rel.target, limits.partBytes)) {
        contents.text.header = ParseWordText(*header, rel.target).paragraphs;
      }
      break;
    }
  }

  // The case: the custom XML parts the document relates to, then any other custom XML item
  // (a word processor that re-saves may renumber them).
  std::vector<std::string> candidates;
  for (const Relationship& rel : documentRels) {
    if (EndsWith(rel.type, "/customXml") && !rel.target.empty()) candidates.push_back(rel.target);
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
      contents.caseXml = *data;
      break;
    }
  }
  return contents;
}

}  // namespace valdoria
