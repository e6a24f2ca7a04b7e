#include "calc/review/review.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "calc/numbers/calc_value.h"
#include "calc/numbers/decimal_text.h"
#include "calc/numbers/format_fixed.h"
#include "calc/numbers/parse_number.h"
#include "calc/properties/iapws_if97.h"
#include "calc/review/plausibility.h"

namespace valdoria {

namespace {

// The insulated relief rate carries (650 − t).
constexpr double kInsulationTemperature = 650;  // ℃
// Below this Z the ideal-gas relief density of the other gas is noticeably too low.
constexpr double kIdealGasCompressibility = 0.95;
constexpr double kMolarVolume = 22.414;  // m³/kmol at 0 ℃ and 101.325 kPa
// Saturated steam: k = 1.135 gives the critical pressure ratio (2/(k+1))^(k/(k−1)) = 0.577.
constexpr double kSteamCriticalRatio = 0.577;
constexpr double kOutletPressure = 0.12;  // P0, MPa
// A typed steam density farther than this from ρ″(Pd) gets a note; Ws and A move with it.
constexpr double kSteamDensityTolerance = 0.05;

// A blank, tab or line feed anywhere is no part of a number, as ParseNumber reads a box.
bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\n") == std::string_view::npos;
}

std::string Percent(double fraction) {
  // A typed value far off its reference gives a percentage beyond any integer type.
  const double percent = std::round(std::abs(fraction) * 100);
  if (percent < 1e15) return std::to_string(static_cast<long long>(percent)) + "%";
  return NumberInSentence(percent) + "%";
}

ReviewNote Note(std::string code, std::string_view input, std::vector<NoteParameter> parameters) {
  return {std::move(code), std::string(input), std::move(parameters), {}};
}

class Notes {
 public:
  void Add(std::string code, std::string_view input, std::vector<NoteParameter> parameters) {
    notes_.push_back(Note(std::move(code), input, std::move(parameters)));
  }
  void Add(ReviewNote note) { notes_.push_back(std::move(note)); }
  bool Has(std::string_view code) const {
    for (const ReviewNote& note : notes_) {
      if (note.code == code) return true;
    }
    return false;
  }
  std::vector<ReviewNote> Take() { return std::move(notes_); }

 private:
  std::vector<ReviewNote> notes_;
};

// The range notes of one calculation: kept apart until the notes that name their cause (a zero
// result, a valve beyond the largest) have read them.
class Ranges {
 public:
  void Check(Plausible quantity, std::string_view input, double value,
             std::span<const UnitSlip> moreSlips = {}) {
    if (std::optional<ReviewNote> note = RangeNote(quantity, input, value, moreSlips)) {
      notes_.push_back(std::move(*note));
    }
  }
  void Add(ReviewNote note) { notes_.push_back(std::move(note)); }
  // The id of the first input outside its range; empty when none.
  std::string_view FirstInput() const {
    return notes_.empty() ? std::string_view() : std::string_view(notes_.front().input);
  }
  void MoveTo(Notes& notes) {
    for (ReviewNote& note : notes_) notes.Add(std::move(note));
    notes_.clear();
  }

 private:
  std::vector<ReviewNote> notes_;
};

// A box the calculation read through ParseNumber, with the input's declared id, and its text read
// once for all the checks: the value ParseNumber gives and whether the text is wholly a number.
struct Box {
  Box() = default;
  Box(std::string_view input, const std::string& text) : input(input), text(&text) {
    // A plain decimal is wholly a number and reads as ParseNumber reads it.
    if (ReadPlainDecimal(text, value)) return;
    value = ParseNumber(text);
    whole = IsWholeNumber(text);
  }
  std::string_view input;
  const std::string* text = nullptr;
  double value = 0;
  bool whole = true;
};

// The boxes one check looks at, at most a window's twelve, without a heap allocation.
class Boxes {
 public:
  Boxes(std::initializer_list<const Box*> boxes) {
    for (const Box* box : boxes) Add(*box);
  }
  void Add(const Box& box) { items_[size_++] = &box; }
  void DropFirst() {
    for (std::size_t n = 1; n < size_; ++n) items_[n - 1] = items_[n];
    --size_;
  }
  const Box* const* begin() const { return items_.data(); }
  const Box* const* end() const { return items_.data() + size_; }

 private:
  std::array<const Box*, 12> items_{};
  std::size_t size_ = 0;
};

void NotWhollyNumbers(const Boxes& boxes, Notes& notes) {
  for (const Box* box : boxes) {
    if (box->whole) continue;
    notes.Add("not-a-number", box->input,
              {{"typed", *box->text}, {"read", NumberInSentence(box->value)}});
  }
}

// A blank or zero box that makes the relief rate zero, and with it A and dt.
void ZeroBox(const Box& box, std::string_view wsText, Notes& notes) {
  notes.Add("zero-input", box.input,
            {{"form", "factor"},
             {"said", IsBlank(*box.text) ? "blank" : "typed"},
             {"typed", *box.text},
             {"ws", std::string(wsText)}});
}

// The ids joined with ",".
std::string Listed(const Boxes& boxes) {
  std::string ids;
  for (const Box* box : boxes) {
    if (!ids.empty()) ids += ",";
    ids += box->input;
  }
  return ids;
}

// The three result boxes as shown, each read once.
struct ShownResults {
  ShownResults(std::string_view ws, std::string_view a, std::string_view dt)
      : ws{ws, ParseNumber(ws)}, a{a, ParseNumber(a)}, dt{dt, ParseNumber(dt)} {}
  struct Result {
    std::string_view text;
    double value;
  };
  Result ws;
  Result a;
  Result dt;
};

// A result that shows as zero although no input was found blank or zero: numbers too small
// for the three decimals of the result boxes. It names the input outside its range when there
// is one, otherwise the inputs the relief rate is made of.
void ZeroResult(const ShownResults& shown, const Ranges& ranges, const Boxes& factors,
                Notes& notes) {
  const struct {
    std::string_view id;
    const ShownResults::Result& result;
  } results[] = {{kResultReliefRate, shown.ws},
                 {kResultDischargeArea, shown.a},
                 {kResultThroatDiameter, shown.dt}};
  for (const auto& [id, result] : results) {
    if (result.text.empty() || result.value != 0) continue;
    const std::string_view culprit = ranges.FirstInput();
    std::vector<NoteParameter> parameters = {{"result", std::string(id)},
                                             {"shown", std::string(result.text)}};
    if (culprit.empty()) {
      parameters.push_back({"advice", "factors"});
      parameters.push_back({"factors", Listed(factors)});
    } else {
      parameters.push_back({"advice", "culprit"});
    }
    notes.Add("zero-result", culprit, std::move(parameters));
    return;
  }
}

void NegativeSizes(const Boxes& sizes, Notes& notes) {
  for (const Box* box : sizes) {
    if (!(box->value < 0)) continue;
    notes.Add("negative-size", box->input, {{"read", NumberInSentence(box->value)}});
  }
}

// A positive box outside its range; zero and negative values have notes of their own.
void SizeRange(Plausible quantity, const Box& box, Ranges& ranges) {
  if (box.value > 0) ranges.Check(quantity, box.input, box.value);
}

// dt below the smallest throat there is, or above the largest standard one. Above it, an input
// outside its range is named as the likely cause rather than advising several valves.
void ThroatChecks(const ShownResults::Result& shownDt, const Ranges& ranges, bool resultNoted,
                  Ranges& throat) {
  const std::string_view dtText = shownDt.text;
  const double dt = shownDt.value;
  if (!resultNoted && dt > 0) throat.Check(Plausible::ThroatDiameter, kResultThroatDiameter, dt);
  if (!(dt > kLargestStandardThroat)) return;
  const std::string_view culprit = ranges.FirstInput();
  throat.Add(Note("valve-out-of-range", culprit,
                  {{"result", std::string(kResultThroatDiameter)},
                   {"shown", std::string(dtText)},
                   {"largest", std::to_string(StandardValveSizes.back().doMm)},
                   {"advice", culprit.empty() ? "several" : "culprit"}}));
}

// The declared ids of the gas window's inputs.
constexpr std::string_view kGasPressure = "designPressure";
constexpr std::string_view kGasTemperature = "designTemperature";
constexpr std::string_view kGasDiameter = "pipeInnerDiameter";
constexpr std::string_view kGasVelocity = "inletVelocity";
constexpr std::string_view kKnownReliefRate = "knownReliefRate";
constexpr std::string_view kKnownVolumeFlow = "knownVolumeFlow";
constexpr std::string_view kSteamDensity = "steamDensity";
constexpr std::string_view kGasCompressibility = "compressibility";
constexpr std::string_view kGasMolarMass = "molarMass";
constexpr std::string_view kGasExponent = "adiabaticExponent";
constexpr std::string_view kStandardDensity = "standardDensity";

std::string SteamDensityText(double density) {
  return density >= 1 ? FormatFixed(density, "##0.0") : FormatFixed(density, "##0.000");
}

bool Near(double value, std::optional<double> reference) {
  return reference && *reference > 0 && std::abs(value / *reference - 1) <= kSteamDensityTolerance;
}

// ρ″ at a pressure when the density lies within the tolerance of it; nullopt otherwise or off
// the line. The quick form of ρ″ rules out the pressures far from it.
std::optional<double> VapourDensityNear(double density, double pressure) {
  constexpr double kMargin = 1e-9;  // far above the quick form's error
  const std::optional<double> quick = ApproximateSaturatedVapourDensity(pressure);
  if (!quick) return std::nullopt;
  if (*quick > 0 && std::abs(density / *quick - 1) > kSteamDensityTolerance + kMargin) {
    return std::nullopt;
  }
  const std::optional<double> exact = SaturatedVapourDensity(pressure);
  return Near(density, exact) ? exact : std::nullopt;
}

// The pressure at which saturated vapour has the given density, MPa, to the four significant
// digits the note prints; nullopt off the line. The quick search gives it wherever every
// pressure within its error prints the same, the bisection otherwise.
std::optional<double> SaturationPressureShown(double density) {
  const std::optional<double> found = SaturationPressureOfVapourDensity(density);
  if (!found) return std::nullopt;
  const double low = RoundedValue(*found * (1 - kSaturationPressureSearchError));
  const double high = RoundedValue(*found * (1 + kSaturationPressureSearchError));
  if (low == high) return low;
  return RoundedValue(*SaturationPressureOfVapourDensityByBisection(density));
}

// The vapour in the vessel is saturated at the relief pressure: a typed density more than 5 %
// from ρ″(Pd) moves Ws and A with it. The note says which mistake it looks like.
void SteamDensity(const Box& pressure, const Box& steamDensity, double pd, const GasVariables& vars,
                  Notes& notes) {
  const double p = pressure.value;
  const double density = steamDensity.value;
  if (IsBlank(*steamDensity.text) || !steamDensity.whole || !(density > 0)) return;
  const std::optional<double> atPd = SaturatedVapourDensity(pd);
  if (!atPd) return;
  const double deviation = density / *atPd - 1;
  if (std::abs(deviation) <= kSteamDensityTolerance) return;

  std::vector<NoteParameter> parameters = {{"density", NumberInSentence(density)},
                                           {"pd", vars.pd.TextForm()},
                                           {"atPd", SteamDensityText(*atPd)},
                                           {"deviation", Percent(deviation)},
                                           {"way", deviation < 0 ? "low" : "high"}};
  // Where saturated steam has this density: a search of the steam tables, only for the notes
  // that print it.
  const auto readAt = [density, &parameters] {
    const std::optional<double> pressure = SaturationPressureShown(density);
    parameters.push_back({"readAt", pressure ? "found" : "none"});
    if (pressure) parameters.push_back({"readAtPressure", NumberTextForm(*pressure)});
  };
  std::optional<double> atP;
  std::optional<double> atGauge;
  if (Near(1 / density, atPd)) {
    parameters.push_back({"looks", "specific-volume"});
    parameters.push_back({"specificVolume", Rounded(1 / *atPd)});
  } else if ((atP = VapourDensityNear(density, p))) {
    parameters.push_back({"looks", "design-pressure"});
    parameters.push_back({"p", NumberInSentence(p)});
    parameters.push_back({"atP", SteamDensityText(*atP)});
  } else if ((atGauge = VapourDensityNear(density, pd - 0.1))) {
    parameters.push_back({"looks", "gauge"});
    parameters.push_back({"gauge", Rounded(pd - 0.1)});
    parameters.push_back({"atGauge", SteamDensityText(*atGauge)});
  } else if (deviation < 0) {
    parameters.push_back({"looks", "superheated"});
    readAt();
  } else {
    parameters.push_back({"looks", "wet"});
    readAt();
  }
  notes.Add("steam-density", kSteamDensity, std::move(parameters));
}

void SteamSubcritical(double pd, const GasVariables& vars, Notes& notes) {
  const double limit = vars.po.TryNumeric().value_or(kOutletPressure) / kSteamCriticalRatio;
  if (pd < limit) {
    notes.Add("steam-subcritical", kGasPressure,
              {{"pd", vars.pd.TextForm()}, {"limit", FormatFixed(limit, "##0.000")}});
  }
}

// The other gas's boxes as the calculation left them in its variables, or as typed.
struct OtherGas {
  Box compressibility;
  Box molarMass;
  Box standardDensity;
  double z = 0;  // Z held, or read from its box
};

void OtherGasRanges(const GasBoxes& boxes, const GasVariables& vars, const OtherGas& gas,
                    Ranges& ranges) {
  const std::optional<double> k = vars.k.TryNumeric();
  ranges.Check(Plausible::Exponent, kGasExponent, k ? *k : ParseNumber(boxes.adiabaticExponent));
  ranges.Check(Plausible::Compressibility, kGasCompressibility, gas.z);
  SizeRange(Plausible::MolarMass, gas.molarMass, ranges);
  SizeRange(Plausible::StandardDensity, gas.standardDensity, ranges);
}

void OtherGasChecks(const GasVariables& vars, const GasResults& results, const OtherGas& gas,
                    GasRules density, Notes& notes) {
  const double z = gas.z;
  if (density == GasRules::Release2_0 && z < kIdealGasCompressibility && z > 0) {
    // Ws = ρvd² with ρ from ρ' as an ideal gas: the real density is ρ/Z, and A grows with Ws.
    // Only the ideal-gas density of earlier versions leaves Z out.
    const double area = ParseNumber(results.dischargeArea.value_or(""));
    notes.Add(
        "ideal-gas-density", kGasCompressibility,
        {{"z", NumberInSentence(z)}, {"shortfall", Percent(1 - z)}, {"area", Rounded(area / z)}});
  }
  const double m = vars.m.TryNumeric().value_or(gas.molarMass.value);
  const double standard = ParseNumber(vars.ρ1.TextForm());
  const double expected = m / kMolarVolume;
  if (expected > 0 && std::abs(standard - expected) > 0.1 * expected) {
    notes.Add("standard-density", kStandardDensity,
              {{"standard", vars.ρ1.TextForm()}, {"expected", FormatFixed(expected, "##0.000")}});
  }
}

}  // namespace

std::vector<ReviewNote> ReviewGasCalculation(int mediumIndex, const GasBoxes& boxes,
                                             const GasVariables& vars, const GasResults& results,
                                             GasRules gasRules,
                                             const ReliefConditions& conditions) {
  Notes notes;
  const bool steam = mediumIndex == kMediumSteam;
  const bool other = mediumIndex == kMediumOtherGas;
  if (mediumIndex != kMediumAir && mediumIndex != kMediumNitrogen && !other && !steam) return {};
  if (!results.reliefRate || !results.dischargeArea || !results.throatDiameter) return {};

  // Boxes read as their leading number for this medium. Z and M of the other gas are read so
  // only by the critical formula; k, and Z and M in the subcritical formula, must be whole
  // numbers or the calculation stops.
  const Box pressure(kGasPressure, boxes.designPressure);
  const Box temperature = steam ? Box() : Box(kGasTemperature, boxes.designTemperature);
  const Box diameter(kGasDiameter, boxes.pipeInnerDiameter);
  const Box velocity(kGasVelocity, boxes.inletVelocity);
  const Box density = steam ? Box(kSteamDensity, boxes.steamDensity) : Box();
  OtherGas gas;
  if (other) {
    gas.compressibility = Box(kGasCompressibility, boxes.compressibility);
    gas.molarMass = Box(kGasMolarMass, boxes.molarMass);
    gas.standardDensity = Box(kStandardDensity, boxes.standardDensity);
    gas.z = vars.z.TryNumeric().value_or(gas.compressibility.value);
  }
  Boxes read = {&pressure};
  if (!steam) read.Add(temperature);
  read.Add(diameter);
  read.Add(velocity);
  if (steam) read.Add(density);
  if (other) {
    read.Add(gas.compressibility);
    read.Add(gas.molarMass);
    read.Add(gas.standardDensity);
  }
  NotWhollyNumbers(read, notes);

  // The inputs outside their plausible range.
  Ranges ranges;
  ranges.Check(Plausible::GasPressure, kGasPressure, pressure.value);
  if (!steam) ranges.Check(Plausible::GasTemperature, kGasTemperature, temperature.value);
  SizeRange(Plausible::PipeDiameter, diameter, ranges);
  SizeRange(Plausible::Velocity, velocity, ranges);
  if (other) OtherGasRanges(boxes, vars, gas, ranges);

  // Ws = 2.83×10⁻³ ρ v d²: a zero factor makes every result zero. A stated relief rate is Ws
  // itself (a volume flow times ρ′): the inlet pipe's boxes are not read for it.
  const ReliefRateSource source = conditions.rateSource;
  const Box stated =
      source == ReliefRateSource::Calculated
          ? Box()
          : Box(source == ReliefRateSource::MassFlow ? kKnownReliefRate : kKnownVolumeFlow,
                conditions.reliefRate);
  Boxes factors =
      source == ReliefRateSource::Calculated ? Boxes{&diameter, &velocity} : Boxes{&stated};
  if (steam && source == ReliefRateSource::Calculated) factors.Add(density);
  if (other && source != ReliefRateSource::MassFlow) factors.Add(gas.standardDensity);
  const ShownResults shown(*results.reliefRate, *results.dischargeArea, *results.throatDiameter);
  if (shown.ws.value == 0 && source == ReliefRateSource::Calculated) {
    for (const Box* box : factors) {
      if (box->value == 0) ZeroBox(*box, *results.reliefRate, notes);
    }
  }
  if (!notes.Has("zero-input")) {
    // With a stated rate, a box out of its range is no cause of Ws: the factors are named.
    const Ranges none;
    ZeroResult(shown, source == ReliefRateSource::Calculated ? ranges : none, factors, notes);
  }
  const bool resultNoted = notes.Has("zero-input") || notes.Has("zero-result");

  NegativeSizes({&diameter}, notes);
  Ranges throat;
  ThroatChecks(shown.dt, ranges, resultNoted, throat);
  ranges.MoveTo(notes);
  if (steam) {
    const double pd = ParseNumber(vars.pd.TextForm());
    SteamDensity(pressure, density, pd, vars, notes);
    SteamSubcritical(pd, vars, notes);
  }
  if (other) OtherGasChecks(vars, results, gas, gasRules, notes);
  throat.MoveTo(notes);
  return notes.Take();
}

namespace {

// The declared ids of the liquefied-gas window's inputs, in LiquefiedBox order.
constexpr std::string_view kLiquefiedInputs[] = {
    "designPressure",    "designTemperature", "vesselLength",        "outerDiameter",
    "molarMass",         "adiabaticExponent", "compressibility",     "latentHeat",
    "environmentFactor", "liquidLevel",       "insulationThickness", "conductivity"};
static_assert(std::size(kLiquefiedInputs) == std::tuple_size_v<decltype(LiquefiedBoxes::text)>);

// The liquefied-gas window's boxes by number, each read the first time a check asks for it.
class LiquefiedRead {
 public:
  explicit LiquefiedRead(const LiquefiedBoxes& boxes) : boxes_(boxes) {}
  const Box& operator()(int number) {
    Box& box = read_[number - 1];
    if (box.text == nullptr) box = Box(kLiquefiedInputs[number - 1], boxes_.text[number - 1]);
    return box;
  }

 private:
  const LiquefiedBoxes& boxes_;
  std::array<Box, 12> read_{};
};

// F is held to one decimal: a typed F that rounds away changes Ws in proportion.
void FactorRounded(const Box& factor, double heldF, const LiquefiedVariables& vars, Notes& notes) {
  const double typedF = factor.value;
  if (typedF == 0 || !(std::abs(heldF - typedF) > 0.1 * std::abs(typedF))) return;
  const double change = heldF / typedF - 1;
  std::vector<NoteParameter> parameters = {{"typed", *factor.text}, {"held", vars.f.TextForm()}};
  if (heldF == 0) {
    parameters.push_back({"effect", "zero"});
  } else {
    parameters.push_back({"effect", "changed"});
    parameters.push_back({"way", change < 0 ? "low" : "high"});
    parameters.push_back({"change", Percent(change)});
  }
  notes.Add("factor-rounded", kLiquefiedInputs[8], std::move(parameters));
}

}  // namespace

std::vector<ReviewNote> ReviewFireExposure(const LiquefiedBoxes& boxes,
                                           const LiquefiedChoices& choices,
                                           const LiquefiedVariables& vars,
                                           const LiquefiedResults& results,
                                           const ReliefConditions& conditions) {
  Notes notes;
  // A stated relief rate is Ws itself: the fire exposure's boxes are not read for it.
  const bool statedRate = conditions.rateSource != ReliefRateSource::Calculated;
  const Box stated = statedRate ? Box(kKnownReliefRate, conditions.reliefRate) : Box();
  const bool insulated = choices.insulation == Insulation::Adequate;
  const bool horizontal = choices.vessel == VesselType::HemisphericalHeads ||
                          choices.vessel == VesselType::EllipticalHeads;
  const bool elliptical = choices.vessel == VesselType::EllipticalHeads;
  const bool vertical = choices.vessel == VesselType::Vertical;
  LiquefiedRead box(boxes);

  // The sizes of the wetted area of the chosen vessel.
  Boxes sizes = {};
  if (horizontal) sizes.Add(box(3));
  sizes.Add(box(4));
  if (vertical) sizes.Add(box(10));

  Boxes read = {&box(1), &box(2)};
  if (horizontal) read.Add(box(3));
  read.Add(box(4));
  for (int number : {5, 6, 7, 8}) read.Add(box(number));
  if (!insulated) read.Add(box(9));
  if (vertical) read.Add(box(10));
  if (insulated) {
    read.Add(box(11));
    read.Add(box(12));
  }
  NotWhollyNumbers(read, notes);
  // F as held, one decimal.
  const double heldF = insulated ? 0 : ParseNumber(vars.f.TextForm());
  if (!insulated && !statedRate) FactorRounded(box(9), heldF, vars, notes);

  // The inputs outside their plausible range.
  const double t = box(2).value;
  Ranges ranges;
  ranges.Check(Plausible::LiquefiedPressure, kLiquefiedInputs[0], box(1).value);
  ranges.Check(Plausible::LiquefiedTemperature, kLiquefiedInputs[1], t);
  if (horizontal) SizeRange(Plausible::Length, box(3), ranges);
  SizeRange(Plausible::OuterDiameter, box(4), ranges);
  if (vertical) {
    SizeRange(Plausible::LiquidLevel, box(10), ranges);
    const double h1 = box(10).value;
    const double length = box(3).value;
    if (length > 0 && h1 > length) {
      ranges.Add(Note("liquid-level-above-length", kLiquefiedInputs[9],
                      {{"level", NumberInSentence(h1)}, {"length", NumberInSentence(length)}}));
    }
  }
  SizeRange(Plausible::MolarMass, box(5), ranges);
  ranges.Check(Plausible::Exponent, kLiquefiedInputs[5], box(6).value);
  ranges.Check(Plausible::Compressibility, kLiquefiedInputs[6], box(7).value);
  // A latent heat typed per kmol reads q·1000/M in kJ/kg.
  const double molarMass = box(5).value;
  const UnitSlip perMole[] = {{"kJ/mol", molarMass > 0 ? 1000 / molarMass : 0}};
  const double q = box(8).value;
  if (q > 0) ranges.Check(Plausible::LatentHeat, kLiquefiedInputs[7], q, perMole);
  if (!insulated) {
    if (heldF != 0) ranges.Check(Plausible::Factor, kLiquefiedInputs[8], heldF);
  } else {
    SizeRange(Plausible::InsulationThickness, box(11), ranges);
    SizeRange(Plausible::Conductivity, box(12), ranges);
  }

  // Ws = 255000 F Ar^0.82 / q, or 2.61 (650 − t) λ Ar^0.82 / (δ q): a zero factor makes every
  // result zero; an elliptical-head vessel without its length counts only its heads.
  Boxes factors = sizes;
  if (elliptical) factors.DropFirst();
  if (!insulated) factors.Add(box(9));
  if (insulated) factors.Add(box(12));
  const ShownResults shown(results.reliefRate, results.dischargeArea, results.throatDiameter);
  if (shown.ws.value == 0 && !statedRate) {
    for (const Box* factor : factors) {
      if (factor->value == 0) ZeroBox(*factor, results.reliefRate, notes);
    }
  }
  if (elliptical && box(3).value == 0 && !statedRate) {
    notes.Add("zero-input", kLiquefiedInputs[2],
              {{"form", "heads"}, {"said", IsBlank(boxes.text[2]) ? "blank" : "zero"}});
  }
  const bool hot = insulated && t >= kInsulationTemperature;
  if (statedRate) {
    const Ranges none;  // a box out of its range is no cause of a stated Ws
    ZeroResult(shown, none, Boxes{&stated}, notes);
  } else if (!notes.Has("zero-input") && !notes.Has("factor-rounded") && !hot) {
    factors.Add(box(8));
    ZeroResult(shown, ranges, factors, notes);
  }
  // Adequate insulation lets little heat in: a throat below 1 mm can be real there.
  const bool resultNoted = notes.Has("zero-input") || notes.Has("zero-result") ||
                           notes.Has("factor-rounded") || hot || insulated;

  Boxes negative = sizes;
  if (insulated) negative.Add(box(11));
  NegativeSizes(negative, notes);

  Ranges throat;
  ThroatChecks(shown.dt, ranges, resultNoted, throat);
  ranges.MoveTo(notes);
  if (hot) {
    notes.Add("insulated-temperature", kLiquefiedInputs[1], {{"t", NumberInSentence(t)}});
  }
  throat.MoveTo(notes);
  return notes.Take();
}

namespace {

// The boxes and choices that differ between the last calculation and the statement.
class Differences {
 public:
  // A box's text as typed.
  void Compare(std::string_view input, std::string_view then, std::string_view now) {
    if (then != now) items_.push_back({input, "typed", std::string(then), std::string(now)});
  }
  // A choice, by the id of each option.
  void CompareChoice(std::string_view input, std::string_view then, std::string_view now) {
    if (then != now) items_.push_back({input, "choice", std::string(then), std::string(now)});
  }

  // One note per difference with both texts; from three on, one note naming them all, so that a
  // window re-opened with empty boxes does not bury the statement in notes.
  void Note(Notes& notes) const {
    if (items_.size() >= 3) {
      std::string ids;
      for (const Item& item : items_) {
        if (!ids.empty()) ids += ",";
        ids += item.input;
      }
      notes.Add("changed-after-calculation", "",
                {{"form", "summary"}, {"count", std::to_string(items_.size())}, {"changed", ids}});
      return;
    }
    for (const Item& item : items_) {
      notes.Add("changed-after-calculation", item.input,
                {{"form", item.form}, {"now", item.now}, {"then", item.then}});
    }
  }

 private:
  struct Item {
    std::string_view input;
    std::string form;
    std::string then;
    std::string now;
  };
  std::vector<Item> items_;
};

void NotCalculated(Notes& notes) {
  notes.Add("not-calculated", "", {});
}

}  // namespace

std::string_view MediumChoiceId(int mediumIndex) {
  switch (mediumIndex) {
    case kMediumAir:
      return "medium-air";
    case kMediumNitrogen:
      return "medium-nitrogen";
    case kMediumOtherGas:
      return "medium-other";
    case kMediumSteam:
      return "medium-steam";
    case kMediumLiquefied:
      return "medium-liquefied";
    default:
      return "medium-none";
  }
}

std::string_view VesselChoiceId(VesselType vessel) {
  switch (vessel) {
    case VesselType::HemisphericalHeads:
      return "vessel-hemispherical";
    case VesselType::EllipticalHeads:
      return "vessel-elliptical";
    case VesselType::Vertical:
      return "vessel-vertical";
    case VesselType::Spherical:
      return "vessel-spherical";
  }
  return "";
}

std::string_view InsulationChoiceId(Insulation insulation) {
  return insulation == Insulation::None ? "insulation-none" : "insulation-adequate";
}

std::vector<ReviewNote> ReviewGasStatement(const std::optional<GasStatementCase>& calculated,
                                           const GasStatementCase& statement) {
  Notes notes;
  if (!calculated) {
    NotCalculated(notes);
    return notes.Take();
  }
  Differences changed;
  changed.CompareChoice("medium", MediumChoiceId(calculated->mediumIndex),
                        MediumChoiceId(statement.mediumIndex));
  const GasBoxes& then = calculated->boxes;
  const GasBoxes& now = statement.boxes;
  changed.Compare(kGasPressure, then.designPressure, now.designPressure);
  changed.Compare(kGasTemperature, then.designTemperature, now.designTemperature);
  changed.Compare(kGasDiameter, then.pipeInnerDiameter, now.pipeInnerDiameter);
  changed.Compare(kGasVelocity, then.inletVelocity, now.inletVelocity);
  changed.Compare(kSteamDensity, then.steamDensity, now.steamDensity);
  changed.Compare(kGasCompressibility, then.compressibility, now.compressibility);
  changed.Compare(kGasMolarMass, then.molarMass, now.molarMass);
  changed.Compare(kGasExponent, then.adiabaticExponent, now.adiabaticExponent);
  changed.Compare(kStandardDensity, then.standardDensity, now.standardDensity);
  // A result box that the calculation did not reach keeps whatever it showed.
  const struct {
    std::string_view id;
    const std::optional<std::string>&then, &now;
  } results[] = {
      {kResultReliefRate, calculated->results.reliefRate, statement.results.reliefRate},
      {kResultDischargeArea, calculated->results.dischargeArea, statement.results.dischargeArea},
      {kResultThroatDiameter, calculated->results.throatDiameter,
       statement.results.throatDiameter}};
  for (const auto& result : results) {
    if (result.then && result.now) changed.Compare(result.id, *result.then, *result.now);
  }
  changed.Note(notes);
  return notes.Take();
}

std::vector<ReviewNote> ReviewLiquefiedStatement(
    const std::optional<LiquefiedStatementCase>& calculated,
    const LiquefiedStatementCase& statement) {
  Notes notes;
  if (!calculated) {
    NotCalculated(notes);
    return notes.Take();
  }
  Differences changed;
  changed.CompareChoice("vesselType", VesselChoiceId(calculated->choices.vessel),
                        VesselChoiceId(statement.choices.vessel));
  changed.CompareChoice("insulation", InsulationChoiceId(calculated->choices.insulation),
                        InsulationChoiceId(statement.choices.insulation));
  for (std::size_t index = 0; index < std::size(kLiquefiedInputs); ++index) {
    changed.Compare(kLiquefiedInputs[index], calculated->boxes.text[index],
                    statement.boxes.text[index]);
  }
  changed.Compare(kResultReliefRate, calculated->results.reliefRate, statement.results.reliefRate);
  changed.Compare(kResultDischargeArea, calculated->results.dischargeArea,
                  statement.results.dischargeArea);
  changed.Compare(kResultThroatDiameter, calculated->results.throatDiameter,
                  statement.results.throatDiameter);
  changed.Note(notes);
  return notes.Take();
}

}  // namespace valdoria
