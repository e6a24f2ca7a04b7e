#include "report/valve_sizes.h"

#include <cmath>

namespace valdoria {

namespace {

struct ValveChoice {
  std::optional<StandardValveSize> row;
  bool outOfRange = false;
};

constexpr int kLimit = StandardValveSizes.back().doMm;

// The rule, once. atMost(bound) answers dt ≤ bound, above(limit) answers dt > limit; either
// may answer true for a comparison that could not be made.
template <class AtMost, class Above>
ValveChoice ChooseValveSize(AtMost atMost, Above above) {
  ValveChoice choice;
  for (const StandardValveSize& row : StandardValveSizes) {
    if (atMost(row.doMm)) {
      choice.row = row;
      break;
    }
  }
  if (above(kLimit)) {
    choice.row.reset();
    choice.outOfRange = true;
  }
  return choice;
}

// The numeric value of dt for a comparison with bound, or ReportError (type mismatch).
double Compared(const CalcValue& dt, int bound) {
  const std::optional<double> value = dt.TryNumeric();
  if (!value || std::isnan(*value)) {
    throw ReportError("安全阀的喉径dt“" + dt.TextForm() + "”不是数值，无法与" +
                      std::to_string(bound) + "比较（类型不匹配）。");
  }
  return *value;
}

}  // namespace

ValveSizeLines SelectValveSize(const CalcValue& dt, ReportProcedure& procedure) {
  const ValveChoice choice = ChooseValveSize(
      [&](int bound) { return procedure.Test([&] { return Compared(dt, bound) <= bound; }); },
      [&](int limit) { return procedure.Test([&] { return Compared(dt, limit) > limit; }); });
  ValveSizeLines lines;
  if (choice.outOfRange) {
    lines.doLine = "安全阀的喉径do超出标准范围，请核对输入的参数是否正确";
    lines.outOfRange = true;
  } else if (choice.row) {
    lines.doLine = "参考选用安全阀的喉径do=" + std::to_string(choice.row->doMm) + "mm";
    lines.dnLine = "参考选用的安全阀的公称直径：DN=" + std::to_string(choice.row->dn) + "mm";
  }
  return lines;
}

std::optional<StandardValveSize> FindStandardValveSize(double dt) {
  return ChooseValveSize([dt](int bound) { return dt <= bound; },
                         [dt](int limit) { return dt > limit; })
      .row;
}

}  // namespace valdoria
