#include "calc/relief/gas_relief.h"

#include "calc/numbers/checked_math.h"
#include "calc/numbers/format_fixed.h"
#include "calc/numbers/parse_number.h"
#include "calc/properties/iapws_if97.h"
#include "calc/relief/formulas.h"
#include "calc/relief/stops.h"

namespace valdoria {

namespace {

// Saturated steam: k = 1.135 gives the critical pressure ratio (2/(k+1))^(k/(k−1)) = 0.577.
constexpr double kSteamCriticalRatio = 0.577;

constexpr std::string_view kFixed3 = "##0.000";
constexpr std::string_view kFixed2 = "##0.00";

using namespace stops::gas;

std::string Fixed3(Checked value) {
  return FormatFixed(value.value(), kFixed3);
}

// Text2 is read each time the temperature is needed.
Checked Temperature(const GasBoxes& boxes) {
  return AbsoluteTemperature(ReadBox(boxes.designTemperature, kTemperature));
}

// A as the box shows it gives dt.
std::string ThroatDiameterText(const std::string& areaText) {
  return Fixed3(ThroatDiameter(ReadBox(areaText, kSeveralInputs)));
}

// What the calculation takes from the stated relief conditions.
struct Stated {
  const ReliefConditions& conditions;
  ReadConditions read;
  GasRules rules = GasRules::Current;
};

// Pd is the relief pressure as held in `pd`, read once.
GasResults GasBranch(const MediumLine& medium, const GasBoxes& boxes, GasVariables& vars,
                     const Stated& stated, Checked Pd) {
  const std::optional<KnownGas>& known = medium.gas;
  if (known) {
    vars.m = CalcValue::Number(known->M);
    vars.z = known->integerZ ? CalcValue::Integer(static_cast<std::int16_t>(known->Z))
                             : CalcValue::Number(known->Z);
    vars.k = CalcValue::Number(known->k);
  } else {
    vars.m = CalcValue::Text(boxes.molarMass);
    vars.k = CalcValue::Text(boxes.adiabaticExponent);
  }

  const Checked k = NumericOf(vars.k, kExponent);
  vars.fs = CalcValue::Text(FormatFixed(CriticalRatio(k).value(), kFixed2));

  if (known) {
    vars.ρ1 = CalcValue::Number(known->ρ1);
  } else {
    vars.z = CalcValue::Text(boxes.compressibility);
    vars.ρ1 = CalcValue::Text(Fixed3(ReadBox(boxes.standardDensity, kStandardDensity)));
  }

  const Checked ρ1 = NumericOf(vars.ρ1, kStandardDensity);
  // The other gas's Z as the critical formula reads it; air's and nitrogen's are the method's.
  vars.ρ = CalcValue::Text(Fixed3(
      !known && stated.rules == GasRules::Current
          ? RealGasDensityAtRelief(ρ1, Pd, Temperature(boxes), Reread(vars.z, kCompressibility))
          : DensityAtRelief(ρ1, Pd, Temperature(boxes))));
  vars.c = CalcValue::Text(Fixed3(CoefficientC(k)));

  GasResults out;
  if (stated.read.massFlow) {
    out.reliefRate = Fixed3(*stated.read.massFlow);
  } else if (stated.read.volumeFlow) {
    out.reliefRate =
        Fixed3(VolumeFlowRate(*stated.read.volumeFlow, NumericOf(vars.ρ1, kStandardDensity)));
  } else if (stated.read.reliefVolume) {
    // A volume at the relief state times the density there, as it is held.
    out.reliefRate = Fixed3(*stated.read.reliefVolume * Reread(vars.ρ, kPressure));
  } else {
    out.reliefRate =
        Fixed3(PipeReliefRate(ReadBox(boxes.pipeInnerDiameter, kDiameter),
                              Reread(vars.ρ, kPressure), ReadBox(boxes.inletVelocity, kVelocity)));
  }

  const Checked W(ParseNumber(*out.reliefRate), kSeveralInputs);
  const bool critical = ParseNumber(vars.fs.TextForm()) >= ParseNumber(vars.i.TextForm());
  // The critical formula reads the held values back through their texts; the subcritical one
  // needs their numeric values, so a typed text that is not a number stops it.
  const Checked A =
      critical
          ? CriticalArea({W, Reread(vars.ke, kExponent), Pd, Reread(vars.m, kMolarMass),
                          Reread(vars.z, kCompressibility), Temperature(boxes)},
                         Reread(vars.c, kExponent), Division::ByProduct)
          : SubcriticalArea({W, NumericOf(vars.ke, kExponent), Pd, NumericOf(vars.m, kMolarMass),
                             NumericOf(vars.z, kCompressibility), Temperature(boxes)},
                            k, NumericOf(vars.i, kPressure));
  vars.cj = CalcValue::Number(A.value());
  out.dischargeArea = Fixed3(A);
  out.throatDiameter = ThroatDiameterText(*out.dischargeArea);
  return out;
}

// A blank steam-density box, when the conditions ask for it, takes ρ″(Pd) of the steam tables;
// nullopt when the box is typed in or Pd lies off the saturation line.
std::optional<std::string> FilledSteamDensity(const GasBoxes& boxes, Checked Pd,
                                              const Stated& stated) {
  if (!stated.conditions.fillSteamDensity || stated.read.massFlow) return std::nullopt;
  if (boxes.steamDensity.find_first_not_of(" \t\n\r") != std::string::npos) return std::nullopt;
  const std::optional<double> density = SaturatedVapourDensity(Pd.value());
  if (!density) return std::nullopt;
  return FormatFixed(*density, kFixed3);
}

GasResults SteamBranch(const GasBoxes& boxes, GasVariables& vars, const Stated& stated,
                       Checked Pd) {
  GasResults out;
  out.filledSteamDensity = FilledSteamDensity(boxes, Pd, stated);
  const std::string& density =
      out.filledSteamDensity ? *out.filledSteamDensity : boxes.steamDensity;
  vars.ρ = CalcValue::Text(density);
  out.reliefRate = stated.read.massFlow
                       ? Fixed3(*stated.read.massFlow)
                       : Fixed3(PipeReliefRate(ReadBox(boxes.pipeInnerDiameter, kDiameter),
                                               ReadBox(density, kSteamDensity),
                                               ReadBox(boxes.inletVelocity, kVelocity)));
  const Checked W(ParseNumber(*out.reliefRate), kSeveralInputs);
  // The steam formula is for critical flow: P0/Pd up to saturated steam's critical ratio.
  if (stated.rules == GasRules::Current &&
      Pd.value() < stated.read.P0.value() / kSteamCriticalRatio) {
    FailCalculation(CalcErrorKind::NoFormula,
                    !IsAtDefault(stated.conditions, ReliefCondition::OutletPressure)
                        ? stops::formulas::kSteamSubcriticalP0
                        : stops::formulas::kSteamSubcritical);
  }
  out.dischargeArea = Fixed3(SteamArea(W, Reread(vars.ke, kPressure), Pd));
  out.throatDiameter = ThroatDiameterText(*out.dischargeArea);
  return out;
}

GasResults Calculate(int mediumIndex, const GasBoxes& boxes, GasVariables& vars,
                     const ReliefConditions& conditions, GasRules rules) {
  const std::optional<Medium> medium = MediumOfIndex(mediumIndex);
  const bool sized = medium && *medium != Medium::Liquefied;
  const Stated stated{conditions,
                      ReadReliefConditions(conditions, medium == Medium::Steam ? ReliefWindow::Steam
                                                                               : ReliefWindow::Gas),
                      rules};
  const Checked P0 = stated.read.P0;
  vars.ke = CalcValue::Number(stated.read.K.value());
  vars.po = CalcValue::Number(P0.value());
  const Checked pressure =
      stated.read.ps ? *stated.read.ps : ReadBox(boxes.designPressure, kPressure);
  vars.pd = CalcValue::Text(Fixed3(ReliefPressure(pressure)));
  // Pd is read back as the window prints it; where that fails, it names the box Pd came from.
  const Checked Pd = NumericOf(vars.pd, stated.read.ps ? stops::conditions::kPs : kPressure);
  if (sized && StatesPressure(conditions)) RequireFlow(P0, Pd);
  vars.i = CalcValue::Text(Fixed3(PressureRatio(P0, Pd)));
  vars.Xz = static_cast<float>(mediumIndex);

  if (!sized) return {};
  if (*medium == Medium::Steam) return SteamBranch(boxes, vars, stated, Pd);
  return GasBranch(LineOf(*medium), boxes, vars, stated, Pd);
}

// The boxes in the window's order with a typical value each, for naming a box that reads as
// nothing when a calculation stops.
struct GasBox {
  std::string_view input;  // its declared id
  std::string GasBoxes::*text;
  std::string_view typical;
};
constexpr GasBox kGasBoxes[] = {
    {"designPressure", &GasBoxes::designPressure, "1"},
    {"designTemperature", &GasBoxes::designTemperature, "20"},
    {"pipeInnerDiameter", &GasBoxes::pipeInnerDiameter, "50"},
    {"inletVelocity", &GasBoxes::inletVelocity, "15"},
    {"steamDensity", &GasBoxes::steamDensity, "6.1"},
    {"compressibility", &GasBoxes::compressibility, "1"},
    {"molarMass", &GasBoxes::molarMass, "29"},
    {"adiabaticExponent", &GasBoxes::adiabaticExponent, "1.4"},
    {"standardDensity", &GasBoxes::standardDensity, "1.293"},
};

}  // namespace

GasResults CalculateGasRelief(int mediumIndex, const GasBoxes& boxes, GasVariables& vars,
                              const ReliefConditions& conditions, GasRules rules) {
  try {
    return Calculate(mediumIndex, boxes, vars, conditions, rules);
  } catch (const CalcError& error) {
    std::vector<TypedBox> typed;
    for (const GasBox& box : kGasBoxes) typed.push_back({box.input, boxes.*box.text, box.typical});
    RethrowNamingBox(error, typed, [&](const std::vector<std::size_t>& replaced) {
      GasBoxes retried = boxes;
      for (std::size_t n : replaced) retried.*kGasBoxes[n].text = kGasBoxes[n].typical;
      // Calculate sets every variable before it reads one: the retry needs none of them.
      GasVariables scratch;
      try {
        Calculate(mediumIndex, retried, scratch, conditions, rules);
        return true;
      } catch (const CalcError&) {
        return false;
      }
    });
  }
}

std::vector<std::pair<std::string_view, const CalcValue*>> NamedVariables(const GasVariables& v) {
  return {{"c", &v.c},   {"ke", &v.ke}, {"k", &v.k},   {"z", &v.z}, {"m", &v.m},
          {"po", &v.po}, {"pd", &v.pd}, {"ρ1", &v.ρ1}, {"ρ", &v.ρ}, {"Ar", &v.Ar},
          {"fs", &v.fs}, {"cj", &v.cj}, {"i", &v.i}};
}

}  // namespace valdoria
