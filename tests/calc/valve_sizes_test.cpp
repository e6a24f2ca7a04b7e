#include "calc/relief/valve_sizes.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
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
  std::string countLine = "";  // out of range: the second line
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
      {CalcValue::Text("125.001"), 0, 0, 0,
       "若参数无误，需设置2个喉径do=100mm（DN=150mm）的安全阀，其喉部面积之和不小于A"},
      {CalcValue::Text("1E3"), 0, 0, 0,
       "若参数无误，需设置64个喉径do=125mm（DN="
       "200mm）的安全阀，其喉部面积之和不小于A；所需个数多于10个，"
       "更可能是输入的参数有误"},
      {CalcValue::Text("-5.000"), 20, 32, 0},
      {CalcValue::Integer(-32768), 20, 32, 0},
      {CalcValue(), 20, 32, 0},
      // Not a number: both comparisons are reported and taken.
      {CalcValue::Text(""), 0, 0, 2},
      {CalcValue::Text("12mm"), 0, 0, 2},
  };
  // dt 0, nothing to relieve: no valve; release 2.0.0's wording recommended the smallest.
  for (const CalcValue& zero : {CalcValue::Number(0), CalcValue::Text("0.000")}) {
    CollectedMessages messages;
    ReportProcedure procedure(messages);
    const ValveSizeLines none = SelectValveSize(zero, procedure);
    EXPECT_EQ(none.doLine, "泄放量为0，不选用安全阀") << zero.TextForm();
    EXPECT_EQ(none.dnLine, "") << zero.TextForm();
    EXPECT_FALSE(none.outOfRange);
    const ValveSizeLines then = SelectValveSize(zero, procedure, StatementWording::Release2_0);
    EXPECT_EQ(then.doLine, "参考选用安全阀的喉径do=20mm") << zero.TextForm();
    EXPECT_EQ(procedure.failures(), 0);
  }
  for (const Case& c : cases) {
    CollectedMessages messages;
    ReportProcedure procedure(messages);
    const ValveSizeLines lines = SelectValveSize(c.dt, procedure);
    const std::string label = "dt=" + c.dt.TextForm();
    EXPECT_EQ(procedure.failures(), c.failures) << label;
    if (c.doMm == 0) {
      EXPECT_TRUE(lines.outOfRange) << label;
      EXPECT_EQ(lines.doLine, kOutOfRange) << label;
      EXPECT_EQ(lines.dnLine, c.countLine) << label;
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

// Above 125 mm: the fewest valves of one size with count·do² ≥ dt², then the smallest such size.
TEST(CountStandardValves, FewestEqualValvesThenSmallestSize) {
  struct Row {
    double dt;
    std::optional<ValveCount> expected;
  };
  const std::vector<Row> rows = {
      {20, ValveCount{1, {20, 32}}},
      {-5, ValveCount{1, {20, 32}}},
      {125, ValveCount{1, {125, 200}}},
      {125.001, ValveCount{2, {100, 150}}},
      {141.42, ValveCount{2, {100, 150}}},  // 2·100² = 20000 ≥ 19999.6
      {141.43, ValveCount{2, {125, 200}}},
      {176.77, ValveCount{2, {125, 200}}},  // 2·125² = 31250 ≥ 31247.6
      {176.78, ValveCount{3, {125, 200}}},
      {200, ValveCount{3, {125, 200}}},
      {250, ValveCount{4, {125, 200}}},  // exactly 4·125²
      {250.001, ValveCount{5, {125, 200}}},
      {12500, ValveCount{kMostValves, {125, 200}}},
      {12500.01, std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(CountStandardValves(row.dt), row.expected) << "dt=" << row.dt;
    if (row.expected) {
      // The areas add up, and one valve fewer of the largest size would not.
      const ValveCount& got = *row.expected;
      EXPECT_GE(got.count * double(got.size.doMm) * got.size.doMm, row.dt * row.dt);
      EXPECT_LT((got.count - 1) * 125.0 * 125.0, row.dt * row.dt) << "dt=" << row.dt;
    }
  }
}

}  // namespace
// The count line under the red out-of-range line: the remedy when the input is right, and
// above ten valves the warning that the input is the likelier fault; a statement of 2.0.0 is
// written again in its own words.
TEST(ValveCountLine, RemedyAndLikelySlip) {
  const struct {
    const char* name;
    ValveCount count;
    StatementWording wording;
    const char* line;
  } rows[] = {
      {"ten valves",
       {10, {125, 200}},
       StatementWording::Current,
       "若参数无误，需设置10个喉径do=125mm（DN=200mm）的安全阀，其喉部面积之和不小于A"},
      {"eleven valves",
       {11, {125, 200}},
       StatementWording::Current,
       "若参数无误，需设置11个喉径do=125mm（DN=200mm）的安全阀，其喉部面积之和不小于A；所需个数多于"
       "10个，更可能是输入的参数有误"},
      {"release 2.0.0",
       {11, {125, 200}},
       StatementWording::Release2_0,
       "需设置11个喉径do=125mm（DN=200mm）的安全阀，其喉部面积之和不小于A"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ValveCountLine(row.count, row.wording), row.line) << row.name;
  }
}

}  // namespace valdoria
