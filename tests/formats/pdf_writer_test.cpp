// The PDF writer, read back by poppler's tools: pdftotext for the text, pdffonts for the
// embedded faces, pdftoppm for what the page shows.
#include "formats/pdf/pdf_writer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "calc/relief/gas_relief.h"
#include "formats/docx/docx_writer.h"
#include "formats/statement_file.h"
#include "statements/gas_statement.h"
#include "statements/signing_section.h"
#include "tests/case/duplicated_case.h"
#include "tests/support/run_calc.h"

namespace valdoria {
namespace {

// The writer starts an application for this process; it ends after the last test, before
// the process exits, as valdoria-calc's main() ends it.
class PdfSessionEnvironment : public testing::Environment {
 public:
  void TearDown() override { session_.reset(); }

 private:
  std::optional<PdfSession> session_{std::in_place};
};
testing::Environment* const kPdfSession =
    testing::AddGlobalTestEnvironment(new PdfSessionEnvironment);

struct ToolRun {
  int exitCode = -1;
  std::string out;
};

ToolRun Tool(const QString& program, const QStringList& arguments,
             const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  ToolRun run;
  if (!process.waitForFinished(60000)) return run;
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = process.readAllStandardOutput().toStdString();
  return run;
}

// Poppler's tools run on the host. Under Wine the Windows build's tests reach them through the
// bridge that stands in for python3 (VALDORIA_PYTHON3), which also turns the Windows paths among
// the arguments into the host's.
ToolRun Poppler(const char* tool, const QStringList& arguments) {
#ifdef _WIN32
  return Tool(QStringLiteral(VALDORIA_PYTHON3),
              QStringList{QStringLiteral("-c"),
                          QStringLiteral("import subprocess, sys; "
                                         "sys.exit(subprocess.call(sys.argv[1:]))"),
                          QString::fromLatin1(tool)} +
                  arguments);
#else
  return Tool(QString::fromLatin1(tool), arguments);
#endif
}

std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != ' ' && c != '\n' && c != '\t' && c != '\f' && c != '\r') out.push_back(c);
  }
  return out;
}

struct Case {
  const char* name;
  int medium;
  const char* item;
  GasBoxes boxes;
  bool red;  // something on the page is red
};

std::vector<Case> Cases() {
  GasBoxes steam;  // the command line's check: steam at 12 MPa
  steam.designPressure = "12", steam.pipeInnerDiameter = "80", steam.inletVelocity = "20",
  steam.steamDensity = "80";
  GasBoxes other;
  other.designPressure = "0.05", other.designTemperature = "30", other.pipeInnerDiameter = "80",
  other.inletVelocity = "10";
  other.compressibility = "0.98", other.molarMass = "44.01", other.adiabaticExponent = "1.3",
  other.standardDensity = "1.977";
  GasBoxes air;
  air.designPressure = "1.0", air.designTemperature = "20", air.pipeInnerDiameter = "50",
  air.inletVelocity = "15";
  return {{"steam12MPa", kMediumSteam, "饱和水蒸气", steam, false},
          {"otherGasRedMedium", kMediumOtherGas, "其他气体", other, true},
          {"airInRange", kMediumAir, "空气", air, false}};
}

// A statement as the window makes it, after a calculation.
ReportDocument Statement(const Case& c) {
  GasVariables vars;
  const GasResults results = CalculateGasRelief(c.medium, c.boxes, vars);
  const GasStatementSources sources{c.medium,
                                    c.item,
                                    c.boxes.designPressure,
                                    c.boxes.designTemperature,
                                    c.boxes.pipeInnerDiameter,
                                    c.boxes.inletVelocity,
                                    results.reliefRate.value_or(""),
                                    results.dischargeArea.value_or(""),
                                    results.throatDiameter.value_or("")};
  CollectedMessages messages;
  ReportWriter w(messages);
  WriteGasStatement(sources, vars, w);
  EXPECT_TRUE(messages.shown.empty());
  return *w.document();
}

class PdfWriterTest : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    document_ = Statement(GetParam());
    path_ = dir_.filePath("statement.pdf");
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string bytes = PdfBytes(document_, {kGasStatementTitle, {}});
    ASSERT_EQ(bytes.rfind("%PDF-", 0), 0u);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }

  QTemporaryDir dir_;
  ReportDocument document_;
  QString path_;
};

TEST_P(PdfWriterTest, TextHoldsEveryParagraphAndTheHeader) {
  // -layout: without it pdftotext drops the "-" that ends a wrapped line, as a hyphen.
  const ToolRun text = Poppler("pdftotext", {"-layout", "-enc", "UTF-8", path_, "-"});
  ASSERT_EQ(text.exitCode, 0);
  const std::string found = WithoutBlanks(text.out);
  for (int n = 1; n <= document_.ParagraphCount(); ++n) {
    const std::string paragraph = WithoutBlanks(document_.paragraph(n).Text());
    EXPECT_NE(found.find(paragraph), std::string::npos) << "paragraph " << n << ": " << paragraph;
  }
  EXPECT_NE(found.find("ValdoriaV2.0"), std::string::npos);
  // The header comes first on the page, the title after it.
  EXPECT_LT(found.find("ValdoriaV2.0"), found.find("Valdoria说明书"));
}

// Qt's PDF engine embeds each face as a subset of the glyphs used but does not tag the
// subset's name ("ABCDEF+…"), so pdffonts says "sub no"; the file's size shows the subset (the
// Kai and Song collections are 17 and 20 MB).
TEST_P(PdfWriterTest, EveryFontIsAnEmbeddedSubsetOfTheKaiOrSongFace) {
  EXPECT_LT(QFile(path_).size(), 400 * 1024);
  const ToolRun fonts = Poppler("pdffonts", {path_});
  ASSERT_EQ(fonts.exitCode, 0);
  // name type encoding emb sub uni object ID; the first two lines are the table's heading.
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < fonts.out.size()) {
    const std::size_t end = fonts.out.find('\n', start);
    rows.push_back(fonts.out.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  int faces = 0;
  bool kai = false;
  bool song = false;
  for (std::size_t k = 2; k < rows.size(); ++k) {
    if (rows[k].empty()) continue;
    ++faces;
    SCOPED_TRACE(rows[k]);
    // name, type, encoding, then emb: "UKaiCN CID TrueType Identity-H yes no yes 8 0".
    EXPECT_NE(rows[k].find("CID TrueType"), std::string::npos);
    EXPECT_NE(rows[k].find("Identity-H       yes"), std::string::npos);
    kai |= rows[k].find("UKai") != std::string::npos;
    song |= rows[k].find("UMing") != std::string::npos;
  }
  EXPECT_GE(faces, 2);
  EXPECT_TRUE(kai) << fonts.out;
  EXPECT_TRUE(song) << fonts.out;
}

// Red shows as red pixels; the raised characters as text set smaller above the line's base.
TEST_P(PdfWriterTest, RedAndSuperscriptAreDrawn) {
  const QString prefix = dir_.filePath("page");
  ASSERT_EQ(Poppler("pdftoppm", {"-r", "60", "-png", "-singlefile", path_, prefix}).exitCode, 0);
  const QImage page(prefix + ".png");
  ASSERT_FALSE(page.isNull());
  int redPixels = 0;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      const QColor pixel = page.pixelColor(x, y);
      redPixels += pixel.red() > 200 && pixel.green() < 90 && pixel.blue() < 90;
    }
  }
  if (GetParam().red) {
    EXPECT_GT(redPixels, 20);
  } else {
    EXPECT_EQ(redPixels, 0);
  }

  // pdftotext's word boxes: the throat line's "1/2" is raised, so its box ends above the
  // baseline of the words beside it.
  const ToolRun boxes = Poppler("pdftotext", {"-bbox", "-enc", "UTF-8", path_, "-"});
  ASSERT_EQ(boxes.exitCode, 0);
  const std::size_t throat = boxes.out.find("安全的喉径");
  ASSERT_NE(throat, std::string::npos) << boxes.out;
  const auto yMax = [&](std::size_t at) {
    const std::size_t open = boxes.out.rfind("<word", at);
    const std::size_t attribute = boxes.out.find("yMax=\"", open);
    return std::stod(boxes.out.substr(attribute + 6));
  };
  const std::size_t raised = boxes.out.find(">1/2", throat);
  ASSERT_NE(raised, std::string::npos) << boxes.out.substr(throat, 600);
  EXPECT_LT(yMax(raised), yMax(throat) - 2) << boxes.out.substr(throat - 200, 600);
}

INSTANTIATE_TEST_SUITE_P(Statements, PdfWriterTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// The signing table is kept whole: however many lines come before it, its first and last
// rows are on one page, the page after the body's last line when it does not fit under it.
TEST(PdfWriter, SigningTableIsKeptWholeOnOnePage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  int moved = 0;
  for (int lines = 30; lines <= 70; lines += 2) {
    SCOPED_TRACE(lines);
    CollectedMessages messages;
    ReportWriter w(messages);
    w.OpenReport();
    for (int n = 1; n <= lines; ++n) w.TypeParagraph("第" + std::to_string(n) + "行");
    WriteSigningSection(
        w, {"乙烯改造", "丙烯储罐", "V-1201", "张三", "李四", "王五", "2026-12-22", "JS-017", "A"});
    w.CloseReport();
    ASSERT_TRUE(messages.shown.empty());
    const QString path = dir.filePath(QStringLiteral("lines%1.pdf").arg(lines));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string bytes = PdfBytes(*w.document(), {kGasStatementTitle, {}});
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    const ToolRun text = Poppler("pdftotext", {"-enc", "UTF-8", path, "-"});
    ASSERT_EQ(text.exitCode, 0);
    const auto pageOf = [&](const std::string& words) {
      const std::size_t at = text.out.find(words);  // pages end in a form feed
      EXPECT_NE(at, std::string::npos) << words << "\n" << text.out;
      return std::count(text.out.begin(), text.out.begin() + static_cast<long>(at), '\f');
    };
    const auto first = pageOf("工程名称");
    EXPECT_EQ(pageOf("审核"), first);
    const std::string last = "第" + std::to_string(lines) + "行";
    moved += pageOf(last) < first;
  }
  EXPECT_GT(moved, 0) << "no table had to start the next page: the test proves nothing";
}

// Characters no statement carries are missing from the PDF's text as from the .docx.
// The signing table is drawn after the body, each row's caption and value on one line.
TEST(PdfWriter, SigningTableRowsFollowTheBody) {
  Case air = Cases()[2];
  GasVariables vars;
  const GasResults results = CalculateGasRelief(air.medium, air.boxes, vars);
  const GasStatementSources sources{air.medium,
                                    air.item,
                                    air.boxes.designPressure,
                                    air.boxes.designTemperature,
                                    air.boxes.pipeInnerDiameter,
                                    air.boxes.inletVelocity,
                                    *results.reliefRate,
                                    *results.dischargeArea,
                                    *results.throatDiameter};
  CollectedMessages messages;
  ReportWriter w(messages);
  WriteGasStatement(
      sources, vars, w, {}, {},
      {"乙烯改造", "丙烯储罐", "V-1201", "张三", "李四", "王五", "2026-12-22", "JS-017", "A"});
  ASSERT_TRUE(messages.shown.empty());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("signed.pdf");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const std::string bytes = PdfBytes(*w.document(), {kGasStatementTitle, {}});
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  file.close();
  const ToolRun text = Poppler("pdftotext", {"-layout", "-enc", "UTF-8", path, "-"});
  ASSERT_EQ(text.exitCode, 0);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.out.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = WithoutBlanks(text.out.substr(start, end - start));
    if (!line.empty()) lines.push_back(line);
  }
  const auto at = [&](const std::string& wanted) {
    return std::find(lines.begin(), lines.end(), wanted) - lines.begin();
  };
  const auto dn = at("参考选用的安全阀的公称直径：DN=32mm");
  ASSERT_LT(dn, static_cast<long>(lines.size())) << text.out;
  const std::vector<std::string> rows = {"工程名称乙烯改造计算书编号JS-017",
                                         "设备名称丙烯储罐版次A",
                                         "设备位号V-1201日期2026-12-22",
                                         "签署姓名签名日期",
                                         "设计张三",
                                         "校核李四",
                                         "审核王五"};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(at(rows[r]), dn + 1 + static_cast<long>(r)) << rows[r] << "\n" << text.out;
  }

  // The table is framed on all four sides: the rows' lines span from its left edge to its
  // right edge, and at both edges a vertical line runs from the top line to the bottom one.
  const QString prefix = dir.filePath("signed");
  ASSERT_EQ(Poppler("pdftoppm", {"-r", "100", "-png", "-singlefile", path, prefix}).exitCode, 0);
  const QImage page(prefix + ".png");
  ASSERT_FALSE(page.isNull());
  const auto dark = [&](int x, int y) { return page.pixelColor(x, y).lightness() < 128; };
  std::vector<int> lineRows;  // rows of pixels dark over more than half the page's width
  int left = page.width();
  int right = -1;
  for (int y = 0; y < page.height(); ++y) {
    int run = 0;
    int first = -1;
    int last = -1;
    for (int x = 0; x < page.width(); ++x) {
      if (!dark(x, y)) continue;
      ++run;
      if (first < 0) first = x;
      last = x;
    }
    if (run > page.width() / 2) {
      lineRows.push_back(y);
      left = std::min(left, first);
      right = std::max(right, last);
    }
  }
  ASSERT_GE(lineRows.size(), rows.size() + 1) << "the rows' lines";
  const int top = lineRows.front();
  const int bottom = lineRows.back();
  for (const int edge : {left, right}) {
    int drawn = 0;
    for (int y = top; y <= bottom; ++y) {
      drawn += dark(edge, y) || dark(std::max(0, edge - 1), y);
    }
    EXPECT_GE(drawn, (bottom - top + 1) * 9 / 10) << "the border at x=" << edge;
  }
}

// The footer numbers every page "第n页 共m页", at its foot below the body; a document without
// page numbers (a statement of 2.0.0) has none.
TEST(PdfWriter, EveryPageIsNumberedInTheFooter) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const bool numbered : {true, false}) {
    SCOPED_TRACE(numbered);
    ReportDocument doc;
    doc.SetFontSize(15);
    for (int n = 1; n <= 80; ++n) doc.TypeParagraph("第" + std::to_string(n) + "行");
    doc.SetHeaderText("ValdoriaV2.0");
    doc.SetPageNumbers(numbered);
    const QString path = dir.filePath(numbered ? "numbered.pdf" : "plain.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string bytes = PdfBytes(doc, {"t", {}});
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    const ToolRun text = Poppler("pdftotext", {"-layout", "-enc", "UTF-8", path, "-"});
    ASSERT_EQ(text.exitCode, 0);
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t end; (end = text.out.find('\f', start)) != std::string::npos;
         start = end + 1) {
      pages.push_back(WithoutBlanks(text.out.substr(start, end - start)));
    }
    ASSERT_GE(pages.size(), 2u) << text.out;
    const int count = static_cast<int>(pages.size());
    for (int n = 1; n <= count; ++n) {
      const std::string& page = pages[static_cast<std::size_t>(n - 1)];
      const std::string number = WithoutBlanks(PageNumberText(n, count));
      if (numbered) {
        // Last on the page, below the body's last line.
        EXPECT_TRUE(page.ends_with(number)) << page;
      } else {
        EXPECT_EQ(page.find("页共"), std::string::npos) << page;
      }
    }
  }
}

TEST(PdfWriter, DropsWhatTheDocxDrops) {
  ReportDocument doc;
  doc.TypeParagraph(std::string("A\x01") + "B" + "\xED\xA0\x80" + "C\x1F" + "D");
  doc.SetHeaderText("页\x02眉");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("dropped.pdf");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const std::string bytes = PdfBytes(doc, {"t", {}});
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  file.close();
  const ToolRun text = Poppler("pdftotext", {"-enc", "UTF-8", path, "-"});
  ASSERT_EQ(text.exitCode, 0);
  EXPECT_NE(WithoutBlanks(text.out).find("ABCD"), std::string::npos) << text.out;
  EXPECT_NE(WithoutBlanks(text.out).find("页眉"), std::string::npos) << text.out;
  EXPECT_NE(DocumentXml(doc).find(">ABCD<"), std::string::npos);
}

// The case a file embeds, whatever it holds.
class FixedCase final : public EmbeddedCase {
 public:
  explicit FixedCase(std::string xml) : xml_(std::move(xml)) {}
  std::string XmlFor(const ReportDocument&, std::chrono::system_clock::time_point) const override {
    return xml_;
  }

 private:
  std::string xml_;
};

// The case is read alike from either format: one reader, one verdict on a case that gives an
// element twice.
TEST(PdfWriter, ACaseGivingAnElementTwiceIsDamagedInEitherFormat) {
  ReportDocument document;
  document.TypeText("气体计算书\r设计压力 1.6 MPa");
  for (const DuplicatedCase& row : DuplicatedCases()) {
    StatementMetadata metadata{kGasStatementTitle, std::chrono::system_clock::now(),
                               std::make_shared<FixedCase>(row.xml)};
    for (const bool pdf : {false, true}) {
      const std::string bytes = pdf ? PdfBytes(document, metadata) : DocxBytes(document, metadata);
      const StatementFileContents contents = ReadStatementData(bytes);
      ASSERT_EQ(contents.caseXml, row.xml) << row.what << (pdf ? " (PDF)" : " (.docx)");
      try {
        ParseCaseXml(*contents.caseXml);
        ADD_FAILURE() << row.what << (pdf ? " (PDF)" : " (.docx)") << ": accepted";
      } catch (const CaseFormatError& error) {
        EXPECT_NE(std::string(error.what()).find("出现了两次"), std::string::npos)
            << row.what << ": " << error.what();
      }
    }
  }
}

// Whether Qt's PDF layout may run off the main thread: with the application started on the main
// thread, eight threads writing the three statements at once, several times each, give the
// main thread's bytes (the creation time, to the second, left out).
TEST(PdfWriter, ThreadsBesideTheMainOneWriteTheMainThreadsBytes) {
  const auto withoutTime = [](std::string bytes) {
    const std::string key = "/CreationDate (D:";
    for (std::size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at)) {
      at += key.size();
      for (; at < bytes.size() && bytes[at] != ')'; ++at) bytes[at] = '0';
    }
    return bytes;
  };
  std::vector<ReportDocument> documents;
  std::vector<std::string> expected;
  for (const Case& c : Cases()) {
    documents.push_back(Statement(c));
    expected.push_back(withoutTime(PdfBytes(documents.back(), {kGasStatementTitle, {}})));
  }
  constexpr int kThreads = 8;
  constexpr int kRounds = 3;
  std::vector<std::vector<std::string>> written(kThreads);
  std::vector<std::string> failures(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      try {
        for (int round = 0; round < kRounds; ++round) {
          for (std::size_t k = 0; k < documents.size(); ++k) {
            // Each thread starts at another statement, so that different ones overlap.
            const std::size_t n = (k + static_cast<std::size_t>(t)) % documents.size();
            written[t].push_back(withoutTime(PdfBytes(documents[n], {kGasStatementTitle, {}})));
          }
        }
      } catch (const std::exception& error) {
        failures[t] = error.what();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(failures[t], "") << "thread " << t;
    ASSERT_EQ(written[t].size(), kRounds * documents.size()) << "thread " << t;
    for (std::size_t w = 0; w < written[t].size(); ++w) {
      const std::size_t n = (w % documents.size() + static_cast<std::size_t>(t)) % documents.size();
      EXPECT_TRUE(written[t][w] == expected[n]) << "thread " << t << ", statement " << n;
    }
  }
}

// A name's format is the one whose file type it names: each registered type's name is written
// by a format of that extension, any other name as .docx.
TEST(PdfWriter, FormatFollowsTheFileNamesExtension) {
  const auto formatFor = [](std::string_view name) -> const StatementFormat& {
    return IsPdfFileName(name) ? PdfFormat() : DocxFormat();
  };
  for (const StatementFileType& type : kStatementFileTypes) {
    EXPECT_EQ(formatFor("s" + std::string(type.extension)).extension(), type.extension);
  }
  for (const char* other : {"s.pdfx", "pdf", "", "s.pdf.doc"}) {
    EXPECT_EQ(formatFor(other).extension(), kDefaultStatementFileType.extension) << other;
  }
}

// valdoria-calc writes the PDF with no display and no platform chosen.
TEST(PdfWriter, CommandLineWritesThePdfWithoutADisplay) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("s.PDF");
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    environment.remove(name);
  }
  const CalcRun run = RunCalc({"gas", "--medium", "steam", "--pressure", "12", "--pipe-diameter",
                               "80", "--velocity", "20", "--steam-density", "80", "--report", path},
                              CalcOptions().Environment(environment));
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5) == "%PDF-");
  const ToolRun text = Poppler("pdftotext", {"-layout", "-enc", "UTF-8", path, "-"});
  EXPECT_NE(WithoutBlanks(text.out).find("因10MPa<Pd≤22MPa"), std::string::npos) << text.out;
}

}  // namespace
}  // namespace valdoria
