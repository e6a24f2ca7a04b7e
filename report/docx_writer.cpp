#include "report/docx_writer.h"

#include <zip.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QXmlStreamWriter>
#include <cmath>
#include <cstdio>
#include <vector>

namespace valdoria {

namespace {

constexpr const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kRelTypes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* kHeaderId = "rId2";

// What XML 1.0 can carry, less the control characters (tab is kept, as w:tab).
bool Writable(char32_t c) {
  return c == U'\t' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

QString Q(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString HalfPoints(float points) {
  return QString::number(static_cast<long>(std::lround(static_cast<double>(points) * 2.0)));
}

QString Rgb(std::uint32_t rgb) {
  return QString::asprintf("%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
}

const char* Jc(Alignment alignment) {
  return alignment == Alignment::Center ? "center" : "left";
}

void Val(QXmlStreamWriter& xml, const char* element, const QString& value) {
  xml.writeEmptyElement(element);
  xml.writeAttribute("w:val", value);
}

// Children in the order CT_RPr requires: rFonts, b, i, color, sz, szCs, u, vertAlign.
void WriteRunProperties(QXmlStreamWriter& xml, const CharacterFormat& format) {
  xml.writeStartElement("w:rPr");
  if (!format.fontName.empty()) {
    const QString name = Q(format.fontName);
    xml.writeEmptyElement("w:rFonts");
    xml.writeAttribute("w:ascii", name);
    xml.writeAttribute("w:hAnsi", name);
    xml.writeAttribute("w:eastAsia", name);
    xml.writeAttribute("w:cs", name);
  }
  if (format.bold) xml.writeEmptyElement("w:b");
  if (format.italic) xml.writeEmptyElement("w:i");
  if (format.color) Val(xml, "w:color", Rgb(*format.color));
  Val(xml, "w:sz", HalfPoints(format.sizePoints));
  Val(xml, "w:szCs", HalfPoints(format.sizePoints));
  if (format.underline) Val(xml, "w:u", "single");
  if (format.superscript) Val(xml, "w:vertAlign", "superscript");
  xml.writeEndElement();
}

void WriteRun(QXmlStreamWriter& xml, const CharacterFormat& format, const std::u32string& text) {
  xml.writeStartElement("w:r");
  WriteRunProperties(xml, format);
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t tab = std::min(text.find(U'\t', start), text.size());
    if (tab > start) {
      xml.writeStartElement("w:t");
      xml.writeAttribute("xml:space", "preserve");
      xml.writeCharacters(
          QString::fromUcs4(text.data() + start, static_cast<qsizetype>(tab - start)));
      xml.writeEndElement();
    }
    if (tab == text.size()) break;
    xml.writeEmptyElement("w:tab");
    start = tab + 1;
  }
  xml.writeEndElement();
}

void WriteParagraph(QXmlStreamWriter& xml, const Paragraph& para) {
  xml.writeStartElement("w:p");
  xml.writeStartElement("w:pPr");
  Val(xml, "w:jc", Jc(para.alignment));
  WriteRunProperties(xml, para.markFormat);
  xml.writeEndElement();

  const CharacterFormat* runFormat = nullptr;
  std::u32string runText;
  for (const Character& ch : para.characters) {
    if (!Writable(ch.code)) continue;
    if (runFormat != nullptr && !(*runFormat == ch.format)) {
      WriteRun(xml, *runFormat, runText);
      runText.clear();
    }
    runFormat = &ch.format;
    runText.push_back(ch.code);
  }
  if (runFormat != nullptr) WriteRun(xml, *runFormat, runText);
  xml.writeEndElement();
}

std::u32string Writable(std::string_view utf8) {
  std::u32string out;
  for (char32_t c : DecodeUtf8(utf8)) {
    if (Writable(c)) out.push_back(c);
  }
  return out;
}

template <class Body>
QByteArray Xml(Body body) {
  QByteArray bytes;
  QXmlStreamWriter xml(&bytes);
  xml.writeStartDocument("1.0", true);
  body(xml);
  xml.writeEndDocument();
  if (xml.hasError()) throw ReportError("无法生成计算书的XML内容。");
  return bytes;
}

QByteArray DocumentXmlBytes(const ReportDocument& document) {
  return Xml([&](QXmlStreamWriter& xml) {
    xml.writeStartElement("w:document");
    xml.writeAttribute("xmlns:w", kW);
    xml.writeAttribute("xmlns:r", kR);
    xml.writeStartElement("w:body");
    for (const Paragraph& para : document.paragraphs()) WriteParagraph(xml, para);
    xml.writeStartElement("w:sectPr");
    if (document.header().present) {
      xml.writeEmptyElement("w:headerReference");
      xml.writeAttribute("w:type", "default");
      xml.writeAttribute("r:id", kHeaderId);
    }
    xml.writeEmptyElement("w:pgSz");  // A4 in twips
    xml.writeAttribute("w:w", "11906");
    xml.writeAttribute("w:h", "16838");
    xml.writeEmptyElement("w:pgMar");
    xml.writeAttribute("w:top", "1440");
    xml.writeAttribute("w:right", "1800");
    xml.writeAttribute("w:bottom", "1440");
    xml.writeAttribute("w:left", "1800");
    xml.writeAttribute("w:header", "851");
    xml.writeAttribute("w:footer", "992");
    xml.writeAttribute("w:gutter", "0");
    xml.writeEndElement();  // sectPr
    xml.writeEndElement();  // body
    xml.writeEndElement();  // document
  });
}

QByteArray HeaderXml(const PageHeader& header) {
  return Xml([&](QXmlStreamWriter& xml) {
    xml.writeStartElement("w:hdr");
    xml.writeAttribute("xmlns:w", kW);
    xml.writeAttribute("xmlns:r", kR);
    Paragraph para;
    para.alignment = header.alignment;
    for (char32_t c : Writable(header.text)) {
      if (c != U'\t') para.characters.push_back(Character{c, para.markFormat});
    }
    WriteParagraph(xml, para);
    xml.writeEndElement();
  });
}

QByteArray StylesXml() {
  return Xml([&](QXmlStreamWriter& xml) {
    const CharacterFormat defaults;
    xml.writeStartElement("w:styles");
    xml.writeAttribute("xmlns:w", kW);
    xml.writeStartElement("w:docDefaults");
    xml.writeStartElement("w:rPrDefault");
    WriteRunProperties(xml, defaults);
    xml.writeEndElement();
    xml.writeEmptyElement("w:pPrDefault");
    xml.writeEndElement();
    xml.writeStartElement("w:style");
    xml.writeAttribute("w:type", "paragraph");
    xml.writeAttribute("w:default", "1");
    xml.writeAttribute("w:styleId", "Normal");
    Val(xml, "w:name", "Normal");
    xml.writeEmptyElement("w:qFormat");
    xml.writeEndElement();
    xml.writeEndElement();
  });
}

QByteArray CoreXml(const DocxMetadata& metadata) {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(metadata.created.time_since_epoch()).count();
  const QString created = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate);
  return Xml([&](QXmlStreamWriter& xml) {
    xml.writeStartElement("cp:coreProperties");
    xml.writeAttribute("xmlns:cp",
                       "http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
    xml.writeAttribute("xmlns:dc", "http://purl.org/dc/elements/1.1/");
    xml.writeAttribute("xmlns:dcterms", "http://purl.org/dc/terms/");
    xml.writeAttribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    const std::u32string title = Writable(metadata.title);
    xml.writeTextElement("dc:title",
                         QString::fromUcs4(title.data(), static_cast<qsizetype>(title.size())));
    xml.writeTextElement("dc:creator", QString::fromUtf8(kStatementCreator));
    xml.writeStartElement("dcterms:created");
    xml.writeAttribute("xsi:type", "dcterms:W3CDTF");
    xml.writeCharacters(created);
    xml.writeEndElement();
    xml.writeEndElement();
  });
}

struct Relationship {
  QString id;
  QString type;
  QString target;
};

QByteArray RelationshipsXml(const std::vector<Relationship>& relationships) {
  return Xml([&](QXmlStreamWriter& xml) {
    xml.writeStartElement("Relationships");
    xml.writeAttribute("xmlns", "http://schemas.openxmlformats.org/package/2006/relationships");
    for (const Relationship& rel : relationships) {
      xml.writeEmptyElement("Relationship");
      xml.writeAttribute("Id", rel.id);
      xml.writeAttribute("Type", rel.type);
      xml.writeAttribute("Target", rel.target);
    }
    xml.writeEndElement();
  });
}

struct PackageFile {
  QString name;         // without the leading "/"
  QString contentType;  // empty: covered by a default (the .rels files)
  QByteArray data;
};

QByteArray ContentTypesXml(const std::vector<PackageFile>& files) {
  return Xml([&](QXmlStreamWriter& xml) {
    xml.writeStartElement("Types");
    xml.writeAttribute("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types");
    xml.writeEmptyElement("Default");
    xml.writeAttribute("Extension", "rels");
    xml.writeAttribute("ContentType", "application/vnd.openxmlformats-package.relationships+xml");
    xml.writeEmptyElement("Default");
    xml.writeAttribute("Extension", "xml");
    xml.writeAttribute("ContentType", "application/xml");
    for (const PackageFile& file : files) {
      if (file.contentType.isEmpty()) continue;
      xml.writeEmptyElement("Override");
      xml.writeAttribute("PartName", "/" + file.name);
      xml.writeAttribute("ContentType", file.contentType);
    }
    xml.writeEndElement();
  });
}

std::vector<PackageFile> Package(const ReportDocument& document, const DocxMetadata& metadata) {
  const QString wml = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
  std::vector<PackageFile> files;
  files.push_back({"word/document.xml", wml + "document.main+xml", DocumentXmlBytes(document)});
  files.push_back({"word/styles.xml", wml + "styles+xml", StylesXml()});
  std::vector<Relationship> documentRels{{"rId1", QString(kRelTypes) + "styles", "styles.xml"}};
  if (document.header().present) {
    files.push_back({"word/header1.xml", wml + "header+xml", HeaderXml(document.header())});
    documentRels.push_back({kHeaderId, QString(kRelTypes) + "header", "header1.xml"});
  }
  files.push_back({"docProps/core.xml",
                   "application/vnd.openxmlformats-package.core-properties+xml",
                   CoreXml(metadata)});
  files.push_back({"word/_rels/document.xml.rels", {}, RelationshipsXml(documentRels)});
  files.push_back(
      {"_rels/.rels",
       {},
       RelationshipsXml({{"rId1", QString(kRelTypes) + "officeDocument", "word/document.xml"},
                         {"rId2",
                          "http://schemas.openxmlformats.org/package/2006/relationships/"
                          "metadata/core-properties",
                          "docProps/core.xml"}})});
  files.insert(files.begin(), PackageFile{"[Content_Types].xml", {}, ContentTypesXml(files)});
  return files;
}

[[noreturn]] void ZipFailure(const char* what, const char* detail) {
  throw ReportError(std::string("无法生成计算书文件（") + what + "：" + detail + "）。");
}

// An archive written into a growing memory buffer. The source outlives zip_close so that the
// bytes can be read back; every libzip result is checked.
class MemoryZip {
 public:
  MemoryZip() {
    zip_error_t error;
    zip_error_init(&error);
    source_ = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (source_ == nullptr) Fail("zip_source_buffer_create", &error, true);
    archive_ = zip_open_from_source(source_, ZIP_TRUNCATE, &error);
    if (archive_ == nullptr) {
      zip_source_free(source_);
      source_ = nullptr;
      Fail("zip_open_from_source", &error, true);
    }
    zip_source_keep(source_);
  }
  ~MemoryZip() {
    if (archive_ != nullptr) zip_discard(archive_);
    if (source_ != nullptr) zip_source_free(source_);
  }
  MemoryZip(const MemoryZip&) = delete;
  MemoryZip& operator=(const MemoryZip&) = delete;

  // data must stay alive until Finish.
  void Add(const QString& name, const QByteArray& data) {
    zip_source_t* entry =
        zip_source_buffer(archive_, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
    if (entry == nullptr) ZipFailure("zip_source_buffer", zip_strerror(archive_));
    const QByteArray utf8 = name.toUtf8();
    const zip_int64_t index = zip_file_add(archive_, utf8.constData(), entry, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(entry);
      ZipFailure("zip_file_add", zip_strerror(archive_));
    }
    if (zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) <
        0) {
      ZipFailure("zip_set_file_compression", zip_strerror(archive_));
    }
  }

  std::string Finish() {
    if (zip_close(archive_) < 0) ZipFailure("zip_close", zip_strerror(archive_));
    archive_ = nullptr;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(source_, &stat) < 0) Fail("zip_source_stat", zip_source_error(source_));
    if ((stat.valid & ZIP_STAT_SIZE) == 0) ZipFailure("zip_source_stat", "大小未知");
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    if (zip_source_open(source_) < 0) Fail("zip_source_open", zip_source_error(source_));
    const zip_int64_t read = zip_source_read(source_, bytes.data(), stat.size);
    const bool complete = read >= 0 && static_cast<zip_uint64_t>(read) == stat.size;
    if (zip_source_close(source_) < 0 || !complete) {
      Fail("zip_source_read", zip_source_error(source_));
    }
    return bytes;
  }

 private:
  // owned: a zip_error_t of ours, to be released; otherwise libzip's own.
  [[noreturn]] static void Fail(const char* what, zip_error_t* error, bool owned = false) {
    const std::string detail = zip_error_strerror(error);
    if (owned) zip_error_fini(error);
    ZipFailure(what, detail.c_str());
  }

  zip_source_t* source_ = nullptr;
  zip_t* archive_ = nullptr;
};

}  // namespace

std::string DocumentXml(const ReportDocument& document) {
  return DocumentXmlBytes(document).toStdString();
}

std::string DocxBytes(const ReportDocument& document, const DocxMetadata& metadata) {
  const std::vector<PackageFile> files = Package(document, metadata);
  MemoryZip zip;
  for (const PackageFile& file : files) zip.Add(file.name, file.data);
  return zip.Finish();
}

}  // namespace valdoria
