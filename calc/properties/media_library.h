// The media library: the gases and liquefied gases whose properties the program knows, with the
// source of every figure (calc/properties/data/media.txt, embedded at build time), and the
// properties a window fills from a pick.
//
// Correlations, each named where the statement cites it:
// - Z: the Lee–Kesler generalized correlation (Lee and Kesler, AIChE J. 21 (1975) 510): the
//   simple fluid and the reference fluid (n-octane, ω = 0.3978) each solved for the vapour
//   root of its equation of state, Z = Z⁰ + ω/ωʳ·(Zʳ − Z⁰). Stated for 0.3 ≤ Tr ≤ 4 and
//   Pr ≤ 10, within 1–2 % of measured Z for non-polar and slightly polar gases; saturated
//   propane and chlorine vapour within 0.4 %, ammonia, strongly polar, up to 3 % high (the
//   safe side). Above Tr = 4 (hydrogen and helium at ambient temperature) it is an
//   extrapolation that stays near 1.
// - Vapour pressure and saturation temperature: the Lee–Kesler vapour-pressure equation,
//   ln Pr = f⁰(Tr) + ω·f¹(Tr), from Tc, Pc and ω; within 1 % for propane, ammonia and
//   chlorine from 0 to 50 ℃, within 5 % at the boiling point of every medium of the table
//   but hydrogen chloride (−6.7 %), the saturation temperature within 0.5 K.
// - Latent heat: Watson's scaling from the normal boiling point,
//   q(T) = q(Tb)·((Tc − T)/(Tc − Tb))^0.38, within 1.5 % for propane, ammonia and chlorine
//   from 0 to 50 ℃ (2–3 % is typical up to Tr ≈ 0.9); no latent heat exists at Tc.
// - k: the ideal-gas k = cp/(cp − R) with cp at 298.15 K.
// - Mixtures (air, natural gas, LPG): Kay's rule — the molar average of M, Tc, Pc, ω and cp
//   gives a pseudo-pure fluid. A liquefied mixture's vapour pressure is the bubble pressure of
//   an ideal solution (Raoult's law, Σ xᵢ·Psatᵢ), its relief vapour has the equilibrium
//   composition yᵢ = xᵢ·Psatᵢ/P, and its latent heat is the mass average of the components'.
//
// Temperatures here are in K (t + 273.15), pressures in MPa absolute.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/review/review_note.h"

namespace valdoria {

inline constexpr double kGasConstant = 8.314462618;  // J/(mol·K)

struct Substance {
  std::string_view key;      // stable ASCII key for the case and the command line
  std::string_view nameZh;   // 丙烷
  std::string_view formula;  // C3H8, ASCII digits; empty for a mixture
  std::string_view nameEn;   // Propane
  bool liquefied = false;    // stored as a liquid under its own vapour pressure at ambient
  double m = 0;              // kg/kmol
  double tc = 0;             // K
  double pc = 0;             // MPa
  double omega = 0;
  double tb = 0;  // K; NaN for a mixture
  double qb = 0;  // kJ/kg at tb; NaN for a mixture
  double cp = 0;  // ideal-gas J/(mol·K) at 298.15 K
  struct Component {
    std::size_t index;  // into Substances()
    double x;           // mole fraction
  };
  std::vector<Component> components;      // a mixture's; empty for a pure substance
  std::vector<std::string_view> sources;  // keys of the sources of its figures, first use first

  bool IsMixture() const { return !components.empty(); }
};

// Every medium of the table, in its order. Mixtures carry the Kay's-rule figures.
std::span<const Substance> Substances();

// The full citation of a source key, and the name a statement prints; empty when unknown.
std::string_view SourceCitation(std::string_view key);
std::string_view SourceStatementName(std::string_view key);

// The media whose Chinese name, formula or English name (or key) is `name` exactly, Latin
// letters in any case, digits also as subscripts (C₃H₈) and blanks around ignored, the name
// first taken as a typed box takes it (NormalizeTypedText: full-width forms, invisible format
// characters such as a pasted zero-width space). More than one when a formula is shared
// (C4H10: n-butane and isobutane).
std::vector<const Substance*> LookUpSubstances(std::string_view name);
// The one medium of that name; nullptr when none or more than one has it.
const Substance* FindSubstance(std::string_view name);
// For a picker: the media any of whose names contains `text` (same normalisation), in table
// order; every medium for an empty text. `liquefiedOnly` keeps the liquefied ones only.
std::vector<const Substance*> SearchSubstances(std::string_view text, bool liquefiedOnly = false);

// The formula with subscript digits: "C₃H₈".
std::string DisplayFormula(const Substance& substance);
// The picker's line: "丙烷  C₃H₈  Propane".
std::string PickerText(const Substance& substance);

// Ideal-gas k = cp/(cp − R).
double AdiabaticExponent(const Substance& substance);
// ρ' = M/22.414, kg/m³ at 0 ℃ and 101.325 kPa.
double StandardDensity(const Substance& substance);

// Lee–Kesler Z of the gas (vapour root) at reduced temperature and pressure; nullopt when
// Tr ≤ 0 or Pr ≤ 0, or when either fluid of the correlation has no vapour state there (near
// the critical point the reference fluid, n-octane, is a liquid at Pr where the medium still
// boils: its liquid root would make Z liquid-like, 0.27 for carbon dioxide at 30 ℃ where the
// saturated vapour's is about 0.37).
std::optional<double> LeeKeslerCompressibility(double tr, double pr, double omega);
// Lee–Kesler Z of the medium's gas at (p, t).
std::optional<double> Compressibility(const Substance& substance, double pMPa, double tK);

// Vapour pressure at tK, MPa; nullopt at or above the critical temperature (of any component).
std::optional<double> VapourPressure(const Substance& substance, double tK);
// The saturation temperature at pMPa, K; nullopt at or above the critical pressure, or below
// the reach of the correlation (Tr < 0.3).
std::optional<double> SaturationTemperature(const Substance& substance, double pMPa);
// Latent heat at tK by Watson, kJ/kg; nullopt at or above Tc.
std::optional<double> LatentHeat(const Substance& substance, double tK);

// What the gas window's other-gas boxes get from a pick, at the relief state (Pd, T).
struct GasFill {
  double m;                 // kg/kmol
  double k;                 // ideal-gas k
  double ρ1;                // kg/m³ at 0 ℃, 101.325 kPa
  std::optional<double> z;  // nullopt when the medium is liquid at (Pd, T): no gas to relieve
};
GasFill FillGas(const Substance& substance, double pdMPa, double tK);

// What the liquefied window gets: the saturated vapour at the relief pressure Pd.
struct LiquefiedFill {
  double tRelief;  // saturation temperature at Pd, K
  double m;        // of the vapour, kg/kmol
  double k;        // ideal-gas k of the vapour
  double z;        // Lee–Kesler Z of the saturated vapour
  double q;        // latent heat at tRelief, kJ/kg
};
// nullopt when Pd is at or above the critical pressure (no latent heat, no saturation).
std::optional<LiquefiedFill> FillLiquefied(const Substance& substance, double pdMPa);

// Review of a calculation made with a picked medium. The typed values are the boxes' numbers
// (nullopt when a box is blank); pressures in MPa (P as the window takes it, Pd = 1.1P + 0.1
// absolute, or 1.1ps + 0.1 when the set pressure is stated), t in ℃.
struct SubstanceReview {
  const Substance* substance = nullptr;
  bool liquefiedWindow = false;
  double designPressure = 0;          // P
  double designTemperature = 0;       // t
  std::optional<double> m, k, q;      // as typed: molar mass M, adiabatic exponent k, latent heat q
  std::optional<double> setPressure;  // ps, when stated
};
// Relative differences beyond which a typed value gets a note: M is a fixed number of the
// medium; k and q depend on the state and the source, the library's on its correlations.
inline constexpr double kMolarMassTolerance = 0.02;
inline constexpr double kExponentTolerance = 0.05;
inline constexpr double kLatentHeatTolerance = 0.10;
// Notes: liquefied, the design pressure below the vapour pressure at the design temperature
// ("substance-vapour-pressure"), the design temperature above Tc or Pd above Pc
// ("substance-supercritical"); typed M, k or q far from the medium's ("substance-molar-mass",
// "substance-exponent", "substance-latent-heat"); gas window, the medium a liquid at the relief
// state (Pd above its vapour pressure at t, "substance-liquid-at-relief"). Each names the medium
// by its key ("substance").
std::vector<ReviewNote> ReviewSubstance(const SubstanceReview& review);

}  // namespace valdoria
