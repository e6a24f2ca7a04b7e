// valdoria-calc batch, run as the executable: cases of both windows in order, lines that are
// not cases or whose calculation stops, numbers given for texts, per-case statements, and the
// exit status. A computed line must be exactly what the single-case command prints.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/read_docx.h"
#include "tests/support/run_calc.h"

namespace valdoria {
namespace {

using Json = nlohmann::json;

CalcRun Batch(const std::vector<std::string>& lines, const char* locale = "C") {
  std::string input;
  for (const std::string& line : lines) input += line + "\n";
  return RunCalc({QStringLiteral("batch")},
                 CalcOptions().Input(input).Locale(QString::fromLatin1(locale)));
}

// The single-case command line of a batch case: the window, then --name value for the rest.
QStringList CommandOf(const Json& batchCase) {
  QStringList args{QString::fromStdString(batchCase.at("window").get<std::string>())};
  for (const auto& [name, value] : batchCase.items()) {
    if (name == "window") continue;
    args << QString::fromStdString("--" + name)
         << QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
  }
  return args;
}

// What `valdoria-calc <window> … --json` prints for the case.
Json SingleJson(const Json& batchCase) {
  CalcRun run = RunCalc(CommandOf(batchCase) << QStringLiteral("--json"));
  EXPECT_EQ(run.lines().size(), 1u) << run.err;
  return run.lines().empty() ? Json() : Json::parse(run.lines()[0]);
}

std::vector<Json> Parsed(const CalcRun& run) {
  std::vector<Json> out;
  for (const std::string& line : run.lines()) out.push_back(Json::parse(line));
  return out;
}

const Json kAir = {{"window", "gas"},     {"medium", "air"},       {"pressure", "1.0"},
                   {"temperature", "20"}, {"pipe-diameter", "50"}, {"velocity", "15"}};
const Json kSteam = {{"window", "gas"},       {"medium", "饱和水蒸气"}, {"pressure", "1"},
                     {"pipe-diameter", "50"}, {"velocity", "15"},       {"steam-density", "5.15"}};
const Json kOtherGasK1 = {{"window", "gas"},           {"medium", "other"},
                          {"pressure", "1"},           {"temperature", "20"},
                          {"pipe-diameter", "50"},     {"velocity", "15"},
                          {"compressibility", "1"},    {"molar-mass", "29"},
                          {"adiabatic-exponent", "1"}, {"standard-density", "1.2"}};
const Json kElliptical = {
    {"window", "liquefied"},    {"vessel", "elliptical"}, {"insulation", "none"},
    {"pressure", "1.6"},        {"temperature", "50"},    {"length", "10"},
    {"outer-diameter", "2"},    {"molar-mass", "44"},     {"adiabatic-exponent", "1.13"},
    {"compressibility", "0.9"}, {"latent-heat", "350"},   {"environment-factor", "1"}};
const Json kSphericalInsulated = {
    {"window", "liquefied"},    {"vessel", "spherical"}, {"insulation", "adequate"},
    {"pressure", "1.6"},        {"temperature", "50"},   {"length", "10"},
    {"outer-diameter", "2"},    {"molar-mass", "44"},    {"adiabatic-exponent", "1.13"},
    {"compressibility", "0.9"}, {"latent-heat", "350"},  {"insulation-thickness", "100"},
    {"conductivity", "0.2"}};

TEST(Batch, MixedCasesInOrderWithFailuresInTheMiddle) {
  const CalcRun run = Batch({kAir.dump(), kElliptical.dump(), R"({"window": "gas", "medium": )",
                             kOtherGasK1.dump(), "", kSteam.dump(), kSphericalInsulated.dump()});
  EXPECT_EQ(run.status, 1);
  const std::vector<Json> out = Parsed(run);
  ASSERT_EQ(out.size(), 6u) << run.err;  // the blank line 5 gives none

  // The malformed line and the stopped calculation, each with its line number only.
  EXPECT_EQ(out[2].size(), 2u);
  EXPECT_EQ(out[2].at("line"), 3);
  EXPECT_FALSE(out[2].at("error").get<std::string>().empty());
  EXPECT_EQ(out[3], (Json{{"line", 4}, {"error", "计算失败：气体绝热系数k不能为1（除数为零）。"}}));

  // Every computed line is the single-case --json object plus its line number.
  const struct {
    std::size_t index;
    int line;
    const Json& batchCase;
  } computed[] = {{0, 1, kAir}, {1, 2, kElliptical}, {4, 6, kSteam}, {5, 7, kSphericalInsulated}};
  for (const auto& [index, line, batchCase] : computed) {
    Json expected = SingleJson(batchCase);
    expected["line"] = line;
    EXPECT_EQ(out[index], expected) << "line " << line;
  }
  // Worked values of the air and elliptical-vessel cases.
  EXPECT_EQ(out[0].at("Ws"), "1534.249");
  EXPECT_EQ(out[0].at("dt"), "17.162");
  EXPECT_EQ(out[1].at("Ws"), "22779.797");
  EXPECT_EQ(out[1].at("dt"), "49.599");
}

TEST(Batch, ExitStatus) {
  const QTemporaryDir dir;
  Json unwritable = kAir;
  unwritable["report"] = dir.filePath(QStringLiteral("missing/gas.docx")).toStdString();
  Json unknownOption = kElliptical;
  unknownOption["medium"] = "air";
  struct Row {
    const char* name;
    std::vector<std::string> lines;
    int status;
  };
  const Row rows[] = {
      {"every line computed", {kAir.dump(), kElliptical.dump(), kSteam.dump()}, 0},
      {"no lines", {}, 0},
      {"a malformed line", {kAir.dump(), "{\"window\": \"gas\",,}"}, 1},
      {"not an object", {"[1, 2]", kAir.dump()}, 1},
      {"a calculation that stops", {kOtherGasK1.dump(), kAir.dump()}, 1},
      {"an unknown window", {R"({"window": "steam"})", kAir.dump()}, 1},
      {"an option the window lacks", {unknownOption.dump()}, 1},
      {"a statement that cannot be written", {kAir.dump(), unwritable.dump()}, 1},
  };
  for (const Row& row : rows) {
    const CalcRun run = Batch(row.lines);
    EXPECT_EQ(run.status, row.status) << row.name;
    EXPECT_EQ(run.lines().size(), row.lines.size()) << row.name;
  }
}

// A number stands for the shortest text that reads back to it; a text is taken as typed. The
// steam density is kept as typed in ρ, so it shows which text the case carried.
TEST(Batch, NumbersBecomeTheirShortestText) {
  struct Row {
    Json density;
    const char* ρ;
  };
  const Row rows[] = {{"5.0", "5.0"},  {5.0, "5"},         {5, "5"},      {0.1, "0.1"},
                      {2.5e3, "2500"}, {"2.5e3", "2.5e3"}, {5.15, "5.15"}};
  std::vector<std::string> lines;
  for (const Row& row : rows) {
    Json steam = kSteam;
    steam["steam-density"] = row.density;
    lines.push_back(steam.dump());
  }
  // 1.0 and 15 as numbers compute what the texts "1" and "15" compute.
  Json numbers = kAir;
  numbers["pressure"] = 1.0;
  numbers["velocity"] = 15;
  Json texts = kAir;
  texts["pressure"] = "1";
  lines.push_back(numbers.dump());
  lines.push_back(texts.dump());

  const CalcRun run = Batch(lines);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<Json> out = Parsed(run);
  ASSERT_EQ(out.size(), lines.size());
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(out[i].at("variables").at("ρ"), rows[i].ρ) << rows[i].density.dump();
  }
  Json fromNumbers = out[out.size() - 2];
  Json fromTexts = out.back();
  fromNumbers.erase("line");
  fromTexts.erase("line");
  EXPECT_EQ(fromNumbers, fromTexts);
}

std::vector<std::string> ParagraphTexts(const std::string& path) {
  std::vector<std::string> texts;
  for (const Json& paragraph : test::ReadDocx(path).value("paragraphs", Json::array())) {
    texts.push_back(paragraph.at("text").get<std::string>());
  }
  return texts;
}

bool AnyContains(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& text : texts) {
    if (text.find(part) != std::string::npos) return true;
  }
  return false;
}

// A case's "report" writes that case's statement, the one the single-case command writes.
TEST(Batch, ReportPathWritesThatCasesStatement) {
  const QTemporaryDir dir;
  const auto path = [&](const char* name) {
    return dir.filePath(QString::fromUtf8(name)).toStdString();
  };
  Json air = kAir;
  air["report"] = path("气体.docx");
  Json elliptical = kElliptical;
  elliptical["report"] = path("liquefied.docx");
  const CalcRun run = Batch({air.dump(), kSteam.dump(), elliptical.dump()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);

  const std::pair<const Json*, const char*> written[] = {{&air, "gas-single.docx"},
                                                         {&elliptical, "liquefied-single.docx"}};
  const std::vector<Json> out = Parsed(run);
  for (const auto& [batchCase, single] : written) {
    const std::string batchFile = batchCase->at("report").get<std::string>();
    Json singleCase = *batchCase;
    singleCase["report"] = path(single);
    ASSERT_EQ(RunCalc(CommandOf(singleCase)).status, 0);

    const std::vector<std::string> texts = ParagraphTexts(batchFile);
    ASSERT_FALSE(texts.empty()) << batchFile;
    EXPECT_EQ(texts.front(), "Valdoria说明书");
    EXPECT_EQ(texts, ParagraphTexts(path(single))) << batchFile;
    const Json& result = batchCase == &air ? out[0] : out[2];
    EXPECT_TRUE(AnyContains(texts, result.at("Ws").get<std::string>())) << batchFile;
    EXPECT_TRUE(AnyContains(texts, result.at("dt").get<std::string>())) << batchFile;
  }
}

}  // namespace
}  // namespace valdoria

namespace valdoria {
namespace {

// Lines that are not cases for a reason of their own: each is that line's error, and the
// lines after it are still computed, in order.
TEST(Batch, KeyTwiceNulByteAndOverlongLineAreThatLinesError) {
  std::string nul = kAir.dump();
  nul.insert(10, 1, '\0');
  // Blanks after the object are JSON's own whitespace: the line is a case but for its length.
  const auto padded = [](std::size_t length) {
    std::string line = kAir.dump();
    line.resize(length, ' ');
    return line;
  };
  const std::string overlong = padded((std::size_t{1} << 20) + 1);
  struct Row {
    const char* name;
    std::string line;
    std::string error;
  };
  const Row rows[] = {
      {"an option twice", R"({"window":"gas","medium":"air","pressure":"1","pressure":"2"})",
       "\"pressure\" given twice"},
      {"the window twice", R"({"window":"gas","medium":"air","window":"liquefied"})",
       "\"window\" given twice"},
      {"a NUL byte", nul, "the line holds a NUL byte"},
      {"a line over 1 MiB", overlong, "the line is longer than 1048576 bytes"},
  };
  std::vector<std::string> lines;
  for (const Row& row : rows) {
    lines.push_back(row.line);
    lines.push_back(kAir.dump());
  }
  const CalcRun run = Batch(lines);
  EXPECT_EQ(run.status, 1);
  const std::vector<Json> out = Parsed(run);
  ASSERT_EQ(out.size(), lines.size()) << run.err;
  for (std::size_t k = 0; k < std::size(rows); ++k) {
    EXPECT_EQ(out[2 * k], (Json{{"line", 2 * k + 1}, {"error", rows[k].error}})) << rows[k].name;
    EXPECT_EQ(out[2 * k + 1].at("Ws"), "1534.249") << rows[k].name;
    EXPECT_EQ(out[2 * k + 1].at("line"), 2 * k + 2) << rows[k].name;
  }
  // A line of exactly 1 MiB is still a case.
  const CalcRun atLimit = Batch({padded(std::size_t{1} << 20)});
  ASSERT_EQ(atLimit.lines().size(), 1u);
  EXPECT_EQ(Json::parse(atLimit.lines()[0]).at("Ws"), "1534.249");
}

// A line that is not a case says why in the locale's language, never in the JSON parser's
// words; a text typed in GBK instead of UTF-8 is named as such.
TEST(Batch, LinesThatAreNotCasesSayWhyInTheLocalesLanguage) {
  struct Row {
    std::string line, english, chinese;
  };
  const Row rows[] = {
      {"{\"window\":\"gas\",\"medium\":\"\xbf\xd5\xc6\xf8\"}",  // 空气 in GBK
       "the line is not UTF-8 text: byte 27 is not part of a UTF-8 character",
       "这一行不是UTF-8文本：第27个字节不属于任何UTF-8字符"},
      {R"({"window":"gas",})", "not a JSON object: the text breaks the JSON syntax at byte 17",
       "不是JSON对象：第17个字节处不符合JSON的写法"},
      {R"({"window":"gas","medium":"air","medium":"air"})", "\"medium\" given twice",
       "“medium”给了两次"},
      {R"({"medium":"air"})", "a case needs \"window\": \"gas\" or \"liquefied\"",
       "算例需要 \"window\": \"gas\" 或 \"liquefied\""},
      {R"({"window":"gas","medium":"air","speed":"1"})", "unknown option --speed",
       "未知的选项 --speed"},
      {R"({"window":"gas","medium":"air","pressure":1e400})",
       "\"pressure\": the number 1e400 is beyond the range of numbers (about ±1.8e308)",
       "“pressure”的数值1e400超出了数的范围（约±1.8e308）"},
      {R"({"window":"gas","medium":"air","velocity":-2E+999})",
       "\"velocity\": the number -2E+999 is beyond the range of numbers (about ±1.8e308)",
       "“velocity”的数值-2E+999超出了数的范围（约±1.8e308）"},
      {R"({"window":"gas","medium":"air","pressure":1)" + std::string(400, '0') + "}",
       "\"pressure\": the number 1" + std::string(39, '0') +
           "… is beyond the range of numbers (about ±1.8e308)",
       "“pressure”的数值1" + std::string(39, '0') + "…超出了数的范围（约±1.8e308）"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.english);
    for (const auto& [locale, message] :
         {std::pair{"C", row.english}, std::pair{"zh_CN.UTF-8", row.chinese}}) {
      const CalcRun run = Batch({row.line}, locale);
      const std::vector<Json> out = Parsed(run);
      ASSERT_EQ(out.size(), 1u) << run.err;
      EXPECT_EQ(out[0], (Json{{"line", 1}, {"error", message}})) << locale;
    }
  }
}

// A program that writes one case and waits gets its answer before it writes the next, on one
// job and on several (where the blocks in flight go out before the batch waits for input).
// A batch file saved as UTF-16 or UTF-32 is named so once, whatever its byte order and whether
// it has a byte order mark, before any line is answered; status 2.
TEST(Batch, AFileInUtf16OrUtf32IsNamedOnce) {
  // The ASCII text in the code units of `width` bytes, little- or big-endian, after a mark.
  const auto encode = [](const std::string& text, int width, bool big, bool mark) {
    std::string out;
    const auto unit = [&](char32_t c) {
      for (int k = 0; k < width; ++k) {
        const int shift = 8 * (big ? width - 1 - k : k);
        out.push_back(static_cast<char>((c >> shift) & 0xFF));
      }
    };
    if (mark) unit(0xFEFF);
    for (const char c : text) unit(static_cast<unsigned char>(c));
    return out;
  };
  const std::string lines = kAir.dump() + "\n" + kAir.dump() + "\n";
  const struct {
    const char* what;
    int width;
    bool big, mark, blankFirst;
    const char* name;
  } rows[] = {
      {"UTF-16 LE with its mark", 2, false, true, false, "UTF-16"},
      {"UTF-16 BE with its mark", 2, true, true, false, "UTF-16"},
      {"UTF-16 LE without a mark", 2, false, false, false, "UTF-16"},
      {"UTF-16 BE without a mark", 2, true, false, false, "UTF-16"},
      {"UTF-16 LE, a blank line first", 2, false, false, true, "UTF-16"},
      {"UTF-32 LE with its mark", 4, false, true, false, "UTF-32"},
      {"UTF-32 BE with its mark", 4, true, true, false, "UTF-32"},
      {"UTF-32 LE without a mark", 4, false, false, false, "UTF-32"},
      {"UTF-32 BE without a mark", 4, true, false, false, "UTF-32"},
  };
  for (const auto& row : rows) {
    const std::string input =
        encode((row.blankFirst ? "\n" : "") + lines, row.width, row.big, row.mark);
    for (const auto& [locale, message] :
         {std::pair<const char*, std::string>{
              "C", std::string("the batch file is ") + row.name + "; save it as UTF-8"},
          std::pair<const char*, std::string>{
              "zh_CN.UTF-8", std::string("批处理文件是") + row.name + "编码，请存为UTF-8"}}) {
      const CalcRun run = RunCalc({QStringLiteral("batch")},
                                  CalcOptions().Input(input).Locale(QString::fromLatin1(locale)));
      EXPECT_EQ(run.status, 2) << row.what;
      EXPECT_EQ(run.out, "") << row.what;
      EXPECT_EQ(run.err, "valdoria-calc: " + message + "\n") << row.what << " " << locale;
    }
  }
  // A UTF-8 line with a NUL byte of its own is still that line's error.
  std::string nul = kAir.dump();
  nul.insert(1, 1, '\0');
  const CalcRun run = Batch({kAir.dump(), nul});
  ASSERT_EQ(run.lines().size(), 2u) << run.err;
  EXPECT_EQ(Json::parse(run.lines()[1]),
            (Json{{"line", 2}, {"error", "the line holds a NUL byte"}}));
}

TEST(Batch, FromAPipeEachAnswerComesBeforeTheNextLine) {
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    QProcess process;
    process.start(QStringLiteral(VALDORIA_CALC),
                  {QStringLiteral("batch"), QStringLiteral("-"), QStringLiteral("--jobs"),
                   QString::fromLatin1(jobs)});
    ASSERT_TRUE(process.waitForStarted());
    const Json cases[] = {kAir, kElliptical, kOtherGasK1, kSteam};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
      const std::string line = cases[k].dump() + "\n";
      process.write(line.data(), static_cast<qint64>(line.size()));
      ASSERT_TRUE(process.waitForBytesWritten(10000));
      QByteArray answer;
      while (!answer.endsWith('\n') && process.waitForReadyRead(20000)) {
        answer += process.readAllStandardOutput();
      }
      ASSERT_TRUE(answer.endsWith('\n')) << "no answer to line " << k + 1;
      EXPECT_EQ(answer.count('\n'), 1);
      const Json parsed = Json::parse(answer.toStdString());
      EXPECT_EQ(parsed.at("line"), k + 1);
    }
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 1);  // the other gas with k = 1 stops
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray());
  }
}

// Computed on four threads, a batch answers every line exactly as on one, in order: a few
// hundred lines of both windows, lines that are not cases, calculations that stop, blank lines.
TEST(Batch, FourJobsAnswerByteForByteAsOne) {
  const std::string templates[] = {kAir.dump(),
                                   kElliptical.dump(),
                                   kSteam.dump(),
                                   kOtherGasK1.dump(),
                                   kSphericalInsulated.dump(),
                                   R"({"window": "gas", "medium": )",
                                   "",
                                   R"({"window": "steam"})"};
  std::string input;
  for (int k = 0; k < 400; ++k) {
    Json varied = k % 3 == 0 ? kAir : kElliptical;
    varied["pressure"] = std::to_string(0.5 + 0.01 * k);
    input += (k % 2 == 0 ? varied.dump() : templates[k / 2 % std::size(templates)]) + "\n";
  }
  const CalcRun one =
      RunCalc({QStringLiteral("batch"), QStringLiteral("--jobs"), QStringLiteral("1")},
              CalcOptions().Input(input));
  const CalcRun four =
      RunCalc({QStringLiteral("batch"), QStringLiteral("--jobs=4")}, CalcOptions().Input(input));
  EXPECT_EQ(one.status, 1);  // the stopped and malformed lines
  EXPECT_EQ(four.status, one.status);
  ASSERT_EQ(one.lines().size(), 375u);  // the 25 blank lines give none
  EXPECT_EQ(four.out, one.out);
  EXPECT_EQ(Json::parse(one.lines().back()).at("line"), 400);
}

// Two lines naming one statement file: the first writes it, the second is refused, as one
// after the other, however many jobs compute the batch; every other statement is written.
TEST(Batch, StatementsOfManyJobsAreWrittenInLineOrder) {
  const QTemporaryDir dir;
  std::vector<std::string> lines;
  for (int k = 0; k < 40; ++k) {
    Json line = k % 2 == 0 ? kAir : kElliptical;
    const std::string name = k == 30 ? "same" : std::to_string(k);
    line["report"] = dir.filePath(QString::fromStdString(name + ".docx")).toStdString();
    lines.push_back(line.dump());
    lines.push_back(kSteam.dump());
  }
  Json same = kAir;
  same["report"] = dir.filePath(QStringLiteral("same.docx")).toStdString();
  lines.insert(lines.begin() + 20, same.dump());  // line 21, before line 62 names it again
  std::string input;
  for (const std::string& line : lines) input += line + "\n";
  const CalcRun run =
      RunCalc({QStringLiteral("batch"), QStringLiteral("--jobs"), QStringLiteral("4")},
              CalcOptions().Input(input));
  EXPECT_EQ(run.status, 1);
  const std::vector<Json> out = Parsed(run);
  ASSERT_EQ(out.size(), lines.size());
  for (std::size_t k = 0; k < out.size(); ++k) {
    EXPECT_EQ(out[k].at("line"), k + 1);
    EXPECT_EQ(out[k].contains("reportFailures"), k == 61) << "line " << k + 1;
  }
  EXPECT_NE(out[61].dump().find("已存在"), std::string::npos) << out[61].dump();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 40);
}

// Statements made on the jobs and saved together block by block: within one block a name given
// twice, a folder that is missing and a PDF between the .docx files each end as one after the
// other would, and every statement says what the one of a single job says.
TEST(Batch, StatementsOfOneBlockAreSavedAsOneAfterTheOther) {
  struct Row {
    const char* name;    // the statement's file in the folder
    bool written;        // whether its answer says the file was saved
    const char* reason;  // part of its failure, when not
  };
  const std::vector<Row> rows = {
      {"a.docx", true, ""},                       // saved
      {"a.docx", false, "已存在"},                // the name the line before took
      {"missing/b.docx", false, "文件夹不存在"},  // this line alone fails
      {"c.pdf", true, ""},                        // the first PDF, on the calling thread
      {"c.pdf", false, "已存在"},                 // after it
      {"d.docx", true, ""},                       // the .docx files after a PDF
      {"e.docx", true, ""},                       //
      {"d.docx", false, "已存在"},                //
  };
  // PDF statements sent once the lines above were answered: made on the jobs, the first PDF
  // having been written.
  constexpr int kLaterPdfs = 24;
  std::vector<std::string> answers;  // the folder's path left out
  std::vector<std::vector<Json>> statements;
  for (const char* jobs : {"1", "4"}) {
    const QTemporaryDir dir;
    std::string first;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      Json line = k % 2 == 0 ? kAir : kElliptical;
      line["report"] = dir.filePath(QString::fromUtf8(rows[k].name)).toStdString();
      first += line.dump() + "\n";
    }
    std::string later;
    for (int k = 0; k < kLaterPdfs; ++k) {
      Json line = k % 2 == 0 ? kElliptical : kAir;
      line["report"] = dir.filePath(QStringLiteral("later-%1.pdf").arg(k)).toStdString();
      later += line.dump() + "\n";
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VALDORIA_CALC),
                  {QStringLiteral("batch"), QStringLiteral("-"), QStringLiteral("--jobs"),
                   QString::fromLatin1(jobs)});
    ASSERT_TRUE(process.waitForStarted());
    process.write(first.data(), static_cast<qint64>(first.size()));
    QByteArray received;
    while (received.count('\n') < static_cast<qsizetype>(rows.size()) &&
           process.waitForReadyRead(20000)) {
      received += process.readAllStandardOutput();
    }
    process.write(later.data(), static_cast<qint64>(later.size()));
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    CalcRun run;
    run.status = process.exitCode();
    run.out = (received + process.readAllStandardOutput()).toStdString();
    std::vector<Json> out = Parsed(run);
    ASSERT_EQ(out.size(), rows.size() + kLaterPdfs) << jobs;
    for (std::size_t k = rows.size(); k < out.size(); ++k) {
      EXPECT_FALSE(out[k].contains("reportFailures")) << jobs << " jobs: " << out[k].dump();
    }
    // Each later PDF is a consistent statement of its case: verify recomputes what it shows.
    for (int k = 0; k < kLaterPdfs; k += 5) {
      const QString pdf = dir.filePath(QStringLiteral("later-%1.pdf").arg(k));
      EXPECT_EQ(RunCalc({QStringLiteral("verify"), pdf}).status, 0) << pdf.toStdString();
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
      EXPECT_EQ(out[k].at("line"), k + 1);
      EXPECT_EQ(out[k].contains("reportFailures"), !rows[k].written)
          << jobs << " jobs, line " << k + 1 << ": " << out[k].dump();
      if (!rows[k].written) {
        EXPECT_NE(out[k].dump().find(rows[k].reason), std::string::npos) << out[k].dump();
      }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4 + kLaterPdfs)
        << jobs;
    std::vector<Json> read;
    for (const char* name : {"a.docx", "d.docx", "e.docx"}) {
      read.push_back(test::ReadDocx(dir.filePath(QString::fromLatin1(name)).toStdString()));
    }
    // The folder as the messages name it: with the system's separators, escaped in JSON.
    QString native = QDir::toNativeSeparators(dir.path());
    native.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    answers.push_back(QString::fromStdString(run.out)
                          .replace(native, QStringLiteral("DIR"))
                          .replace(dir.path(), QStringLiteral("DIR"))
                          .toStdString());
    statements.push_back(std::move(read));
  }
  EXPECT_EQ(answers[1], answers[0]);
  ASSERT_EQ(statements[1].size(), statements[0].size());
  for (std::size_t k = 0; k < statements[0].size(); ++k) {
    EXPECT_FALSE(statements[0][k].empty());
    EXPECT_EQ(statements[1][k].at("paragraphs"), statements[0][k].at("paragraphs")) << k;
  }
}

// A single case whose statement cannot be written: one message naming the file on stderr,
// status 1, and with --json the object carries "reportFailures" as a batch line does.
TEST(SingleCase, AStatementThatCannotBeWrittenIsInTheJsonObject) {
  const QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("missing/gas.docx")).toStdString();
  QStringList args = CommandOf(kAir);
  args << "--json"
       << "--report" << QString::fromStdString(path);
  const CalcRun run = RunCalc(args);
  const std::string shown = QDir::toNativeSeparators(QString::fromStdString(path)).toStdString();
  const std::string message = "无法保存计算书“" + shown + "”：文件夹不存在。";
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, message + "\n");
  ASSERT_EQ(run.lines().size(), 1u);
  const Json object = Json::parse(run.lines()[0]);
  EXPECT_EQ(object.at("reportFailures"), Json::array({message}));
  EXPECT_EQ(object.at("Ws"), "1534.249");

  Json batchCase = kAir;
  batchCase["report"] = path;
  const CalcRun batch = Batch({batchCase.dump()});
  ASSERT_EQ(batch.lines().size(), 1u);
  EXPECT_EQ(Json::parse(batch.lines()[0]).at("reportFailures"), object.at("reportFailures"));
}

// A statement's name with a control character in it is refused before anything is written,
// by the single case and by a batch line alike, and the message shows the name escaped.
TEST(SingleCase, AReportNameWithAControlCharacterIsRefusedShownEscaped) {
  const QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/";
  struct Row {
    std::string name;
    std::string shown;
  };
  const Row rows[] = {
      {"two\nlines.docx", "two\\nlines.docx"},
      {"\x1b[31mred.docx", "\\x1B[31mred.docx"},
      {"tab\t.pdf", "tab\\t.pdf"},
      {"cr\r.docx", "cr\\r.docx"},
      {"del\x7f.docx", "del\\x7F.docx"},
      {"bell\x07.docx", "bell\\x07.docx"},
      {"next\xc2\x85line.docx", "next\\u0085line.docx"},
  };
  for (const Row& row : rows) {
    const std::string message = "the --report name \"" + folder + row.shown +
                                "\" holds a control character; no file was written";
    for (const Json& window : {kAir, kElliptical}) {
      QStringList args = CommandOf(window);
      args << "--json"
           << "--report" << QString::fromStdString(folder + row.name);
      const CalcRun run = RunCalc(args);
      EXPECT_EQ(run.status, 2) << row.shown;
      EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "valdoria-calc: " + message);
      EXPECT_TRUE(run.lines().empty()) << run.out;

      Json batchCase = window;
      batchCase["report"] = folder + row.name;
      const std::vector<Json> lines = Parsed(Batch({batchCase.dump()}));
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].at("error"), message);
    }
  }
  EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  // A name without one is written as before.
  QStringList args = CommandOf(kAir);
  args << "--report" << QString::fromStdString(folder + "plain name.docx");
  EXPECT_EQ(RunCalc(args).status, 0);
}

// A value the option does not have is echoed in the usage message; -h is --help.
TEST(SingleCase, UsageErrorsEchoTheBadValue) {
  struct Row {
    QStringList args;
    std::string message;
  };
  const Row rows[] = {
      {{"liquefied", "--vessel", "box", "--insulation", "none"},
       "--vessel must be hemispherical, elliptical, vertical or spherical, not \"box\""},
      {{"liquefied", "--vessel", "vertical", "--insulation", "thick"},
       "--insulation must be none or adequate, not \"thick\""},
      {{"gas", "--medium", "water"},
       "--medium must be air, nitrogen, other, steam, liquefied or none (or 空气, 氮气, 其他气体, "
       "饱和水蒸气, 液化气体), not \"water\""},
      {{"gas", "--medium", "air", "--pressure", "1", "--pressure", "2"}, "--pressure given twice"},
  };
  for (const Row& row : rows) {
    const CalcRun run = RunCalc(row.args);
    EXPECT_EQ(run.status, 2) << row.message;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "valdoria-calc: " + row.message);
    EXPECT_TRUE(run.lines().empty());
  }
  const CalcRun help = RunCalc({"-h"});
  EXPECT_EQ(help.status, 0);
  ASSERT_FALSE(help.lines().empty());
  EXPECT_EQ(help.lines()[0], "usage:");
  EXPECT_EQ(help.lines(), RunCalc({"--help"}).lines());
}

// The help and the usage errors in the locale's language; the calculation's own messages are
// Chinese in both.
TEST(SingleCase, HelpAndUsageErrorsFollowTheLocale) {
  struct Row {
    const char* locale;
    std::string usage, twice, unknown, hint;
  };
  const Row rows[] = {
      {"C", "usage:", "--pressure given twice", "unknown command fly",
       "use --help to see the usage"},
      {"en_US.UTF-8", "usage:", "--pressure given twice", "unknown command fly",
       "use --help to see the usage"},
      {"zh_CN.UTF-8", "用法：", "--pressure 给了两次", "未知的命令 fly", "用 --help 查看用法"},
      {"zh_TW.UTF-8", "用法：", "--pressure 给了两次", "未知的命令 fly", "用 --help 查看用法"},
  };
  const std::string stopped = "计算失败：气体绝热系数k不能为1（除数为零）。";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.locale);
    const CalcOptions in = CalcOptions().Locale(QString::fromLatin1(row.locale));
    const CalcRun help = RunCalc({"--help"}, in);
    ASSERT_FALSE(help.lines().empty());
    EXPECT_EQ(help.lines()[0], row.usage);
    const CalcRun twice =
        RunCalc({"gas", "--medium", "air", "--pressure", "1", "--pressure", "2"}, in);
    EXPECT_EQ(twice.status, 2);
    // The cause and one line saying where the usage is, not the usage itself.
    EXPECT_EQ(twice.err, "valdoria-calc: " + row.twice + "\n" + row.hint + "\n");
    const CalcRun unknown = RunCalc({"fly"}, in);
    EXPECT_EQ(unknown.err, "valdoria-calc: " + row.unknown + "\n" + row.hint + "\n");
    const CalcRun k1 = RunCalc(CommandOf(kOtherGasK1), in);
    EXPECT_EQ(k1.status, 1);
    EXPECT_NE(k1.err.find(stopped), std::string::npos) << k1.err;
  }
}

// Every usage error of the two commands and of media, in English under LANG=C and in Chinese
// under LANG=zh_CN.UTF-8 (LC_ALL and LC_MESSAGES unset), each followed by one line saying where
// the usage is.
TEST(SingleCase, UsageErrorsSpeakTheLanguageOfLang) {
  struct Row {
    QStringList args;
    std::string english, chinese;
  };
  const Row rows[] = {
      {{"gas", "--pressure", "1"}, "gas needs --medium", "gas 需要 --medium"},
      {{"liquefied", "--insulation", "none"},
       "liquefied needs --vessel",
       "liquefied 需要 --vessel"},
      {{"liquefied", "--vessel", "vertical"},
       "liquefied needs --insulation",
       "liquefied 需要 --insulation"},
      {{"liquefied", "--vessel", "vertical", "--insulation", "thick"},
       "--insulation must be none or adequate, not \"thick\"",
       "--insulation 的值“thick”无效：应为 none 或 adequate。"},
      {{"liquefied", "--vessel", "box", "--insulation", "none"},
       "--vessel must be hemispherical, elliptical, vertical or spherical, not \"box\"",
       "--vessel 的值“box”无效：应为 hemispherical、elliptical、vertical 或 spherical。"},
      {{"gas", "--medium", "water"},
       "--medium must be air, nitrogen, other, steam, liquefied or none (or 空气, 氮气, 其他气体, "
       "饱和水蒸气, 液化气体), not \"water\"",
       "--medium 的值“water”无效：应为 air、nitrogen、other、steam、liquefied 或 none"
       "（或 空气、氮气、其他气体、饱和水蒸气、液化气体）。"},
      {{"gas", "--medium", "air", "--substance", "methane"},
       "--substance is for the other gas only: give --medium other, or no --medium",
       "--substance 只用于其他气体：请用 --medium other，或不写 --medium。"},
      {{"gas", "--substance", "xenonium"},
       "--substance \"xenonium\" is not in the media library: give a Chinese name, a formula or "
       "an English name (valdoria-calc media lists every medium)",
       "--substance 的值“xenonium”不在介质库中：可写中文名、化学式或英文名，valdoria-calc media "
       "列出全部介质。"},
      {{"gas", "--substance", "C4H10"},
       "--substance \"C4H10\" may mean more than one medium: 正丁烷 (n-butane), 异丁烷 "
       "(isobutane); name one by its Chinese name, English name or key",
       "--substance 的值“C4H10”可指多种介质：正丁烷（n-butane）、异丁烷（isobutane），"
       "请用中文名、英文名或键名指定其一。"},
      {{"gas", "--medium", "air", "--relief-rate", "100", "--volume-flow", "80"},
       "--relief-rate and --volume-flow cannot both be given (the relief rate has one source)",
       "--relief-rate 与 --volume-flow 只能给出一个（安全泄放量只有一个来源）。"},
      {{"media", "all"}, "media takes no arguments", "media 不接受参数"},
      {{"gas", "--medium", "air", "--report", "a\tb.docx"},
       "the --report name \"a\\tb.docx\" holds a control character; no file was written",
       "--report 的文件名“a\\tb.docx”含有控制字符，没有写入任何文件。"},
      // What the user gave is echoed as --report's name is: a control character escaped, never
      // sent to the terminal.
      {{"batch", "--jobs", "\x1b[2J4"},
       "--jobs must be a whole number from 1 to 1024, not \"\\x1B[2J4\"",
       "--jobs 应为 1 到 1024 的整数，而不是 \"\\x1B[2J4\""},
      {{"gas", "--medium", "air\x1b]0;t\x07"},
       "--medium must be air, nitrogen, other, steam, liquefied or none (or 空气, 氮气, 其他气体, "
       "饱和水蒸气, 液化气体), not \"air\\x1B]0;t\\x07\"",
       "--medium 的值“air\\x1B]0;t\\x07”无效：应为 air、nitrogen、other、steam、liquefied 或 none"
       "（或 空气、氮气、其他气体、饱和水蒸气、液化气体）。"},
      {{"gas", "--substance", "x\r\u009b2J"},
       "--substance \"x\\r\\u009B2J\" is not in the media library: give a Chinese name, a "
       "formula or an English name (valdoria-calc media lists every medium)",
       "--substance 的值“x\\r\\u009B2J”不在介质库中：可写中文名、化学式或英文名，valdoria-calc "
       "media 列出全部介质。"},
      {{"gas", "--medium", "air", "--x\x1b[2J", "1"},
       "unknown option --x\\x1B[2J",
       "未知的选项 --x\\x1B[2J"},
      {{"fly\x1b[2J"}, "unknown command fly\\x1B[2J", "未知的命令 fly\\x1B[2J"},
      {{"gas", "stray\x07"}, "unexpected argument stray\\x07", "多余的参数 stray\\x07"},
      {{"verify", "-\x1b[2J"}, "unknown option -\\x1B[2J for verify", "verify 没有选项 -\\x1B[2J"},
  };
  for (const char* lang : {"C", "zh_CN.UTF-8"}) {
    const bool chinese = lang[0] == 'z';
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LC_MESSAGES"));
    environment.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
    const CalcOptions in = CalcOptions().Environment(environment).Locale(QString());
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(lang) + ": " + row.args.join(' ').toStdString());
      const CalcRun run = RunCalc(row.args, in);
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.err, "valdoria-calc: " + (chinese ? row.chinese : row.english) + "\n" +
                             (chinese ? "用 --help 查看用法" : "use --help to see the usage") +
                             "\n");
      EXPECT_TRUE(run.out.empty()) << run.out;
    }
  }
}

// valdoria-calc's read and write errors with their reasons, in English under LANG=C and in
// Chinese under LANG=zh_CN.UTF-8, without the usage: an input file that is missing or is a
// folder, and standard output that takes nothing (Linux's /dev/full).
TEST(SingleCase, FileErrorsSpeakTheLanguageOfLang) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = QDir::toNativeSeparators(dir.path()).toStdString();
  const std::string missing =
      QDir::toNativeSeparators(dir.filePath(QStringLiteral("none.jsonl"))).toStdString();
  struct Row {
    QStringList args;
    QString output;
    int status;
    std::string english, chinese;
  };
  std::vector<Row> rows = {
      {{"batch", dir.filePath(QStringLiteral("none.jsonl"))},
       {},
       2,
       "cannot read \"" + missing + "\": no such file.",
       "无法读取“" + missing + "”：文件不存在。"},
      {{"batch", dir.path()},
       {},
       2,
       "cannot read \"" + folder + "\": it is a folder.",
       "无法读取“" + folder + "”：这是一个文件夹。"},
  };
#ifndef _WIN32
  rows.push_back({{"gas", "--medium", "air", "--pressure", "1.0", "--temperature", "20",
                   "--pipe-diameter", "50", "--velocity", "15"},
                  QStringLiteral("/dev/full"),
                  1,
                  "cannot write to standard output: not enough disk space.",
                  "无法写入标准输出：磁盘空间不足。"});
#endif
  for (const char* lang : {"C", "zh_CN.UTF-8"}) {
    const bool chinese = lang[0] == 'z';
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LC_MESSAGES"));
    environment.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(lang) + ": " + row.args.join(' ').toStdString());
      const CalcRun run = RunCalc(
          row.args, CalcOptions().Environment(environment).Locale(QString()).OutputTo(row.output));
      EXPECT_EQ(run.status, row.status);
      EXPECT_EQ(run.err, "valdoria-calc: " + (chinese ? row.chinese : row.english) + "\n");
      EXPECT_TRUE(run.out.empty()) << run.out;
    }
  }
}

}  // namespace
}  // namespace valdoria
