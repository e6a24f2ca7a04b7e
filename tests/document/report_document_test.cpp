/*
 * Drives the report document through its writer and reads the result back: a test builds a
 * ReportWriter over a message collector, opens a document, types or formats, then inspects
 * paragraphs, characters and failure counts. Paragraphs and characters are numbered from 1, while
 * the characters container is indexed from 0, hence the "i - 1" in the loops. A failing step is
 * expected to add a message and a failure instead of stopping the run. The closing tests need no
 * document; they cover the text and positions a Sentence yields and the choice of file type by
 * name.
 */
#include "document/report_document.h"

#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "document/statement_format.h"
#include "report/report_procedure.h"
#include "statements/statement_frame.h"

namespace valdoria {
namespace {

// Superscript and colour stay at their defaults, so comparing a character with this also checks
// that neither was applied.
CharacterFormat Plain(const std::string& font, float points) {
  CharacterFormat format;
  format.fontName = font;
  format.sizePoints = points;
  return format;
}

// Formatting is set before typing because it applies to the paragraph holding the insertion point
// and to text typed from then on. Each slot takes one paragraph, even an empty one.
void BodyBlock(ReportWriter& w, const std::vector<std::string>& slots) {
  w.SetAlignment(Alignment::Left);
  w.SetFontSize(15);
  w.SetFontName("楷体_GB2312");
  for (const std::string& text : slots) w.TypeParagraph(text);
}

TEST(ReportDocument, TitleBlockLeavesParagraph3EmptyHoldingTheInsertionPoint) {
  CollectedMessages messages;
  ReportWriter w(messages);
  OpenStatement(w, {});
  const ReportDocument& doc = *w.document();
  ASSERT_EQ(doc.ParagraphCount(), 3);
  EXPECT_EQ(doc.paragraph(1).Text(), "Valdoria说明书");
  EXPECT_EQ(doc.paragraph(2).Text(), "《GB150附录B》");
  // Length counts the paragraph mark, so an empty paragraph measures 1, not 0.
  EXPECT_EQ(doc.ParagraphLength(3), 1);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(doc.paragraph(n).alignment, Alignment::Center);
  for (const Character& ch : doc.paragraph(1).characters) {
    EXPECT_EQ(ch.format, Plain("宋体", 25));
  }

  // The body formatting lands on paragraph 3, which then takes the first body text.
  BodyBlock(w, {"一、参数数据："});
  // The title was centred and ended before the body set left alignment, so only the paragraph at
  // the insertion point may change.
  EXPECT_EQ(doc.paragraph(1).alignment, Alignment::Center);
  EXPECT_EQ(doc.paragraph(3).alignment, Alignment::Left);
  EXPECT_EQ(doc.paragraph(3).Text(), "一、参数数据：");
  EXPECT_EQ(doc.paragraph(3).characters.front().format, Plain("楷体_GB2312", 15));
  // Ending paragraph 3 opens paragraph 4, which carries on the alignment and, in its mark, the
  // font.
  EXPECT_EQ(doc.paragraph(4).alignment, Alignment::Left);
  EXPECT_EQ(doc.paragraph(4).markFormat.fontName, "楷体_GB2312");
  EXPECT_EQ(w.failures(), 0);
}

TEST(ReportDocument, EmptyOrOddSlotKeepsTheNumbersOfLaterParagraphs) {
  CollectedMessages messages;
  ReportWriter w(messages);
  OpenStatement(w, {});
  BodyBlock(w, {"一、参数数据：", "", "typed\rinto a box", "二、计算数据："});
  const ReportDocument& doc = *w.document();
  EXPECT_EQ(doc.paragraph(4).Text(), "");
  // A carriage return inside a slot stays an ordinary character of its paragraph; if it split the
  // paragraph, the next heading would move from 6 to 7.
  EXPECT_EQ(doc.paragraph(5).Text(), "typed\rinto a box");
  EXPECT_EQ(doc.paragraph(6).Text(), "二、计算数据：");
  // The four slots fill paragraphs 3 to 6, and the insertion point waits in an empty seventh.
  EXPECT_EQ(doc.ParagraphCount(), 7);
}

TEST(ReportDocument, EveryTypedCodePointIsOnePosition) {
  struct Case {
    std::string utf8;
    std::u32string codes;
  };
  // Literals are split before "b" because a \x escape takes in every hex digit that follows, and b
  // is one. Each undecodable byte becomes its own U+FFFD, so the truncated two-byte sequence gives
  // two positions.
  const std::vector<Case> cases = {
      {"×·≤λ＞℃", U"×·≤λ＞℃"},
      {"a\xF0\x9F\x98\x80"
       "b",
       U"a\U0001F600b"},
      {"a\xFF"
       "b",
       U"a\uFFFDb"},  // a byte that never starts a sequence
      {"a\xE4\xB8"
       "b",
       U"a\uFFFD\uFFFDb"},  // a truncated sequence
      {"a\xC0\xAF"
       "b",
       U"a\uFFFD\uFFFDb"},  // an overlong form
      {"a\xED\xA0\x80"
       "b",
       U"a\xD800"
       "b"},  // an encoded lone surrogate stays one position
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.utf8), c.codes) << c.utf8;

  ReportDocument doc;
  doc.TypeText("安全的喉径：dt=（A/0.785）1/2=\r");
  // 22 typed characters plus the mark that the closing \r produces.
  EXPECT_EQ(doc.ParagraphLength(1), 23);
}

TEST(ReportDocument, LastVisibleCharacterIsParagraphLengthMinusOne) {
  CollectedMessages messages;
  ReportWriter w(messages);
  w.OpenReport();
  w.TypeParagraph("空气密度：ρ=1234.567Kg/m3");  // 20 characters
  const ReportDocument& doc = *w.document();
  ASSERT_EQ(w.ParagraphLength(1), 21);
  // Counting from the end subtracts from the length with its mark: 21 - 1 = 20, the final "3" of
  // "m3".
  w.Range(1).Superscript({FromEnd(1)});
  const Paragraph& para = doc.paragraph(1);
  for (int i = 1; i <= 20; ++i) {
    EXPECT_EQ(para.characters[i - 1].format.superscript, i == 20) << i;
  }
  EXPECT_FALSE(para.markFormat.superscript);
  EXPECT_EQ(w.failures(), 0);
}

TEST(ReportDocument, ColorParagraphColoursEveryCharacterColorCharacterOne) {
  ReportDocument doc;
  // In TypeText, unlike in a slot, \r ends the paragraph, so this leaves three, the last one
  // empty.
  doc.TypeText("介质：用户自己输入\r安全阀的喉径do超出标准范围\r");
  doc.ColorCharacter(1, 4);
  doc.ColorParagraph(2);
  const Paragraph& one = doc.paragraph(1);
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(one.characters[i - 1].format.color.has_value(), i == 4);
  EXPECT_FALSE(one.markFormat.color);
  for (const Character& ch : doc.paragraph(2).characters) EXPECT_EQ(ch.format.color, kRed);
  EXPECT_EQ(doc.paragraph(2).markFormat.color, kRed);
  // Paragraph 3 already existed when paragraph 2 was coloured, so its mark stays uncoloured.
  EXPECT_FALSE(doc.paragraph(3).markFormat.color);
}

// Positions past the paragraph fail one by one; the mark itself can be addressed.
TEST(ReportDocument, PositionBeyondParagraphFailsAsOneStepAndThePassGoesOn) {
  CollectedMessages messages;
  ReportWriter w(messages);
  w.OpenReport();
  w.TypeParagraph("判断：P0/Pd=≤(2/(k+1))k/(k-1)=");  // 27 characters, length 28
  // The span includes both ends: 25 to 27 are characters, 28 is the mark, and 29 to 31 each fail
  // with a message of their own.
  w.Range(1).Superscript({Span(25, 31)});
  w.Range(1).Color({0, 2});
  EXPECT_EQ(messages.shown, (std::vector<std::string>{
                                "第1段没有第29个字符，无法设为上标。",
                                "第1段没有第30个字符，无法设为上标。",
                                "第1段没有第31个字符，无法设为上标。",
                                "第1段没有第0个字符，无法设为红色。",
                            }));
  const Paragraph& para = w.document()->paragraph(1);
  for (int i = 25; i <= 27; ++i) EXPECT_TRUE(para.characters[i - 1].format.superscript);
  EXPECT_FALSE(para.characters[23].format.superscript);
  EXPECT_TRUE(para.markFormat.superscript);
  EXPECT_EQ(para.characters[1].format.color, kRed);  // the step after the failure ran
}

TEST(ReportDocument, MissingParagraphFailsTheFetchAndEachPosition) {
  CollectedMessages messages;
  ReportWriter w(messages);
  w.OpenReport();
  w.TypeParagraph("一");
  // The fetch reports once, then each position reports again. With no paragraph there is no length
  // to subtract from, so the position from the end is described in words instead of a number.
  w.Range(20).Superscript({FromEnd(1), 3});
  w.SuperscriptCharacter(1, 1);
  EXPECT_EQ(messages.shown, (std::vector<std::string>{
                                "文档中没有第20段。",
                                "第20段不存在，段长减1处的字符无法设为上标。",
                                "第20段不存在，第3个字符无法设为上标。",
                            }));
  EXPECT_TRUE(w.document()->paragraph(1).characters[0].format.superscript);
}

TEST(ReportProcedure, FailingTestIsReportedAndRunsItsBranch) {
  CollectedMessages messages;
  ReportProcedure procedure(messages);
  // A test that throws counts as true, so the guarded branch still runs; a plain false is passed
  // through without a failure.
  EXPECT_TRUE(procedure.Test([]() -> bool { throw std::runtime_error("类型不匹配"); }));
  EXPECT_FALSE(procedure.Test([] { return false; }));
  procedure.Step([] { throw ReportError("第一步失败。"); });
  bool ran = false;
  procedure.Step([&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(messages.shown, (std::vector<std::string>{"类型不匹配", "第一步失败。"}));
  EXPECT_EQ(procedure.failures(), 2);
}

TEST(ReportDocument, PageHeaderOnlyOnAnUnprotectedDocument) {
  struct Case {
    bool open;
    int protection;
    bool header;
    int failures;
  };
  // Without a document the protection test fails and its three guarded steps fail too.
  for (const Case& c : {Case{true, ReportDocument::kUnprotected, true, 0}, Case{true, 3, false, 0},
                        Case{false, 0, false, 4}}) {
    // A fresh writer for each row keeps failure counts from adding up.
    CollectedMessages messages;
    ReportWriter w(messages);
    if (c.open) {
      w.OpenReport();
      // Protection must be set before the header call, which tests it. A protected document skips
      // the header without counting a failure.
      w.document()->SetProtectionType(c.protection);
    }
    w.SetPageHeader("ValdoriaV2.0");
    EXPECT_EQ(w.failures(), c.failures) << c.protection;
    if (!c.open) continue;
    const PageHeader& header = w.document()->header();
    EXPECT_EQ(header.present, c.header);
    if (c.header) {
      EXPECT_EQ(header.text, "ValdoriaV2.0");
      EXPECT_EQ(header.alignment, Alignment::Center);
    }
  }
}

TEST(ReportDocument, InvalidFormattingFailsAndKeepsTheFormat) {
  CollectedMessages messages;
  ReportWriter w(messages);
  w.OpenReport();
  w.SetFontSize(15);
  w.SetFontSize(0);
  w.SetFontName("");
  w.TypeText("a");
  EXPECT_EQ(w.failures(), 2);
  // The rejected size 0 leaves the earlier 15 in force, and the rejected empty name leaves the
  // font that was current after opening.
  EXPECT_EQ(w.document()->paragraph(1).characters[0].format, Plain("宋体", 15));
}

// A sentence's marks become the formatting pass's positions: counted from the start before any
// value (a held value at its fixed width), back from the paragraph mark after a free value,
// those from the end first; a value's own text is typed as it is, marks and all.
TEST(Sentence, MarksBecomePositionsAndValuesStayText) {
  struct Row {
    Sentence sentence;
    std::string text;
    std::vector<std::pair<int, bool>> raised;  // value, counted from the end
    std::vector<std::pair<int, bool>> red;
  };
  // In the row with "(查《化工原理》)", nine characters follow the raised 3, so it is 10 from the end.
  // With a held width of 5, "P=" takes 2, the value 5 and x 1, which puts k at 9 even when the
  // value is empty or longer.
  const std::vector<Row> rows = {
      {Sentence("Ar^{0.82}"), "Ar0.82", {{3, false}, {4, false}, {5, false}, {6, false}}, {}},
      {Sentence("ρ=") + Value("14.457") + "Kg/m^{3}", "ρ=14.457Kg/m3", {{1, true}}, {}},
      {Sentence("A=") + Value("") + "mm^{2}", "A=mm2", {{1, true}}, {}},
      {Sentence("在") + Value("12") + "Kg/m^{3}(查《化工原理》)",
       "在12Kg/m3(查《化工原理》)",
       {{10, true}},
       {}},
      // A held value counts at its width whatever it holds.
      {Sentence("P=") + Value("", 5) + "x^{k}", "P=xk", {{9, false}}, {}},
      {Sentence("P=") + Value("0.1234567", 5) + "x^{k}", "P=0.1234567xk", {{9, false}}, {}},
      {Sentence("a^{1}b") + Value("v") + "c^{2}", "a1bvc2", {{1, true}, {2, false}}, {}},
      {Sentence("介质：~{用户}") + Blanks{2} + "C=",
       "介质：用户  C=",
       {},
       {{4, false}, {5, false}}},
      {Sentence("t=") + Value("^{1}~{2}") + "℃", "t=^{1}~{2}℃", {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(row.sentence.text(), row.text);
    const auto pairs = [](std::span<const CharPos> positions) {
      std::vector<std::pair<int, bool>> out;
      for (const CharPos& pos : positions) out.emplace_back(pos.value, pos.fromEnd);
      return out;
    };
    EXPECT_EQ(pairs(row.sentence.superscripts().all()), row.raised);
    EXPECT_EQ(pairs(row.sentence.reds().all()), row.red);
  }
  // A mark counted from the end cannot stand before another value.
  EXPECT_THROW(Sentence("a") + Value("v") + "^{2}" + Value("w"), std::logic_error);
}

// Which format a name is saved in, what 另存为… adds to a name of none, and the file dialogs'
// filters, all from the statement file types.
TEST(StatementFileTypes, ANameIsOfTheTypeItsExtensionSaysInAnyCase) {
  struct Row {
    const char* name;
    const char* type;  // its extension; nullptr: none
    const char* saved;
  };
  // The last extension decides, so "s.pdf.docx" is a .docx. An unrecognised ending is kept and
  // .docx is appended, not swapped in; "pdf" without a dot is no extension.
  const Row rows[] = {
      {"s.docx", ".docx", "s.docx"},
      {"s.pdf", ".pdf", "s.pdf"},
      {"S.PDF", ".pdf", "S.PDF"},
      {"计算书.Pdf", ".pdf", "计算书.Pdf"},
      {"s.pdf.docx", ".docx", "s.pdf.docx"},
      {"s.DOCX", ".docx", "s.DOCX"},
      {"s.doc", nullptr, "s.doc.docx"},
      {"s.pdfx", nullptr, "s.pdfx.docx"},
      {"pdf", nullptr, "pdf.docx"},
      {"", nullptr, ".docx"},
  };
  for (const Row& row : rows) {
    const StatementFileType* type = StatementFileTypeOf(row.name);
    // Both sides are character pointers, so this compares addresses: the name and its bare
    // extension must lead to the same type entry, not merely to equal text.
    EXPECT_EQ(type == nullptr ? nullptr : type->extension.data(),
              row.type == nullptr ? nullptr : StatementFileTypeOf(row.type)->extension.data())
        << row.name;
    // The null check comes first because a std::string cannot be built from a null pointer.
    EXPECT_EQ(IsPdfFileName(row.name), row.type != nullptr && std::string(row.type) == ".pdf")
        << row.name;
    EXPECT_EQ(WithStatementExtension(row.name), row.saved) << row.name;
  }
  // Saving offers one entry per type, since the choice fixes the format; opening groups both types
  // and adds a catch-all.
  EXPECT_EQ(StatementSaveFilter(), "Word文档 (*.docx);;PDF文档 (*.pdf)");
  EXPECT_EQ(StatementOpenFilter(), "计算书 (*.docx *.pdf);;所有文件 (*)");
}

}  // namespace
}  // namespace valdoria
