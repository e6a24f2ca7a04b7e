#include "calc/relief/fire_exposure.h"

#include "calc/numbers/checked_math.h"
#include "calc/numbers/format_fixed.h"
#include "calc/numbers/parse_number.h"
#include "calc/relief/formulas.h"
#include "calc/relief/stops.h"

namespace valdoria {

namespace {

constexpr std::string_view kFixed3 = "##0.000";
constexpr std::string_view kFixed2 = "##0.00";
constexpr std::string_view kFixed1 = "##0.0";

constexpr auto kBoxBlames = [] {
  std::array<Blame, std::size(kLiquefiedBoxIds)> blames{};
  for (std::size_t n = 0; n < blames.size(); ++n) blames[n] = {kLiquefiedBoxIds[n], {}};
  return blames;
}();

const Blame& BlameOf(LiquefiedBox box) {
  return kBoxBlames[static_cast<std::size_t>(box)];
}

std::string Fixed3(Checked value) {
  return FormatFixed(value.value(), kFixed3);
}

// Keeps an input in its module variable, unrounded.
Checked Hold(CalcValue& variable, Checked value) {
  variable = CalcValue::Number(value.value());
  return value;
}

LiquefiedResults Calculate(const LiquefiedBoxes& boxes, const LiquefiedChoices& choices,
                           LiquefiedVariables& vars, const ReliefConditions& conditions) {
  using enum LiquefiedBox;
  const ReadConditions stated = ReadReliefConditions(conditions, ReliefWindow::Liquefied);
  const auto read = [&](LiquefiedBox box) { return ReadBox(boxes[box], BlameOf(box)); };
  const Checked P = Hold(vars.p, read(Pressure));
  const Checked t = Hold(vars.t, read(Temperature));
  const Checked L = Hold(vars.l, read(Length));
  const Checked D0 = Hold(vars.d, read(OuterDiameter));
  const Checked M = Hold(vars.m, read(MolarMass));
  const Checked k = Hold(vars.k, read(AdiabaticExponent));
  const Checked Z = Hold(vars.z, read(Compressibility));
  const Checked q = Hold(vars.q, read(LatentHeat));
  vars.f = CalcValue::Text(FormatFixed(read(EnvironmentFactor).value(), kFixed1));
  const Checked h1 = Hold(vars.h1, read(LiquidLevel));
  const Checked δ = Hold(vars.δ, read(InsulationThickness));
  const Checked λ = Hold(vars.λ, read(Conductivity));
  vars.ke = CalcValue::Number(stated.K.value());
  vars.po = CalcValue::Number(stated.P0.value());

  vars.c = CalcValue::Text(Fixed3(CoefficientC(k)));
  vars.pd = CalcValue::Text(Fixed3(ReliefPressure(stated.ps ? *stated.ps : P)));
  // Read back as printed; a failure there names the box Pd came from.
  const Checked Pd = NumericOf(vars.pd, stated.ps ? stops::conditions::kPs : BlameOf(Pressure));
  if (StatesPressure(conditions)) RequireFlow(stated.P0, Pd);
  vars.i = CalcValue::Text(Fixed3(PressureRatio(NumericOf(vars.po, BlameOf(Pressure)), Pd)));
  vars.fs = CalcValue::Text(FormatFixed(CriticalRatio(k).value(), kFixed2));

  // The wetted area of the chosen vessel type; a failure names the sizes it is made of.
  const VesselTypeLine& vessel = LineOf(choices.vessel);
  const Blame& sizes = vessel.sizes.inputs;
  const Checked Ar =
      Hold(vars.Ar, vessel.wettedArea(Checked(L.value(), sizes), Checked(D0.value(), sizes),
                                      Checked(h1.value(), sizes)))
          .Blamed(vessel.sizes.negativeArea);

  // A known mass flow takes the place of the fire-exposure rate, whose inputs may then be blank.
  const Checked Ws =
      stated.massFlow ? *stated.massFlow
      : choices.insulation == Insulation::None
          ? UninsulatedReliefRate(NumericOf(vars.f, BlameOf(EnvironmentFactor)), Ar, q)
          : InsulatedReliefRate(t, λ, Ar, δ, q);
  vars.ws = CalcValue::Number(Ws.value());

  // The flow test compares the held ratios, two decimals against three; equality is critical.
  const bool critical = ParseNumber(vars.fs.TextForm()) >= ParseNumber(vars.i.TextForm());
  const Checked K = NumericOf(vars.ke, kSeveralInputs);
  const Checked T = AbsoluteTemperature(t);
  const Checked A =
      critical ? CriticalArea({Reread(vars.ws, kSeveralInputs), K, Pd, M, Z, T},
                              NumericOf(vars.c, BlameOf(AdiabaticExponent)), Division::InTurn)
               : SubcriticalArea({Ws, K, Pd, M, Z, T}, k, NumericOf(vars.i, BlameOf(Pressure)));
  vars.a = CalcValue::Text(Fixed3(A));
  vars.dt = CalcValue::Text(Fixed3(ThroatDiameter(NumericOf(vars.a, kSeveralInputs))));

  return {Fixed3(Ws), vars.a.TextForm(), vars.dt.TextForm()};
}

// A typical value of each box, in LiquefiedBox order, for naming a box that reads as nothing
// when a calculation stops.
constexpr std::string_view kTypical[] = {"1.6", "50",  "10", "2", "44", "1.13",
                                         "0.9", "300", "1",  "3", "50", "0.2"};
static_assert(std::size(kTypical) == std::size(kLiquefiedBoxIds));

}  // namespace

LiquefiedResults CalculateFireExposure(const LiquefiedBoxes& boxes, const LiquefiedChoices& choices,
                                       LiquefiedVariables& vars,
                                       const ReliefConditions& conditions) {
  try {
    return Calculate(boxes, choices, vars, conditions);
  } catch (const CalcError& error) {
    std::vector<TypedBox> typed;
    for (std::size_t n = 0; n < boxes.text.size(); ++n) {
      typed.push_back({kLiquefiedBoxIds[n], boxes.text[n], kTypical[n]});
    }
    RethrowNamingBox(error, typed, [&](const std::vector<std::size_t>& replaced) {
      LiquefiedBoxes retried = boxes;
      for (std::size_t n : replaced) retried.text[n] = kTypical[n];
      // Calculate sets every variable before it reads one: the retry needs none of them.
      LiquefiedVariables scratch;
      try {
        Calculate(retried, choices, scratch, conditions);
        return true;
      } catch (const CalcError&) {
        return false;
      }
    });
  }
}

std::vector<std::pair<std::string_view, const CalcValue*>> NamedVariables(
    const LiquefiedVariables& v) {
  return {{"p", &v.p},   {"t", &v.t},   {"l", &v.l}, {"d", &v.d},   {"m", &v.m}, {"k", &v.k},
          {"z", &v.z},   {"q", &v.q},   {"f", &v.f}, {"h1", &v.h1}, {"δ", &v.δ}, {"λ", &v.λ},
          {"ke", &v.ke}, {"po", &v.po}, {"c", &v.c}, {"pd", &v.pd}, {"i", &v.i}, {"fs", &v.fs},
          {"Ar", &v.Ar}, {"ws", &v.ws}, {"a", &v.a}, {"dt", &v.dt}};
}

}  // namespace valdoria
