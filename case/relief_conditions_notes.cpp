#include "case/relief_conditions_notes.h"

#include <string>
#include <string_view>

namespace valdoria {

namespace {

std::string SourceId(ReliefRateSource source) {
  switch (source) {
    case ReliefRateSource::Calculated:
      return "source-calculated";
    case ReliefRateSource::MassFlow:
      return "source-mass";
    case ReliefRateSource::VolumeFlow:
      return "source-volume";
  }
  return {};
}

void Changed(std::string_view input, const std::string& form, const std::string& then,
             const std::string& now, std::vector<ReviewNote>& notes) {
  if (then == now) return;
  notes.push_back({"changed-after-calculation",
                   std::string(input),
                   {{"form", form}, {"now", now}, {"then", then}},
                   {}});
}

}  // namespace

void AddChangedConditionNotes(const ReliefConditions& then, const ReliefConditions& now,
                              std::vector<ReviewNote>& notes) {
  Changed("rateSource", "choice", SourceId(then.rateSource), SourceId(now.rateSource), notes);
  // The rate's text counts only where a known rate is used.
  if (then.rateSource != ReliefRateSource::Calculated ||
      now.rateSource != ReliefRateSource::Calculated) {
    Changed(now.rateSource == ReliefRateSource::VolumeFlow ? "knownVolumeFlow" : "knownReliefRate",
            "typed", then.reliefRate, now.reliefRate, notes);
  }
  Changed("dischargeCoefficient", "typed", then.dischargeCoefficient, now.dischargeCoefficient,
          notes);
  if (then.rateSource != ReliefRateSource::Calculated ||
      now.rateSource != ReliefRateSource::Calculated) {
    Changed("reliefRateUnit", "typed", then.rateUnit, now.rateUnit, notes);
  }
  Changed("outletPressure", "typed", then.outletPressure, now.outletPressure, notes);
  Changed("outletPressureBasis", "typed", then.outletPressureBasis, now.outletPressureBasis, notes);
  Changed("setPressure", "typed", then.setPressure, now.setPressure, notes);
}

}  // namespace valdoria
