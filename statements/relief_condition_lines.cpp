#include "statements/relief_condition_lines.h"

#include <cmath>
#include <optional>

#include "calc/numbers/calc_value.h"

namespace valdoria {

namespace {

std::string Printed(const std::string& text) {
  const std::optional<double> value = StrictNumber(text);
  if (value && std::isfinite(*value)) return NumberTextForm(*value);
  return text;
}

}  // namespace

std::string StatedRate(const ReliefConditions& conditions) {
  const RateUnitLine* unit = RateUnitOf(conditions);
  const std::optional<double> value = StrictNumber(conditions.reliefRate);
  // A rate in a unit of its own is shown in it, then in the unit the calculation takes.
  if (unit == nullptr || unit->factor == 1 || !value || !std::isfinite(*value)) {
    return Printed(conditions.reliefRate);
  }
  return Printed(conditions.reliefRate) + std::string(unit->shown) + "=" +
         NumberTextForm(*value * unit->factor);
}

std::string StatedOutletPressure(const ReliefConditions& conditions) {
  const std::optional<double> value = StrictNumber(conditions.outletPressure);
  if (!OutletPressureIsGauge(conditions) || !value || !std::isfinite(*value)) {
    return Printed(conditions.outletPressure) + "MPa（绝压）";
  }
  return Printed(conditions.outletPressure) +
         "MPa（表压）=" + NumberTextForm(*value + kAtmosphericPressure) + "MPa（绝压）";
}

std::vector<std::string> ReliefConditionLines(const ReliefConditions& conditions,
                                              bool outletPressureShown) {
  std::vector<std::string> lines;
  switch (conditions.rateSource) {
    case ReliefRateSource::Calculated:
      break;
    case ReliefRateSource::MassFlow:
      lines.push_back("已知安全泄放量：Ws=" + StatedRate(conditions) + "kg/h");
      break;
    case ReliefRateSource::VolumeFlow: {
      const RateUnitLine* unit = RateUnitOf(conditions);
      lines.push_back(
          "已知体积流量：Qv=" + StatedRate(conditions) +
          (unit != nullptr && unit->atRelief ? "m³/h（泄放状态）" : "Nm³/h（0℃、101.325kPa）"));
      break;
    }
  }
  if (!IsAtDefault(conditions, ReliefCondition::DischargeCoefficient)) {
    lines.push_back("额定泄放系数：K=" + Printed(conditions.dischargeCoefficient) +
                    "（安全阀制造厂提供）");
  }
  if (!outletPressureShown && !IsAtDefault(conditions, ReliefCondition::OutletPressure)) {
    lines.push_back("排放侧压力：P0=" + StatedOutletPressure(conditions));
  }
  if (!IsAtDefault(conditions, ReliefCondition::SetPressure)) {
    lines.push_back("整定压力：ps=" + Printed(conditions.setPressure) + "MPa");
  }
  return lines;
}

}  // namespace valdoria
