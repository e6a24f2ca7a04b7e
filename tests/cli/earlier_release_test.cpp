// Statements written by release 2.0.0: data/release-2.0.0 holds what that release's
// valdoria-calc batch wrote for cases.jsonl there (its answers in answers.jsonl). This build
// must verify each consistent in the window its case names, still see an edit of its Ws, and,
// given the same cases, answer the same JSON lines and write statements that read the same.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/read_docx.h"
#include "tests/support/run_calc.h"

namespace valdoria {
namespace {

struct ReleaseStatement {
  const char* file;
  const char* window;
  const char* ws;  // the Ws result the case records; empty where the window computed none
};

// Both windows, .docx and PDF; every gas medium (also the list's 液化气体 and none, whose
// statements the writer could not finish), each vessel type, with and without insulation,
// stated relief conditions, media picks (one typed over), project data with a signing table,
// several valves, review notes.
constexpr ReleaseStatement kStatements[] = {
    {"gas-air.docx", "gas", "11505.082"},
    {"gas-nitrogen.pdf", "gas", "1981.114"},
    {"gas-other.docx", "gas", "10846.400"},
    {"gas-steam.docx", "gas", "728.301"},
    {"gas-steam-blank-density.pdf", "gas", "0.000"},
    {"gas-liquefied-medium.docx", "gas", ""},
    {"gas-no-medium.docx", "gas", ""},
    {"gas-pick-carbon-dioxide.docx", "gas", "8651.921"},
    {"gas-pick-typed-over-volume-flow.pdf", "gas", "8592.000"},
    {"gas-stated-rate.docx", "gas", "20000.000"},
    {"gas-project-several-valves.docx", "gas", "1041974.304"},
    {"gas-notes-zero-rate.docx", "gas", "0.000"},
    {"liquefied-hemispherical.docx", "liquefied", "24502.379"},
    {"liquefied-elliptical-insulated.pdf", "liquefied", "45.950"},
    {"liquefied-vertical.docx", "liquefied", "4166.485"},
    {"liquefied-spherical-insulated.docx", "liquefied", "94.201"},
    {"liquefied-pick-propane.pdf", "liquefied", "6483.823"},
    {"liquefied-pick-typed-over-stated-conditions.docx", "liquefied", "3000.000"},
    {"liquefied-project.docx", "liquefied", "9255.044"},
    {"liquefied-notes.docx", "liquefied", "39308.734"},
};

QString Fixture(const char* file) {
  return QStringLiteral(VALDORIA_RELEASE_DATA "/") + QString::fromUtf8(file);
}

bool IsPdf(const std::string& file) {
  return file.size() > 4 && file.compare(file.size() - 4, 4, ".pdf") == 0;
}

std::string ReadAll(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll().toStdString();
}

#ifndef _WIN32
// The text pdftotext finds, without blanks and line ends: where a face's widths move a line's
// words or its break, the text is still the same.
std::string PdfText(const QString& path) {
  QProcess process;
  // -layout: without it pdftotext drops the "-" that ends a wrapped line, as a hyphen.
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                              QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  EXPECT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 0) << path.toStdString();
  std::string text;
  for (const char c : process.readAllStandardOutput().toStdString()) {
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\f') text.push_back(c);
  }
  return text;
}
#endif

// statement_fixtures.py edit-case: the case part with its first `old` replaced by `replacement`.
void EditCase(const QString& in, const QString& out, const std::string& old,
              const std::string& replacement) {
  QProcess process;
  process.start(QStringLiteral(VALDORIA_PYTHON3),
                {QStringLiteral(VALDORIA_FIXTURES), QStringLiteral("edit-case"), in, out,
                 QString::fromStdString(old), QString::fromStdString(replacement)});
  ASSERT_TRUE(process.waitForFinished(60000));
  ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// The PDF fixtures were drawn on Linux with its faces; Windows draws a statement with its own
// (SimSun, KaiTi), so there the pages cannot be compared and the verdict is 无法校核, never 一致.
bool DrawnWithOtherFaces(const char* file) {
#ifdef Q_OS_WIN
  return IsPdf(file);
#else
  (void)file;
  return false;
#endif
}

void PrintTo(const ReleaseStatement& row, std::ostream* out) {
  *out << row.file;
}

class EarlierRelease : public ::testing::TestWithParam<ReleaseStatement> {};

TEST_P(EarlierRelease, VerifiesConsistentInTheWindowItsCaseNames) {
  const ReleaseStatement& row = GetParam();
  const CalcRun run = RunCalc({"verify", Fixture(row.file), "--json"});
  if (DrawnWithOtherFaces(row.file)) {
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out).at("verdict"), "unreadable") << run.out;
    return;
  }
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  const nlohmann::json verdict = nlohmann::json::parse(run.out);
  EXPECT_EQ(verdict.at("verdict"), "consistent") << run.out;
  EXPECT_EQ(verdict.at("window"), row.window);
  EXPECT_EQ(verdict.at("version"), "2.0.0");  // read from the case
  EXPECT_TRUE(verdict.at("differences").empty()) << run.out;
  // A .docx is checked against its visible text too; a PDF by its pages, drawn again from its
  // case on that release's page, and it says so.
  EXPECT_EQ(verdict.at("textChecked"), !IsPdf(row.file));
  EXPECT_EQ(verdict.contains("pagesChecked"), IsPdf(row.file));
  if (IsPdf(row.file)) {
    EXPECT_EQ(verdict.at("pagesChecked"), true);
  }
  EXPECT_EQ(verdict.at("message"),
            IsPdf(row.file) ? "一致（PDF的各页与本程序按案例画出的逐页相同）" : "一致");
}

INSTANTIATE_TEST_SUITE_P(Statements, EarlierRelease, ::testing::ValuesIn(kStatements),
                         [](const ::testing::TestParamInfo<ReleaseStatement>& info) {
                           std::string name;
                           for (const char* c = info.param.file; *c != '\0'; ++c) {
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           }
                           return name;
                         });

// Every .docx whose window computed a Ws, that Ws changed in its case by one digit: this
// build's verify must read the case and see it.
TEST(EarlierReleaseCases, AnEditedWsInTheCaseIsNotConsistent) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  int edits = 0;
  for (const ReleaseStatement& row : kStatements) {
    if (IsPdf(row.file) || *row.ws == '\0') continue;
    SCOPED_TRACE(row.file);
    const QString edited = dir.filePath(QString::fromUtf8(row.file));
    const std::string box = row.window == std::string("gas") ? "Text6" : "Text13";
    std::string changed = row.ws;
    changed.back() = changed.back() == '1' ? '2' : '1';
    EditCase(Fixture(row.file), edited, "<box name=\"" + box + "\">" + row.ws + "</box>",
             "<box name=\"" + box + "\">" + changed + "</box>");
    const CalcRun run = RunCalc({"verify", edited, "--json"});
    EXPECT_EQ(run.status, 1) << run.out;
    const nlohmann::json verdict = nlohmann::json::parse(run.out);
    EXPECT_EQ(verdict.at("verdict"), "inconsistent") << run.out;
    ASSERT_FALSE(verdict.at("differences").empty()) << run.out;
    EXPECT_EQ(verdict.at("differences")[0].at("statement"), changed) << run.out;
    EXPECT_EQ(verdict.at("differences")[0].at("computed"), std::string(row.ws)) << run.out;
    ++edits;
  }
  EXPECT_EQ(edits, 13);  // the table's .docx rows less the two without a result
}

// What this version answers otherwise than 2.0.0 on purpose, as a JSON patch of 2.0.0's
// answer line. The other gas's density at the relief state divides by its Z: ρ, Ws, A and dt
// grow by 1/Z where the rate comes from the inlet pipe, and the ideal-gas-density note goes.
// A pick fills and is reviewed at the Pd of a stated set pressure ps, not of P.
struct ChangedAnswer {
  int line;
  const char* why;
  const char* patch;  // RFC 6902
};
constexpr ChangedAnswer kChangedAnswers[] = {
    // ρ = 14.195/0.98 = 14.485; Ws and A × 14.485/14.195; dt × √ of it.
    {3, "other gas, Z 0.98",
     R"([{"op":"replace","path":"/Ws","value":"11067.989"},)"
     R"({"op":"replace","path":"/A","value":"1107.219"},)"
     R"({"op":"replace","path":"/dt","value":"37.556"},)"
     R"({"op":"replace","path":"/variables/cj","value":"1107.21862905345"},)"
     R"({"op":"replace","path":"/variables/ρ","value":"14.485"}])"},
    // Steam with its density box blank: ρ″(1.86 MPa) = 9.355 kg/m³ from IAPWS-IF97, as the
    // window fills it, where 2.0.0's valdoria-calc read 0 and recommended do20 for A 0.
    {5, "steam, density blank",
     R"([{"op":"replace","path":"/Ws","value":"4235.944"},)"
     R"({"op":"replace","path":"/A","value":"667.367"},)"
     R"({"op":"replace","path":"/dt","value":"29.157"},)"
     R"({"op":"replace","path":"/variables/ρ","value":"9.355"},)"
     R"({"op":"replace","path":"/valve/do","value":32},)"
     R"({"op":"replace","path":"/valve/DN","value":50},)"
     R"({"op":"remove","path":"/notes/0"}])"},
    // ρ = 31.846/0.916 = 34.766, the valve still do32.
    {8, "carbon dioxide picked, Z 0.916",
     R"([{"op":"replace","path":"/Ws","value":"9445.227"},)"
     R"({"op":"replace","path":"/A","value":"758.650"},)"
     R"({"op":"replace","path":"/dt","value":"31.088"},)"
     R"({"op":"replace","path":"/variables/cj","value":"758.649920472565"},)"
     R"({"op":"replace","path":"/variables/ρ","value":"34.766"},)"
     R"({"op":"remove","path":"/notes/0"}])"},
    // A stated volume flow: Ws = Qv·ρ' does not read ρ; methane's Z at the Pd of ps 2.9,
    // 3.29 MPa, 0.946 (at 3.62 MPa from P 0.940), so ρ = 21.580/0.946 = 22.812.
    {9, "methane picked, volume flow and set pressure stated",
     R"([{"op":"replace","path":"/A","value":"552.802"},)"
     R"({"op":"replace","path":"/dt","value":"26.537"},)"
     R"({"op":"replace","path":"/variables/z","value":"0.946"},)"
     R"({"op":"replace","path":"/variables/ρ","value":"22.812"},)"
     R"({"op":"replace","path":"/variables/cj","value":"552.802365525616"},)"
     R"({"op":"remove","path":"/notes/0"},)"
     R"({"op":"replace","path":"/substance/filled/Text9","value":"0.946"}])"},
    // v = 0: Ws stays 0; ρ = 15.686/0.8 = 19.607, and no note of an A that is 0.
    {12, "other gas, v 0",
     R"([{"op":"replace","path":"/variables/ρ","value":"19.607"},)"
     R"({"op":"remove","path":"/notes/1"}])"},
    // Ammonia with ps 1.9: Z of the saturated vapour at Pd 2.19 MPa, not 2.3; the relief
    // temperature 52.5 ℃ for 54.4 ℃.
    {18, "ammonia picked, set pressure stated",
     R"([{"op":"replace","path":"/A","value":"253.945"},)"
     R"({"op":"replace","path":"/dt","value":"17.986"},)"
     R"({"op":"replace","path":"/variables/z","value":"0.834"},)"
     R"({"op":"replace","path":"/variables/a","value":"253.945"},)"
     R"({"op":"replace","path":"/variables/dt","value":"17.986"},)"
     R"({"op":"replace","path":"/notes/1/text","value":"气体汽化潜热q输入为1150.0kJ/kg，与氨在泄放温度52.5℃下的q=1037.9kJ/kg相差超过10%：请核对气体汽化潜热q或所选介质。"},)"
     R"({"op":"replace","path":"/substance/filled/Text7","value":"0.834"}])"},
};

// The .docx statements' paragraphs that change with them: the text now, or nullptr where the
// paragraph is gone (the note and its section heading).
struct ChangedParagraph {
  const char* file;
  int paragraph;  // 0-based, in 2.0.0's statement
  const char* text;
};
constexpr ChangedParagraph kChangedParagraphs[] = {
    // A picked medium's formula in ASCII digits, which every face a statement names has.
    {"gas-pick-carbon-dioxide.docx", 4, "介质：二氧化碳（CO2）        气体特征系数：C=345.844"},
    {"liquefied-pick-typed-over-stated-conditions.docx", 4,
     "介质：氨（NH3）         气体特征系数：C=347.352"},
    {"gas-other.docx", 10, "气体密度：ρ=[273ρ'(10×Pd)]÷(273+t)÷Z=14.485Kg/m3"},
    {"gas-other.docx", 12, "安全泄放量:Ws=2.83×10-3ρvd2=11067.989Kg/h"},
    {"gas-other.docx", 14, "最小排放面积：A=Ws/[7.6×10-2CKPd（M/ZT）1/2]=1107.219mm2"},
    {"gas-other.docx", 15, "安全的喉径：dt=（A/0.785）1/2=37.556mm"},
    {"gas-pick-carbon-dioxide.docx", 10, "气体密度：ρ=[273ρ'(10×Pd)]÷(273+t)÷Z=34.766Kg/m3"},
    {"gas-pick-carbon-dioxide.docx", 12, "安全泄放量:Ws=2.83×10-3ρvd2=9445.227Kg/h"},
    {"gas-pick-carbon-dioxide.docx", 14, "最小排放面积：A=Ws/[7.6×10-2CKPd（M/ZT）1/2]=758.650mm2"},
    {"gas-pick-carbon-dioxide.docx", 15, "安全的喉径：dt=（A/0.785）1/2=31.088mm"},
    {"gas-pick-carbon-dioxide.docx", 19, nullptr},
    {"gas-pick-carbon-dioxide.docx", 20, nullptr},
    {"gas-notes-zero-rate.docx", 10, "气体密度：ρ=[273ρ'(10×Pd)]÷(273+t)÷Z=19.607Kg/m3"},
    {"gas-notes-zero-rate.docx", 20, nullptr},
    // Ws 0: no valve recommended.
    {"gas-notes-zero-rate.docx", 16, "泄放量为0，不选用安全阀"},
    {"gas-notes-zero-rate.docx", 17, ""},
    // Out of range, the count of valves reads as the remedy for right input.
    {"gas-project-several-valves.docx", 17,
     "若参数无误，需设置3个喉径do=125mm（DN=200mm）的安全阀，其喉部面积之和不小于A"},
    // A stated relief rate leaves the inlet pipe's lines out: d and v, ρ and ρ'.
    {"gas-stated-rate.docx", 5, nullptr},
    {"gas-stated-rate.docx", 12, nullptr},
    {"gas-stated-rate.docx", 13, nullptr},
    // A known relief rate leaves the fire-exposure lines out: L and D0, F, λ and δ, h1, Ar.
    {"liquefied-pick-typed-over-stated-conditions.docx", 5, nullptr},
    {"liquefied-pick-typed-over-stated-conditions.docx", 8, nullptr},
    {"liquefied-pick-typed-over-stated-conditions.docx", 9, nullptr},
    {"liquefied-pick-typed-over-stated-conditions.docx", 10, nullptr},
    {"liquefied-pick-typed-over-stated-conditions.docx", 16, nullptr},
    // δ is in mm: the insulated formula divides it by 1000, as the calculation does.
    {"liquefied-spherical-insulated.docx", 13,
     "计算有完善保温层的安全泄放量：Ws=2.61（650-t）λAr0.82/（δq/1000）=94.201Kg/h"},
    {"liquefied-pick-typed-over-stated-conditions.docx", 7,
     "气体压缩系数：Z=0.834      气体汽化潜热：q=1150KJ/Kg"},
    {"liquefied-pick-typed-over-stated-conditions.docx", 19,
     "最小排放面积：A=Ws/[7.6×10-2CKPd（M/ZT）1/2]=253.945mm2"},
    {"liquefied-pick-typed-over-stated-conditions.docx", 20,
     "安全的喉径：dt=（A/0.785）1/2=17.986mm"},
    {"liquefied-pick-typed-over-stated-conditions.docx", 26,
     "气体汽化潜热q输入为1150.0kJ/kg，与氨在泄放温度52.5℃下的q=1037.9kJ/kg相差超过10%：请核对气"
     "体汽化潜热q或所选介质。"},
};

// The PDF statements' text (as PdfText gives it, without blanks) that changes with them.
struct ChangedPdfText {
  const char* file;
  const char* before;
  const char* after;
};
constexpr ChangedPdfText kChangedPdfTexts[] = {
    {"gas-pick-typed-over-volume-flow.pdf", "介质：甲烷（CH₄）", "介质：甲烷（CH4）"},
    {"liquefied-pick-propane.pdf", "介质：丙烷（C₃H₈）", "介质：丙烷（C3H8）"},
    {"gas-steam-blank-density.pdf", "在1.6MPa下饱和蒸汽的密度：ρ=Kg/m3(查《化工原理》)",
     "在Pd=1.860MPa下饱和蒸汽的密度：ρ=9.355Kg/m3(按IAPWS-IF97计算)"},
    {"gas-steam-blank-density.pdf",
     "(在1.6MPa下饱和蒸汽的密度：ρ=Kg/m3)安全泄放量:Ws=2.83×10-3ρvd2=0.000Kg/h",
     "(在Pd=1.860MPa下饱和蒸汽的密度：ρ=9.355Kg/m3)安全泄放量:Ws=2.83×10-3ρvd2=4235.944Kg/h"},
    {"gas-steam-blank-density.pdf",
     "最小排放面积：A=Ws/[5.25KPd]=0.000mm2安全的喉径：dt=（A/0.785）1/2=0.000mm参考选用安全阀的"
     "喉径do=20mm参考选用的安全阀的公称直径：DN=32mm三、校核提示：饱和水蒸气密度ρ为空，按0计算，使"
     "安全泄放量Ws为0.000，最小排放面积A与喉径dt也随之为0：请填写饱和水蒸气密度ρ。",
     "最小排放面积：A=Ws/[5.25KPd]=667.367mm2安全的喉径：dt=（A/0.785）1/2=29.157mm参考选用安全阀"
     "的喉径do=32mm参考选用的安全阀的公称直径：DN=50mm"},
    // A stated volume flow reads ρ' only: the lines of d and v and of ρ go, and the P0 of the
    // layout's own line is not stated a second time.
    {"gas-pick-typed-over-volume-flow.pdf", "气体密度：ρ=[273ρ'(10×Pd)]÷(273+t)=21.580Kg/m3", ""},
    {"gas-pick-typed-over-volume-flow.pdf", "进口管内径：d=100mm进口管流速：v=18m/s", ""},
    {"gas-pick-typed-over-volume-flow.pdf", "排放侧压力：P0=0.3MPa（绝压）", ""},
    {"gas-pick-typed-over-volume-flow.pdf", "安全阀出口侧压力：P0=0.3MPa",
     "安全阀出口侧压力：P0=0.3MPa（绝压）"},
    {"liquefied-elliptical-insulated.pdf", "λAr0.82/（δq）=45.", "λAr0.82/（δq/1000）=45."},
    {"gas-pick-typed-over-volume-flow.pdf", "气体压缩系数：Z=0.940", "气体压缩系数：Z=0.946"},
    {"gas-pick-typed-over-volume-flow.pdf", "1/2]=551.047mm2", "1/2]=552.802mm2"},
    {"gas-pick-typed-over-volume-flow.pdf", "1/2=26.495mm", "1/2=26.537mm"},
    {"gas-pick-typed-over-volume-flow.pdf",
     "三、校核提示：气体压缩系数Z=0.94低于0.95，而泄放状态下的气体密度ρ是由标况下密度按理想气体换算"
     "的，未计入Z，安全泄放量Ws与最小排放面积A都偏低约6%（按实际密度ρ/Z计，A约为586.2mm²）：请核对"
     "泄放状态下气体的实际密度。",
     ""},
};

// 2.0.0's answers with this version's changes.
std::string AnswersNow() {
  std::string out;
  std::istringstream lines(ReadAll(Fixture("answers.jsonl")));
  std::string line;
  for (int n = 1; std::getline(lines, line); ++n) {
    nlohmann::ordered_json answer = nlohmann::ordered_json::parse(line);
    for (const ChangedAnswer& changed : kChangedAnswers) {
      if (changed.line == n) answer = answer.patch(nlohmann::ordered_json::parse(changed.patch));
    }
    out += answer.dump() + "\n";
  }
  return out;
}

// The same cases through this build's batch: the answers as 2.0.0 gave them, and statements
// whose paragraphs, header and signing table (.docx, read by python-docx) or text (PDF, read
// by pdftotext) are 2.0.0's, apart from the changes above.
// 2.0.0's signing table (caption and value, a row a field) as this version signs the same
// data: the project and the statement, then the 签署栏 with a name, a cell to sign in and a
// cell for the date for each role; 2.0.0 had no statement number or revision.
nlohmann::json SignedAsNow(const nlohmann::json& tables) {
  nlohmann::json out = nlohmann::json::array();
  for (const nlohmann::json& table : tables) {
    std::map<std::string, std::string> value;
    for (const nlohmann::json& row : table) value[row.at(0)] = row.at(1);
    out.push_back(nlohmann::json::array({
        {"工程名称", value.at("工程名称"), "计算书编号", ""},
        {"设备名称", value.at("设备名称"), "版次", ""},
        {"设备位号", value.at("设备位号"), "日期", value.at("日期")},
        {"签署", "姓名", "签名", "日期"},
        {"设计", value.at("设计"), "", ""},
        {"校核", value.at("校核"), "", ""},
        {"审核", value.at("审核"), "", ""},
    }));
  }
  return out;
}

TEST(EarlierReleaseCases, AnswerAndWriteAsThatReleaseDid) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const CalcRun run =
      RunCalc({"batch", Fixture("cases.jsonl"), "--jobs", "2"}, CalcOptions().In(dir.path()));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, AnswersNow());
  for (const ReleaseStatement& row : kStatements) {
    SCOPED_TRACE(row.file);
    const QString written = QDir(dir.path()).filePath(QString::fromUtf8(row.file));
    ASSERT_TRUE(QFile::exists(written));
    if (IsPdf(row.file)) {
#ifndef _WIN32
      // The Windows build draws with the faces Windows has, so what a PDF shows depends on
      // them (under Wine none holds the ₃ of C₃H₈): its text is compared where 2.0.0's was made.
      std::string then = PdfText(Fixture(row.file));
      for (const ChangedPdfText& changed : kChangedPdfTexts) {
        if (changed.file != std::string(row.file)) continue;
        const std::size_t at = then.find(changed.before);
        ASSERT_NE(at, std::string::npos) << changed.before;
        then.replace(at, std::strlen(changed.before), changed.after);
      }
      // This version numbers the pages in the footer (each statement of 2.0.0 is one page).
      EXPECT_EQ(PdfText(written), then + "第1页共1页");
#endif
      continue;
    }
    nlohmann::json now = test::ReadDocx(written.toStdString());
    nlohmann::json then = test::ReadDocx(Fixture(row.file).toStdString());
    // The changed paragraphs, in the runs' formatting of this version, where they stand now:
    // after the paragraphs removed before them. Then the removed ones, last first.
    nlohmann::json& paragraphs = then.at("paragraphs");
    std::vector<int> removed;
    for (const ChangedParagraph& changed : kChangedParagraphs) {
      if (changed.file == std::string(row.file) && changed.text == nullptr) {
        removed.push_back(changed.paragraph);
      }
    }
    for (const ChangedParagraph& changed : kChangedParagraphs) {
      if (changed.file != std::string(row.file) || changed.text == nullptr) continue;
      const auto before = std::count_if(removed.begin(), removed.end(),
                                        [&](int n) { return n < changed.paragraph; });
      const auto at = static_cast<std::size_t>(changed.paragraph - before);
      ASSERT_LT(changed.paragraph, static_cast<int>(paragraphs.size()));
      ASSERT_LT(at, now.at("paragraphs").size());
      EXPECT_EQ(now.at("paragraphs")[at].at("text"), changed.text) << changed.paragraph;
      paragraphs[static_cast<std::size_t>(changed.paragraph)] = now.at("paragraphs")[at];
    }
    std::sort(removed.rbegin(), removed.rend());
    for (const int n : removed) {
      ASSERT_LT(n, static_cast<int>(paragraphs.size()));
      paragraphs.erase(static_cast<std::size_t>(n));
    }
    then.at("tables") = SignedAsNow(then.at("tables"));
    for (const char* part : {"paragraphs", "header", "tables"}) {
      EXPECT_EQ(now.at(part), then.at(part)) << part;
    }
  }
}

// Statements written by release 2.1.0 (data/release-2.1.0, its valdoria-calc's statements of
// an air case with and without project data, a propane pick, a liquefied and a liquid case with
// project data): this build writes the project data, the page numbers and a formula otherwise,
// and verifies each consistent by writing it again in that release's form.
struct Release21Statement {
  const char* file;
  const char* window;
};

const Release21Statement kRelease21[] = {
    {"gas-air.docx", "gas"},
    {"gas-air.pdf", "gas"},
    {"gas-air-project.docx", "gas"},
    {"gas-air-project.pdf", "gas"},
    {"gas-pick-propane.docx", "gas"},
    {"gas-pick-propane.pdf", "gas"},
    {"liquefied-zero-rate-project.docx", "liquefied"},
    {"liquefied-zero-rate-project.pdf", "liquefied"},
    {"liquid-project.docx", "liquid"},
    {"liquid-project.pdf", "liquid"},
};

TEST(Release21, EveryStatementVerifiesConsistent) {
  for (const Release21Statement& row : kRelease21) {
    const QString file =
        QStringLiteral(VALDORIA_RELEASE_2_1_DATA "/") + QString::fromUtf8(row.file);
    const CalcRun run = RunCalc({"verify", file, "--json"});
    if (DrawnWithOtherFaces(row.file)) {
      EXPECT_EQ(run.status, 2) << row.file << run.out << run.err;
      EXPECT_EQ(nlohmann::json::parse(run.out).at("verdict"), "unreadable") << row.file;
      continue;
    }
    EXPECT_EQ(run.status, 0) << row.file << run.out << run.err;
    const nlohmann::json verdict = nlohmann::json::parse(run.out);
    EXPECT_EQ(verdict.at("verdict"), "consistent") << row.file << run.out;
    EXPECT_EQ(verdict.at("window"), row.window) << row.file;
    EXPECT_EQ(verdict.at("version"), "2.1.0") << row.file;
    EXPECT_TRUE(verdict.at("differences").empty()) << row.file << run.out;
  }
}

}  // namespace
}  // namespace valdoria
