#include "formats/docx/docx_writer.h"

#include <zip.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

#include "formats/docx/zip_reason.h"
#include "formats/shared/opc.h"
#include "formats/shared/package.h"
#include "formats/shared/statement_contents.h"
#include "valdoria/version.h"

namespace valdoria {

namespace {

constexpr const char* kW = opc::ns::kWordprocessingMl;
constexpr const char* kR = opc::ns::kRelationships;
constexpr const char* kHeaderId = "rId2";
constexpr const char* kFooterId = "rId6";
// The statements are Chinese: Word applies Chinese line breaking and proofing to East Asian
// text, as it does for documents made on Chinese Windows.
constexpr const char* kEastAsiaLanguage = "zh-CN";

// Tab is kept, as w:tab.
bool Writable(char32_t c) {
  return !IsDroppedCharacter(c);
}

std::u32string Writable(std::string_view utf8) {
  std::u32string out;
  for (char32_t c : DecodeUtf8(utf8)) {
    if (Writable(c)) out.push_back(c);
  }
  return out;
}

// A text for an attribute or an element, without the dropped characters.
QString WritableText(std::string_view utf8) {
  const std::u32string text = Writable(utf8);
  return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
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

// Children in the order CT_RPr requires: rFonts, b, i, color, sz, szCs, u, vertAlign, lang.
// eastAsiaLanguage: the language of East Asian text (document defaults only), or none.
void WriteRunProperties(QXmlStreamWriter& xml, const CharacterFormat& format,
                        const char* eastAsiaLanguage = nullptr) {
  xml.writeStartElement("w:rPr");
  if (!format.fontName.empty()) {
    const QString name = WritableText(format.fontName);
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
  if (eastAsiaLanguage != nullptr) {
    xml.writeEmptyElement("w:lang");
    xml.writeAttribute("w:eastAsia", eastAsiaLanguage);
  }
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

// Where a paragraph stands beside a table.
struct ParagraphPlace {
  // In a table row that is not the last: kept on the page of the next row, so that a table
  // (the signing block) is not split across two pages.
  bool keepWithNext = false;
  // After a table at the end of the body. Word needs a paragraph there; an empty one is written
  // one point high, so that a table that ends the page does not push it onto a page of its own.
  bool closesTable = false;
};

void WriteParagraph(QXmlStreamWriter& xml, const Paragraph& para, ParagraphPlace place = {}) {
  xml.writeStartElement("w:p");
  xml.writeStartElement("w:pPr");
  if (place.keepWithNext) xml.writeEmptyElement("w:keepNext");
  if (place.closesTable && std::none_of(para.characters.begin(), para.characters.end(),
                                        [](const Character& ch) { return Writable(ch.code); })) {
    xml.writeEmptyElement("w:spacing");
    xml.writeAttribute("w:before", "0");
    xml.writeAttribute("w:after", "0");
    xml.writeAttribute("w:line", "20");
    xml.writeAttribute("w:lineRule", "exact");
  }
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

// A table in CT_Tbl's order: tblPr (tblW, tblBorders, tblLayout), tblGrid, then the rows, each
// cell with its width and one paragraph. Thin single lines on every edge.
void WriteTable(QXmlStreamWriter& xml, const Table& table) {
  const auto twips = [](int value) { return QString::number(value); };
  int width = 0;
  for (const int column : table.columnTwips) width += column;
  xml.writeStartElement("w:tbl");
  xml.writeStartElement("w:tblPr");
  xml.writeEmptyElement("w:tblW");
  xml.writeAttribute("w:w", twips(width));
  xml.writeAttribute("w:type", "dxa");
  xml.writeStartElement("w:tblBorders");
  for (const char* edge : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
    xml.writeEmptyElement(edge);
    xml.writeAttribute("w:val", "single");
    xml.writeAttribute("w:sz", "4");
    xml.writeAttribute("w:space", "0");
    xml.writeAttribute("w:color", "000000");
  }
  xml.writeEndElement();  // tblBorders
  xml.writeEmptyElement("w:tblLayout");
  xml.writeAttribute("w:type", "fixed");
  xml.writeEndElement();  // tblPr
  xml.writeStartElement("w:tblGrid");
  for (const int column : table.columnTwips) {
    xml.writeEmptyElement("w:gridCol");
    xml.writeAttribute("w:w", twips(column));
  }
  xml.writeEndElement();  // tblGrid
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const std::vector<Paragraph>& row = table.rows[r];
    xml.writeStartElement("w:tr");
    if (const int least = table.RowTwips(r); least > 0) {
      xml.writeStartElement("w:trPr");
      xml.writeEmptyElement("w:trHeight");
      xml.writeAttribute("w:val", twips(least));
      xml.writeAttribute("w:hRule", "atLeast");
      xml.writeEndElement();
    }
    for (std::size_t c = 0; c < row.size(); ++c) {
      xml.writeStartElement("w:tc");
      xml.writeStartElement("w:tcPr");
      xml.writeEmptyElement("w:tcW");
      xml.writeAttribute("w:w", twips(table.columnTwips[c]));
      xml.writeAttribute("w:type", "dxa");
      Val(xml, "w:vAlign", "center");
      xml.writeEndElement();  // tcPr
      WriteParagraph(xml, row[c], {.keepWithNext = r + 1 < table.rows.size()});
      xml.writeEndElement();  // tc
    }
    xml.writeEndElement();  // tr
  }
  xml.writeEndElement();  // tbl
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
    auto table = document.tables().begin();
    for (std::size_t n = 0; n < document.paragraphs().size(); ++n) {
      bool afterTable = false;
      for (; table != document.tables().end() && table->before == n; ++table) {
        WriteTable(xml, *table);
        afterTable = true;
      }
      WriteParagraph(xml, document.paragraphs()[n],
                     {.closesTable = afterTable && n + 1 == document.paragraphs().size()});
    }
    xml.writeStartElement("w:sectPr");
    if (document.header().present) {
      xml.writeEmptyElement("w:headerReference");
      xml.writeAttribute("w:type", "default");
      xml.writeAttribute("r:id", kHeaderId);
    }
    if (document.pageNumbers()) {
      xml.writeEmptyElement("w:footerReference");
      xml.writeAttribute("w:type", "default");
      xml.writeAttribute("r:id", kFooterId);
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

// The footer: "第n页 共m页" centred, n and m Word's PAGE and NUMPAGES fields, which a word
// processor computes for each page as it lays them out ("1" until it does).
QByteArray FooterXml() {
  return Xml([&](QXmlStreamWriter& xml) {
    const CharacterFormat format;
    xml.writeStartElement("w:ftr");
    xml.writeAttribute("xmlns:w", kW);
    xml.writeAttribute("xmlns:r", kR);
    xml.writeStartElement("w:p");
    xml.writeStartElement("w:pPr");
    Val(xml, "w:jc", Jc(Alignment::Center));
    WriteRunProperties(xml, format);
    xml.writeEndElement();  // pPr
    const auto text = [&](const char* utf8) { WriteRun(xml, format, DecodeUtf8(utf8)); };
    const auto fieldChar = [&](const char* type) {
      xml.writeStartElement("w:r");
      WriteRunProperties(xml, format);
      xml.writeEmptyElement("w:fldChar");
      xml.writeAttribute("w:fldCharType", type);
      xml.writeEndElement();
    };
    const auto field = [&](const char* instruction) {
      fieldChar("begin");
      xml.writeStartElement("w:r");
      WriteRunProperties(xml, format);
      xml.writeStartElement("w:instrText");
      xml.writeAttribute("xml:space", "preserve");
      xml.writeCharacters(QString::fromLatin1(instruction));
      xml.writeEndElement();
      xml.writeEndElement();
      fieldChar("separate");
      text("1");
      fieldChar("end");
    };
    text(kPageNumberBefore);
    field(" PAGE ");
    text(kPageNumberBetween);
    field(" NUMPAGES ");
    text(kPageNumberAfter);
    xml.writeEndElement();  // p
    xml.writeEndElement();  // ftr
  });
}

QByteArray StylesXml() {
  return Xml([&](QXmlStreamWriter& xml) {
    const CharacterFormat defaults;
    xml.writeStartElement("w:styles");
    xml.writeAttribute("xmlns:w", kW);
    xml.writeStartElement("w:docDefaults");
    xml.writeStartElement("w:rPrDefault");
    WriteRunProperties(xml, defaults, kEastAsiaLanguage);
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

QString CreatedUtc(const DocxMetadata& metadata) {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(metadata.created.time_since_epoch()).count();
  return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate);
}

QByteArray CoreXml(const DocxMetadata& metadata) {
  const QString created = CreatedUtc(metadata);
  return Xml([&](QXmlStreamWriter& xml) {
    xml.writeStartElement("cp:coreProperties");
    xml.writeAttribute("xmlns:cp", opc::ns::kCoreProperties);
    xml.writeAttribute("xmlns:dc", opc::ns::kDublinCore);
    xml.writeAttribute("xmlns:dcterms", opc::ns::kDublinCoreTerms);
    xml.writeAttribute("xmlns:xsi", opc::ns::kXmlSchemaInstance);
    xml.writeTextElement("dc:title", WritableText(metadata.title));
    xml.writeTextElement("dc:creator", QString::fromUtf8(kStatementCreator));
    xml.writeStartElement("dcterms:created");
    xml.writeAttribute("xsi:type", "dcterms:W3CDTF");
    xml.writeCharacters(created);
    xml.writeEndElement();
    xml.writeEndElement();
  });
}

// How Windows describes the faces the statements name, so that Word and WPS map a name they do
// not have to the installed face of the same design (by its alternative name, then by panose,
// character set and signature). Windows 10/11 lack 楷体_GB2312; its successor 楷体 (KaiTi)
// is installed, so the entry carries KaiTi's description. Values as Windows reports the
// installed faces: KaiTi is a fixed-pitch "modern" face, SimSun a variable-pitch face of no
// declared family; charset 86 is GB2312.
struct FaceDescription {
  const char* name;
  const char* altName;
  const char* panose1;
  const char* charset;
  const char* family;
  const char* pitch;
  const char* sig[6];  // usb0, usb1, usb2, usb3, csb0, csb1
};

constexpr FaceDescription kKnownFaces[] = {
    {"楷体_GB2312",
     "楷体",
     "02010609060101010101",
     "86",
     "modern",
     "fixed",
     {"800002BF", "38CF7CFA", "00000016", "00000000", "00040001", "00000000"}},
    {"宋体",
     "SimSun",
     "02010600030101010101",
     "86",
     "auto",
     "variable",
     {"00000003", "288F0000", "00000016", "00000000", "00040001", "00000000"}},
};

// Every face name the package uses, in order of first use: the document defaults (which the
// header's paragraph also uses), then the paragraphs and their marks.
std::vector<std::string> FacesUsed(const ReportDocument& document) {
  std::vector<std::string> faces;
  const auto use = [&](const std::string& name) {
    if (!name.empty() && std::find(faces.begin(), faces.end(), name) == faces.end()) {
      faces.push_back(name);
    }
  };
  use(CharacterFormat{}.fontName);
  for (const Paragraph& para : document.paragraphs()) {
    use(para.markFormat.fontName);
    for (const Character& ch : para.characters) use(ch.format.fontName);
  }
  return faces;
}

// Children of w:font in the order CT_Font requires: altName, panose1, charset, family, pitch,
// sig. A face this table does not describe is named only.
QByteArray FontTableXml(const ReportDocument& document) {
  return Xml([&](QXmlStreamWriter& xml) {
    xml.writeStartElement("w:fonts");
    xml.writeAttribute("xmlns:w", kW);
    for (const std::string& name : FacesUsed(document)) {
      xml.writeStartElement("w:font");
      xml.writeAttribute("w:name", WritableText(name));
      for (const FaceDescription& face : kKnownFaces) {
        if (name != face.name) continue;
        Val(xml, "w:altName", QString::fromUtf8(face.altName));
        Val(xml, "w:panose1", face.panose1);
        Val(xml, "w:charset", face.charset);
        Val(xml, "w:family", face.family);
        Val(xml, "w:pitch", face.pitch);
        xml.writeEmptyElement("w:sig");
        const char* sigNames[] = {"w:usb0", "w:usb1", "w:usb2", "w:usb3", "w:csb0", "w:csb1"};
        for (int k = 0; k < 6; ++k) xml.writeAttribute(sigNames[k], face.sig[k]);
      }
      xml.writeEndElement();
    }
    xml.writeEndElement();
  });
}

// Only what keeps Word out of compatibility mode and names the document's East Asian language;
// nothing here changes how the text lays out. Children in the order CT_Settings requires:
// characterSpacingControl, compat, themeFontLang. No punctuation compression (the default
// when the element is absent, said explicitly so that no word processor assumes another).
QByteArray SettingsXml() {
  return Xml([&](QXmlStreamWriter& xml) {
    xml.writeStartElement("w:settings");
    xml.writeAttribute("xmlns:w", kW);
    Val(xml, "w:characterSpacingControl", "doNotCompress");
    xml.writeStartElement("w:compat");
    xml.writeEmptyElement("w:compatSetting");  // Word 2013 and later: the current mode
    xml.writeAttribute("w:name", "compatibilityMode");
    xml.writeAttribute("w:uri", "http://schemas.microsoft.com/office/word");
    xml.writeAttribute("w:val", "15");
    xml.writeEndElement();
    xml.writeEmptyElement("w:themeFontLang");
    xml.writeAttribute("w:eastAsia", kEastAsiaLanguage);
    xml.writeEndElement();
  });
}

// "2.0.0" → "02.0000": the XX.YYYY form the extended properties require (major; minor and
// patch two digits each).
QString AppVersion(const char* version) {
  const QStringList parts = QString::fromLatin1(version).split('.');
  const auto number = [&](int k) { return k < parts.size() ? parts[k].toInt() : 0; };
  return QString::asprintf("%02d.%02d%02d", number(0) % 100, number(1) % 100, number(2) % 100);
}

QByteArray AppXml() {
  return Xml([&](QXmlStreamWriter& xml) {
    xml.writeStartElement("Properties");
    xml.writeAttribute("xmlns", opc::ns::kExtendedProperties);
    xml.writeAttribute("xmlns:vt", opc::ns::kDocPropsVTypes);
    xml.writeTextElement("Application", QString::fromUtf8(kStatementApplication));
    xml.writeTextElement("AppVersion", AppVersion(VALDORIA_VERSION));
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
    xml.writeAttribute("xmlns", opc::ns::kPackageRelationships);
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
    xml.writeAttribute("xmlns", opc::ns::kContentTypes);
    xml.writeEmptyElement("Default");
    xml.writeAttribute("Extension", opc::extension::kRelationships);
    xml.writeAttribute("ContentType", opc::content_type::kRelationships);
    xml.writeEmptyElement("Default");
    xml.writeAttribute("Extension", opc::extension::kXml);
    xml.writeAttribute("ContentType", opc::content_type::kXml);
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
  namespace part = opc::part;
  namespace type = opc::content_type;
  namespace rel = opc::relationship_type;
  std::vector<PackageFile> files;
  files.push_back({part::kDocument, type::kDocument, DocumentXmlBytes(document)});
  files.push_back({part::kStyles, type::kStyles, StylesXml()});
  std::vector<Relationship> documentRels{{"rId1", rel::kStyles, opc::target::kStyles}};
  if (document.header().present) {
    files.push_back({part::kHeader, type::kHeader, HeaderXml(document.header())});
    documentRels.push_back({kHeaderId, rel::kHeader, opc::target::kHeader});
  }
  if (document.pageNumbers()) {
    files.push_back({part::kFooter, type::kFooter, FooterXml()});
    documentRels.push_back({kFooterId, rel::kFooter, opc::target::kFooter});
  }
  files.push_back({part::kSettings, type::kSettings, SettingsXml()});
  documentRels.push_back({"rId3", rel::kSettings, opc::target::kSettings});
  files.push_back({part::kFontTable, type::kFontTable, FontTableXml(document)});
  documentRels.push_back({"rId4", rel::kFontTable, opc::target::kFontTable});
  if (metadata.statementCase) {
    for (CasePackagePart& casePart :
         CustomXmlItemParts(metadata.statementCase->XmlFor(document, metadata.created))) {
      files.push_back({QString::fromStdString(casePart.name),
                       QString::fromStdString(casePart.contentType),
                       QByteArray::fromStdString(casePart.data)});
    }
    documentRels.push_back({"rId5", rel::kCustomXml, opc::target::kCustomXmlItem});
  }
  files.push_back({part::kCoreProperties, type::kCoreProperties, CoreXml(metadata)});
  files.push_back({part::kExtendedProperties, type::kExtendedProperties, AppXml()});
  files.push_back({part::kDocumentRelationships, {}, RelationshipsXml(documentRels)});
  files.push_back(
      {part::kPackageRelationships,
       {},
       RelationshipsXml({{"rId1", rel::kOfficeDocument, part::kDocument},
                         {"rId2", rel::kCoreProperties, part::kCoreProperties},
                         {"rId3", rel::kExtendedProperties, part::kExtendedProperties}})});
  files.insert(files.begin(), PackageFile{part::kContentTypes, {}, ContentTypesXml(files)});
  const StatementReadLimits limits;
  for (const PackageFile& file : files) {
    const std::string name = file.name.toStdString();
    CheckWithinReadLimit(name, static_cast<std::size_t>(file.data.size()),
                         name == part::kDocument ? limits.documentBytes : limits.partBytes);
  }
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
    if (entry == nullptr)
      ZipFailure("zip_source_buffer", ZipReason(zip_get_error(archive_)).c_str());
    const QByteArray utf8 = name.toUtf8();
    const zip_int64_t index = zip_file_add(archive_, utf8.constData(), entry, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(entry);
      ZipFailure("zip_file_add", ZipReason(zip_get_error(archive_)).c_str());
    }
    if (zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) <
        0) {
      ZipFailure("zip_set_file_compression", ZipReason(zip_get_error(archive_)).c_str());
    }
  }

  std::string Finish() {
    if (zip_close(archive_) < 0)
      ZipFailure("zip_close", ZipReason(zip_get_error(archive_)).c_str());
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
    const std::string detail = ZipReason(error);
    if (owned) zip_error_fini(error);
    ZipFailure(what, detail.c_str());
  }

  // libzip's writing of archives in memory was seen to fail now and then (ZIP_ER_RDONLY from
  // zip_open_from_source) while several of the batch's jobs wrote statements at once: one
  // archive is made at a time. Held from before the source is made until it is freed.
  static std::mutex& OneAtATime() {
    static std::mutex mutex;
    return mutex;
  }
  std::lock_guard<std::mutex> lock_{OneAtATime()};
  zip_source_t* source_ = nullptr;
  zip_t* archive_ = nullptr;
};

}  // namespace

std::string DocumentXml(const ReportDocument& document) {
  return DocumentXmlBytes(document).toStdString();
}

std::vector<DocxPart> DocxParts(const ReportDocument& document, const DocxMetadata& metadata) {
  std::vector<DocxPart> parts;
  for (const PackageFile& file : Package(document, metadata)) {
    parts.push_back(
        {file.name.toStdString(), file.contentType.toStdString(), file.data.toStdString()});
  }
  return parts;
}

std::string DocxBytes(const ReportDocument& document, const DocxMetadata& metadata) {
  const std::vector<PackageFile> files = Package(document, metadata);
  MemoryZip zip;
  for (const PackageFile& file : files) zip.Add(file.name, file.data);
  std::string bytes = zip.Finish();
  CheckWithinReadLimit("文件", bytes.size(), StatementReadLimits().fileBytes);
  return bytes;
}

namespace {

class Docx final : public StatementFormat {
 public:
  std::string Serialize(const ReportDocument& document,
                        const StatementMetadata& metadata) const override {
    return DocxBytes(document, metadata);
  }
  std::string_view extension() const override { return ".docx"; }
};

}  // namespace

const StatementFormat& DocxFormat() {
  static const Docx format;
  return format;
}

}  // namespace valdoria
