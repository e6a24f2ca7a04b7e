#include "calc/review/relief_review.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "calc/numbers/calc_value.h"
#include "calc/numbers/format_fixed.h"
#include "calc/numbers/parse_number.h"

namespace valdoria {

namespace {

// The declared ids of the conditions.
constexpr std::string_view kK = "dischargeCoefficient";
constexpr std::string_view kP0 = "outletPressure";
constexpr std::string_view kPs = "setPressure";
constexpr std::string_view kMassFlow = "knownReliefRate";
constexpr std::string_view kVolumeFlow = "knownVolumeFlow";
constexpr double kAtmosphere = 0.1;  // MPa, as Pd = 1.1ps + 0.1 takes it

bool Blank(std::string_view text) {
  return text.find_first_not_of(" \t\n\r") == std::string_view::npos;
}

// The value of a stated condition; a calculation that finished has read it as a number.
double Value(const std::string& text) {
  return StrictNumber(text).value_or(0);
}

void Add(std::vector<ReviewNote>& notes, std::string code, std::string_view input,
         std::vector<NoteParameter> parameters) {
  notes.push_back({std::move(code), std::string(input), std::move(parameters), {}});
}

// The notes both windows share: K, P0 and ps against the design pressure typed in `pressure`.
std::vector<ReviewNote> CommonNotes(const ReliefConditions& conditions, const std::string& pressure,
                                    bool current) {
  std::vector<ReviewNote> notes;
  if (!IsAtDefault(conditions, ReliefCondition::DischargeCoefficient)) {
    const double K = Value(conditions.dischargeCoefficient);
    if (K < kLowestFullLiftK || K > kHighestCertifiedK) {
      Add(notes, "discharge-coefficient-range", kK, {{"k", NumberInSentence(K)}});
    }
  }
  if (!IsAtDefault(conditions, ReliefCondition::OutletPressure)) {
    const double P0 = Value(conditions.outletPressure);
    // Said to be gauge, a P0 below atmosphere is a vacuum on the outlet, as stated.
    if (P0 < kAtmosphere && !OutletPressureIsGauge(conditions)) {
      Add(notes, "outlet-pressure-gauge", kP0, {{"p0", NumberInSentence(P0)}});
    }
  }
  if (!IsAtDefault(conditions, ReliefCondition::SetPressure) && !Blank(pressure)) {
    const double ps = Value(conditions.setPressure);
    const double P = ParseNumber(pressure);
    const auto near = [&](double value) {
      return value > 0 && std::fabs(ps - value) <= kSetPressureMatch * value;
    };
    // ps is gauge, as P is: P + 0.1 is ps typed absolute, 1.1P + 0.1 the relief pressure typed
    // for it. Both raise Pd and so lower A.
    if (current && P > 0 && near(1.1 * P + kAtmosphere)) {
      Add(notes, "set-pressure-relief", kPs,
          {{"ps", NumberInSentence(ps)},
           {"p", NumberInSentence(P)},
           {"pd", NumberInSentence(1.1 * P + kAtmosphere)}});
    } else if (current && P > 0 && near(P + kAtmosphere)) {
      Add(notes, "set-pressure-absolute", kPs,
          {{"ps", NumberInSentence(ps)}, {"p", NumberInSentence(P)}});
    } else if (ps > P) {
      Add(notes, "set-pressure-above-design", kPs,
          {{"ps", NumberInSentence(ps)}, {"p", NumberInSentence(P)}});
    }
  }
  return notes;
}

// A stated rate whose throat is below the smallest standard one, where nothing the window computes
// could be compared with it: a rate that small is as often a unit slip (t/h or kg/s typed as
// kg/h) as a small vessel. A throat below 1 mm has its range note already.
void SmallThroat(const ReliefConditions& conditions, const std::string& dtText,
                 const std::string& wsText, std::vector<ReviewNote>& notes) {
  if (IsAtDefault(conditions, ReliefCondition::ReliefRate)) return;
  const double dt = ParseNumber(dtText);
  if (!(dt >= 1) || !(dt < kSmallestStandardThroat)) return;
  const bool mass = conditions.rateSource == ReliefRateSource::MassFlow;
  Add(notes, "relief-rate-small-throat", mass ? kMassFlow : kVolumeFlow,
      {{"dt", dtText}, {"ws", wsText}, {"smallest", NumberInSentence(kSmallestStandardThroat)}});
}

// P0 read on the default basis at a high back pressure: the area on the other reading, when it
// differs by kBasisAreaChange or more (or leaves no flow). `areaAsGauge` computes it.
template <class AreaAsGauge>
void OutletBasis(const ReliefConditions& conditions, double Pd, const std::string& areaText,
                 AreaAsGauge areaAsGauge, std::vector<ReviewNote>& notes) {
  if (IsAtDefault(conditions, ReliefCondition::OutletPressure) ||
      !IsAtDefault(conditions, ReliefCondition::OutletPressureBasis)) {
    return;
  }
  const double P0 = Value(conditions.outletPressure);
  const double A = ParseNumber(areaText);
  if (!(Pd > 0) || !(P0 >= kHighBackPressure * Pd) || !(A > 0)) return;
  ReliefConditions gauge = conditions;
  gauge.outletPressureBasis = std::string(kGaugeBasis);
  const std::optional<double> other = areaAsGauge(gauge);
  if (other && std::fabs(*other / A - 1) < kBasisAreaChange) return;
  Add(notes, "outlet-pressure-basis", kP0,
      {{"p0", NumberInSentence(P0)},
       {"pd", NumberInSentence(Pd)},
       {"gauge", NumberInSentence(P0 + kAtmosphere)},
       {"other", other ? "area" : "no-flow"},
       {"area", other ? FormatFixed(*other, "##0.000") : std::string()},
       {"change",
        other ? FormatFixed(std::fabs(*other / A - 1) * 100, "0") + "%" : std::string()}});
}

// A known relief rate against the flow the inlet pipe carries, Ws = 2.83×10⁻³ρvd²; whether
// there was a pipe flow to compare it with.
bool PipeRate(const GasBoxes& boxes, const ReliefConditions& conditions, const GasVariables& vars,
              const std::string& wsText, std::vector<ReviewNote>& notes) {
  if (IsAtDefault(conditions, ReliefCondition::ReliefRate)) return false;
  const double d = ParseNumber(boxes.pipeInnerDiameter);
  const double v = ParseNumber(boxes.inletVelocity);
  const double ρ = ParseNumber(vars.ρ.TextForm());
  const double pipe = d * d * (2.83e-3 * ρ * v);
  const double known = ParseNumber(wsText);
  if (!(pipe > 0) || !std::isfinite(pipe) || !(known > 0)) return false;
  const double ratio = known / pipe;
  if (ratio <= kPipeRateFactor && ratio >= 1 / kPipeRateFactor) return true;
  const bool mass = conditions.rateSource == ReliefRateSource::MassFlow;
  Add(notes, "relief-rate-pipe", mass ? kMassFlow : kVolumeFlow,
      {{"stated", mass ? "mass" : "volume"},
       {"ws", wsText},
       {"d", NumberInSentence(d)},
       {"v", NumberInSentence(v)},
       {"density", vars.ρ.TextForm()},
       {"pipe", FormatFixed(pipe, "##0.000")},
       {"ratio", FormatFixed(ratio, "##0.00")},
       {"advice", ratio > 1 ? "above" : "below"}});
  return true;
}

}  // namespace

std::vector<ReviewNote> ReviewGasReliefConditions(int mediumIndex, const GasBoxes& boxes,
                                                  const ReliefConditions& conditions,
                                                  const GasVariables& vars,
                                                  const GasResults& results, GasRules rules) {
  const std::optional<Medium> medium = MediumOfIndex(mediumIndex);
  if (!medium || *medium == Medium::Liquefied) return {};
  if (!results.reliefRate || !results.dischargeArea || !results.throatDiameter) return {};
  std::vector<ReviewNote> notes =
      CommonNotes(conditions, boxes.designPressure, rules == GasRules::Current);
  const bool compared = PipeRate(boxes, conditions, vars, *results.reliefRate, notes);
  if (rules != GasRules::Current) return notes;
  if (!compared) SmallThroat(conditions, *results.throatDiameter, *results.reliefRate, notes);
  OutletBasis(
      conditions, ParseNumber(vars.pd.TextForm()), *results.dischargeArea,
      [&](const ReliefConditions& gauge) -> std::optional<double> {
        GasVariables scratch;
        try {
          const GasResults other = CalculateGasRelief(mediumIndex, boxes, scratch, gauge);
          if (!other.dischargeArea) return std::nullopt;
          return ParseNumber(*other.dischargeArea);
        } catch (const CalcError&) {
          return std::nullopt;
        }
      },
      notes);
  return notes;
}

std::vector<ReviewNote> ReviewFireExposureConditions(const LiquefiedBoxes& boxes,
                                                     const LiquefiedChoices& choices,
                                                     const ReliefConditions& conditions,
                                                     const LiquefiedResults& results,
                                                     bool /*named*/, bool current) {
  std::vector<ReviewNote> notes = CommonNotes(conditions, boxes[LiquefiedBox::Pressure], current);
  if (!current) return notes;
  // A known rate against the fire exposure's of the same vessel, when its boxes give one.
  bool compared = false;
  // An insulated vessel's fire exposure is small by design: a larger stated rate is another case.
  if (!IsAtDefault(conditions, ReliefCondition::ReliefRate) &&
      choices.insulation == Insulation::None) {
    ReliefConditions fire = conditions;
    fire.rateSource = ReliefRateSource::Calculated;
    fire.rateUnit.clear();
    LiquefiedVariables scratch;
    double fireRate = 0;
    try {
      fireRate = ParseNumber(CalculateFireExposure(boxes, choices, scratch, fire).reliefRate);
    } catch (const CalcError&) {
      fireRate = 0;  // the fire exposure's boxes are not all there: nothing to compare
    }
    const double known = ParseNumber(results.reliefRate);
    if (fireRate > 0 && known > 0) {
      compared = true;
      const double ratio = known / fireRate;
      if (ratio > kFireRateFactor || ratio < 1 / kFireRateFactor) {
        Add(notes, "relief-rate-fire", kMassFlow,
            {{"ws", results.reliefRate},
             {"fire", FormatFixed(fireRate, "##0.000")},
             {"ratio", FormatFixed(ratio, ratio < 0.1 ? "##0.000" : "##0.00")},
             {"advice", ratio > 1 ? "above" : "below"}});
      }
    }
  }
  if (!compared && choices.insulation == Insulation::None) {
    SmallThroat(conditions, results.throatDiameter, results.reliefRate, notes);
  }
  LiquefiedVariables held;
  const double Pd = [&] {
    try {
      CalculateFireExposure(boxes, choices, held, conditions);
    } catch (const CalcError&) {
    }
    return ParseNumber(held.pd.TextForm());
  }();
  OutletBasis(
      conditions, Pd, results.dischargeArea,
      [&](const ReliefConditions& gauge) -> std::optional<double> {
        LiquefiedVariables scratch;
        try {
          return ParseNumber(CalculateFireExposure(boxes, choices, scratch, gauge).dischargeArea);
        } catch (const CalcError&) {
          return std::nullopt;
        }
      },
      notes);
  // The boxes against what a liquefied gas and a vessel can be.
  using enum LiquefiedBox;
  const auto read = [&](LiquefiedBox box) -> std::optional<double> {
    if (Blank(boxes[box])) return std::nullopt;
    return StrictNumber(boxes[box]);
  };
  const std::optional<double> M = read(MolarMass);
  if (M && *M >= 2 && *M < kLightestLiquefiedGas) {
    Add(notes, "liquefied-molar-mass-low", "molarMass",
        {{"m", NumberInSentence(*M)}, {"lightest", NumberInSentence(kLightestLiquefiedGas)}});
  }
  const std::optional<double> L = read(Length);
  const std::optional<double> D0 = read(OuterDiameter);
  const bool horizontal = choices.vessel == VesselType::HemisphericalHeads ||
                          choices.vessel == VesselType::EllipticalHeads;
  if (horizontal && L && D0 && *L > 0 && *D0 > 0) {
    if (*L > kSlenderVessel * *D0 || *L < *D0) {
      Add(notes, *L < *D0 ? "vessel-shorter-than-diameter" : "vessel-slender", "outerDiameter",
          {{"l", NumberInSentence(*L)},
           {"d0", NumberInSentence(*D0)},
           {"ratio", FormatFixed(*L / *D0, "##0.0")},
           {"limit", NumberInSentence(kSlenderVessel)}});
    }
  }
  return notes;
}

}  // namespace valdoria
