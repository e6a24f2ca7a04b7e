/*
 * Checks the conversion of a report document into Word files at two depths. One test compares
 * fragments of the body XML produced straight from an in-memory document, with no file involved.
 * The other two write a real .docx into a temporary folder and read it back as JSON through
 * test::ReadDocx, one going through ReportWriter and StatementStore, the other passing DocxBytes
 * to WriteFileAtomically. Paragraphs and characters are counted from 1 when a report is built, but
 * the JSON arrays are indexed from 0, so paragraph 4 of the writer is paragraphs[3] in the
 * assertions.
 */
#include "report/docx_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "read_docx.h"
#include "report/report_procedure.h"
#include "report/statement_store.h"

namespace valdoria {
namespace {

// Expected font element for a run. The same name has to appear in all four attributes, as the
// Chinese and Latin characters of one run take their font from different ones.
const std::string kSong =
    R"(<w:rFonts w:ascii="宋体" w:hAnsi="宋体" w:eastAsia="宋体" w:cs="宋体"/>)";
const std::string kKai =
    R"(<w:rFonts w:ascii="楷体_GB2312" w:hAnsi="楷体_GB2312" w:eastAsia="楷体_GB2312" w:cs="楷体_GB2312"/>)";

// Each string in present must occur somewhere in the XML and each in absent must not. Matching is
// by exact substring, so attribute order and spacing count.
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
         // "ab" and "c" differ only in bold, which gives two runs. The absent fragment w:val="0"
         // shows that a property switched off is left out, not written as zero.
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
         // Sizes are written in half-points, so 15.5 becomes 31; a whole-point size could not show
         // that the half survives.
         d.SetFontSize(15.5f);
         d.SetBold(true);
         d.SetItalic(true);
         d.SetUnderline(true);
         d.TypeText("x");
         d.SuperscriptCharacter(1, 1);
         d.ColorCharacter(1, 1);
       },
       {"<w:rPr>" + kKai +
        R"(<w:b/><w:i/><w:color w:val="FF0000"/><w:sz w:val="31"/><w:szCs w:val="31"/><w:u w:val="single"/><w:vertAlign w:val="superscript"/></w:rPr><w:t xml:space="preserve">x</w:t>)"},
       {}},
      {"alignment and the paragraph mark's properties; the trailing paragraph is written",
       [](ReportDocument& d) {
         d.SetFontSize(25);
         d.SetAlignment(Alignment::Center);
         // The \r ends the centred paragraph, so the alignment and size set after it belong to the
         // empty one that follows: 25 points gives 50 for the first, 15 gives 30 for the second.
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
         // \x01, \x1F, \n, the UTF-8 encoded surrogate U+D800 and the noncharacter U+FFFE
         // disappear, while \x7F stays because XML 1.0 permits it. The tab splits the text into
         // two w:t elements within one run.
         d.TypeText("  <a&b>]]>\"'\x01\x1F\n\x7F\tz\xED\xA0\x80\xEF\xBF\xBE");
       },
       {"<w:t xml:space=\"preserve\">  &lt;a&amp;b&gt;]]&gt;&quot;'\x7F</w:t><w:tab/>"
        "<w:t xml:space=\"preserve\">z</w:t></w:r></w:p>"},
       {}},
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

// A statement made with every writer operation, saved through the store and read back by
// python-docx.
TEST(DocxWriter, StatementReadsBackWithPythonDocx) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  RecordingOpener opener;
  // No clock is passed here, so the test does not predict the file name and takes it from
  // savedPath() once the report is closed.
  StatementStore store(QDir(dir.path()).filePath("计算书").toStdString(), &opener);
  CollectedMessages messages;
  ReportWriter w(messages, &store, "气体计算书");
  w.OpenReport();
  w.SetBold(false);
  w.SetItalic(false);
  w.SetUnderline(false);
  w.SetFontName("宋体");
  w.SetFontSize(25);
  w.SetAlignment(Alignment::Center);
  w.TypeText("Valdoria说明书\r");
  w.TypeText("《GB150附录B》\r");
  w.SetAlignment(Alignment::Left);
  w.SetFontSize(15);
  w.SetFontName("楷体_GB2312");
  w.TypeText("介质：用户自己输入        气体特征系数：C=356.000\r");
  w.TypeParagraph("安全泄放量:Ws=2.83×10-3ρvd2=1234.567Kg/h");
  w.TypeParagraph("");
  w.TypeParagraph("安全阀的喉径do超出标准范围，请核对输入的参数是否正确");
  // The text has 35 characters and the paragraph mark counts as one more. The positions below rest
  // on this length: FromEnd(5) is 36 − 5 = 31, the "7" that ends 1234.567.
  ASSERT_EQ(w.ParagraphLength(4), 36);
  w.Range(4).Superscript({17, 18, 22});
  // Both ends of the span are included: characters 4 to 9 are the six of "用户自己输入".
  w.Range(3).Color({Span(4, 9)});
  w.SuperscriptCharacter(4, FromEnd(5));
  w.ColorCharacter(4, 1);
  w.Range(6).ColorAll();
  w.ColorParagraph(1);
  w.SetPageHeader("ValdoriaV2.0");
  w.CloseReport();
  EXPECT_EQ(messages.shown, std::vector<std::string>{});
  ASSERT_TRUE(w.savedPath());
  EXPECT_EQ(opener.opened, std::vector<std::string>{*w.savedPath()});

  const nlohmann::json docx = test::ReadDocx(*w.savedPath());
  const auto& paragraphs = docx.at("paragraphs");
  std::vector<std::string> texts;
  for (const auto& p : paragraphs) texts.push_back(p.at("text"));
  // Seven texts come back from six typed paragraphs, since the last paragraph mark leaves an empty
  // paragraph behind it.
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
  // Joins the marked text across runs, so the result does not depend on how the writer divides a
  // paragraph into runs. Font and size are checked on the way: the first two paragraphs use 宋体 at
  // 25, the later ones 楷体_GB2312 at 15.
  const auto collect = [&](int n) {
    Seen seen;
    for (const auto& run : paragraphs[n].at("runs")) {
      const std::string text = run.at("text");
      EXPECT_EQ(run.at("font"), n < 2 ? "宋体" : "楷体_GB2312");
      EXPECT_EQ(run.at("eastAsia"), run.at("font"));
      EXPECT_EQ(run.at("size"), n < 2 ? 25.0 : 15.0);
      // Comparing with "not true" accepts null as well as false, as python-docx reports a property
      // absent from the run as None.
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
  // python-docx gives lengths in EMU, and a twentieth of a point is 914400 / 1440 = 635 of them.
  EXPECT_EQ(docx.at("page").at("width"), 11906 * 635);
  EXPECT_EQ(docx.at("page").at("height"), 16838 * 635);
  EXPECT_EQ(docx.at("core").at("title"), "气体计算书");
  EXPECT_EQ(docx.at("core").at("creator"), "Valdoria软件V2.0");
  EXPECT_FALSE(docx.at("core").at("created").is_null());
}

// What a user can type into a box reaches the file as typed, less what XML cannot carry.
TEST(DocxWriter, HostileTextSurvivesOrIsDropped) {
  struct Case {
    std::string typed;
    std::string read;
  };
  // Literals are split after some hex escapes because an escape takes in every hex digit that
  // follows; "\xFF" joined to "byte" would swallow the b. An invalid byte such as \xFF is read
  // back as U+FFFD, whereas an encoded surrogate is dropped whole.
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
  };
  ReportDocument doc;
  for (const Case& c : cases) doc.TypeParagraph(c.typed);
  doc.SetHeaderText("hdr<&\x01>");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = QDir(dir.path()).filePath("hostile.docx").toStdString();
  // The title goes into a different part of the package from the body, so it carries its own
  // markup characters and control character.
  WriteFileAtomically(path, DocxBytes(doc, {"<&\x01\"", {}}));

  const nlohmann::json docx = test::ReadDocx(path);
  const auto& paragraphs = docx.at("paragraphs");
  // One paragraph per case plus the trailing empty one. This also proves that the \r and \n inside
  // typed text started no paragraph, which would shift every later index.
  ASSERT_EQ(paragraphs.size(), cases.size() + 1);
  for (std::size_t k = 0; k < cases.size(); ++k) {
    EXPECT_EQ(paragraphs[k].at("text"), cases[k].read) << cases[k].typed;
  }
  EXPECT_EQ(docx.at("header").at("paragraphs")[0].at("text"), "hdr<&>");
  EXPECT_EQ(docx.at("core").at("title"), "<&\"");
}

}  // namespace
}  // namespace valdoria
