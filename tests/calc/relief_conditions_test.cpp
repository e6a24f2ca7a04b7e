#include "calc/relief/relief_conditions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "calc/numbers/format_fixed.h"
#include "calc/numbers/parse_number.h"
#include "calc/properties/iapws_if97.h"
#include "calc/relief/fire_exposure.h"
#include "calc/relief/gas_relief.h"
#include "calc/review/relief_review.h"
#include "calc/review/review.h"
#include "case/kinds/shared_inputs.h"
#include "case/notes/note_messages.h"
#include "gas_boxes.h"
#include "statements/relief_condition_lines.h"
#include "tests/calc/failure_message.h"

namespace valdoria {
namespace {

GasBoxes Other(std::string p, std::string z, std::string m, std::string k, std::string ρ1) {
  GasBoxes boxes = Boxes(std::move(p), "20", "50", "15");
  boxes.compressibility = std::move(z);
  boxes.molarMass = std::move(m);
  boxes.adiabaticExponent = std::move(k);
  boxes.standardDensity = std::move(ρ1);
  return boxes;
}

GasBoxes Steam(std::string p, std::string ρ) {
  GasBoxes boxes = Boxes(std::move(p), "", "50", "15");
  boxes.steamDensity = std::move(ρ);
  return boxes;
}

// P, t, L, D0, M, k, Z, q, F, h1, δ, λ as typed.
LiquefiedBoxes Typical(std::string p = "1.6") {
  return {{std::move(p), "50", "10", "2", "44", "1.13", "0.9", "350", "1", "3", "50", "0.2"}};
}

ReliefConditions Conditions(std::vector<std::pair<std::string, std::string>> stated) {
  ReliefConditions conditions;
  for (auto& [key, text] : stated) EXPECT_TRUE(SetReliefCondition(conditions, key, text)) << key;
  return conditions;
}

// What one calculation leaves behind: every module variable with its kind, the results, or
// the message it stopped with.
template <class Variables>
std::string Outcome(const Variables& vars, const std::vector<std::string>& results) {
  std::string text;
  for (const auto& [name, value] : NamedVariables(vars)) {
    text += std::string(name) + "=" + std::to_string(static_cast<int>(value->kind())) + ":" +
            value->TextForm() + ";";
  }
  for (const std::string& result : results) text += "|" + result;
  return text;
}

std::string GasOutcome(int medium, const GasBoxes& boxes, const ReliefConditions* conditions) {
  GasVariables vars;
  try {
    const GasResults out = conditions ? CalculateGasRelief(medium, boxes, vars, *conditions)
                                      : CalculateGasRelief(medium, boxes, vars);
    return Outcome(vars, {out.reliefRate.value_or("-"), out.dischargeArea.value_or("-"),
                          out.throatDiameter.value_or("-"), out.filledSteamDensity.value_or("-"),
                          std::to_string(vars.Xz)});
  } catch (const CalcError& error) {
    return Outcome(vars, {StopMessage(error, CaseWindow::Gas)});
  }
}

std::string LiquefiedOutcome(const LiquefiedBoxes& boxes, LiquefiedChoices choices,
                             const ReliefConditions* conditions) {
  LiquefiedVariables vars;
  try {
    const LiquefiedResults out = conditions
                                     ? CalculateFireExposure(boxes, choices, vars, *conditions)
                                     : CalculateFireExposure(boxes, choices, vars);
    return Outcome(vars, {out.reliefRate, out.dischargeArea, out.throatDiameter});
  } catch (const CalcError& error) {
    return Outcome(vars, {StopMessage(error, CaseWindow::Liquefied)});
  }
}

// Conditions at their defaults: nothing stated, or stated as blanks.
std::vector<ReliefConditions> Defaults() {
  ReliefConditions blanks;
  blanks.reliefRate = "5000";  // unused while the rate is calculated
  blanks.dischargeCoefficient = " ";
  blanks.outletPressure = "";
  blanks.setPressure = "\t";
  return {ReliefConditions{}, blanks};
}

// With the conditions at their defaults every module variable, its kind and text form, and every
// result or stop message is that of the calculation without conditions; the expected results
// are the method's, the limits at which it stops included.
TEST(ReliefConditions, AtTheirDefaultsBothCalculationsAreTheMethods) {
  GasBoxes steamHigh = Steam("20", "100");
  const struct {
    const char* name;
    int medium;
    GasBoxes boxes;
    const char* expected;  // the result boxes, or the message the calculation stops with
  } gasCases[] = {
      {"air", kMediumAir, Boxes("1.0", "20", "50", "15"), "1534.249|231.206|17.162"},
      {"air, Pd below P0", kMediumAir, Boxes("0.01", "20", "50", "15"),
       "计算失败：气体绝热系数k与设计压力P使亚临界流动的压力函数不大于0（负数不能开方）。"},
      {"nitrogen, subcritical", kMediumNitrogen, Boxes("0.1145", "", "50", "15"),
       "300.015|236.953|17.374"},
      // ρ = 273·1.977·(10·2.3)/293/0.95 = 44.597, Ws = 50²·2.83e-3·44.597·15 = 4732.857.
      {"other gas", kMediumOtherGas, Other("2", "0.95", "44.01", "1.3", "1.977"),
       "4732.857|301.918|19.611"},
      {"other gas, k typed 1.3x", kMediumOtherGas, Other("2", "0.95", "44.01", "1.3x", "1.977"),
       "计算失败：气体绝热系数k中输入的“1.3x”不全是数字，只读到了1."
       "3，计算无法进行：请只输入一个数（半角数字，小数点用“.”，不带逗号和单位）。"},
      {"steam", kMediumSteam, Steam("1", "5.1"), "541.238|132.170|12.976"},
      {"steam, blank density", kMediumSteam, Steam("1", ""), "0.000|0.000|0.000"},
      // P0/Pd = 0.12/0.111 above 0.577: no longer critical flow, where the steam formula holds.
      {"steam, Pd below P0", kMediumSteam, Steam("0.01", "0.6"),
       "计算失败：设计压力P使P0/Pd高于饱和水蒸气的临界压力比0.577，蒸汽流经安全阀已不是临界流动，"
       "A=Ws/(5.25KPd)不适用：请改按其他气体计算（水蒸气M=18.015，k=1.135，Z取泄放状态下的值）（没"
       "有适用的计算公式）。"},
      {"steam above 22 MPa", kMediumSteam, steamHigh,
       "计算失败：设计压力P过高：泄放压力Pd超过22MPa，饱和水蒸气不存在（没有适用的计算公式）。"},
      {"liquefied selected", kMediumLiquefied, Boxes("", "", "", ""), "-|-|-"},
      {"no medium", kMediumNone, Boxes("1.0", "20", "50", "15"), "-|-|-"},
  };
  for (const auto& c : gasCases) {
    const std::string without = GasOutcome(c.medium, c.boxes, nullptr);
    EXPECT_NE(without.find(std::string("|") + c.expected), std::string::npos) << c.name;
    for (const ReliefConditions& conditions : Defaults()) {
      EXPECT_EQ(GasOutcome(c.medium, c.boxes, &conditions), without) << c.name;
    }
  }
  const struct {
    const char* name;
    LiquefiedBoxes boxes;
    LiquefiedChoices choices;
    const char* expected;
  } liquefiedCases[] = {
      {"hemispherical",
       Typical(),
       {VesselType::HemisphericalHeads, Insulation::None},
       "21716.961|1841.065|48.428"},
      {"elliptical",
       Typical(),
       {VesselType::EllipticalHeads, Insulation::None},
       "22779.797|1931.167|49.599"},
      {"vertical, insulated",
       Typical(),
       {VesselType::Vertical, Insulation::Adequate},
       "198.770|16.851|4.633"},
      {"spherical, subcritical",
       Typical("0.05"),
       {VesselType::Spherical, Insulation::None},
       "3286.995|3748.892|69.106"},
      {"Pd below P0",
       Typical("0.01"),
       {VesselType::Spherical, Insulation::None},
       "计算失败：气体绝热系数k与设计压力P使亚临界流动的压力函数不大于0（负数不能开方）。"},
      {"blank latent heat",
       [] {
         LiquefiedBoxes boxes = Typical();
         boxes[LiquefiedBox::LatentHeat] = "";
         return boxes;
       }(),
       {VesselType::Spherical, Insulation::None},
       "计算失败：气体汽化潜热q为空（按0计算），计算无法进行：请填写气体汽化潜热q。"},
  };
  for (const auto& c : liquefiedCases) {
    const std::string without = LiquefiedOutcome(c.boxes, c.choices, nullptr);
    EXPECT_NE(without.find(std::string("|") + c.expected), std::string::npos) << c.name;
    for (const ReliefConditions& conditions : Defaults()) {
      EXPECT_EQ(LiquefiedOutcome(c.boxes, c.choices, &conditions), without) << c.name;
    }
  }
  for (const ReliefConditions& conditions : Defaults()) EXPECT_TRUE(AllAtDefault(conditions));
}

TEST(ReliefConditions, StatedConditionsFeedTheModuleVariables) {
  const ReliefConditions stated = Conditions({{"relief-rate", " 5000 "},
                                              {"discharge-coefficient", "0.750"},
                                              {"outlet-pressure", "0.25"},
                                              {"set-pressure", "0.9"}});
  GasVariables gas;
  const GasResults out = CalculateGasRelief(kMediumAir, Boxes("1.0", "20", "", ""), gas, stated);
  EXPECT_EQ(gas.ke, CalcValue::Number(0.75));
  EXPECT_EQ(gas.po, CalcValue::Number(0.25));
  EXPECT_EQ(gas.pd, CalcValue::Text("1.090"));  // 1.1 × 0.9 + 0.1
  EXPECT_EQ(gas.i, CalcValue::Text("0.229"));   // 0.25 / 1.09
  EXPECT_EQ(out.reliefRate, "5000.000");        // the pipe's blank d and v play no part
  // Critical flow by hand with the stated K and Pd: W / (0.076·C·K·Pd·√(M/Z/T)).
  const double expected = 5000 / (0.076 * 356.060 * 0.75 * 1.09 * std::sqrt(28.96 / 1 / 293.0));
  EXPECT_NEAR(ParseNumber(*out.dischargeArea), expected, 0.0006);

  // Saturated steam: A = W/5.25/K/Pd with the stated K and Pd.
  const GasResults steam = CalculateGasRelief(kMediumSteam, Steam("1.0", "5.1"), gas, stated);
  EXPECT_EQ(steam.reliefRate, "5000.000");
  EXPECT_NEAR(ParseNumber(*steam.dischargeArea), 5000 / 5.25 / 0.75 / 1.09, 0.0006);

  LiquefiedBoxes boxes = Typical();
  boxes[LiquefiedBox::LatentHeat] = "";  // a known rate needs no fire-exposure inputs
  LiquefiedVariables liquefied;
  const LiquefiedResults fire =
      CalculateFireExposure(boxes, {VesselType::Spherical, Insulation::None}, liquefied, stated);
  EXPECT_EQ(liquefied.ke, CalcValue::Number(0.75));
  EXPECT_EQ(liquefied.po, CalcValue::Number(0.25));
  EXPECT_EQ(liquefied.pd, CalcValue::Text("1.090"));
  EXPECT_EQ(liquefied.i, CalcValue::Text("0.229"));
  EXPECT_EQ(liquefied.ws, CalcValue::Number(5000));
  EXPECT_EQ(fire.reliefRate, "5000.000");
  EXPECT_DOUBLE_EQ(liquefied.Ar.TryNumeric().value(), 1.57 * 2 * 2);  // still computed
}

TEST(ReliefConditions, VolumeFlowTimesTheStandardDensity) {
  const ReliefConditions stated = Conditions({{"volume-flow", "1000"}});
  const struct {
    int medium;
    GasBoxes boxes;
    const char* ws;
  } cases[] = {{kMediumAir, Boxes("1", "20", "", ""), "1293.000"},
               {kMediumNitrogen, Boxes("1", "20", "", ""), "1251.000"},
               {kMediumOtherGas, Other("1", "1", "44.01", "1.3", "1.9768"), "1977.000"}};
  for (const auto& c : cases) {
    GasVariables vars;
    EXPECT_EQ(CalculateGasRelief(c.medium, c.boxes, vars, stated).reliefRate, c.ws) << c.medium;
  }
}

TEST(ReliefConditions, StopNamingTheCondition) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> stated;
    int medium;  // kMediumLiquefied: the liquefied-gas window
    CalcErrorKind kind;
    const char* message;
  } cases[] = {
      {"K not a number",
       {{"discharge-coefficient", "0.7x"}},
       kMediumAir,
       CalcErrorKind::TypeMismatch,
       "计算失败：额定泄放系数K的值无效（不是有效的数值）。"},
      {"K full-width",
       {{"discharge-coefficient", "０.７"}},
       kMediumLiquefied,
       CalcErrorKind::TypeMismatch,
       "计算失败：额定泄放系数K的值无效（不是有效的数值）。"},
      {"K zero",
       {{"discharge-coefficient", "0"}},
       kMediumAir,
       CalcErrorKind::OutOfRange,
       "计算失败：额定泄放系数K必须大于0（超出允许的范围）。"},
      {"K above 1",
       {{"discharge-coefficient", "75"}},
       kMediumLiquefied,
       CalcErrorKind::OutOfRange,
       "计算失败：额定泄放系数K不能大于1（超出允许的范围）。"},
      {"P0 at Pd",
       {{"outlet-pressure", "1.2"}},
       kMediumAir,
       CalcErrorKind::OutOfRange,
       "计算失败：排放侧压力P0不低于泄放压力Pd，安全阀不能排放（超出允许的范围）。"},
      {"P0 above Pd, steam",
       {{"outlet-pressure", "1.5"}},
       kMediumSteam,
       CalcErrorKind::OutOfRange,
       "计算失败：排放侧压力P0不低于泄放压力Pd，安全阀不能排放（超出允许的范围）。"},
      {"ps so low that Pd is below P0",
       {{"set-pressure", "0.01"}},
       kMediumLiquefied,
       CalcErrorKind::OutOfRange,
       "计算失败：排放侧压力P0不低于泄放压力Pd，安全阀不能排放（超出允许的范围）。"},
      {"P0 negative",
       {{"outlet-pressure", "-0.1"}},
       kMediumAir,
       CalcErrorKind::OutOfRange,
       "计算失败：排放侧压力P0为绝对压力，不能为负数（超出允许的范围）。"},
      {"ps not a number",
       {{"set-pressure", "1.6MPa"}},
       kMediumAir,
       CalcErrorKind::TypeMismatch,
       "计算失败：整定压力ps的值无效（不是有效的数值）。"},
      {"ps zero",
       {{"set-pressure", "0"}},
       kMediumLiquefied,
       CalcErrorKind::OutOfRange,
       "计算失败：整定压力ps必须大于0（超出允许的范围）。"},
      // Pd = 1.1ps + 0.1 from a ps near a double's limit: P0/Pd leaves the range, naming ps.
      {"ps that makes P0/Pd leave the range",
       {{"set-pressure", "1e308"}},
       kMediumAir,
       CalcErrorKind::Overflow,
       "计算失败：整定压力ps的值无效（数值超出范围）。"},
      {"ps that makes P0/Pd leave the range, liquefied gas",
       {{"set-pressure", "1e307"}},
       kMediumLiquefied,
       CalcErrorKind::Overflow,
       "计算失败：整定压力ps的值无效（数值超出范围）。"},
      {"known rate blank",
       {{"relief-rate", " "}},
       kMediumAir,
       CalcErrorKind::TypeMismatch,
       "计算失败：已知安全泄放量Ws为空（不是有效的数值）。"},
      {"known rate zero",
       {{"relief-rate", "0"}},
       kMediumLiquefied,
       CalcErrorKind::OutOfRange,
       "计算失败：已知安全泄放量Ws必须大于0（超出允许的范围）。"},
      {"known rate beyond range",
       {{"relief-rate", "1e999"}},
       kMediumAir,
       CalcErrorKind::Overflow,
       "计算失败：已知安全泄放量Ws的值无效（数值超出范围）。"},
      {"volume flow for steam",
       {{"volume-flow", "100"}},
       kMediumSteam,
       CalcErrorKind::NoFormula,
       "计算失败：已知体积流量Qv不能用于饱和水蒸气（没有标况下密度ρ'）：请给出已知安全泄放量Ws（"
       "没有适用的计算公式）。"},
      {"volume flow for liquefied gas",
       {{"volume-flow", "100"}},
       kMediumLiquefied,
       CalcErrorKind::NoFormula,
       "计算失败：已知体积流量Qv只用于气体：液化气体请给出已知安全泄放量Ws（没有适用的计算公式）"
       "。"},
  };
  for (const auto& c : cases) {
    const ReliefConditions conditions = Conditions(c.stated);
    try {
      if (c.medium == kMediumLiquefied) {
        LiquefiedVariables vars;
        CalculateFireExposure(Typical(), {VesselType::Spherical, Insulation::None}, vars,
                              conditions);
      } else {
        GasVariables vars;
        CalculateGasRelief(c.medium, Steam("1", "5.1"), vars, conditions);
      }
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const CalcError& error) {
      EXPECT_EQ(error.kind(), c.kind) << c.name;
      const CaseWindow window =
          c.medium == kMediumLiquefied ? CaseWindow::Liquefied : CaseWindow::Gas;
      const NoteRendering stop = RenderStopText(error, window);
      EXPECT_EQ(stop.text, c.message) << c.name;
      EXPECT_TRUE(stop.lacking.empty()) << c.name;
    }
  }
  // The standard density converts the volume flow: a blank one stops, naming it.
  GasVariables vars;
  EXPECT_EQ(test::FailureMessage(CaseWindow::Gas,
                                 [&] {
                                   CalculateGasRelief(kMediumOtherGas,
                                                      Other("1", "1", "44", "1.3", ""), vars,
                                                      Conditions({{"volume-flow", "100"}}));
                                 }),
            "计算失败：气体标况下密度ρ'为空（按0计算），计算无法进行：请填写气体标况下密度ρ'。");
}

// The steam tables fill a blank box only when asked, only while the pipe gives the rate, and
// never over a typed density.
TEST(ReliefConditions, BlankSteamDensityFromTheSteamTables) {
  ReliefConditions fill;
  fill.fillSteamDensity = true;
  GasVariables vars;
  GasResults out = CalculateGasRelief(kMediumSteam, Steam("1", " "), vars, fill);
  const std::string expected = FormatFixed(*SaturatedVapourDensity(1.2), "##0.000");
  EXPECT_EQ(expected, "6.126");
  EXPECT_EQ(out.filledSteamDensity, expected);
  EXPECT_EQ(vars.ρ, CalcValue::Text(expected));
  EXPECT_EQ(out.reliefRate, FormatFixed(50 * 50 * (2.83e-3 * 6.126 * 15), "##0.000"));

  out = CalculateGasRelief(kMediumSteam, Steam("1", "5.1"), vars, fill);
  EXPECT_FALSE(out.filledSteamDensity);
  EXPECT_EQ(vars.ρ, CalcValue::Text("5.1"));

  fill.rateSource = ReliefRateSource::MassFlow;
  fill.reliefRate = "900";
  out = CalculateGasRelief(kMediumSteam, Steam("1", ""), vars, fill);
  EXPECT_FALSE(out.filledSteamDensity);
  EXPECT_EQ(out.reliefRate, "900.000");

  out = CalculateGasRelief(kMediumAir, Steam("1", ""), vars, fill);
  EXPECT_FALSE(out.filledSteamDensity);
}

TEST(ReliefConditions, ReviewNotes) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> stated;
    int medium;
    const char* code;  // nullptr: no note
    const char* part;
  } cases[] = {
      {"defaults", {}, kMediumAir, nullptr, ""},
      {"certified K of a full-lift valve",
       {{"discharge-coefficient", "0.75"}},
       kMediumAir,
       nullptr,
       ""},
      {"K of a low-lift valve",
       {{"discharge-coefficient", "0.45"}},
       kMediumLiquefied,
       "discharge-coefficient-range",
       "额定泄放系数K=0.45不在全启式安全阀的0.60～0.90之内"},
      {"K above certified values",
       {{"discharge-coefficient", "0.95"}},
       kMediumAir,
       "discharge-coefficient-range",
       "K=0.95"},
      {"P0 absolute", {{"outlet-pressure", "0.3"}}, kMediumAir, nullptr, ""},
      {"P0 looks gauge",
       {{"outlet-pressure", "0.05"}},
       kMediumLiquefied,
       "outlet-pressure-gauge",
       "排放侧压力P0=0.05MPa低于大气压力0.1MPa"},
      {"ps below P", {{"set-pressure", "0.95"}}, kMediumAir, nullptr, ""},
      {"ps above P",
       {{"set-pressure", "1.3"}},
       kMediumAir,
       "set-pressure-above-design",
       "整定压力ps=1.3MPa高于设计压力P=1MPa，GB150不允许"},
      {"ps typed absolute",
       {{"set-pressure", "1.1"}},
       kMediumAir,
       "set-pressure-absolute",
       "整定压力ps=1.1MPa恰为设计压力P=1MPa加0.1MPa"},
      {"ps above P, liquefied",
       {{"set-pressure", "1.9"}},
       kMediumLiquefied,
       "set-pressure-above-design",
       "设计压力P=1.6MPa"},
      {"known rate the pipe carries", {{"relief-rate", "1500"}}, kMediumAir, nullptr, ""},
      {"known rate far above the pipe's",
       {{"relief-rate", "50000"}},
       kMediumAir,
       "relief-rate-pipe",
       "已知安全泄放量Ws=50000.000kg/h是进口管（d=50mm，v=15m/s，ρ=14.457kg/m³）"
       "按2.83×10^-3ρvd²通过的1534.249kg/h的32.59倍"},
      {"known rate far below the pipe's",
       {{"relief-rate", "500"}},
       kMediumAir,
       "relief-rate-pipe",
       "的0.33倍，而进口管可能送来更多气体"},
      {"volume flow far above the pipe's",
       {{"volume-flow", "10000"}},
       kMediumAir,
       "relief-rate-pipe",
       "由已知体积流量换算的安全泄放量Ws=12930.000kg/h"},
      {"known rate without pipe data", {{"relief-rate", "50000"}}, kMediumOtherGas, nullptr, ""},
  };
  for (const auto& c : cases) {
    const ReliefConditions conditions = Conditions(c.stated);
    std::vector<CaseNote> notes;
    if (c.medium == kMediumLiquefied) {
      LiquefiedVariables vars;
      const LiquefiedChoices sphere{VesselType::Spherical, Insulation::None};
      const LiquefiedResults results = CalculateFireExposure(Typical(), sphere, vars, conditions);
      notes = RenderNotes(ReviewFireExposureConditions(Typical(), sphere, conditions, results),
                          CaseWindow::Liquefied);
    } else {
      // The other gas is typed without pipe data.
      const GasBoxes boxes = c.medium == kMediumOtherGas
                                 ? [] {
                                     GasBoxes other = Other("1", "1", "28.96", "1.4", "1.293");
                                     other.pipeInnerDiameter = other.inletVelocity = "";
                                     return other;
                                   }()
                                 : Boxes("1", "20", "50", "15");
      GasVariables vars;
      const GasResults results = CalculateGasRelief(c.medium, boxes, vars, conditions);
      notes = RenderNotes(ReviewGasReliefConditions(c.medium, boxes, conditions, vars, results),
                          CaseWindow::Gas);
    }
    if (c.code == nullptr) {
      EXPECT_TRUE(notes.empty()) << c.name << ": " << (notes.empty() ? "" : notes[0].text);
      continue;
    }
    ASSERT_EQ(notes.size(), 1u) << c.name;
    EXPECT_EQ(notes[0].code, c.code) << c.name;
    EXPECT_NE(notes[0].text.find(c.part), std::string::npos) << c.name << ": " << notes[0].text;
  }
}

// Saturated steam is no longer critical once Pd falls below P0/0.577: the note follows the
// stated outlet pressure.
// Steam at Pd 1.2 MPa: with P0 0.12 the flow is critical (0.1 ≤ 0.577); a stated P0 of 0.8 makes
// P0/Pd 0.667, and the steam formula, for critical flow only, gives no valve: the calculation
// stops, naming P0 and what to do. A case of 2.0.0 sized it with the note instead; P0 0.69
// (0.575) is still critical.
TEST(ReliefConditions, SteamNoLongerCriticalStopsAtTheOutletPressure) {
  const struct {
    const char* p0;
    GasRules rules;
    const char* stop;  // in the message; nullptr: sized
    bool noted;        // steam-subcritical
  } rows[] = {
      {"", GasRules::Current, nullptr, false},
      {"0.69", GasRules::Current, nullptr, false},
      {"0.8", GasRules::Current, "计算失败：排放侧压力P0使P0/Pd高于饱和水蒸气的临界压力比0.577",
       false},
      {"0.8", GasRules::Release2_0, nullptr, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.p0) + (row.rules == GasRules::Current ? "" : ", as 2.0.0"));
    const ReliefConditions conditions = Conditions({{"outlet-pressure", row.p0}});
    GasVariables vars;
    const GasBoxes boxes = Steam("1", "6.1");
    if (row.stop != nullptr) {
      const std::string message = test::FailureMessage(CaseWindow::Gas, [&] {
        CalculateGasRelief(kMediumSteam, boxes, vars, conditions, row.rules);
      });
      EXPECT_NE(message.find(row.stop), std::string::npos) << message;
      EXPECT_NE(message.find("请改按其他气体计算"), std::string::npos) << message;
      continue;
    }
    const GasResults results = CalculateGasRelief(kMediumSteam, boxes, vars, conditions, row.rules);
    bool noted = false;
    for (const ReviewNote& note :
         ReviewGasCalculation(kMediumSteam, boxes, vars, results, row.rules)) {
      noted = noted || note.code == "steam-subcritical";
    }
    EXPECT_EQ(noted, row.noted);
  }
}

TEST(ReliefConditions, StatementLinesForStatedConditionsOnly) {
  EXPECT_TRUE(ReliefConditionLines({}).empty());
  EXPECT_TRUE(ReliefConditionLines(Defaults()[1]).empty());
  const ReliefConditions all = Conditions({{"set-pressure", "1.44"},
                                           {"outlet-pressure", " 0.250"},
                                           {"discharge-coefficient", "0.75"},
                                           {"relief-rate", "5000"}});
  EXPECT_EQ(ReliefConditionLines(all),
            (std::vector<std::string>{"已知安全泄放量：Ws=5000kg/h",
                                      "额定泄放系数：K=0.75（安全阀制造厂提供）",
                                      "排放侧压力：P0=0.25MPa（绝压）", "整定压力：ps=1.44MPa"}));
  EXPECT_EQ(ReliefConditionLines(Conditions({{"volume-flow", "3000"}})),
            std::vector<std::string>{"已知体积流量：Qv=3000Nm³/h（0℃、101.325kPa）"});
}

TEST(ReliefConditions, EveryOptionKeySetsItsCondition) {
  for (const InputRow<ReliefConditions>& row : kReliefInputs) {
    ReliefConditions conditions;
    ASSERT_TRUE(SetReliefCondition(conditions, row.option, "1")) << row.option;
    // The key's own text holds it, and its condition (source included) is the row's.
    const std::string* text = TextOf(row, conditions);
    ASSERT_NE(text, nullptr) << row.option;
    EXPECT_EQ(*text, "1") << row.option;
    EXPECT_FALSE(AllAtDefault(conditions)) << row.option;
  }
  ReliefConditions conditions;
  EXPECT_FALSE(SetReliefCondition(conditions, "relief_rate", "1"));
  EXPECT_TRUE(AllAtDefault(conditions));
  SetReliefCondition(conditions, "volume-flow", "1");
  EXPECT_EQ(conditions.rateSource, ReliefRateSource::VolumeFlow);
}

}  // namespace
}  // namespace valdoria

namespace valdoria {
namespace {

// A known rate in each unit the engineer may choose is the same relief rate as the rate typed in
// the unit the calculation takes, and so the same area and throat; a gauge P0 is P0 + 0.1
// absolute. Each case against its hand conversion.
TEST(RateUnits, EachUnitIsTheSameRateInTheUnitTheCalculationTakes) {
  using Stated = std::vector<std::pair<std::string, std::string>>;
  const GasBoxes co2 = Other("2", "0.95", "44.01", "1.3", "1.977");
  const struct {
    const char* name;
    bool liquefied;
    Stated given, same;
  } cases[] = {
      {"t/h",
       false,
       {{"relief-rate", "6"}, {"relief-rate-unit", "t/h"}},
       {{"relief-rate", "6000"}}},
      {"kg/s",
       false,
       {{"relief-rate", "2.5"}, {"relief-rate-unit", "kg/s"}},
       {{"relief-rate", "9000"}}},
      {"kg/h said",
       false,
       {{"relief-rate", "4000"}, {"relief-rate-unit", "kg/h"}},
       {{"relief-rate", "4000"}}},
      {"Nm3/min",
       false,
       {{"volume-flow", "25"}, {"relief-rate-unit", "Nm3/min"}},
       {{"volume-flow", "1500"}}},
      {"Nm³/h as the window shows it",
       false,
       {{"volume-flow", "1500"}, {"relief-rate-unit", "Nm³/h"}},
       {{"volume-flow", "1500"}}},
      // ρ = 273·1.977·(10·2.3)/293/0.95 = 44.597 kg/m³ at the relief state: 100 m³/h is 4459.7
      // kg/h.
      {"m3/h at the relief state",
       false,
       {{"volume-flow", "100"}, {"relief-rate-unit", "m3/h"}},
       {{"relief-rate", "4459.7"}}},
      {"gauge P0",
       false,
       {{"outlet-pressure", "0.15"}, {"outlet-pressure-basis", "gauge"}},
       {{"outlet-pressure", "0.25"}}},
      {"表压 P0",
       false,
       {{"outlet-pressure", "1.0"}, {"outlet-pressure-basis", "表压"}},
       {{"outlet-pressure", "1.1"}}},
      {"absolute said",
       false,
       {{"outlet-pressure", "0.3"}, {"outlet-pressure-basis", "absolute"}},
       {{"outlet-pressure", "0.3"}}},
      {"liquefied t/h",
       true,
       {{"relief-rate", "5"}, {"relief-rate-unit", "t/h"}},
       {{"relief-rate", "5000"}}},
      {"liquefied kg/s",
       true,
       {{"relief-rate", "0.5"}, {"relief-rate-unit", "kg/s"}},
       {{"relief-rate", "1800"}}},
      {"liquefied gauge P0",
       true,
       {{"outlet-pressure", "0.9"}, {"outlet-pressure-basis", "gauge"}},
       {{"outlet-pressure", "1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReliefConditions given = Conditions(c.given);
    const ReliefConditions same = Conditions(c.same);
    if (c.liquefied) {
      const LiquefiedChoices choices{VesselType::Spherical, Insulation::None};
      const std::string outcome = LiquefiedOutcome(Typical(), choices, &given);
      EXPECT_EQ(outcome, LiquefiedOutcome(Typical(), choices, &same));
      EXPECT_EQ(outcome.find("计算失败"), std::string::npos) << outcome;
    } else {
      const std::string outcome = GasOutcome(kMediumOtherGas, co2, &given);
      EXPECT_EQ(outcome, GasOutcome(kMediumOtherGas, co2, &same));
      EXPECT_EQ(outcome.find("计算失败"), std::string::npos) << outcome;
    }
  }
}

// A unit that is not of the rate's source, a basis that is neither, or a gauge P0 below vacuum
// stops the calculation naming the choice.
TEST(RateUnits, AUnitOrBasisThatDoesNotFitStops) {
  using Stated = std::vector<std::pair<std::string, std::string>>;
  const GasBoxes co2 = Other("2", "0.95", "44.01", "1.3", "1.977");
  const struct {
    const char* name;
    Stated given;
    const char* message;
  } cases[] = {
      {"a mass unit for a volume flow",
       {{"volume-flow", "100"}, {"relief-rate-unit", "t/h"}},
       "计算失败：泄放量单位不是所选泄放量来源的单位（质量流量：kg/h、t/h、kg/s；体积流量：Nm3/h、"
       "Nm3/min、m3/h）（超出允许的范围）。"},
      {"a volume unit for a mass flow",
       {{"relief-rate", "100"}, {"relief-rate-unit", "Nm3/h"}},
       "计算失败：泄放量单位不是所选泄放量来源的单位（质量流量：kg/h、t/h、kg/s；体积流量：Nm3/h、"
       "Nm3/min、m3/h）（超出允许的范围）。"},
      {"no unit at all",
       {{"relief-rate", "100"}, {"relief-rate-unit", "lb/h"}},
       "计算失败：泄放量单位不是所选泄放量来源的单位（质量流量：kg/h、t/h、kg/s；体积流量：Nm3/h、"
       "Nm3/min、m3/h）（超出允许的范围）。"},
      {"a basis that is neither",
       {{"outlet-pressure", "0.2"}, {"outlet-pressure-basis", "bar"}},
       "计算失败：排放侧压力P0的基准只能为绝压（absolute）或表压（gauge）（超出允许的范围）。"},
      {"gauge below vacuum",
       {{"outlet-pressure", "-0.2"}, {"outlet-pressure-basis", "gauge"}},
       "计算失败：排放侧压力P0为表压，不能低于-0.1MPa（绝对真空）（超出允许的范围）。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReliefConditions given = Conditions(c.given);
    const std::string outcome = GasOutcome(kMediumOtherGas, co2, &given);
    EXPECT_NE(outcome.find(c.message), std::string::npos) << outcome;
  }
}

// The statement shows a rate in the unit chosen and in the unit taken, a gauge P0 with its
// absolute value; the default units print as before.
TEST(RateUnits, StatementLinesShowBothUnits) {
  using Stated = std::vector<std::pair<std::string, std::string>>;
  const struct {
    const char* name;
    Stated given;
    std::vector<std::string> lines;
  } cases[] = {
      {"t/h",
       {{"relief-rate", "60"}, {"relief-rate-unit", "t/h"}},
       {"已知安全泄放量：Ws=60t/h=60000kg/h"}},
      {"kg/s",
       {{"relief-rate", "16.67"}, {"relief-rate-unit", "kg/s"}},
       {"已知安全泄放量：Ws=16.67kg/s=60012kg/h"}},
      {"kg/h said",
       {{"relief-rate", "5000"}, {"relief-rate-unit", "kg/h"}},
       {"已知安全泄放量：Ws=5000kg/h"}},
      {"Nm3/min",
       {{"volume-flow", "1.5"}, {"relief-rate-unit", "Nm3/min"}},
       {"已知体积流量：Qv=1.5Nm³/min=90Nm³/h（0℃、101.325kPa）"}},
      {"m3/h",
       {{"volume-flow", "100"}, {"relief-rate-unit", "m3/h"}},
       {"已知体积流量：Qv=100m³/h（泄放状态）"}},
      {"gauge P0",
       {{"outlet-pressure", "0.15"}, {"outlet-pressure-basis", "gauge"}},
       {"排放侧压力：P0=0.15MPa（表压）=0.25MPa（绝压）"}},
      {"absolute P0",
       {{"outlet-pressure", "0.15"}, {"outlet-pressure-basis", "absolute"}},
       {"排放侧压力：P0=0.15MPa（绝压）"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReliefConditionLines(Conditions(c.given)), c.lines);
  }
}

}  // namespace
}  // namespace valdoria
