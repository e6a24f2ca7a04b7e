#include "case/relief_conditions_notes.h"

#include <string>

namespace valdoria {

namespace {

std::string SourceText(ReliefRateSource source) {
  switch (source) {
    case ReliefRateSource::Calculated:
      return "按计算";
    case ReliefRateSource::MassFlow:
      return "已知质量流量";
    case ReliefRateSource::VolumeFlow:
      return "已知体积流量";
  }
  return {};
}

void Changed(const std::string& caption, const std::string& then, const std::string& now,
             std::vector<ReviewNote>& notes) {
  if (then == now) return;
  notes.push_back({"changed-after-calculation", caption,
                   "形成计算书时" + caption + "为“" + now + "”，而上次计算时为“" + then +
                       "”，修改后未重新计算：请先按“计算”，再形成计算书。"});
}

}  // namespace

void AddChangedConditionNotes(const ReliefConditions& then, const ReliefConditions& now,
                              std::vector<ReviewNote>& notes) {
  Changed("泄放量来源", SourceText(then.rateSource), SourceText(now.rateSource), notes);
  // The rate's text counts only where a known rate is used.
  if (then.rateSource != ReliefRateSource::Calculated ||
      now.rateSource != ReliefRateSource::Calculated) {
    Changed(now.rateSource == ReliefRateSource::VolumeFlow ? "已知体积流量Qv" : "已知安全泄放量Ws",
            then.reliefRate, now.reliefRate, notes);
  }
  Changed("额定泄放系数K", then.dischargeCoefficient, now.dischargeCoefficient, notes);
  Changed("排放侧压力P0", then.outletPressure, now.outletPressure, notes);
  Changed("整定压力ps", then.setPressure, now.setPressure, notes);
}

}  // namespace valdoria
