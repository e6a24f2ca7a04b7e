#include "calc/relief/relief_conditions.h"

#include <cmath>
#include <utility>

#include "calc/numbers/calc_value.h"
#include "calc/relief/stops.h"

namespace valdoria {

namespace {

using namespace stops::conditions;

bool IsBlankText(std::string_view text) {
  return text.find_first_not_of(" \t\n\r") == std::string_view::npos;
}

// A stated condition: the whole text a number.
Checked Stated(const std::string& text, const Blame& blame) {
  const std::optional<double> value = StrictNumber(text);
  if (!value) FailCalculation(CalcErrorKind::TypeMismatch, blame);
  return Checked(*value, blame);
}

void RequireAbove(Checked value, double limit, const Blame& blame) {
  if (!(value.value() > limit)) FailCalculation(CalcErrorKind::OutOfRange, blame);
}

}  // namespace

bool IsAtDefault(const ReliefConditions& conditions, ReliefCondition condition) {
  switch (condition) {
    case ReliefCondition::ReliefRate:
      return conditions.rateSource == ReliefRateSource::Calculated;
    case ReliefCondition::DischargeCoefficient:
      return IsBlankText(conditions.dischargeCoefficient);
    case ReliefCondition::OutletPressure:
      return IsBlankText(conditions.outletPressure);
    case ReliefCondition::SetPressure:
      return IsBlankText(conditions.setPressure);
    case ReliefCondition::RateUnit:
      return IsBlankText(conditions.rateUnit);
    case ReliefCondition::OutletPressureBasis:
      return IsBlankText(conditions.outletPressureBasis);
  }
  return true;
}

namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\n\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\n\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

const RateUnitLine* RateUnitOf(const ReliefConditions& conditions) {
  const std::string_view unit = Trimmed(conditions.rateUnit);
  for (const RateUnitLine& line : kRateUnits) {
    if (line.source != conditions.rateSource) continue;
    if (unit.empty() || unit == line.key || unit == line.shown) return &line;
  }
  return nullptr;
}

bool OutletPressureIsGauge(const ReliefConditions& conditions) {
  const std::string_view basis = Trimmed(conditions.outletPressureBasis);
  return basis == kGaugeBasis || basis == "表压";
}

bool AllAtDefault(const ReliefConditions& conditions) {
  for (const ReliefCondition condition :
       {ReliefCondition::ReliefRate, ReliefCondition::DischargeCoefficient,
        ReliefCondition::OutletPressure, ReliefCondition::SetPressure, ReliefCondition::RateUnit,
        ReliefCondition::OutletPressureBasis}) {
    if (!IsAtDefault(conditions, condition)) return false;
  }
  return true;
}

bool SetReliefCondition(ReliefConditions& conditions, std::string_view key, std::string text) {
  if (key == "relief-rate" || key == "volume-flow") {
    conditions.rateSource =
        key == "relief-rate" ? ReliefRateSource::MassFlow : ReliefRateSource::VolumeFlow;
    conditions.reliefRate = std::move(text);
  } else if (key == "discharge-coefficient") {
    conditions.dischargeCoefficient = std::move(text);
  } else if (key == "outlet-pressure") {
    conditions.outletPressure = std::move(text);
  } else if (key == "set-pressure") {
    conditions.setPressure = std::move(text);
  } else if (key == "relief-rate-unit") {
    conditions.rateUnit = std::move(text);
  } else if (key == "outlet-pressure-basis") {
    conditions.outletPressureBasis = std::move(text);
  } else {
    return false;
  }
  return true;
}

ReadConditions ReadReliefConditions(const ReliefConditions& conditions, ReliefWindow window) {
  ReadConditions read{kDefaultDischargeCoefficient, kDefaultOutletPressure, {}, {}, {}, {}};
  if (!IsAtDefault(conditions, ReliefCondition::ReliefRate)) {
    const bool mass = conditions.rateSource == ReliefRateSource::MassFlow;
    if (!mass && window == ReliefWindow::Liquefied) {
      FailCalculation(CalcErrorKind::NoFormula, kVolumeFlowLiquefied);
    }
    if (!mass && window == ReliefWindow::Steam) {
      FailCalculation(CalcErrorKind::NoFormula, kVolumeFlowSteam);
    }
    if (IsBlankText(conditions.reliefRate)) {
      FailCalculation(CalcErrorKind::TypeMismatch, mass ? kMassFlowBlank : kVolumeFlowBlank);
    }
    const RateUnitLine* unit = RateUnitOf(conditions);
    if (unit == nullptr) FailCalculation(CalcErrorKind::OutOfRange, kRateUnit);
    const Checked rate = Stated(conditions.reliefRate, mass ? kMassFlow : kVolumeFlow);
    RequireAbove(rate, 0, mass ? kMassFlowPositive : kVolumeFlowPositive);
    const Checked converted(rate.value() * unit->factor, mass ? kMassFlow : kVolumeFlow);
    (mass ? read.massFlow : unit->atRelief ? read.reliefVolume : read.volumeFlow) = converted;
  }
  if (!IsAtDefault(conditions, ReliefCondition::DischargeCoefficient)) {
    read.K = Stated(conditions.dischargeCoefficient, kK);
    RequireAbove(read.K, 0, kKPositive);
    if (read.K.value() > 1) FailCalculation(CalcErrorKind::OutOfRange, kKAboveOne);
  }
  if (!IsAtDefault(conditions, ReliefCondition::OutletPressure)) {
    const std::string_view basis = Trimmed(conditions.outletPressureBasis);
    const bool gauge = OutletPressureIsGauge(conditions);
    if (!gauge && !basis.empty() && basis != kAbsoluteBasis && basis != "绝压") {
      FailCalculation(CalcErrorKind::OutOfRange, kP0Basis);
    }
    read.P0 = Stated(conditions.outletPressure, kP0);
    if (gauge) {
      read.P0 = Checked(read.P0.value() + kAtmosphericPressure, kP0);
      if (read.P0.value() < 0) FailCalculation(CalcErrorKind::OutOfRange, kP0BelowVacuum);
    }
    if (read.P0.value() < 0) FailCalculation(CalcErrorKind::OutOfRange, kP0Negative);
  }
  if (!IsAtDefault(conditions, ReliefCondition::SetPressure)) {
    read.ps = Stated(conditions.setPressure, kPs);
    RequireAbove(*read.ps, 0, kPsPositive);
  }
  return read;
}

bool StatesPressure(const ReliefConditions& conditions) {
  return !IsAtDefault(conditions, ReliefCondition::OutletPressure) ||
         !IsAtDefault(conditions, ReliefCondition::SetPressure);
}

void RequireFlow(Checked P0, Checked Pd) {
  if (P0.value() >= Pd.value()) FailCalculation(CalcErrorKind::OutOfRange, kP0NotBelowPd);
}

Checked VolumeFlowRate(Checked volumeFlow, Checked ρ1) {
  RequireAbove(ρ1, 0, kStandardDensityZero);
  return volumeFlow * ρ1;
}

}  // namespace valdoria
