// The relief conditions through the case: the statement's lines and formulas, the case record
// and its reading back, verify, and valdoria-calc's options and JSON.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "case/gas_case.h"
#include "case/liquefied_case.h"
#include "case/statement_case.h"
#include "case/verify.h"
#include "formats/docx/docx_reader.h"
#include "statements/gas_statement.h"
#include "statements/liquefied_statement.h"
#include "tests/support/run_calc.h"

namespace valdoria {
namespace {

class MemoryTarget : public StatementTarget {
 public:
  std::string Save(const std::string&, const std::string& docxBytes) override {
    bytes = docxBytes;
    return "memory.docx";
  }
  void Open(const std::string&) override {}
  std::string bytes;
};

ReliefConditions Stated(ReliefRateSource source, std::string rate, std::string k, std::string p0,
                        std::string ps) {
  ReliefConditions c;
  c.rateSource = source;
  c.reliefRate = std::move(rate);
  c.dischargeCoefficient = std::move(k);
  c.outletPressure = std::move(p0);
  c.setPressure = std::move(ps);
  return c;
}

GasCase Gas(int medium, ReliefConditions conditions) {
  GasCase c;
  c.mediumIndex = medium;
  c.mediumText = GasMediumItemText(medium);
  c.designPressure = "1.6";
  c.designTemperature = "50";
  c.pipeInnerDiameter = "100";
  c.inletVelocity = "20";
  c.conditions = std::move(conditions);
  return c;
}

LiquefiedCase Liquefied(ReliefConditions conditions) {
  LiquefiedCase c;
  const char* texts[] = {"1.6", "50", "10", "2", "44", "1.13", "0.9", "300", "1", "", "", ""};
  for (std::size_t n = 0; n < std::size(texts); ++n) c.*kLiquefiedInputBoxes[n].text = texts[n];
  c.conditions = std::move(conditions);
  return c;
}

// A statement as the window makes it after 计算: its document and its file.
struct Made {
  std::vector<std::string> paragraphs;  // paragraph n at [n - 1]
  ReportDocument document;
  std::string bytes;
  std::string shownSteamDensity;
};

Made MakeGas(const GasCase& c) {
  GasVariables vars;
  const GasComputation done = ComputeGasCase(c, vars);
  EXPECT_FALSE(done.stopped) << done.stopped->what();
  MemoryTarget target;
  CollectedMessages messages;
  ReportWriter w(messages, &target, kGasStatementTitle);
  WriteGasCaseStatement(done.shown, vars, done.notes, w);
  Made made{{}, *w.document(), target.bytes, done.shown.steamDensity};
  made.paragraphs = VisibleTextOf(made.document).paragraphs;
  return made;
}

Made MakeLiquefied(const LiquefiedCase& c) {
  LiquefiedVariables vars;
  const LiquefiedComputation done = ComputeLiquefiedCase(c, vars);
  EXPECT_FALSE(done.stopped) << done.stopped->what();
  MemoryTarget target;
  CollectedMessages messages;
  ReportWriter w(messages, &target, kLiquefiedStatementTitle);
  WriteLiquefiedCaseStatement(done.shown, vars, done.notes, w);
  Made made{{}, *w.document(), target.bytes, {}};
  made.paragraphs = VisibleTextOf(made.document).paragraphs;
  return made;
}

// The characters of paragraph n that are raised, as text.
std::string Raised(const ReportDocument& document, int n) {
  std::string raised;
  for (const Character& ch : document.paragraph(n).characters) {
    if (ch.format.superscript) raised += QString(QChar(ch.code)).toStdString();
  }
  return raised;
}

struct LineRow {
  const char* name;
  std::function<Made()> make;
  std::vector<std::pair<int, std::string>> paragraphs;  // paragraph number → text
  std::vector<std::pair<int, std::string>> raised;      // paragraph number → raised characters
};

TEST(ReliefConditionsStatement, StatedConditionsHaveTheirLinesAndTheFormulasUseThem) {
  const LineRow rows[] = {
      {"air, every condition stated",
       [] {
         return MakeGas(
             Gas(kMediumAir, Stated(ReliefRateSource::MassFlow, "5000", "0.75", " 0.250", "1.44")));
       },
       // A known rate: the inlet pipe's d and v and the density lines are left out; P0 is
       // stated once, in the layout's own line.
       {{5, "介质：空气               气体特征系数：C=356.060"},
        {6, "空气绝热系数：k=1.40     空气摩尔质量：M=28.96Kg/Kmol"},
        {7, "空气压缩系数：Z=1.0      安全阀出口侧压力：P0=0.25MPa（绝压）"},
        {8, "已知安全泄放量：Ws=5000kg/h"},
        {9, "额定泄放系数：K=0.75（安全阀制造厂提供）"},
        {10, "整定压力：ps=1.44MPa"},
        {11, "二、计算数据："},
        {12, "安全阀泄放压力：Pd=1.1ps+0.1=1.684MPa"},
        {13, "安全泄放量:Ws=5000.000Kg/h（已知）"}},
       // The ratio's k/(k-1), the critical formula's -2, 1/2 and mm2, dt's 1/2.
       {{13, ""}, {14, "k/(k-1)"}, {15, "-21/22"}, {16, "1/2"}}},
      {"nitrogen, a volume flow",
       [] {
         return MakeGas(
             Gas(kMediumNitrogen, Stated(ReliefRateSource::VolumeFlow, "1000", "", "", "")));
       },
       // A volume flow reads ρ' alone: d, v and ρ are left out.
       {{6, "氮气绝热系数：k=1.40     氮气摩尔质量：M=28.013Kg/Kmol"},
        {8, "已知体积流量：Qv=1000Nm³/h（0℃、101.325kPa）"},
        {9, "二、计算数据："},
        {10, "安全阀泄放压力：Pd=1.1P+0.1=1.860MPa"},
        {11, "（标准大气压下  ρ'=1.251Kg/m3）"},
        {12, "安全泄放量:Ws=Qvρ'=1000×1.251=1251.000Kg/h"}},
       {{11, "3"}, {12, ""}}},
      {"steam, its blank density filled",
       [] {
         GasCase c = Gas(kMediumSteam, {});
         c.conditions.fillSteamDensity = true;
         return MakeGas(c);
       },
       // ρ″ was taken at Pd, and the line names Pd.
       {{7, "在Pd=1.860MPa下饱和蒸汽的密度：ρ=9.355Kg/m3(按IAPWS-IF97计算)"},
        {8, "二、计算数据："},
        {9, "安全阀泄放压力：Pd=1.1P+0.1=1.860MPa"},
        {10, "(在Pd=1.860MPa下饱和蒸汽的密度：ρ=9.355Kg/m3)"}},
       {{7, "3"}, {10, "3"}}},
      {"steam, a known rate and ps",
       [] {
         GasCase c = Gas(kMediumSteam, Stated(ReliefRateSource::MassFlow, "2000", "", "", "1.5"));
         c.steamDensity = "8.6";
         return MakeGas(c);
       },
       // A known rate: d, v and both density lines are left out.
       {{5, "介质：饱和水蒸气"},
        {6, "已知安全泄放量：Ws=2000kg/h"},
        {7, "整定压力：ps=1.5MPa"},
        {8, "二、计算数据："},
        {9, "安全阀泄放压力：Pd=1.1ps+0.1=1.750MPa"},
        {10, "安全泄放量:Ws=2000.000Kg/h（已知）"}},
       {{10, ""}, {12, "2"}}},
      {"liquefied gas, a known rate, K and P0",
       [] {
         return MakeLiquefied(
             Liquefied(Stated(ReliefRateSource::MassFlow, "5000", "0.7", "0.3", "")));
       },
       // A known rate: L and D0, F, λ and δ, h1 and Ar are left out.
       {{6, "气体绝热系数：k=1.130      气体摩尔质量：M=44Kg/Kmol"},
        {8, "已知安全泄放量：Ws=5000kg/h"},
        {9, "额定泄放系数：K=0.7（安全阀制造厂提供）"},
        {10, "排放侧压力：P0=0.3MPa（绝压）"},
        {11, "二、计算数据："},
        {12, "安全泄放量：Ws=5000.000Kg/h（已知）"}},
       {{12, ""}, {13, "k/(k-1)"}, {14, "-21/22"}, {15, "1/2"}}},
  };
  for (const LineRow& row : rows) {
    SCOPED_TRACE(row.name);
    const Made made = row.make();
    for (const auto& [n, text] : row.paragraphs) {
      ASSERT_LT(static_cast<std::size_t>(n - 1), made.paragraphs.size());
      EXPECT_EQ(made.paragraphs[static_cast<std::size_t>(n - 1)], text) << "paragraph " << n;
    }
    for (const auto& [n, raised] : row.raised) {
      EXPECT_EQ(Raised(made.document, n), raised) << "paragraph " << n;
    }
  }
}

TEST(ReliefConditionsRecord, StatedConditionsComeBackFromTheCaseFileAndDefaultsWriteFormat1) {
  GasCase stated =
      Gas(kMediumOtherGas, Stated(ReliefRateSource::VolumeFlow, "1e3", "0.7", "", " "));
  GasCase filled = Gas(kMediumSteam, {});
  filled.steamDensity = "9.097";
  filled.steamDensityFromIf97 = true;
  GasCase rateTextOnly = Gas(kMediumAir, {});
  rateTextOnly.conditions.reliefRate = "5000";  // typed, while the rate comes from the pipe
  const struct {
    const char* name;
    GasCase c;
    const char* format;
  } rows[] = {
      {"all default", Gas(kMediumAir, {}), "format=\"1\""},
      {"stated", stated, "format=\"2\""},
      {"density filled", filled, "format=\"2\""},
      {"rate typed, not chosen", rateTextOnly, "format=\"2\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string xml = CaseXml(GasRecord(row.c, {}, {}));
    EXPECT_NE(xml.find(row.format), std::string::npos);
    EXPECT_EQ(xml.find("reliefConditions") == std::string::npos,
              std::string(row.format) == "format=\"1\"");
    const GasCase back = GasCaseOf(ParseCaseXml(xml));
    EXPECT_EQ(back.conditions, row.c.conditions);
    EXPECT_EQ(back.steamDensityFromIf97, row.c.steamDensityFromIf97);
  }

  LiquefiedCase liquefied = Liquefied(Stated(ReliefRateSource::MassFlow, "5000", "", "0.2", ""));
  EXPECT_EQ(LiquefiedCaseOf(ParseCaseXml(CaseXml(LiquefiedRecord(liquefied, {}, {})))).conditions,
            liquefied.conditions);

  // What a record cannot hold is refused whole.
  const std::string good = CaseXml(GasRecord(stated, {}, {}));
  const struct {
    const char* name;
    std::string from, to;
  } damaged[] = {
      {"unknown source", "rate=\"volume-flow\"", "rate=\"guess\""},
      {"unknown condition", "name=\"discharge-coefficient\"", "name=\"colour\""},
  };
  for (const auto& row : damaged) {
    std::string xml = good;
    xml.replace(xml.find(row.from), row.from.size(), row.to);
    EXPECT_THROW(ParseCaseXml(xml), CaseFormatError) << row.name;
  }
  liquefied.conditions.rateSource = ReliefRateSource::VolumeFlow;
  EXPECT_THROW(LiquefiedCaseOf(ParseCaseXml(CaseXml(LiquefiedRecord(liquefied, {}, {})))),
               CaseFormatError);
}

TEST(ReliefConditionsVerify, StatedConditionsVerifyAndAnAlteredOneDoesNot) {
  GasCase steam = Gas(kMediumSteam, Stated(ReliefRateSource::Calculated, "", "0.7", "0.15", "1.5"));
  steam.conditions.fillSteamDensity = true;
  // An earlier version's statement of saturated steam with the density left blank: verify
  // recomputes it as it was written, without filling the box.
  GasCase blankSteam = Gas(kMediumSteam, {});
  const struct {
    const char* name;
    Made made;
  } rows[] = {
      {"air", MakeGas(Gas(kMediumAir,
                          Stated(ReliefRateSource::MassFlow, "5000", "0.75", "0.25", "1.44")))},
      {"other gas, volume flow",
       [] {
         GasCase c = Gas(kMediumOtherGas, Stated(ReliefRateSource::VolumeFlow, "900", "", "", ""));
         c.compressibility = "0.98";
         c.molarMass = "44";
         c.adiabaticExponent = "1.3";
         c.standardDensity = "1.977";
         return MakeGas(c);
       }()},
      {"steam filled", MakeGas(steam)},
      {"steam blank, earlier version", MakeGas(blankSteam)},
      {"liquefied",
       MakeLiquefied(Liquefied(Stated(ReliefRateSource::MassFlow, "5000", "0.7", "0.3", "1.5")))},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const StatementFileContents contents = ReadStatementBytes(row.made.bytes);
    const VerifyReport report = VerifyStatement(contents);
    EXPECT_EQ(report.verdict, Verdict::Consistent) << VerdictText(report);

    // A condition changed in the case: it computes otherwise than the statement shows.
    StatementCase record = ParseCaseXml(*contents.caseXml);
    if (record.reliefConditions) {
      StatementFileContents altered = contents;
      record.reliefConditions->conditions.dischargeCoefficient = "0.6";
      altered.caseXml = CaseXml(record);
      EXPECT_EQ(VerifyStatement(altered).verdict, Verdict::Inconsistent);
    }
    // A condition's line edited in the document.
    StatementFileContents edited = contents;
    for (std::string& paragraph : edited.text.paragraphs) {
      const std::size_t at = paragraph.find("K=0.7");
      if (at != std::string::npos) paragraph.replace(at, 5, "K=0.8");
      const std::size_t ps = paragraph.find("ps=1.");
      if (ps != std::string::npos) paragraph.replace(ps, 5, "ps=2.");
    }
    if (edited.text != contents.text) {
      EXPECT_EQ(VerifyStatement(edited).verdict, Verdict::Inconsistent);
    }
  }
}

TEST(ReliefConditionsStatement, ConditionsChangedSinceTheCalculationAreNoted) {
  const GasCase then = Gas(kMediumAir, Stated(ReliefRateSource::Calculated, "", "0.7", "", ""));
  const struct {
    const char* name;
    ReliefConditions now;
    std::vector<std::string> inputs;  // the captions of the notes
  } rows[] = {
      {"unchanged", then.conditions, {}},
      {"K", Stated(ReliefRateSource::Calculated, "", "0.8", "", ""), {"额定泄放系数K"}},
      {"rate typed but unused", Stated(ReliefRateSource::Calculated, "99", "0.7", "", ""), {}},
      {"rate chosen",
       Stated(ReliefRateSource::MassFlow, "99", "0.7", "0.2", "1.5"),
       {"泄放量来源", "已知安全泄放量Ws", "排放侧压力P0", "整定压力ps"}},
  };
  for (const auto& row : rows) {
    GasCase now = then;
    now.conditions = row.now;
    std::vector<std::string> inputs;
    for (const CaseNote& note : GasStatementNotes({}, then, now)) {
      EXPECT_EQ(note.code, "changed-after-calculation") << row.name;
      inputs.push_back(note.input);
    }
    EXPECT_EQ(inputs, row.inputs) << row.name;
    LiquefiedCase liquefiedNow = Liquefied(row.now);
    EXPECT_EQ(LiquefiedStatementNotes({}, Liquefied(then.conditions), liquefiedNow).size(),
              row.inputs.size())
        << row.name;
  }
}

TEST(ReliefConditionsCommand, OptionsReachTheCaseAndJsonListsOnlyWhatWasGiven) {
  const QStringList air = {"gas", "--medium",        "air", "--pressure", "1.6", "--temperature",
                           "50",  "--pipe-diameter", "100", "--velocity", "20",  "--json"};
  const CalcRun plain = RunCalc(air);
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_FALSE(nlohmann::json::parse(plain.out).contains("conditions"));

  const CalcRun stated =
      RunCalc(air + QStringList{"--discharge-coefficient", "0.750", "--outlet-pressure", "0.25",
                                "--set-pressure", "1.5", "--volume-flow", "1000"});
  ASSERT_EQ(stated.status, 0) << stated.err;
  const nlohmann::json out = nlohmann::json::parse(stated.out);
  EXPECT_EQ(out["conditions"], nlohmann::json({{"volume-flow", "1000"},
                                               {"discharge-coefficient", "0.750"},
                                               {"outlet-pressure", "0.25"},
                                               {"set-pressure", "1.5"}}));
  EXPECT_EQ(out["Ws"], "1293.000");
  EXPECT_EQ(out["variables"]["ke"], "0.75");
  EXPECT_EQ(out["variables"]["pd"], "1.750");

  // The same names as batch keys, numbers taken as their text.
  const CalcRun batch = RunCalc(
      {"batch"}, CalcOptions().Input(R"({"window":"liquefied","vessel":"spherical",)"
                                     R"("insulation":"none","pressure":"1.6","temperature":"50",)"
                                     R"("outer-diameter":"2","molar-mass":"44",)"
                                     R"("adiabatic-exponent":"1.13","compressibility":"0.9",)"
                                     R"("latent-heat":"300","environment-factor":"1",)"
                                     R"("relief-rate":4000})"
                                     "\n"));
  ASSERT_EQ(batch.status, 0) << batch.out << batch.err;
  const nlohmann::json line = nlohmann::json::parse(batch.out);
  EXPECT_EQ(line["Ws"], "4000.000");
  EXPECT_EQ(line["conditions"], nlohmann::json({{"relief-rate", "4000"}}));

  const struct {
    const char* name;
    QStringList args;
  } usage[] = {
      {"two rates", {"gas", "--medium", "air", "--relief-rate", "1", "--volume-flow", "2"}},
      {"volume flow for liquefied gas",
       {"liquefied", "--vessel", "spherical", "--insulation", "none", "--volume-flow", "2"}},
  };
  for (const auto& row : usage) {
    const CalcRun run = RunCalc(row.args);
    EXPECT_EQ(run.status, 2) << row.name << "\n" << run.err;
  }
}

}  // namespace
}  // namespace valdoria
