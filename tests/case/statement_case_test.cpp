// The case part of a statement: exact round trip of every text a box can hold, the XML the
// part is written as, what its reader refuses, the canonical visible text, and the package
// parts that make a word processor keep it.
#include "case/statement_case.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calc/relief/gas_relief.h"
#include "formats/docx/docx_reader.h"
#include "formats/docx/docx_writer.h"
#include "tests/case/duplicated_case.h"

namespace valdoria {
namespace {

// Tests a case's way to XML and back, and from there into a .docx package. Most tests change a
// sample case, write it with CaseXml, and either parse the text and compare whole cases or damage
// the text and look for a phrase in the error. Comparing the error's words matters, because a
// refusal for some other reason would otherwise pass. The later tests go through DocxBytes and
// ReadStatementBytes, which tie the case to the visible text by a SHA-256 digest. The sample's
// field values are quoted literally in several tests, so changing one here means changing those
// strings too.
StatementCase SampleCase() {
  StatementCase c;
  c.programVersion = "2.0.0";
  c.time = "2026-12-22T04:10:00Z";
  c.window = CaseWindow::Gas;
  c.mediumIndex = kMediumOtherGas;
  c.boxes = {{"Combo1", "其他气体"}, {"Text1", "1.6"}, {"Text2", ""}};
  c.results = {{"Text6", "1534.249"}, {"Text7", ""}, {"Text8", "38.679"}};
  c.variables = {
      {"c", CalcValue::Text("356.060")},   {"z", CalcValue::Integer(-7)},
      {"k", CalcValue::Number(0.1 + 0.2)}, {"cj", CalcValue::Number(1.7976931348623157e308)},
      {"i", CalcValue::Number(5e-324)},    {"Ar", CalcValue()}};
  c.valve = StandardValveSize{50, 80};
  c.notes = {{"blank-input", "设计温度t", "设计温度t为空，按0℃计算。"}};
  c.visibleTextSha256 = std::string(64, 'a');
  return c;
}

// A case's version against a release: only a version of three numbers is an earlier one.
TEST(StatementCase, AnEarlierVersionIsToldByItsNumbers) {
  const struct {
    const char* version;
    bool before;
  } rows[] = {{"2.0.0", true},  {"1.9.12", true},     {"0.1.0", true},   {"2.1.0", false},
              {"2.1.3", false}, {"2.10.0", false},    {"10.0.0", false}, {"2.0", false},
              {"", false},      {"2.0.0-rc1", false}, {"2..0", false},   {"v2.0.0", false}};
  for (const auto& row : rows) {
    // Each row is compared with release 2.1. In 1.9.12 the major number decides, though 9 is
    // greater than 1; 2.10.0 is not earlier, because 10 is compared with 1 as a number. Text
    // without exactly three plain numbers gives false, not an error.
    EXPECT_EQ(VersionBefore(row.version, 2, 1), row.before) << row.version;
  }
}

TEST(StatementCase, EveryTextComesBackExactly) {
  // What a box may hold: anything typed or pasted, including what XML cannot carry.
  const std::vector<std::string> texts = {
      "",
      " 1.6 ",
      "1,6",
      "１．６",      // full-width digits
      "a\tb",        // tab
      "two\nlines",  // line feed
      "cr\rhere",    // a parser would turn this into a line feed
      "crlf\r\n",    //
      std::string("nul\0byte", 8),
      "\x01\x1f control",  //
      "\xff\xfe not UTF-8",
      "\xed\xa0\x80 lone surrogate",
      "\xef\xbf\xbe U+FFFE",
      "<&>\"' ]]>",
      "𝛒 astral",
      "  ",
  };
  StatementCase c = SampleCase();
  // The sample's own boxes go first, so that box n holds texts[n] and the loop at the end can
  // compare by index.
  c.boxes.clear();
  for (std::size_t n = 0; n < texts.size(); ++n) {
    c.boxes.push_back({"Text" + std::to_string(n + 1), texts[n]});
  }
  // The awkward texts also go through results, variables and notes, since handling them in boxes
  // alone would not show that the other elements do the same: here the carriage return, then
  // control characters, a line feed and bytes that are not UTF-8. These indexes depend on the
  // order of the list above.
  c.results = {{"Text6", texts[6]}};
  c.variables.push_back({"ρ", CalcValue::Text(texts[9])});
  c.notes.push_back({"odd", texts[5], texts[10]});
  const StatementCase back = ParseCaseXml(CaseXml(c));
  EXPECT_EQ(back, c);
  for (std::size_t n = 0; n < texts.size(); ++n) {
    EXPECT_EQ(back.boxes[n].text, texts[n]) << "box " << n;
  }
}

// Project data: a case without any is written exactly as before (format 1, no element); with
// any field typed, blanks only included, format 2 and every field back exactly.
TEST(StatementCase, ProjectDataComeBackExactlyInFormatTwoOnly) {
  const StatementCase plain = SampleCase();
  const std::string plainXml = CaseXml(plain);
  EXPECT_NE(plainXml.find("format=\"1\""), std::string::npos);
  // The word may not occur anywhere in the XML, so no text of the sample case may contain it
  // either.
  EXPECT_EQ(plainXml.find("project"), std::string::npos);

  // The rows are an ordinary set, a lone blank, texts that need escaping or encoding, and a single
  // late field. The lone blank shows that a field counts as given when it is not empty, without
  // trimming.
  for (const ProjectData& data :
       {ProjectData{"北区储罐", "", "V-1201", "张工", "", "", "2026-12-22", "JS-017", "A"},
        ProjectData{"", "", "", "", " ", "", "", "", ""},
        ProjectData{"<&>", "a\x01b", "cr\rlf", "", "", "", "", "", ""},
        ProjectData{"", "", "", "", "", "", "", "JS-2026/01", ""}}) {
    StatementCase c = SampleCase();
    c.project = data;
    const std::string xml = CaseXml(c);
    EXPECT_NE(xml.find("format=\"2\""), std::string::npos) << xml;
    StatementCase back = ParseCaseXml(xml);
    EXPECT_EQ(back.project, data);
    EXPECT_EQ(back.format, 2);
    // Format was not set on the case, yet the XML says 2: the writer chooses it from the content.
    // The case read back holds 2, so the field is put back before whole cases are compared.
    back.format = c.format;
    EXPECT_EQ(back, c);
  }
}

TEST(StatementCase, VariablesKeepTheirKindsAndExactValues) {
  const StatementCase c = SampleCase();
  const StatementCase back = ParseCaseXml(CaseXml(c));
  ASSERT_EQ(back.variables.size(), c.variables.size());
  for (std::size_t n = 0; n < c.variables.size(); ++n) {
    // The kind is compared on its own so that a failure tells a changed kind from a changed value.
    // Text 356.060 read back as a number would lose its last zero, and the variable without a
    // value must not return as an empty text.
    EXPECT_EQ(back.variables[n].value.kind(), c.variables[n].value.kind()) << c.variables[n].name;
    EXPECT_EQ(back.variables[n], c.variables[n]) << c.variables[n].name;
  }
  EXPECT_EQ(back.valve, c.valve);
  // A case may have no standard valve size. It must come back as absent, not as a size of zeros.
  StatementCase outOfRange = c;
  outOfRange.valve.reset();
  EXPECT_EQ(ParseCaseXml(CaseXml(outOfRange)).valve, std::nullopt);
}

TEST(StatementCase, PlainTextsArePlainAndOnlyUnsafeOnesAreBase64) {
  StatementCase c = SampleCase();
  c.boxes = {{"Text1", "a\tb 1.6"}, {"Text2", "cr\rhere"}};
  const std::string xml = CaseXml(c);
  EXPECT_NE(xml.find("<case xmlns=\"urn:valdoria:case:1\" format=\"1\">"), std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<box name=\"Text1\">a\tb 1.6</box>"), std::string::npos) << xml;
  // An XML parser turns a bare carriage return into a line feed, so this text is encoded, while
  // the tab above survives as it is. The 7 bytes split into 3, 3 and 1, giving Y3IN, aGVy and
  // ZQ==.
  EXPECT_NE(xml.find("<box name=\"Text2\" encoding=\"base64\">Y3INaGVyZQ==</box>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<variable name=\"z\" kind=\"Integer\">-7</variable>"), std::string::npos);
  // 0.1 + 0.2 is not the double nearest to 0.3. Seventeen significant digits are needed here to
  // read the same value back; fewer would give a neighbouring one.
  EXPECT_NE(xml.find("<variable name=\"k\" kind=\"Number\">0.30000000000000004</variable>"),
            std::string::npos);
  // The medium is stored by its index, so the value of kMediumOtherGas is part of the file format:
  // renumbering the constants would change what saved cases mean.
  EXPECT_NE(xml.find("<window name=\"gas\" medium=\"2\"/>"), std::string::npos);
  EXPECT_NE(xml.find("<valve do=\"50\" DN=\"80\"/>"), std::string::npos);
  EXPECT_NE(xml.find("<note code=\"blank-input\">"), std::string::npos);
  EXPECT_NE(xml.find("<visibleText algorithm=\"SHA-256\">"), std::string::npos);
}

TEST(StatementCase, LiquefiedWindowKeepsItsOptionStates) {
  StatementCase c = SampleCase();
  c.window = CaseWindow::Liquefied;
  c.mediumIndex = kMediumNone;
  c.options = {false, false, true, false, false, true};
  const StatementCase back = ParseCaseXml(CaseXml(c));
  EXPECT_EQ(back.window, CaseWindow::Liquefied);
  EXPECT_EQ(back.options, c.options);
  // Option names count from one: the sixth element, index 5, is Option6.
  EXPECT_NE(CaseXml(c).find("<option name=\"Option6\" selected=\"true\"/>"), std::string::npos);
}

TEST(StatementCase, ReaderRefusesWhatIsNotAReadableCaseOfThisFormat) {
  const std::string good = CaseXml(SampleCase());
  // The text from the root element on, without what stands before it, so that a DOCTYPE can be put
  // in front where XML allows one.
  const std::string body = good.substr(good.find("<case"));
  struct Row {
    const char* what;
    std::string xml;
    const char* says;
  };
  const std::vector<Row> rows = {
      {"doctype", "<!DOCTYPE case [<!ENTITY a \"x\">]>" + body, "DOCTYPE"},
      {"entity", "<!DOCTYPE case>" + body, "DOCTYPE"},
      {"undeclared entity",
       [&] {
         std::string x = body;
         // The six characters of the opening tag are skipped, which puts the entity reference at
         // the start of the time's text. No DOCTYPE declares it, so this row reaches the parser's
         // own syntax error.
         x.replace(x.find("<time>") + 6, 0, "&a;");
         return x;
       }(),
       "XML格式错误"},
      {"other namespace", "<case xmlns=\"urn:other\" format=\"1\"/>", "不是Valdoria计算书的案例"},
      {"newer format",
       [&] {
         std::string x = good;
         // The edits rely on the exact spelling CaseXml uses, and the count is the length of the
         // text replaced. If the text were no longer there, replace would get npos and throw,
         // failing the test.
         x.replace(x.find("format=\"1\""), 10, "format=\"9\"");
         return x;
       }(),
       "第9版格式"},
      {"truncated", good.substr(0, good.size() / 2), "XML"},
      {"bad kind",
       [&] {
         std::string x = good;
         x.replace(x.find("kind=\"Integer\""), 14, "kind=\"Float\"");
         return x;
       }(),
       "变量类型"},
      {"bad integer",
       [&] {
         std::string x = good;
         // 99999 would fit a 32-bit integer, so its refusal shows that the range of an Integer
         // variable is narrower than that.
         x.replace(x.find(">-7<"), 4, ">99999<");
         return x;
       }(),
       "整数"},
      {"no window",
       "<case xmlns=\"urn:valdoria:case:1\" format=\"1\"><program version=\"2\"/></case>", "缺少"},
      {"deep",
       [] {
         std::string x = "<case xmlns=\"urn:valdoria:case:1\" format=\"1\">";
         // The 300 elements are left open, so the text is malformed as well. The expected message
         // is the one about nesting, which means the depth must be refused before the end of the
         // text is reached.
         for (int n = 0; n < 300; ++n) x += "<a>";
         return x;
       }(),
       "嵌套"},
  };
  for (const Row& row : rows) {
    try {
      ParseCaseXml(row.xml);
      ADD_FAILURE() << row.what << ": accepted";
    } catch (const CaseFormatError& error) {
      EXPECT_NE(std::string(error.what()).find(row.says), std::string::npos)
          << row.what << ": " << error.what();
    }
  }
  // The unedited text is accepted, so the refusals of the edited copies come from their edits.
  EXPECT_NO_THROW(ParseCaseXml(good));
}

// A case that says a thing twice says nothing certain: whichever one a reader took, the
// statement would stand on it. Every element of the case and every named entry of its lists
// is read once; notes are a list in order, where one code may stand twice.
TEST(StatementCase, AnElementOrEntryGivenTwiceDamagesTheCase) {
  // Both full cases must first read back whole; otherwise a refusal below could come from the case
  // itself and not from the repeated part.
  for (const CaseWindow window : {CaseWindow::Gas, CaseWindow::Liquefied}) {
    const StatementCase c = CaseWithEveryElement(window);
    EXPECT_EQ(ParseCaseXml(CaseXml(c)), c);
  }
  for (const DuplicatedCase& row : DuplicatedCases()) {
    // An empty text means the part to be repeated was not found in the XML. Without this check
    // such a row would test nothing about repetition.
    ASSERT_FALSE(row.xml.empty()) << row.what << ": no such part in the case";
    try {
      ParseCaseXml(row.xml);
      ADD_FAILURE() << row.what << ": accepted";
    } catch (const CaseFormatError& error) {
      EXPECT_NE(std::string(error.what()).find("出现了两次"), std::string::npos)
          << row.what << ": " << error.what();
    }
  }
  StatementCase twoNotes = CaseWithEveryElement(CaseWindow::Gas);
  twoNotes.notes.push_back(twoNotes.notes.front());
  EXPECT_EQ(ParseCaseXml(CaseXml(twoNotes)).notes, twoNotes.notes);
  // An attribute twice is no XML at all.
  std::string attribute = CaseXml(CaseWithEveryElement(CaseWindow::Gas));
  // Inserts a second do attribute ahead of the one the element already has. XML forbids this, so
  // the parser refuses it and the message about a thing given twice is not expected.
  attribute.replace(attribute.find("<valve "), 7, "<valve do=\"40\" ");
  EXPECT_THROW(ParseCaseXml(attribute), CaseFormatError);
}

// A text of the case holds at most what a window's box holds, 32767 UTF-16 units: a longer one
// was never typed in the program, and every statement line printing it would be as long.
TEST(StatementCase, ATextLongerThanABoxHoldsDamagesTheCase) {
  const auto repeated = [](const char* unit, std::size_t n) {
    std::string text;
    for (std::size_t k = 0; k < n; ++k) text += unit;
    return text;
  };
  using Set = void (*)(StatementCase&, const std::string&);
  // Each row sets one text of the case and gives the element the error must name. The relief
  // condition is reached through an optional, so the full gas case has to carry relief conditions.
  const struct {
    const char* what;
    Set set;
    const char* says;
  } kWhere[] = {
      {"a box", [](StatementCase& c, const std::string& t) { c.boxes[0].text = t; },
       "<box name=\"Text1\">"},
      {"a result", [](StatementCase& c, const std::string& t) { c.results[0].text = t; },
       "<box name=\"Text6\">"},
      {"a text variable",
       [](StatementCase& c, const std::string& t) {
         c.variables.push_back({"c", CalcValue::Text(t)});
       },
       "<variable name=\"c\">"},
      {"a relief condition",
       [](StatementCase& c, const std::string& t) {
         c.reliefConditions->conditions.reliefRate = t;
       },
       "<condition name=\""},
      {"a project field", [](StatementCase& c, const std::string& t) { c.project.tag = t; },
       "<field name=\"tag\">"},
      {"a note's text", [](StatementCase& c, const std::string& t) { c.notes[0].text = t; },
       "<text>"},
  };
  // The limit counts UTF-16 units of the decoded text. An emoji takes two: 16383 of them and a
  // letter make 32767 and fit, while 16384 make 32768. UTF-8 bytes do not count, as 32767 Chinese
  // characters take 98301 bytes. Nor does the encoded length: 32767 bytes become 43692 characters
  // of base64 and still fit.
  const struct {
    const char* what;
    std::string text;
    bool fits;
  } kTexts[] = {
      {"32767 letters", std::string(32767, 'a'), true},
      {"32768 letters", std::string(32768, 'a'), false},
      {"32767 Chinese characters", repeated("汉", 32767), true},
      {"16383 emoji and a letter", repeated("😀", 16383) + "a", true},
      {"16384 emoji (32768 units)", repeated("😀", 16384), false},
      {"32767 units, one a carriage return (base64)", std::string(32766, '1') + "\r", true},
      {"32768 units, one a carriage return (base64)", std::string(32767, '1') + "\r", false},
  };
  for (const auto& where : kWhere) {
    for (const auto& text : kTexts) {
      SCOPED_TRACE(std::string(where.what) + ", " + text.what);
      StatementCase c = CaseWithEveryElement(CaseWindow::Gas);
      where.set(c, text.text);
      if (text.fits) {
        EXPECT_EQ(ParseCaseXml(CaseXml(c)), c);
        continue;
      }
      try {
        ParseCaseXml(CaseXml(c));
        ADD_FAILURE() << "accepted";
      } catch (const CaseFormatError& error) {
        EXPECT_NE(std::string(error.what()).find(std::string(where.says)), std::string::npos)
            << error.what();
        // Both the place and the reason are checked, so a refusal that names the right element for
        // another fault does not pass.
        EXPECT_NE(std::string(error.what()).find("的文字超过32767个字符"), std::string::npos)
            << error.what();
      }
    }
  }
}

TEST(StatementCase, CanonicalTextIsParagraphsThenHeaderWithoutTrailingEmptyOnes) {
  ReportDocument document;
  document.TypeText("Valdoria说明书\r");
  document.TypeText("\r");  // an inner empty paragraph stays
  document.TypeParagraph(std::string("a\tb\x01") + "c\rd");
  document.TypeText("\r\r");  // trailing empty paragraphs do not count
  document.SetHeaderText("Valdoria\tV2.0");
  const VisibleText text = VisibleTextOf(document);
  // As the writer writes it: the control character and the carriage return are left out, the
  // tab kept in the body and left out of the header.
  EXPECT_EQ(text.paragraphs[2], "a\tbcd");
  EXPECT_EQ(text.header, std::vector<std::string>{"ValdoriaV2.0"});
  // The form being hashed: a line feed ends each paragraph, a form feed separates body from
  // header, and a line feed ends each header line. Changing any of it changes the digest, and
  // statements already saved would no longer match theirs.
  EXPECT_EQ(CanonicalVisibleText(text), "Valdoria说明书\n\na\tbcd\n\fValdoriaV2.0\n");
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");

  VisibleText reread = text;
  // Removes the two empty paragraphs typed last, while the next line adds an empty one to the
  // header. Neither may change the canonical text, or a file saved again by a word processor would
  // seem altered.
  reread.paragraphs.resize(text.paragraphs.size() - 2);  // a word processor dropped them
  reread.header.push_back("");
  EXPECT_EQ(CanonicalVisibleText(reread), CanonicalVisibleText(text));
}

// A statement written with a case, read back through the bounded reader.
TEST(StatementCase, StatementFileCarriesTheCaseAndItsVisibleText) {
  ReportDocument document;
  document.TypeText("Valdoria说明书\r《GB150附录B》\r设计压力：P=1.60MPa\r");
  document.SetHeaderText("ValdoriaV2.0");
  DocxMetadata metadata{"气体计算书",
                        std::chrono::system_clock::time_point(std::chrono::seconds(1798000000))};
  // The sample's time and digest are replaced when the statement is written, which is why the
  // checks below compare the boxes and those two fields separately instead of the whole case.
  metadata.statementCase = std::make_shared<StatementCase>(SampleCase());
  const std::string bytes = DocxBytes(document, metadata);

  const StatementFileContents contents = ReadStatementBytes(bytes);
  ASSERT_TRUE(contents.caseXml.has_value());
  const StatementCase c = ParseCaseXml(*contents.caseXml);
  EXPECT_EQ(c.boxes, SampleCase().boxes);
  EXPECT_EQ(c.time, "2026-12-23T04:26:40Z");  // the statement's own time
  EXPECT_EQ(contents.text, VisibleTextOf(document));
  // The digest is taken over the text read back from the file, so this holds only if writer and
  // reader agree on what is visible, including the characters the writer leaves out.
  EXPECT_EQ(c.visibleTextSha256, Sha256Hex(CanonicalVisibleText(contents.text)));
  // The same case gives the same bytes: the item's identifier is derived from the case.
  EXPECT_EQ(DocxBytes(document, metadata), bytes);
}

TEST(StatementCase, PackagePartsAreThoseWordKeeps) {
  const std::vector<CasePackagePart> parts = CaseParts(SampleCase());
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].name, "customXml/item1.xml");
  EXPECT_EQ(parts[1].name, "customXml/itemProps1.xml");
  EXPECT_EQ(parts[1].contentType,
            "application/vnd.openxmlformats-officedocument.customXmlProperties+xml");
  // The schema reference must be the same URI as the namespace of the case's root element, since
  // it is what links the properties part to the XML it describes.
  EXPECT_NE(parts[1].data.find("<ds:schemaRef ds:uri=\"urn:valdoria:case:1\"/>"), std::string::npos)
      << parts[1].data;
  EXPECT_NE(parts[1].data.find("ds:itemID=\"{"), std::string::npos);
  EXPECT_EQ(parts[2].name, "customXml/_rels/item1.xml.rels");
  // A relationship target is resolved from the folder of the part that owns it. The owner is
  // customXml/item1.xml, so the bare file name leads to customXml/itemProps1.xml.
  EXPECT_NE(parts[2].data.find("relationships/customXmlProps\" Target=\"itemProps1.xml\""),
            std::string::npos)
      << parts[2].data;
}

TEST(StatementReader, LimitsRefuseTheFileInsteadOfReadingOn) {
  ReportDocument document;
  document.TypeText("Valdoria说明书\r");
  DocxMetadata metadata{"气体计算书", {}};
  metadata.statementCase = std::make_shared<StatementCase>(SampleCase());
  const std::string bytes = DocxBytes(document, metadata);
  struct Row {
    const char* what;
    StatementReadLimits limits;
    const char* says;
  };
  // Each set of limits keeps its defaults but for one field, so the refusal can be traced to that
  // limit. The file limit is one byte below the real size, which tests the boundary itself.
  StatementReadLimits file, entries, documentPart, part;
  file.fileBytes = bytes.size() - 1;
  entries.entries = 5;
  documentPart.documentBytes = 100;
  part.partBytes = 200;
  const std::vector<Row> rows = {{"file", file, "文件过大"},
                                 {"entries", entries, "条目过多"},
                                 {"document", documentPart, "word/document.xml"},
                                 {"part", part, "解压后超过"}};
  for (const Row& row : rows) {
    try {
      ReadStatementBytes(bytes, row.limits);
      ADD_FAILURE() << row.what << ": read";
    } catch (const StatementReadError& error) {
      EXPECT_NE(std::string(error.what()).find(row.says), std::string::npos)
          << row.what << ": " << error.what();
    }
  }
  // The same bytes pass under the default limits, so the refusals above come from the lowered
  // ones.
  EXPECT_NO_THROW(ReadStatementBytes(bytes));
  // The text starts with the signature of a zip entry but has no archive behind it. It must end in
  // the reader's own error type, as must empty input, so that callers need to catch just one.
  EXPECT_THROW(ReadStatementBytes("PK\x03\x04 not really a zip"), StatementReadError);
  EXPECT_THROW(ReadStatementBytes(""), StatementReadError);
}

}  // namespace
}  // namespace valdoria
