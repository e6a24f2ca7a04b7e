/*
 * Checks the Word package built from a ReportDocument at three depths. The first test searches the
 * serialized document XML for literal fragments. The part-level tests take the list from
 * DocxParts, parse the XML with Elements, and compare names, content types, relationships and
 * child order. The round-trip tests turn the document into bytes, save them in a temporary
 * directory and read the file back with python-docx through test::ReadDocx, so a mistake shared by
 * this program's writer and reader still shows. Documents are built inside the tests, which share
 * only constants and helpers.
 */
#include "formats/docx/docx_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "document/visible_text.h"
#include "formats/docx/docx_reader.h"
#include "platform/atomic_save.h"
#include "platform/statement_store.h"
#include "read_docx.h"
#include "report/report_procedure.h"
#include "statements/statement_frame.h"
#include "tests/support/recording_opener.h"
#include "valdoria/version.h"

namespace valdoria {
namespace {

// The font element as it must stand in the XML, with the same face in its four slots. It is
// spliced into expected fragments that are compared as text, so a change in attribute order breaks
// the tests even where the XML means the same.
const std::string kSong =
    R"(<w:rFonts w:ascii="宋体" w:hAnsi="宋体" w:eastAsia="宋体" w:cs="宋体"/>)";
const std::string kKai =
    R"(<w:rFonts w:ascii="楷体_GB2312" w:hAnsi="楷体_GB2312" w:eastAsia="楷体_GB2312" w:cs="楷体_GB2312"/>)";

// One row of the fragment table: build fills a blank document, each string in present must occur
// in its XML, and no string in absent may. The check is a plain substring search, so separate
// fragments say nothing about their order; what must be adjacent has to be in one fragment.
struct XmlCase {
  const char* name;
  std::function<void(ReportDocument&)> build;
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

TEST(DocxWriter, ModelToDocumentXml) {
  const std::vector<XmlCase> cases = {
      {"equal neighbours share a run; a change starts one",
       [](ReportDocument& d) {
         // No size is set here, so the expected 21 half-points are the blank document's 10.5
         // points. Turning bold off must leave w:b out of the second run rather than write it with
         // the value 0, which the absent list checks.
         d.SetBold(true);
         d.TypeText("ab");
         d.SetBold(false);
         d.TypeText("c");
       },
       {"<w:r><w:rPr>" + kSong +
        R"(<w:b/><w:sz w:val="21"/><w:szCs w:val="21"/></w:rPr><w:t xml:space="preserve">ab</w:t></w:r>)"
        R"(<w:r><w:rPr>)" +
        kSong +
        R"(<w:sz w:val="21"/><w:szCs w:val="21"/></w:rPr><w:t xml:space="preserve">c</w:t></w:r>)"},
       {R"(w:val="0")"}},
      {"every property, in schema order, sizes in half-points",
       [](ReportDocument& d) {
         d.SetFontName("楷体_GB2312");
         // A half-point size on purpose: 15.5 points become 31 half-points, which rounding to
         // whole points would lose.
         d.SetFontSize(15.5f);
         d.SetBold(true);
         d.SetItalic(true);
         d.SetUnderline(true);
         d.TypeText("x");
         // Paragraphs and characters count from 1, so (1, 1) is the x just typed. Both calls
         // change text already in the document, unlike the setters above, which act on what is
         // typed next.
         d.SuperscriptCharacter(1, 1);
         d.ColorCharacter(1, 1);
       },
       {"<w:rPr>" + kKai +
        R"(<w:b/><w:i/><w:color w:val="FF0000"/><w:sz w:val="31"/><w:szCs w:val="31"/><w:u w:val="single"/><w:vertAlign w:val="superscript"/></w:rPr><w:t xml:space="preserve">x</w:t>)"},
       {}},
      {"alignment and the paragraph mark's properties; the trailing paragraph is written",
       [](ReportDocument& d) {
         // The \r ends the title's paragraph, so the later alignment and size land on the empty
         // last paragraph. Sizes 25 and 15 come out as 50 and 30, and the second fragment runs
         // from that paragraph's properties straight to its end tag: it has a mark but no run.
         d.SetFontSize(25);
         d.SetAlignment(Alignment::Center);
         d.TypeText("题\r");
         d.SetAlignment(Alignment::Left);
         d.SetFontSize(15);
       },
       {R"(<w:p><w:pPr><w:jc w:val="center"/><w:rPr>)" + kSong +
            R"(<w:sz w:val="50"/><w:szCs w:val="50"/></w:rPr></w:pPr><w:r>)",
        R"(<w:p><w:pPr><w:jc w:val="left"/><w:rPr>)" + kSong +
            R"(<w:sz w:val="30"/><w:szCs w:val="30"/></w:rPr></w:pPr></w:p><w:sectPr>)"},
       {}},
      {"a header is referenced from the section as the default header; A4",
       [](ReportDocument& d) { d.SetHeaderText("ValdoriaV2.0"); },
       {R"(<w:sectPr><w:headerReference w:type="default" r:id="rId2"/><w:pgSz w:w="11906" w:h="16838"/>)"},
       {}},
      {"no header, no reference",
       [](ReportDocument& d) { d.TypeText("a"); },
       {R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)"},
       {"headerReference"}},
      {"text is escaped; control characters are dropped, a tab is w:tab",
       [](ReportDocument& d) {
         // The bytes \x01, \x1F and the line feed are dropped, as are the encoded surrogate U+D800
         // and the noncharacter U+FFFE, none of which may go out as they are. \x7F is legal in XML
         // 1.0 and stays. The tab closes one w:t and opens another inside the same run, and the
         // leading blanks depend on xml:space="preserve".
         d.TypeText("  <a&b>]]>\"'\x01\x1F\n\x7F\tz\xED\xA0\x80\xEF\xBF\xBE");
       },
       {"<w:t xml:space=\"preserve\">  &lt;a&amp;b&gt;]]&gt;&quot;'\x7F</w:t><w:tab/>"
        "<w:t xml:space=\"preserve\">z</w:t></w:r></w:p>"},
       {}},
      {"a table goes before the paragraph holding the insertion point, in CT_Tbl's order",
       [](ReportDocument& d) {
         d.TypeText("a");
         // The arguments are the cells by row, the column widths and the row heights. The table's
         // width is the sum of its columns, 100 + 200 = 300. No \r follows the a, yet a paragraph
         // must close right before the table and another open right after it.
         d.InsertTable({{"x", "y"}}, {100, 200}, {567});
       },
       {R"(</w:p><w:tbl><w:tblPr><w:tblW w:w="300" w:type="dxa"/><w:tblBorders>)"
        R"(<w:top w:val="single" w:sz="4" w:space="0" w:color="000000"/>)",
        R"(<w:insideV w:val="single" w:sz="4" w:space="0" w:color="000000"/></w:tblBorders>)"
        R"(<w:tblLayout w:type="fixed"/></w:tblPr><w:tblGrid><w:gridCol w:w="100"/>)"
        R"(<w:gridCol w:w="200"/></w:tblGrid><w:tr><w:trPr><w:trHeight w:val="567" w:hRule="atLeast"/>)"
        R"(</w:trPr><w:tc><w:tcPr><w:tcW w:w="100" w:type="dxa"/><w:vAlign w:val="center"/></w:tcPr><w:p>)",
        R"(<w:t xml:space="preserve">y</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p><w:pPr>)"},
       {}},
      {"a table's rows keep together; the empty last paragraph after it is one point high",
       [](ReportDocument& d) {
         // The \r leaves the insertion point in an empty paragraph, which ends up after the table.
         // Its exact line height of 20 is in twentieths of a point, hence one point, so the
         // paragraph takes almost no room on the page.
         d.TypeText("a\r");
         d.InsertTable({{"x", "y"}, {"z", "w"}}, {100, 200}, {567});
       },
       {R"(<w:tcPr><w:tcW w:w="100" w:type="dxa"/><w:vAlign w:val="center"/></w:tcPr><w:p><w:pPr>)"
        R"(<w:keepNext/><w:jc w:val="left"/>)",
        R"(</w:tbl><w:p><w:pPr><w:spacing w:before="0" w:after="0" w:line="20" )"
        R"(w:lineRule="exact"/><w:jc)"},
       {}},
      {"each row its own least height; a row of height 0 is as high as its text",
       [](ReportDocument& d) {
         d.TypeText("a\r");
         // Heights pair with rows by position. The first row's 0 must give no w:trPr at all, so
         // w:tr is followed directly by w:tc; the second row gets 454 as a minimum.
         d.InsertTable({{"x", "y"}, {"z", "w"}}, {100, 200}, {0, 454});
       },
       {R"(<w:tr><w:tc><w:tcPr><w:tcW w:w="100" w:type="dxa"/>)",
        R"(<w:tr><w:trPr><w:trHeight w:val="454" w:hRule="atLeast"/></w:trPr><w:tc>)"},
       {"w:val=\"0\""}},
      {"no table, none of its elements",
       [](ReportDocument& d) { d.TypeText("a\r"); },
       {},
       {"w:tbl"}},
  };
  for (const XmlCase& c : cases) {
    ReportDocument doc;
    c.build(doc);
    const std::string xml = DocumentXml(doc);
    for (const std::string& fragment : c.present) {
      EXPECT_NE(xml.find(fragment), std::string::npos)
          << c.name << "\nmissing: " << fragment << "\nin: " << xml;
    }
    for (const std::string& fragment : c.absent) {
      EXPECT_EQ(xml.find(fragment), std::string::npos) << c.name << "\nunexpected: " << fragment;
    }
  }
}

// The statement frame's faces: the title in 宋体, the body in 楷体_GB2312, and a header.
ReportDocument StatementLikeDocument() {
  ReportDocument doc;
  doc.SetFontSize(25);
  doc.SetAlignment(Alignment::Center);
  doc.TypeText("Valdoria说明书\r");
  doc.SetAlignment(Alignment::Left);
  doc.SetFontSize(15);
  doc.SetFontName("楷体_GB2312");
  doc.TypeText("一、参数数据：\r");
  doc.SetHeaderText("ValdoriaV2.0");
  // With the header set above, this makes the package carry both a header and a footer part.
  // PackageIsStrict relies on that to contrast this document with a plain one.
  doc.SetPageNumbers(true);
  return doc;
}

// Returns a pointer into parts, or nullptr when no part has that name. The pointer lasts only as
// long as the vector is neither changed nor destroyed, so callers keep the vector in a local
// variable.
const DocxPart* FindPart(const std::vector<DocxPart>& parts, const std::string& name) {
  const auto it = std::find_if(parts.begin(), parts.end(),
                               [&](const DocxPart& part) { return part.name == name; });
  return it == parts.end() ? nullptr : &*it;
}

// An element of an XML part: its attributes, and the local names of its element children.
struct Element {
  std::map<std::string, std::string> attributes;  // qualified name → value
  std::vector<std::string> children;
};

// Every element with the given qualified name, in document order; a test failure when the XML
// is not well-formed.
std::vector<Element> Elements(const std::string& xml, const std::string& qualifiedName) {
  std::vector<Element> found;
  std::vector<int> open;  // index into found, or -1, per open element
  QXmlStreamReader reader(QByteArray::fromStdString(xml));
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      // The top of the stack is the parent of the element just opened, so this must run before the
      // element itself is pushed. Looking for w:font in <w:fonts><w:font><w:altName/>, the stack
      // is -1, then -1 and 0, and altName is added to found[0]. Indices are stored because found
      // may move its elements as it grows.
      if (!open.empty() && open.back() >= 0) {
        found[static_cast<std::size_t>(open.back())].children.push_back(
            reader.name().toString().toStdString());
      }
      // The match and the attribute keys include the prefix as written, such as w:font and w:name,
      // while children are recorded without it. Callers therefore look up "w:name" but compare
      // children with "altName".
      if (reader.qualifiedName().toString().toStdString() == qualifiedName) {
        Element element;
        for (const QXmlStreamAttribute& a : reader.attributes()) {
          element.attributes[a.qualifiedName().toString().toStdString()] =
              a.value().toString().toStdString();
        }
        found.push_back(element);
        open.push_back(static_cast<int>(found.size()) - 1);
      } else {
        // Elements that do not match are pushed too, so that each end tag pops exactly its own
        // start tag.
        open.push_back(-1);
      }
    } else if (reader.isEndElement()) {
      open.pop_back();
    }
  }
  // atEnd() also turns true on a parse error, so the loop stops at the first one and it is
  // reported here. The check is not fatal: the elements found up to that point are still returned.
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\nin: " << xml;
  return found;
}

// True when every name in children appears in sequence, in that order, each at most once:
// the element's children follow the schema's sequence.
bool InSchemaOrder(const std::vector<std::string>& children,
                   const std::vector<std::string>& sequence) {
  std::size_t last = 0;
  // Needed because last starts at 0, which is also a valid position: without the flag, a first
  // child at position 0 would count as a repeat.
  bool first = true;
  for (const std::string& child : children) {
    const auto it = std::find(sequence.begin(), sequence.end(), child);
    if (it == sequence.end()) return false;
    const auto index = static_cast<std::size_t>(it - sequence.begin());
    // Positions must rise strictly, which rules out both disorder and duplicates. Against the font
    // sequence, altName then sig gives 0, 6 and passes; pitch then charset gives 5, 2 and fails. A
    // name missing from the sequence fails above, and an empty list of children passes.
    if (!first && index <= last) return false;
    last = index;
    first = false;
  }
  return true;
}

// "word/_rels/document.xml.rels" → "word/"; "_rels/.rels" → "".
std::string SourceFolder(const std::string& relsName) {
  const std::size_t rels = relsName.rfind("_rels/");
  return relsName.substr(0, rels);
}

// Every part is declared in [Content_Types].xml with the type it is written with, every
// relationship points at a part of the package, every part but the bookkeeping is reached by a
// relationship, and every part is well-formed XML; with and without a header.
TEST(DocxWriter, PackageIsStrict) {
  ReportDocument withoutHeader;
  withoutHeader.TypeText("a");
  for (const ReportDocument& doc : {StatementLikeDocument(), withoutHeader}) {
    const std::vector<DocxPart> parts = DocxParts(doc, {"标题", {}});
    ASSERT_FALSE(parts.empty());
    // The content types must come first in the package; the code below also relies on it when it
    // reads the overrides from parts.front().
    EXPECT_EQ(parts.front().name, "[Content_Types].xml");
    std::set<std::string> names;
    for (const DocxPart& part : parts) {
      EXPECT_TRUE(names.insert(part.name).second) << "twice: " << part.name;
    }

    std::map<std::string, std::string> overrides;
    for (const Element& e : Elements(parts.front().xml, "Override")) {
      // PartName starts with a slash and the names in parts do not, so the lookups below add "/"
      // and the final loop strips it with substr(1).
      overrides[e.attributes.at("PartName")] = e.attributes.at("ContentType");
    }
    std::set<std::string> reached;
    for (const DocxPart& part : parts) {
      // No element has an empty name, so nothing is collected; the call is made for the parse
      // check inside Elements.
      Elements(part.xml, "");  // well-formed
      const bool bookkeeping = part.name == "[Content_Types].xml" || part.name.ends_with(".rels");
      if (bookkeeping) {
        EXPECT_EQ(part.contentType, "") << part.name;
        EXPECT_EQ(overrides.count("/" + part.name), 0u) << part.name;
      } else {
        // operator[] yields an empty type for a part that was not declared, so the comparison
        // fails with the part's name instead of an exception ending the test.
        EXPECT_EQ(overrides["/" + part.name], part.contentType) << part.name;
      }
      if (!part.name.ends_with(".rels")) continue;
      // Relationship ids need to be unique only within one .rels part, so the set starts afresh
      // for each.
      std::set<std::string> ids;
      for (const Element& rel : Elements(part.xml, "Relationship")) {
        EXPECT_TRUE(ids.insert(rel.attributes.at("Id")).second) << part.name;
        // Targets are taken as relative to the folder of the part that owns the relationships, so
        // header1.xml in word/_rels/document.xml.rels becomes word/header1.xml. The joining is
        // plain: a target starting with a slash or holding ".." would not be found.
        const std::string target = SourceFolder(part.name) + rel.attributes.at("Target");
        EXPECT_NE(FindPart(parts, target), nullptr) << part.name << " points at " << target;
        reached.insert(target);
      }
    }
    // Runs after the loop over the parts because reached is complete only once every .rels part
    // has been read, wherever it stands in the list.
    for (const auto& [name, type] : overrides) {
      EXPECT_NE(FindPart(parts, name.substr(1)), nullptr) << "declared, not written: " << name;
      EXPECT_EQ(reached.count(name.substr(1)), 1u) << "no relationship reaches " << name;
    }
    for (const char* name : {"word/document.xml", "word/styles.xml", "word/settings.xml",
                             "word/fontTable.xml", "docProps/core.xml", "docProps/app.xml"}) {
      EXPECT_NE(FindPart(parts, name), nullptr) << name;
    }
    EXPECT_EQ(FindPart(parts, "word/header1.xml") != nullptr, doc.header().present);
    EXPECT_EQ(FindPart(parts, "word/footer1.xml") != nullptr, doc.pageNumbers());
  }
}

// One w:font per face the package uses, in schema order; the faces the statements name carry
// the alternative and the description of the face Windows installs, charset 86 (GB2312).
TEST(DocxWriter, FontTableDescribesEveryFaceUsed) {
  const std::string song =
      R"(<w:font w:name="宋体"><w:altName w:val="SimSun"/><w:panose1 w:val="02010600030101010101"/>)"
      R"(<w:charset w:val="86"/><w:family w:val="auto"/><w:pitch w:val="variable"/>)"
      R"(<w:sig w:usb0="00000003" w:usb1="288F0000" w:usb2="00000016" w:usb3="00000000" )"
      R"(w:csb0="00040001" w:csb1="00000000"/></w:font>)";
  const std::string kai =
      R"(<w:font w:name="楷体_GB2312"><w:altName w:val="楷体"/><w:panose1 w:val="02010609060101010101"/>)"
      R"(<w:charset w:val="86"/><w:family w:val="modern"/><w:pitch w:val="fixed"/>)"
      R"(<w:sig w:usb0="800002BF" w:usb1="38CF7CFA" w:usb2="00000016" w:usb3="00000000" )"
      R"(w:csb0="00040001" w:csb1="00000000"/></w:font>)";
  struct Case {
    const char* name;
    std::function<void(ReportDocument&)> build;
    std::vector<std::string> faces;
    std::vector<std::string> present;
  };
  const std::vector<Case> cases = {
      {"a blank document: the default face", [](ReportDocument&) {}, {"宋体"}, {song}},
      {"the statement frame: Song title, Kai body",
       [](ReportDocument& d) { d = StatementLikeDocument(); },
       {"宋体", "楷体_GB2312"},
       {song, kai}},
      {"a face only on a paragraph mark, and one the table does not describe",
       [](ReportDocument& d) {
         // The face is set after the \r and nothing is typed, so only the last paragraph's mark
         // carries it. It must still be listed, as a bare w:font with no children, which
         // InSchemaOrder accepts.
         d.TypeText("x\r");
         d.SetFontName("Times New Roman");
       },
       {"宋体", "Times New Roman"},
       {R"(<w:font w:name="Times New Roman"/>)"}},
      {"a face used on one character",
       [](ReportDocument& d) {
         // The Kai character comes first in the text, yet 宋体 is expected first in the table.
         d.SetFontName("楷体_GB2312");
         d.TypeText("a");
         d.SetFontName("宋体");
       },
       {"宋体", "楷体_GB2312"},
       {kai}},
  };
  for (const Case& c : cases) {
    ReportDocument doc;
    c.build(doc);
    const std::vector<DocxPart> parts = DocxParts(doc, {});
    const DocxPart* table = FindPart(parts, "word/fontTable.xml");
    ASSERT_NE(table, nullptr) << c.name;
    std::vector<std::string> faces;
    for (const Element& font : Elements(table->xml, "w:font")) {
      faces.push_back(font.attributes.at("w:name"));
      EXPECT_TRUE(InSchemaOrder(font.children, {"altName", "panose1", "charset", "family",
                                                "notTrueType", "pitch", "sig"}))
          << c.name;
    }
    // Compares whole vectors, so a missing face, a face listed twice and a changed order all fail.
    EXPECT_EQ(faces, c.faces) << c.name;
    for (const std::string& fragment : c.present) {
      EXPECT_NE(table->xml.find(fragment), std::string::npos)
          << c.name << "\nmissing: " << fragment << "\nin: " << table->xml;
    }
  }
}

// Settings that take Word out of compatibility mode and change no layout, the East Asian
// language in the document defaults only, and the producing application with its version.
TEST(DocxWriter, SettingsLanguageAndApplication) {
  const std::vector<DocxPart> parts = DocxParts(StatementLikeDocument(), {});
  const DocxPart* settings = FindPart(parts, "word/settings.xml");
  ASSERT_NE(settings, nullptr);
  const std::vector<Element> root = Elements(settings->xml, "w:settings");
  ASSERT_EQ(root.size(), 1u);
  EXPECT_EQ(root[0].children,
            (std::vector<std::string>{"characterSpacingControl", "compat", "themeFontLang"}));
  // The neighbours of these children in CT_Settings' sequence.
  EXPECT_TRUE(InSchemaOrder(
      root[0].children, {"zoom", "defaultTabStop", "characterSpacingControl", "compat", "docVars",
                         "rsids", "mathPr", "themeFontLang", "clrSchemeMapping"}));
  EXPECT_NE(settings->xml.find(
                R"(<w:compat><w:compatSetting w:name="compatibilityMode" )"
                R"(w:uri="http://schemas.microsoft.com/office/word" w:val="15"/></w:compat>)"),
            std::string::npos)
      << settings->xml;
  EXPECT_NE(settings->xml.find(R"(<w:characterSpacingControl w:val="doNotCompress"/>)"),
            std::string::npos);
  EXPECT_NE(settings->xml.find(R"(<w:themeFontLang w:eastAsia="zh-CN"/>)"), std::string::npos);
  for (const char* layout : {"defaultTabStop", "compressPunctuation", "doNotExpandShiftReturn",
                             "useFELayout", "autoHyphenation"}) {
    EXPECT_EQ(settings->xml.find(layout), std::string::npos) << layout;
  }

  const DocxPart* styles = FindPart(parts, "word/styles.xml");
  ASSERT_NE(styles, nullptr);
  EXPECT_NE(styles->xml.find(R"(<w:lang w:eastAsia="zh-CN"/></w:rPr></w:rPrDefault>)"),
            std::string::npos)
      << styles->xml;
  EXPECT_EQ(FindPart(parts, "word/document.xml")->xml.find("w:lang"), std::string::npos);

  const DocxPart* app = FindPart(parts, "docProps/app.xml");
  ASSERT_NE(app, nullptr);
  EXPECT_NE(app->xml.find("<Application>Valdoria软件V2.0</Application>"), std::string::npos)
      << app->xml;
  // AppVersion has the form XX.YYYY, and the four digits after the point are read as two pairs. A
  // project version of 2.1 would be 02.0100: the captures 02, 01 and 00 equal 2, 1 and, for the
  // component that is not there, 0.
  const QRegularExpressionMatch version =
      QRegularExpression(R"(<AppVersion>(\d\d)\.(\d\d)(\d\d)</AppVersion>)")
          .match(QString::fromStdString(app->xml));
  ASSERT_TRUE(version.hasMatch()) << app->xml;
  const QStringList project = QStringLiteral(VALDORIA_VERSION).split('.');
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(version.captured(k + 1).toInt(), k < project.size() ? project[k].toInt() : 0) << k;
  }
}

// A statement made with every writer operation, saved through the store and read back by
// python-docx.
// A table's rows read back, by this program's reader and by python-docx, as VisibleTextOf has
// them: where the table stands, each row its cells joined by tabs; text a file cannot carry
// is dropped from cells as from paragraphs.
TEST(DocxWriter, TableReadsBackWhereItStands) {
  ReportDocument doc;
  doc.SetFontName("楷体_GB2312");
  doc.TypeParagraph("正文");
  doc.InsertTable({{"设备位号", "<V&1>\x01"}, {"校核", ""}}, {2000, 6306}, {567});
  doc.TypeParagraph("之后");
  doc.SetHeaderText("ValdoriaV2.0");
  const VisibleText visible = VisibleTextOf(doc);
  // The \x01 is gone from the cell, and the empty second cell still leaves its tab. The last entry
  // is the empty paragraph that follows the final TypeParagraph. Checked against literals here,
  // this value then serves as the yardstick for the program's own reader.
  EXPECT_EQ(visible.paragraphs,
            (std::vector<std::string>{"正文", "设备位号\t<V&1>", "校核\t", "之后", ""}));
  const std::string bytes = DocxBytes(doc, {});
  EXPECT_EQ(ReadStatementBytes(bytes).text, visible);

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("table.docx").toStdString();
  ASSERT_EQ(SaveNewFile(path, bytes), SaveResult::kSaved);
  const nlohmann::json read = test::ReadDocx(path);
  ASSERT_TRUE(read.contains("tables"));
  EXPECT_EQ(read["tables"], nlohmann::json::parse(R"([[["设备位号", "<V&1>"], ["校核", ""]]])"));
  // The five visible lines less the two table rows: 正文, 之后 and the empty last paragraph.
  ASSERT_EQ(read["paragraphs"].size(), 3u);  // python-docx lists the body's own paragraphs
  EXPECT_EQ(read["paragraphs"][1]["text"], "之后");
}

// Drives ReportWriter through a whole report: typing, formatting characters after the fact, then
// closing, which saves through the store and hands the path to the opener. The opener only
// records, so no application starts. Writer calls number paragraphs from 1, while the JSON arrays
// read back count from 0.
TEST(DocxWriter, StatementReadsBackWithPythonDocx) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  RecordingOpener opener;
  StatementStore store(QDir(dir.path()).filePath("计算书").toStdString(), &opener);
  CollectedMessages messages;
  ReportWriter w(messages, &store, "气体计算书");
  OpenStatement(w, {});  // the title block, paragraphs 1 and 2
  w.SetAlignment(Alignment::Left);
  w.SetFontSize(15);
  w.SetFontName("楷体_GB2312");
  w.TypeText("介质：用户自己输入        气体特征系数：C=356.000\r");
  w.TypeParagraph("安全泄放量:Ws=2.83×10-3ρvd2=1234.567Kg/h");
  w.TypeParagraph("");
  w.TypeParagraph("安全阀的喉径do超出标准范围，请核对输入的参数是否正确");
  // The 35 characters of the line plus its paragraph mark, counted as characters and not as UTF-8
  // bytes. FromEnd(5) below depends on this: 36 - 5 = 31, the 7 before Kg/h.
  ASSERT_EQ(w.ParagraphLength(4), 36);
  w.Range(4).Superscript({17, 18, 22});
  // Both ends of the span count: characters 4 to 9 of 介质：用户自己输入 are 用户自己输入.
  w.Range(3).Color({Span(4, 9)});
  w.SuperscriptCharacter(4, FromEnd(5));
  w.ColorCharacter(4, 1);
  // The empty TypeParagraph above is paragraph 5, so the warning line is paragraph 6 and is read
  // back as collect(5).
  w.Range(6).ColorAll();
  w.ColorParagraph(1);
  w.SetPageHeader("ValdoriaV2.0");
  w.SetPageNumbers();
  w.CloseReport();
  EXPECT_EQ(messages.shown, std::vector<std::string>{});
  ASSERT_TRUE(w.savedPath());
  EXPECT_EQ(opener.opened, std::vector<std::string>{*w.savedPath()});

  const nlohmann::json docx = test::ReadDocx(*w.savedPath());
  const auto& paragraphs = docx.at("paragraphs");
  std::vector<std::string> texts;
  for (const auto& p : paragraphs) texts.push_back(p.at("text"));
  EXPECT_EQ(texts,
            (std::vector<std::string>{"Valdoria说明书", "《GB150附录B》",
                                      "介质：用户自己输入        气体特征系数：C=356.000",
                                      "安全泄放量:Ws=2.83×10-3ρvd2=1234.567Kg/h", "",
                                      "安全阀的喉径do超出标准范围，请核对输入的参数是否正确", ""}));
  for (int n = 0; n < 7; ++n) {
    EXPECT_EQ(paragraphs[n].at("alignment"), n < 2 ? "CENTER" : "LEFT") << n;
  }

  // Characters read back one by one from the runs, with their properties.
  struct Seen {
    std::string superscripts;
    std::string reds;
  };
  // Joins the text of the superscript runs and of the red runs of paragraph n, counted from 0,
  // checking face, size and plain style on the way. Joining makes the result independent of how
  // the writer splits text into runs.
  const auto collect = [&](int n) {
    Seen seen;
    for (const auto& run : paragraphs[n].at("runs")) {
      const std::string text = run.at("text");
      EXPECT_EQ(run.at("font"), n < 2 ? "宋体" : "楷体_GB2312");
      EXPECT_EQ(run.at("eastAsia"), run.at("font"));
      EXPECT_EQ(run.at("size"), n < 2 ? 25.0 : 15.0);
      // Compared with true rather than expected to be false, because python-docx gives None, not
      // False, for a property the run does not state.
      EXPECT_NE(run.at("bold"), true);
      EXPECT_NE(run.at("italic"), true);
      EXPECT_NE(run.at("underline"), true);
      if (run.at("superscript") == true) seen.superscripts += text;
      if (run.at("color") == "FF0000") seen.reds += text;
    }
    return seen;
  };
  EXPECT_EQ(collect(0).reds, "Valdoria说明书");
  EXPECT_EQ(collect(1).reds, "");
  EXPECT_EQ(collect(2).reds, "用户自己输入");
  EXPECT_EQ(collect(3).superscripts, "-327");  // 17, 18, 22, then ParagraphLength − 5
  EXPECT_EQ(collect(3).reds, "安");
  EXPECT_EQ(collect(5).reds, "安全阀的喉径do超出标准范围，请核对输入的参数是否正确");

  const auto& header = docx.at("header");
  EXPECT_FALSE(header.at("linked"));
  ASSERT_EQ(header.at("paragraphs").size(), 1u);
  EXPECT_EQ(header.at("paragraphs")[0].at("text"), "ValdoriaV2.0");
  EXPECT_EQ(header.at("paragraphs")[0].at("alignment"), "CENTER");
  // The footer: "第n页 共m页" of the PAGE and NUMPAGES fields ("1" until a word processor lays
  // the pages out), centred.
  const auto& footer = docx.at("footer");
  EXPECT_FALSE(footer.at("linked"));
  ASSERT_EQ(footer.at("paragraphs").size(), 1u);
  EXPECT_EQ(footer.at("paragraphs")[0].at("text"), "第1页 共1页");
  EXPECT_EQ(footer.at("paragraphs")[0].at("alignment"), "CENTER");
  EXPECT_EQ(footer.at("paragraphs")[0].at("fields"), nlohmann::json({"PAGE", "NUMPAGES"}));
  // python-docx gives lengths in EMU: 914400 to the inch against 1440 twentieths of a point, so
  // 635 for each unit written in the file.
  EXPECT_EQ(docx.at("page").at("width"), 11906 * 635);
  EXPECT_EQ(docx.at("page").at("height"), 16838 * 635);
  EXPECT_EQ(docx.at("core").at("title"), "气体计算书");
  EXPECT_EQ(docx.at("core").at("creator"), "Valdoria软件V2.0");
  EXPECT_FALSE(docx.at("core").at("created").is_null());

  // The parts python-docx reaches through the relationships, with their content types.
  const std::string wml = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
  // Compares the whole map, so an additional part fails the test as much as a missing one or a
  // wrong content type.
  EXPECT_EQ(
      docx.at("parts"),
      nlohmann::json({
          {"/word/document.xml", wml + "document.main+xml"},
          {"/word/styles.xml", wml + "styles+xml"},
          {"/word/header1.xml", wml + "header+xml"},
          {"/word/footer1.xml", wml + "footer+xml"},
          {"/word/settings.xml", wml + "settings+xml"},
          {"/word/fontTable.xml", wml + "fontTable+xml"},
          {"/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml"},
          {"/docProps/app.xml",
           "application/vnd.openxmlformats-officedocument.extended-properties+xml"},
      }));
  EXPECT_EQ(docx.at("settings").at("compatibilityMode"), "15");
  EXPECT_EQ(docx.at("settings").at("themeFontLangEastAsia"), "zh-CN");
  EXPECT_EQ(docx.at("defaultEastAsiaLanguage"), "zh-CN");
  const auto& fonts = docx.at("fonts");
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts[0].at("name"), "宋体");
  EXPECT_EQ(fonts[0].at("altName"), "SimSun");
  EXPECT_EQ(fonts[1].at("name"), "楷体_GB2312");
  EXPECT_EQ(fonts[1].at("altName"), "楷体");
  for (const auto& font : fonts) {
    EXPECT_EQ(font.at("charset"), "86") << font.at("name");
    // PANOSE is ten bytes, written as twenty hexadecimal digits.
    EXPECT_EQ(font.at("panose1").get<std::string>().size(), 20u) << font.at("name");
  }
  EXPECT_EQ(docx.at("app").at("Application"), "Valdoria软件V2.0");
}

// What a user can type into a box reaches the file as typed, less what XML cannot carry and
// the bidirectional controls.
TEST(DocxWriter, HostileTextSurvivesOrIsDropped) {
  struct Case {
    std::string typed;
    std::string read;
  };
  // Some literals are split because a hex escape takes in every hex digit that follows: "\xFF" and
  // "byte" in one literal would swallow the b. The invalid byte 0xFF comes back as U+FFFD, whereas
  // the encoded surrogate U+DC00 and the noncharacter U+FFFF vanish without a trace.
  const std::vector<Case> cases = {
      {"   leading blanks", "   leading blanks"},
      {"a<b>&c\"d'e]]>f", "a<b>&c\"d'e]]>f"},
      {"<![CDATA[x]]>", "<![CDATA[x]]>"},
      {"bell\x07"
       "nul-less\x1B"
       "esc\x0B"
       "vt",
       "bellnul-lessescvt"},
      {"lf\ncr-less", "lfcr-less"},
      {"cr\rinside", "crinside"},
      {"tab\tkept", "tab\tkept"},
      {"surrogate\xED\xB0\x80"
       "dropped",
       "surrogatedropped"},
      {"bad\xFF"
       "byte",
       "bad\xEF\xBF\xBD"
       "byte"},
      {"nonchar\xEF\xBF\xBF"
       "dropped",
       "nonchardropped"},
      {"emoji\xF0\x9F\x98\x80", "emoji\xF0\x9F\x98\x80"},
      // Bidirectional embeddings, overrides and isolates would show the line reordered.
      {"P=\u202E1.6\u202CMPa \u202Aa\u202Bb\u202Dc \u2066d\u2067e\u2068f\u2069",
       "P=1.6MPa abc def"},
      // Marks that only nudge neutral characters are ordinary text.
      {"mark\u200Fkept\u200E", "mark\u200Fkept\u200E"},
  };
  ReportDocument doc;
  for (const Case& c : cases) doc.TypeParagraph(c.typed);
  doc.SetHeaderText("hdr<&\x01\u202E>");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = QDir(dir.path()).filePath("hostile.docx").toStdString();
  ASSERT_EQ(SaveNewFile(path, DocxBytes(doc, {"<&\x01\"", {}})), SaveResult::kSaved);

  const nlohmann::json docx = test::ReadDocx(path);
  const auto& paragraphs = docx.at("paragraphs");
  // One paragraph per case plus the empty last one. The count also shows that the \r and \n inside
  // typed text started no new paragraph, and it must hold before the loop pairs paragraphs with
  // cases by index.
  ASSERT_EQ(paragraphs.size(), cases.size() + 1);
  for (std::size_t k = 0; k < cases.size(); ++k) {
    EXPECT_EQ(paragraphs[k].at("text"), cases[k].read) << cases[k].typed;
  }
  EXPECT_EQ(docx.at("header").at("paragraphs")[0].at("text"), "hdr<&>");
  // The title goes to the core properties rather than the body, so this checks that the same
  // dropping and escaping apply there.
  EXPECT_EQ(docx.at("core").at("title"), "<&\"");
}

}  // namespace
}  // namespace valdoria
