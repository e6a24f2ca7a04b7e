// A medium of the media library applied to a case, as the window's button and --substance both
// apply it: which boxes take the library's texts, which keep what was typed, what is left
// blank and why, and the reason a calculation then stops with.
#include "case/apply_pick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case/kinds/window_traits.h"

namespace valdoria {
namespace {

GasCase OtherGas(const char* p, const char* t) {
  GasCase c;
  c.mediumIndex = kMediumOtherGas;
  c.mediumText = "其他气体";
  c.designPressure = p;
  c.designTemperature = t;
  c.pipeInnerDiameter = "80";
  c.inletVelocity = "15";
  return c;
}

LiquefiedCase Vessel(const char* p) {
  LiquefiedCase c;
  c.designPressure = p;
  c.designTemperature = "40";
  c.vesselLength = "10";
  c.outerDiameter = "2";
  c.environmentFactor = "1";
  return c;
}

TEST(ApplyPick, GasBoxesWhatIsKeptAndWhatIsLeftBlank) {
  const struct {
    const char* name;
    const char* substance;
    GasCase c;
    const char* typedMolarMass;  // typed into M before the pick
    PickOver over;
    bool applied;
    const char* molarMassAfter;
    std::vector<std::string> typedOver;
    std::vector<std::string_view> blank;
    const char* says;  // in the message; "" for none
  } rows[] = {
      {"methane fills all four",
       "methane",
       OtherGas("1.6", "40"),
       "",
       PickOver::BlankBoxes,
       true,
       "16.043",
       {},
       {},
       ""},
      {"an option given keeps its text",
       "methane",
       OtherGas("1.6", "40"),
       "17",
       PickOver::BlankBoxes,
       true,
       "17",
       {"Text10"},
       {},
       ""},
      {"the window's button writes over",
       "methane",
       OtherGas("1.6", "40"),
       "17",
       PickOver::EveryBox,
       true,
       "16.043",
       {},
       {},
       ""},
      {"propane liquid at the relief state",
       "propane",
       OtherGas("1.6", "40"),
       "",
       PickOver::BlankBoxes,
       true,
       "44.096",
       {},
       {"compressibility"},
       "下为液体"},
      {"no temperature: M, k and ρ′ at once, Z waits for t",
       "methane",
       OtherGas("1.6", ""),
       "17",
       PickOver::EveryBox,
       true,
       "16.043",
       {},
       {"compressibility"},
       "请填写设计压力P和设计温度t，填好后Z即填入"},
      {"below absolute zero: not called a liquid",
       "methane",
       OtherGas("1", "-300"),
       "",
       PickOver::BlankBoxes,
       true,
       "16.043",
       {},
       {"compressibility"},
       "设计温度t=-300℃不高于绝对零度（-273.15℃），泄放状态的温度T=t+273.15不为正：压缩系数Z未"
       "填入"},
      {"at absolute zero",
       "methane",
       OtherGas("1", "-273.15"),
       "",
       PickOver::BlankBoxes,
       true,
       "16.043",
       {},
       {"compressibility"},
       "设计温度t=-273.15℃不高于绝对零度"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    GasCase c = row.c;
    c.molarMass = row.typedMolarMass;
    const GasCase before = c;
    const AppliedPick done = ApplyPick<GasKind>(c, *FindSubstance(row.substance), row.over);
    EXPECT_EQ(done.applied, row.applied);
    EXPECT_EQ(c.molarMass, row.molarMassAfter);
    EXPECT_EQ(done.blank, row.blank);
    if (*row.says == '\0') {
      EXPECT_EQ(done.message, "");
    } else {
      EXPECT_NE(done.message.find(row.says), std::string::npos) << done.message;
    }
    // A pick waits for the relief state exactly when it has none to fill Z for.
    EXPECT_EQ(done.waitsFor.empty(), !c.designTemperature.empty()) << done.waitsFor;
    if (!row.applied) {
      EXPECT_EQ(c, before);  // a pick that fills nothing changes nothing
      continue;
    }
    EXPECT_EQ(c.substance.key, row.substance);
    EXPECT_EQ(c.substance.typedOver, row.typedOver);
    EXPECT_EQ(c.substance.filled.size(), row.blank.empty() ? 4u : 3u);
    EXPECT_FALSE(c.standardDensity.empty());
  }
}

TEST(ApplyPick, LiquefiedBoxesAtAndAboveTheCriticalPressure) {
  LiquefiedCase saturated = Vessel("1.8");
  const AppliedPick below =
      ApplyPick<LiquefiedKind>(saturated, *FindSubstance("propane"), PickOver::BlankBoxes);
  EXPECT_TRUE(below.blank.empty());
  EXPECT_FALSE(saturated.latentHeat.empty());

  LiquefiedCase beyond = Vessel("4");
  const AppliedPick above =
      ApplyPick<LiquefiedKind>(beyond, *FindSubstance("propane"), PickOver::BlankBoxes);
  EXPECT_EQ(above.blank, (std::vector<std::string_view>{"compressibility", "latentHeat"}));
  EXPECT_NE(above.message.find("不低于丙烷的临界压力"), std::string::npos) << above.message;

  // Sulphur dioxide at Pd 7.569 MPa (0.96 Pc) is below its Pc of 7.884 MPa: the correlation
  // finds no saturated vapour there, and the message must not say Pd is above Pc.
  LiquefiedCase near = Vessel("6.79");
  const AppliedPick close =
      ApplyPick<LiquefiedKind>(near, *FindSubstance("sulfur-dioxide"), PickOver::BlankBoxes);
  EXPECT_EQ(close.blank.size(), 2u);
  EXPECT_EQ(close.message.find("不低于"), std::string::npos) << close.message;
  EXPECT_NE(close.message.find("Pd=7.569MPa"), std::string::npos) << close.message;
  EXPECT_NE(close.message.find("Pc=7.884MPa"), std::string::npos) << close.message;
  // Further from it, at Pd 6.054 MPa, it fills all four.
  LiquefiedCase lower = Vessel("5.4127");
  const AppliedPick filled =
      ApplyPick<LiquefiedKind>(lower, *FindSubstance("sulfur-dioxide"), PickOver::BlankBoxes);
  EXPECT_TRUE(filled.blank.empty()) << filled.message;
}

// The calculation after a pick stops with the pick's sentence only when it stopped at a box the
// pick left blank; any other stop keeps the calculation's own reason.
TEST(ApplyPick, TheStopReasonIsThePicksWhereThePickLeftTheBoxBlank) {
  GasCase liquid = OtherGas("1.6", "40");
  const AppliedPick pick =
      ApplyPick<GasKind>(liquid, *FindSubstance("propane"), PickOver::BlankBoxes);
  GasVariables vars;
  const GasComputation stopped = GasKind::Compute(liquid, vars);
  ASSERT_TRUE(stopped.stopped);
  EXPECT_EQ(StopReason(pick, *stopped.stopped, CaseWindow::Gas), pick.message);

  GasCase elsewhere = OtherGas("1.6", "40");
  elsewhere.conditions.dischargeCoefficient = "2";  // Z is still blank, but K stops first
  const AppliedPick blankZ =
      ApplyPick<GasKind>(elsewhere, *FindSubstance("propane"), PickOver::BlankBoxes);
  ASSERT_EQ(blankZ.blank, std::vector<std::string_view>{"compressibility"});
  GasVariables more;
  const GasComputation k = GasKind::Compute(elsewhere, more);
  ASSERT_TRUE(k.stopped);
  EXPECT_EQ(k.stopped->input(), "dischargeCoefficient");
  EXPECT_EQ(StopReason(blankZ, *k.stopped, CaseWindow::Gas),
            "计算失败：额定泄放系数K不能大于1（超出允许的范围）。");
  EXPECT_EQ(StopReason(AppliedPick{}, *stopped.stopped, CaseWindow::Gas),
            "计算失败：气体压缩系数Z为空（按0计算），计算无法进行：请填写气体压缩系数Z。");
}

}  // namespace
}  // namespace valdoria
