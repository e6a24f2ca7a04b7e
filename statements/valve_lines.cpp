#include "statements/valve_lines.h"

#include <cmath>
#include <optional>

namespace valdoria {

namespace {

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

std::string ValveCountLine(const ValveCount& count, StatementWording wording) {
  const std::string valves =
      "需设置" + std::to_string(count.count) + "个喉径do=" + std::to_string(count.size.doMm) +
      "mm（DN=" + std::to_string(count.size.dn) + "mm）的安全阀，其喉部面积之和不小于A";
  if (wording == StatementWording::Release2_0) return valves;
  if (count.count > kLikelyInputSlipValves) {
    return "若参数无误，" + valves + "；所需个数多于" + std::to_string(kLikelyInputSlipValves) +
           "个，更可能是输入的参数有误";
  }
  return "若参数无误，" + valves;
}

ValveSizeLines SelectValveSize(const CalcValue& dt, ReportProcedure& procedure,
                               StatementWording wording) {
  // Nothing to relieve, no valve: release 2.0.0 recommended the smallest for dt 0.
  if (wording != StatementWording::Release2_0 && !dt.IsEmpty() && dt.TryNumeric() == 0.0) {
    return {"泄放量为0，不选用安全阀", "", false};
  }
  const ValveChoice choice = ChooseValveSize(
      [&](int bound) { return procedure.Test([&] { return Compared(dt, bound) <= bound; }); },
      [&](int limit) { return procedure.Test([&] { return Compared(dt, limit) > limit; }); });
  ValveSizeLines lines;
  if (choice.outOfRange) {
    lines.doLine = "安全阀的喉径do超出标准范围，请核对输入的参数是否正确";
    lines.outOfRange = true;
    const std::optional<double> value = dt.TryNumeric();
    if (const std::optional<ValveCount> count = value ? CountStandardValves(*value) : std::nullopt;
        count && count->count > 1) {
      lines.dnLine = ValveCountLine(*count, wording);
    }
  } else if (choice.row) {
    lines.doLine = "参考选用安全阀的喉径do=" + std::to_string(choice.row->doMm) + "mm";
    lines.dnLine = "参考选用的安全阀的公称直径：DN=" + std::to_string(choice.row->dn) + "mm";
  }
  return lines;
}

}  // namespace valdoria
