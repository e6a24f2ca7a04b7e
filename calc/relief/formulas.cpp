#include "calc/relief/formulas.h"

#include "calc/relief/stops.h"

namespace valdoria {

namespace {

using namespace stops::formulas;

// A term under the root of a divisor must be positive: a negative one has no root, a zero one
// leaves nothing to divide by.
void RequirePositive(Checked term, const Blame& negative, const Blame& zero) {
  if (term.value() < 0) FailCalculation(CalcErrorKind::NegativeRoot, negative);
  if (term.value() == 0) FailCalculation(CalcErrorKind::DivisionByZero, zero);
}

// 2/(k+1), the base of the critical ratio and of C; a negative base has no fractional power.
Checked TwoOverKPlusOne(Checked k) {
  return (2 / (k + 1).Blamed(kKMinusOne)).Blamed(kKBelowMinusOne);
}

Checked KMinusOne(Checked k) {
  return (k - 1).Blamed(kKOne);
}

}  // namespace

Checked ReliefPressure(Checked P) {
  return 1.1 * P + 0.1;
}

Checked PressureRatio(Checked P0, Checked Pd) {
  // Pd is 0 only from the design pressure (a stated ps is positive): that names P's limit. A
  // ratio out of range names the box Pd came from, P or ps.
  return P0 / (Pd.value() == 0 ? Pd.Blamed(kPdZero) : Pd);
}

Checked CriticalRatio(Checked k) {
  const Checked exponent = k / KMinusOne(k);
  return pow(TwoOverKPlusOne(k), exponent);
}

Checked CoefficientC(Checked k) {
  const Checked exponent = (k + 1) / KMinusOne(k);
  const Checked base = TwoOverKPlusOne(k);
  return 520 * sqrt((k * pow(base, exponent)).Blamed(kKNegativeRoot));
}

Checked AbsoluteTemperature(Checked t) {
  return (t + 273).Blamed(kAbsoluteZero);
}

Checked DensityAtRelief(Checked ρ1, Checked Pd, Checked T) {
  return 273 * ρ1 * 10 * Pd / T;
}

Checked RealGasDensityAtRelief(Checked ρ1, Checked Pd, Checked T, Checked Z) {
  return DensityAtRelief(ρ1, Pd, T) / Z.Blamed(kZZero);
}

Checked PipeReliefRate(Checked d, Checked ρ, Checked v) {
  return d * d * (2.83e-3 * ρ * v);
}

Checked CriticalArea(const FlowInputs& flow, Checked C, Division division) {
  const auto& [W, K, Pd, M, Z, T] = flow;
  const Checked ratio = M / Z.Blamed(kZZero) / T;
  RequirePositive(ratio, kMassOverZT, kMZero);
  if (C.value() == 0) FailCalculation(CalcErrorKind::DivisionByZero, kCZero);
  if (division == Division::InTurn) return W / 0.076 / C / K / Pd / sqrt(ratio);
  return W / (0.076 * C * K * Pd * sqrt(ratio));
}

Checked SubcriticalArea(const FlowInputs& flow, Checked k, Checked r) {
  const auto& [W, K, Pd, M, Z, T] = flow;
  const Checked Q = M / (T * Z.Blamed(kZZero));
  const Checked R = k / KMinusOne(k);
  const Checked kZero = k.Blamed(kKZero);
  const Checked first = pow(r, 2 / kZero);
  const Checked B = R * (first - pow(r, (k + 1) / kZero));
  RequirePositive(Q, kMassOverZT, kMZero);
  RequirePositive(B, kPressureFunction, kPressureFunction);
  // One square root over M/(TZ) and the pressure function, as nozzle flow requires: only so
  // does the area meet the critical one where the flow changes over.
  return W / (55.85 * K * Pd * sqrt(Q * B));
}

Checked SteamArea(Checked W, Checked K, Checked Pd) {
  const Checked A = W / 5.25 / K / Pd;
  if (Pd.value() > 22) FailCalculation(CalcErrorKind::NoFormula, kSteamAbove22);
  if (Pd.value() <= 10) return A;
  return A * ((229.2 * Pd - 7315) / (190.6 * Pd - 6895));
}

Checked ThroatDiameter(Checked A) {
  return sqrt((A / 0.785).Blamed(kNegativeArea));
}

Checked UninsulatedReliefRate(Checked F, Checked Ar, Checked q) {
  return 255000 * F * pow(Ar, 0.82) / q.Blamed(kQZero);
}

Checked InsulatedReliefRate(Checked t, Checked λ, Checked Ar, Checked δ, Checked q) {
  // The fire outside heats the insulation to about 650 ℃: a vessel hotter than that takes no
  // heat through it, and the formula has nothing to say.
  if (t.value() > 650) FailCalculation(CalcErrorKind::NoFormula, kInsulatedTooHot);
  // δ is typed in millimetres; the conductivity is per metre.
  return 2.61 * (650 - t) * λ * pow(Ar, 0.82) / (δ.Blamed(kδZero) / 1000) / q.Blamed(kQZero);
}

}  // namespace valdoria
