// The tool tip a declared input shows, made from its row: what it is and its unit, its
// reviewed range and typical value, where the value comes from, and the media library's fill.
#include "case/kinds/input_tip.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "case/kinds/shared_inputs.h"
#include "case/kinds/window_traits.h"

namespace valdoria {
namespace {

// Stands in for a window's case: a row points at a member of its part, so one string is enough to
// write rows without a real kind.
struct Part {
  std::string text;
};

// Only the last row below is Text10, so the other three also prove that the media library line
// stays out of tips for boxes it does not fill.
constexpr std::string_view kFilled[] = {"Text10"};

// `name` becomes the test's suffix, so it must be unique and hold only characters GoogleTest
// accepts; `tip` is compared whole, line breaks included.
struct TipCase {
  const char* name;
  InputRow<Part> row;
  std::string tip;
};

// An absent part leaves no trace: without a unit the caption stands alone and 1.4 stays bare,
// where 1 with MPa reads 典型值1MPa; without range and typical value the second line goes entirely,
// not left blank.
const TipCase kTipCases[] = {
    {"ClosedRangeWithUnitAndTypicalValue",
     {"Text1",
      "Text1",
      "pressure",
      "designPressure",
      "设计压力P",
      "MPa",
      "1",
      "取自容器的设计条件",
      Plausible::GasPressure,
      1,
      {&Part::text}},
     "设计压力P，单位MPa\n常见范围0.1～35MPa，超出时计算后给出校核提示；典型值1MPa\n"
     "取自容器的设计条件"},
    {"RangeOpenBelowOfAPureNumber",
     {"Text11",
      "Text11",
      "adiabatic-exponent",
      "adiabaticExponent",
      "气体绝热系数k",
      "",
      "1.4",
      "查物性手册",
      Plausible::Exponent,
      1,
      {&Part::text}},
     "气体绝热系数k\n常见范围大于1、不超过1.67，超出时计算后给出校核提示；典型值1.4\n查物性手册"},
    {"NoRangeAndNoTypicalValue",
     {"ReliefRate",
      "relief-rate",
      "relief-rate",
      "knownReliefRate",
      "已知安全泄放量Ws",
      "kg/h",
      "",
      "工艺给定",
      std::nullopt,
      1,
      {&Part::text}},
     "已知安全泄放量Ws，单位kg/h\n工艺给定"},
    {"FilledByTheMediaLibrary",
     {"Text10",
      "Text10",
      "molar-mass",
      "molarMass",
      "气体摩尔质量M",
      "kg/kmol",
      "29",
      "查物性手册",
      Plausible::MolarMass,
      1,
      {&Part::text}},
     "气体摩尔质量M，单位kg/kmol\n常见范围2～360kg/kmol，超出时计算后给出校核提示；典型值"
     "29kg/kmol\n查物性手册\n可用“介质库”按所选介质填入，填入后仍可修改"},
};

class InputTipTest : public ::testing::TestWithParam<TipCase> {};

TEST_P(InputTipTest, SaysWhatTheRowDeclares) {
  EXPECT_EQ(InputTip(GetParam().row, kFilled), GetParam().tip);
}

INSTANTIATE_TEST_SUITE_P(Rows, InputTipTest, ::testing::ValuesIn(kTipCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every declared input says where its value comes from, and its tip carries its caption, its
// unit and, where the row has one, its reviewed range.
template <class Part>
void ExpectEveryRowExplained(std::span<const InputRow<Part>> rows,
                             std::span<const std::string_view> filled) {
  for (const InputRow<Part>& row : rows) {
    SCOPED_TRACE(std::string(row.id));
    EXPECT_FALSE(row.tip.empty()) << "no word on where the value comes from";
    const std::string tip = InputTip(row, filled);
    // Searching backwards from position 0 can match only at the start, so the caption must open
    // the tip.
    EXPECT_EQ(tip.rfind(std::string(row.caption), 0), 0u) << tip;
    if (!row.unit.empty()) {
      // Sought together with 单位, since the bare unit could also be found after the range or the
      // typical value.
      EXPECT_NE(tip.find("单位" + std::string(row.unit)), std::string::npos) << tip;
    }
    if (row.plausible) {
      // The expected words come from RangeText, so this proves the range is present; the table
      // above pins its wording.
      EXPECT_NE(tip.find(RangeText(RangeOf(*row.plausible))), std::string::npos) << tip;
    }
  }
}

TEST(InputTips, EveryDeclaredInputOfEveryWindowIsExplained) {
  {
    // Each block ends its trace, so a failure names one window only.
    SCOPED_TRACE("gas");
    // The part is spelled out because a span parameter cannot be deduced from an array.
    ExpectEveryRowExplained<GasCase>(GasKind::kInputs, GasKind::kFilledBoxes);
  }
  {
    SCOPED_TRACE("liquefied");
    ExpectEveryRowExplained<LiquefiedCase>(LiquefiedKind::kInputs, LiquefiedKind::kFilledBoxes);
  }
  {
    SCOPED_TRACE("liquid");
    ExpectEveryRowExplained<LiquidCase>(LiquidKind::kInputs, LiquidKind::kFilledBoxes);
  }
  {
    SCOPED_TRACE("relief conditions");
    ExpectEveryRowExplained<ReliefConditions>(kReliefInputs, {});
  }
}

}  // namespace
}  // namespace valdoria
