#include "calc/valve_sizes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statements/valve_lines.h"

namespace valdoria {
namespace {

const std::string kOutOfRange = "安全阀的喉径do超出标准范围，请核对输入的参数是否正确";

struct Case {
  CalcValue dt;
  int doMm;  // 0: out of range
  int dn;
  int failures;
};

TEST(SelectValveSize, RowsBoundsAndKinds) {
  const std::vector<Case> cases = {
      {CalcValue::Text("20.000"), 20, 32, 0},
      {CalcValue::Text("20.001"), 25, 40, 0},
      {CalcValue::Number(28.5), 32, 50, 0},
      {CalcValue::Number(32), 32, 50, 0},
      {CalcValue::Number(32.0000001), 50, 80, 0},
      {CalcValue::Text(" 64.9 "), 65, 100, 0},
      {CalcValue::Integer(100), 100, 150, 0},
      {CalcValue::Text("125.000"), 125, 200, 0},
      {CalcValue::Text("125.001"), 0, 0, 0},
      {CalcValue::Text("1E3"), 0, 0, 0},
      {CalcValue::Number(0), 20, 32, 0},
      {CalcValue::Text("-5.000"), 20, 32, 0},
      {CalcValue::Integer(-32768), 20, 32, 0},
      {CalcValue(), 20, 32, 0},
      // Not a number: both comparisons are reported and taken.
      {CalcValue::Text(""), 0, 0, 2},
      {CalcValue::Text("12mm"), 0, 0, 2},
  };
  for (const Case& c : cases) {
    CollectedMessages messages;
    ReportProcedure procedure(messages);
    const ValveSizeLines lines = SelectValveSize(c.dt, procedure);
    const std::string label = "dt=" + c.dt.TextForm();
    EXPECT_EQ(procedure.failures(), c.failures) << label;
    if (c.doMm == 0) {
      EXPECT_TRUE(lines.outOfRange) << label;
      EXPECT_EQ(lines.doLine, kOutOfRange) << label;
      EXPECT_EQ(lines.dnLine, "") << label;
      if (c.dt.kind() == CalcValue::Kind::Number || c.dt.kind() == CalcValue::Kind::Text) {
        if (c.failures == 0) {
          EXPECT_EQ(FindStandardValveSize(*c.dt.TryNumeric()), std::nullopt) << label;
        }
      }
    } else {
      EXPECT_FALSE(lines.outOfRange) << label;
      EXPECT_EQ(lines.doLine, "参考选用安全阀的喉径do=" + std::to_string(c.doMm) + "mm") << label;
      EXPECT_EQ(lines.dnLine, "参考选用的安全阀的公称直径：DN=" + std::to_string(c.dn) + "mm")
          << label;
      const auto row = FindStandardValveSize(*c.dt.TryNumeric());
      ASSERT_TRUE(row) << label;
      EXPECT_EQ(row->doMm, c.doMm) << label;
      EXPECT_EQ(row->dn, c.dn) << label;
    }
  }
}

TEST(SelectValveSize, TypeMismatchIsDescribedPerComparison) {
  CollectedMessages messages;
  ReportProcedure procedure(messages);
  SelectValveSize(CalcValue::Text("abc"), procedure);
  EXPECT_EQ(messages.shown, (std::vector<std::string>{
                                "安全阀的喉径dt“abc”不是数值，无法与20比较（类型不匹配）。",
                                "安全阀的喉径dt“abc”不是数值，无法与125比较（类型不匹配）。",
                            }));
}

}  // namespace
}  // namespace valdoria
