// A medium picked from the media library, through the case: the fill both windows and
// valdoria-calc use, the case XML (format 2 only with a pick), reading it back with its
// checks, and the statement's medium and source lines.
#include "case/substance_case.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/numbers/format_fixed.h"
#include "case/gas_case.h"
#include "case/liquefied_case.h"
#include "document/visible_text.h"
#include "report/report_procedure.h"
#include "statements/statement_medium.h"

namespace valdoria {
namespace {

std::string BoxText(const SubstanceFill& fill, const char* name) {
  for (const NamedText& box : fill.boxes) {
    if (box.name == name) return box.text;
  }
  return "(none)";
}

GasCase MethaneReceiver() {
  GasCase c;
  c.mediumIndex = kMediumOtherGas;
  c.mediumText = "其他气体";
  c.designPressure = "1.6";
  c.designTemperature = "40";
  c.pipeInnerDiameter = "100";
  c.inletVelocity = "15";
  return c;
}

TEST(SubstanceFill, GasBoxesAtTheReliefStateAndWhatStopsThem) {
  const Substance& methane = *FindSubstance("methane");
  const SubstanceFill fill = GasSubstanceFill(methane, "1.6", "40");
  EXPECT_TRUE(fill.message.empty()) << fill.message;
  EXPECT_EQ(BoxText(fill, "Text10"), "16.043");
  EXPECT_EQ(BoxText(fill, "Text12"), FormatFixed(16.043 / 22.414, "##0.000"));
  // Z at Pd = 1.86 MPa and 313.15 K, not at the design pressure.
  EXPECT_EQ(BoxText(fill, "Text9"),
            FormatFixed(*Compressibility(methane, 1.86, 313.15), "##0.000"));
  EXPECT_NE(BoxText(fill, "Text9"), FormatFixed(*Compressibility(methane, 1.6, 313.15), "##0.000"));

  // Without the relief state: M, k and ρ′ at once, Z once P and t are typed.
  for (const auto& [p, t] : {std::pair{"", "40"}, std::pair{"1.6", ""}, std::pair{"abc", "40"}}) {
    const SubstanceFill waiting = GasSubstanceFill(methane, p, t);
    EXPECT_EQ(BoxText(waiting, "Text9"), "(none)") << p << "/" << t;
    EXPECT_EQ(BoxText(waiting, "Text10"), "16.043") << p << "/" << t;
    EXPECT_EQ(BoxText(waiting, "Text11"), BoxText(fill, "Text11")) << p << "/" << t;
    EXPECT_EQ(BoxText(waiting, "Text12"), BoxText(fill, "Text12")) << p << "/" << t;
    EXPECT_EQ(waiting.message,
              "已填入甲烷的M、k和ρ′。压缩系数Z按泄放状态（Pd=1.1P+0.1，T=t+273.15）计算：请填写设计"
              "压力P和设计温度t，填好后Z即填入。");
    EXPECT_NE(waiting.waitsFor.find("请先填写设计压力P和设计温度t"), std::string::npos);
  }
  EXPECT_TRUE(fill.waitsFor.empty());
  const SubstanceFill noPressure = LiquefiedSubstanceFill(*FindSubstance("propane"), "");
  EXPECT_EQ(BoxText(noPressure, "Text5"), "44.096");
  EXPECT_EQ(BoxText(noPressure, "Text7"), "(none)");
  EXPECT_EQ(BoxText(noPressure, "Text8"), "(none)");
  EXPECT_NE(noPressure.message.find("请填写设计压力P，填好后Z和q即填入"), std::string::npos);
  // Propane at 20 ℃ and Pd 2.3 MPa is a liquid: no Z, and the message says why.
  const SubstanceFill liquid = GasSubstanceFill(*FindSubstance("propane"), "2", "20");
  EXPECT_EQ(BoxText(liquid, "Text9"), "(none)");
  EXPECT_EQ(BoxText(liquid, "Text10"), "44.096");
  EXPECT_NE(liquid.message.find("为液体"), std::string::npos);

  // Liquefied: the saturated vapour at Pd; above Pc only M and k.
  const SubstanceFill propane = LiquefiedSubstanceFill(*FindSubstance("propane"), "1.8");
  const LiquefiedFill at = *FillLiquefied(*FindSubstance("propane"), 1.1 * 1.8 + 0.1);
  EXPECT_EQ(BoxText(propane, "Text7"), FormatFixed(at.z, "##0.000"));
  EXPECT_EQ(BoxText(propane, "Text8"), FormatFixed(at.q, "##0.0"));
  const SubstanceFill beyond = LiquefiedSubstanceFill(*FindSubstance("propane"), "4");
  EXPECT_EQ(beyond.boxes.size(), 2u);
  EXPECT_NE(beyond.message.find("临界压力"), std::string::npos);
}

// With the set pressure ps stated the calculation takes Pd = 1.1ps + 0.1, and so does the pick:
// carbon dioxide at P 6, ps 3, 40 ℃ has Z at Pd 3.4 MPa (0.838), not at 6.7 MPa (0.617).
TEST(SubstanceFill, AtTheReliefStateOfAStatedSetPressure) {
  const Substance& co2 = *FindSubstance("CO2");
  const Substance& propane = *FindSubstance("propane");
  const struct {
    const char* name;
    SubstanceFill fill;
    const char* box;
    std::string text;  // "(none)": not filled
    const char* says;  // in the message; "" for none
  } rows[] = {
      {"gas, ps 3", GasSubstanceFill(co2, "6", "40", "3"), "Text9",
       FormatFixed(*Compressibility(co2, 3.4, 313.15), "##0.000"), ""},
      {"gas, ps blank: P", GasSubstanceFill(co2, "6", "40", " "), "Text9",
       FormatFixed(*Compressibility(co2, 6.7, 313.15), "##0.000"), ""},
      {"gas, ps not a number", GasSubstanceFill(co2, "6", "40", "3x"), "Text9", "(none)",
       "请填写整定压力ps和设计温度t"},
      // Propane at 20 ℃: liquid at the Pd of P 2 (2.3 MPa), a gas at that of ps 0.5 (0.65 MPa).
      {"gas, liquid at the Pd of P, a gas at the Pd of ps",
       GasSubstanceFill(propane, "2", "20", "0.5"), "Text9",
       FormatFixed(*Compressibility(propane, 0.65, 293.15), "##0.000"), ""},
      {"liquefied, ps 1.2", LiquefiedSubstanceFill(propane, "1.8", "1.2"), "Text7",
       FormatFixed(FillLiquefied(propane, 1.42)->z, "##0.000"), ""},
      {"liquefied, ps above Pc's reach", LiquefiedSubstanceFill(propane, "1.8", "4"), "Text7",
       "(none)", "临界压力"},
      {"liquefied, ps not a number", LiquefiedSubstanceFill(propane, "1.8", "abc"), "Text7",
       "(none)", "请填写整定压力ps"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(BoxText(row.fill, row.box), row.text);
    if (*row.says == '\0') {
      EXPECT_TRUE(row.fill.message.empty()) << row.fill.message;
    } else {
      EXPECT_NE(row.fill.message.find(row.says), std::string::npos) << row.fill.message;
    }
  }
  EXPECT_EQ(BoxText(GasSubstanceFill(co2, "6", "40", "3"), "Text9"), "0.838");
  EXPECT_EQ(BoxText(GasSubstanceFill(co2, "6", "40"), "Text9"), "0.617");
}

// The pick adds notes and the statement's words; the numbers are those of the same texts
// typed by hand.
TEST(SubstanceCase, APickComputesAsTheSameTextsTypedByHand) {
  GasCase picked = MethaneReceiver();
  for (const NamedText& box : GasSubstanceFill(*FindSubstance("methane"), "1.6", "40").boxes) {
    for (const auto& [control, field] : kGasInputBoxes) {
      if (box.name == control) picked.*field = box.text;
    }
  }
  GasCase typed = picked;
  picked.substance = {"methane", {"Text9", "Text10", "Text11", "Text12"}, {}};
  GasVariables a, b;
  const GasComputation withPick = ComputeGasCase(picked, a);
  const GasComputation byHand = ComputeGasCase(typed, b);
  ASSERT_FALSE(withPick.stopped);
  EXPECT_EQ(withPick.shown.dischargeArea, byHand.shown.dischargeArea);
  EXPECT_EQ(withPick.shown.reliefRate, byHand.shown.reliefRate);
  EXPECT_FALSE(withPick.shown.dischargeArea.empty());

  LiquefiedCase sphere;
  sphere.vessel = VesselType::Spherical;
  sphere.designPressure = "1.8";
  sphere.designTemperature = "50";
  sphere.vesselLength = "10";
  sphere.outerDiameter = "10";
  sphere.environmentFactor = "1";
  for (const NamedText& box : LiquefiedSubstanceFill(*FindSubstance("propane"), "1.8").boxes) {
    for (const auto& [control, field] : kLiquefiedInputBoxes) {
      if (box.name == control) sphere.*field = box.text;
    }
  }
  LiquefiedCase sphereTyped = sphere;
  sphere.substance = {"propane", {"Text5", "Text6", "Text7", "Text8"}, {}};
  LiquefiedVariables c, d;
  EXPECT_EQ(ComputeLiquefiedCase(sphere, c).shown.dischargeArea,
            ComputeLiquefiedCase(sphereTyped, d).shown.dischargeArea);
}

TEST(SubstanceCase, TheRecordCarriesThePickOnlyWhenThereIsOne) {
  GasCase c = MethaneReceiver();
  const GasVariables vars;
  const std::string plain = CaseXml(GasRecord(c, vars, {}));
  EXPECT_NE(plain.find("format=\"1\""), std::string::npos);
  EXPECT_EQ(plain.find("substance"), std::string::npos);

  c.substance = {"methane", {"Text9", "Text10", "Text11", "Text12"}, {"Text11"}};
  const std::string xml = CaseXml(GasRecord(c, vars, {}));
  EXPECT_NE(xml.find("format=\"2\""), std::string::npos);
  EXPECT_NE(xml.find("<substance key=\"methane\">"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<box name=\"Text11\" state=\"typed\"/>"), std::string::npos) << xml;
  EXPECT_EQ(GasCaseOf(ParseCaseXml(xml)), c);

  // What this version cannot stand behind is refused, naming it.
  const struct {
    const char* name;
    std::string from, to, says;
  } rows[] = {
      {"unknown key", "key=\"methane\"", "key=\"unobtainium\"", "unobtainium"},
      {"box a pick does not fill", "name=\"Text9\" state", "name=\"Text1\" state", "Text1"},
      {"unknown state", "state=\"typed\"", "state=\"guessed\"", "Text11"},
  };
  for (const auto& row : rows) {
    std::string bad = xml;
    bad.replace(bad.find(row.from), row.from.size(), row.to);
    try {
      GasCaseOf(ParseCaseXml(bad));
      ADD_FAILURE() << row.name << ": accepted";
    } catch (const CaseFormatError& error) {
      EXPECT_NE(std::string(error.what()).find(row.says), std::string::npos)
          << row.name << ": " << error.what();
    }
  }
}

std::vector<std::string> StatementParagraphs(const GasCase& c, GasVariables& vars) {
  CollectedMessages messages;
  ReportWriter w(messages);
  WriteGasCaseStatement(c, vars, {}, w);
  if (w.document() == nullptr) return {};
  return VisibleTextOf(*w.document()).paragraphs;
}

TEST(SubstanceCase, TheStatementNamesThePickedMediumAndItsSources) {
  GasCase c = MethaneReceiver();
  for (const NamedText& box : GasSubstanceFill(*FindSubstance("methane"), "1.6", "40").boxes) {
    for (const auto& [control, field] : kGasInputBoxes) {
      if (box.name == control) c.*field = box.text;
    }
  }
  GasVariables vars;
  const GasComputation done = ComputeGasCase(c, vars);
  const std::vector<std::string> without = StatementParagraphs(done.shown, vars);
  GasCase picked = done.shown;
  picked.substance = {"methane", {"Text9", "Text10", "Text11", "Text12"}, {}};
  const std::vector<std::string> with = StatementParagraphs(picked, vars);
  ASSERT_EQ(with.size(), without.size() + 1);
  EXPECT_EQ(without[4].rfind("介质：用户自己输入        气体特征系数：C=", 0), 0u) << without[4];
  EXPECT_EQ(with[4].rfind("介质：甲烷（CH4）        气体特征系数：C=", 0), 0u) << with[4];
  EXPECT_EQ(with[18], SourceLine(*FindSubstance("methane"), false));
  for (std::size_t n = 0; n < without.size(); ++n) {
    if (n != 4 && n < 18) {
      EXPECT_EQ(with[n], without[n]) << n;
    }
  }
  // Air keeps its statement whatever the case remembers of a pick.
  picked.mediumIndex = kMediumAir;
  GasCase air = picked;
  air.substance = {};
  EXPECT_EQ(StatementParagraphs(picked, vars), StatementParagraphs(air, vars));
}

}  // namespace
}  // namespace valdoria
