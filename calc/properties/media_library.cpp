#include "calc/properties/media_library.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "calc/numbers/format_fixed.h"
#include "calc/numbers/typed_text.h"
#include "calc/properties/media_table.h"

namespace valdoria {

namespace {

constexpr double kMolarVolume = 22.414;  // m³/kmol at 0 ℃ and 101.325 kPa
constexpr double kAtmosphere = 0.1;      // MPa, as Pd = 1.1P + 0.1 takes it
constexpr double kZeroCelsius = 273.15;  // K

// ---- the table ------------------------------------------------------------------------------

void AddSource(std::vector<std::string_view>& sources, std::string_view key) {
  if (key.empty()) return;
  if (std::find(sources.begin(), sources.end(), key) == sources.end()) sources.push_back(key);
}

std::vector<Substance> BuildSubstances() {
  const std::span<const MediaRow> rows = MediaRows();
  std::vector<Substance> out;
  out.reserve(rows.size());
  for (const MediaRow& row : rows) {
    Substance s;
    s.key = row.key;
    s.nameZh = row.nameZh;
    s.formula = row.formula;
    s.nameEn = row.nameEn;
    s.liquefied = row.liquefied;
    s.m = row.m;
    s.tc = row.tc;
    s.pc = row.pc;
    s.omega = row.omega;
    s.tb = row.tb;
    s.qb = row.qb;
    s.cp = row.cp;
    for (std::string_view key : {row.mSource, row.tcSource, row.pcSource, row.omegaSource,
                                 row.tbSource, row.qbSource, row.cpSource}) {
      AddSource(s.sources, key);
    }
    out.push_back(std::move(s));
  }
  // Mixtures: resolve the components, then Kay's rule.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string_view rest = rows[i].composition;
    while (!rest.empty()) {
      const std::size_t blank = rest.find(' ');
      const std::string_view part = rest.substr(0, blank);
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
      if (part.empty()) continue;
      const std::size_t eq = part.find('=');
      const std::string_view key = part.substr(0, eq);
      const std::string fraction(part.substr(eq + 1));
      std::size_t index = rows.size();
      for (std::size_t j = 0; j < rows.size(); ++j) {
        if (rows[j].key == key && rows[j].composition.empty()) index = j;
      }
      if (eq == std::string_view::npos || index == rows.size()) {
        throw std::logic_error("media table: unknown component " + std::string(part));
      }
      out[i].components.push_back({index, std::strtod(fraction.c_str(), nullptr)});
    }
    if (out[i].components.empty()) continue;
    Substance& mix = out[i];
    mix.m = mix.tc = mix.pc = mix.omega = mix.cp = 0;
    for (const Substance::Component& c : mix.components) {
      const Substance& part = out[c.index];
      mix.m += c.x * part.m;
      mix.tc += c.x * part.tc;
      mix.pc += c.x * part.pc;
      mix.omega += c.x * part.omega;
      mix.cp += c.x * part.cp;
    }
    mix.tb = mix.qb = kNotGiven;
    // The figures come from the components' sources, by the mixing rule.
    std::vector<std::string_view> sources;
    for (const Substance::Component& c : mix.components) {
      for (std::string_view key : out[c.index].sources) AddSource(sources, key);
    }
    AddSource(sources, "KAY");
    mix.sources = std::move(sources);
  }
  return out;
}

const std::vector<Substance>& Table() {
  static const std::vector<Substance> table = BuildSubstances();
  return table;
}

// ---- names ----------------------------------------------------------------------------------

// Lower-case Latin letters, ASCII digits for subscript and full-width ones, blanks dropped at
// both ends; everything else (Chinese) as it is.
std::string Normalised(std::string_view typed) {
  // A name is looked up as a box holds it once typed: full-width forms in ASCII, invisible
  // format characters (a zero-width space pasted with the name) gone.
  const std::string normalized = NormalizeTypedText(typed);
  const std::string_view text = normalized;
  static constexpr std::string_view kSubscripts[] = {"₀", "₁", "₂", "₃", "₄",
                                                     "₅", "₆", "₇", "₈", "₉"};
  static constexpr std::string_view kFullWidth[] = {"０", "１", "２", "３", "４",
                                                    "５", "６", "７", "８", "９"};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (int digit = 0; digit < 10 && !replaced; ++digit) {
      for (std::string_view form : {kSubscripts[digit], kFullWidth[digit]}) {
        if (text.substr(i, form.size()) == form) {
          out.push_back(static_cast<char>('0' + digit));
          i += form.size();
          replaced = true;
          break;
        }
      }
    }
    if (replaced) continue;
    const char ch = text[i++];
    out.push_back(ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch);
  }
  const std::size_t first = out.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const std::size_t last = out.find_last_not_of(" \t");
  return out.substr(first, last - first + 1);
}

std::vector<std::string> NamesOf(const Substance& s) {
  std::vector<std::string> names = {Normalised(s.nameZh), Normalised(s.nameEn), Normalised(s.key)};
  if (!s.formula.empty()) names.push_back(Normalised(s.formula));
  return names;
}

// ---- correlations ---------------------------------------------------------------------------

struct LeeKeslerFluid {
  double b1, b2, b3, b4, c1, c2, c3, c4, d1, d2, beta, gamma;
};
// Lee and Kesler (1975), Table 1: the simple fluid and the reference fluid (n-octane).
constexpr LeeKeslerFluid kSimpleFluid = {0.1181193,   0.265728,    0.154790, 0.030323,
                                         0.0236744,   0.0186984,   0.0,      0.042724,
                                         0.155488e-4, 0.623689e-4, 0.65392,  0.060167};
constexpr LeeKeslerFluid kReferenceFluid = {0.2026579,  0.331511,     0.027655, 0.203488,
                                            0.0313385,  0.0503618,    0.016901, 0.041577,
                                            0.48736e-4, 0.0740336e-4, 1.226,    0.03754};
constexpr double kReferenceOmega = 0.3978;

// Z of a Lee–Kesler fluid at reduced temperature and reduced ideal volume Vr = Pc·V/(R·Tc).
double LeeKeslerZ(const LeeKeslerFluid& f, double tr, double vr) {
  const double b = f.b1 - f.b2 / tr - f.b3 / (tr * tr) - f.b4 / (tr * tr * tr);
  const double c = f.c1 - f.c2 / tr + f.c3 / (tr * tr * tr);
  const double d = f.d1 + f.d2 / tr;
  const double v2 = vr * vr;
  return 1 + b / vr + c / v2 + d / (v2 * v2 * vr) +
         f.c4 / (tr * tr * tr * v2) * (f.beta + f.gamma / v2) * std::exp(-f.gamma / v2);
}

// The vapour root: the largest Vr with Pr·Vr/Tr = Z(Vr), on the vapour branch of the isotherm.
// Stepping down from far above the ideal-gas volume, the fluid's pressure Tr·Z/Vr rises until
// it reaches Pr (the root, then bisected) or, below the fluid's critical temperature, until the
// branch ends at its first maximum (the vapour spinodal): a root found past that maximum is
// the liquid's, and the fluid has no vapour state at (Tr, Pr). The steps are small enough not
// to step over the vapour root and the branch's end together, which close in on each other
// near the critical point.
std::optional<double> VapourRootZ(const LeeKeslerFluid& f, double tr, double pr) {
  const auto residual = [&](double vr) { return pr * vr / tr - LeeKeslerZ(f, tr, vr); };
  const auto pressure = [&](double vr) { return tr * LeeKeslerZ(f, tr, vr) / vr; };
  double high = 10 * tr / pr + 10;
  if (!(residual(high) > 0)) return std::nullopt;
  double low = high;
  double highPressure = pressure(high);
  constexpr double kSmallestVolume = 0.01;
  constexpr double kStep = 0.999;
  while (true) {
    low = high * kStep;
    if (low < kSmallestVolume) return std::nullopt;
    if (residual(low) <= 0) break;
    const double lowPressure = pressure(low);
    if (lowPressure < highPressure) return std::nullopt;  // past the vapour branch's end
    high = low;
    highPressure = lowPressure;
  }
  for (int i = 0; i < 80; ++i) {
    const double mid = 0.5 * (low + high);
    (residual(mid) > 0 ? high : low) = mid;
  }
  const double vr = 0.5 * (low + high);
  return pr * vr / tr;
}

// Lee–Kesler vapour pressure, ln Pr.
double LeeKeslerLnPr(double tr, double omega) {
  const double tr6 = std::pow(tr, 6);
  const double f0 = 5.92714 - 6.09648 / tr - 1.28862 * std::log(tr) + 0.169347 * tr6;
  const double f1 = 15.2518 - 15.6875 / tr - 13.4721 * std::log(tr) + 0.43577 * tr6;
  return f0 + omega * f1;
}

constexpr double kLowestReducedTemperature = 0.3;

// The lowest temperature the vapour-pressure correlation reaches, K: compared as computed, so
// that the bound of a search, 0.3·Tc, is inside (0.3·Tc/Tc may round below 0.3).
double LowestTemperature(const Substance& s) {
  return kLowestReducedTemperature * s.tc;
}

std::optional<double> PureVapourPressure(const Substance& s, double tK) {
  if (!(tK >= LowestTemperature(s)) || !(tK < s.tc)) return std::nullopt;
  const double tr = tK / s.tc;
  return s.pc * std::exp(LeeKeslerLnPr(tr, s.omega));
}

std::optional<double> PureLatentHeat(const Substance& s, double tK) {
  if (!(tK < s.tc) || !(tK > 0)) return std::nullopt;
  return s.qb * std::pow((s.tc - tK) / (s.tc - s.tb), 0.38);
}

const Substance& ComponentOf(const Substance::Component& c) {
  return Table()[c.index];
}

// The pseudo-pure properties (Kay's rule) of a composition over a mixture's components.
struct Pseudo {
  double m = 0, tc = 0, pc = 0, omega = 0, cp = 0;
};
Pseudo Kay(const Substance& mix, const std::vector<double>& fractions) {
  Pseudo p;
  for (std::size_t i = 0; i < mix.components.size(); ++i) {
    const Substance& c = ComponentOf(mix.components[i]);
    p.m += fractions[i] * c.m;
    p.tc += fractions[i] * c.tc;
    p.pc += fractions[i] * c.pc;
    p.omega += fractions[i] * c.omega;
    p.cp += fractions[i] * c.cp;
  }
  return p;
}

double Exponent(double cp) {
  return cp / (cp - kGasConstant);
}

std::string Subscripted(std::string_view formula) {
  static constexpr std::string_view kSubscripts[] = {"₀", "₁", "₂", "₃", "₄",
                                                     "₅", "₆", "₇", "₈", "₉"};
  std::string out;
  for (char ch : formula) {
    if (ch >= '0' && ch <= '9') {
      out += kSubscripts[ch - '0'];
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

}  // namespace

std::span<const Substance> Substances() {
  return Table();
}

std::string_view SourceCitation(std::string_view key) {
  for (const MediaSourceRow& row : MediaSources()) {
    if (row.key == key) return row.citation;
  }
  return {};
}

std::string_view SourceStatementName(std::string_view key) {
  for (const MediaSourceRow& row : MediaSources()) {
    if (row.key == key) return row.statement;
  }
  return {};
}

std::vector<const Substance*> LookUpSubstances(std::string_view name) {
  const std::string wanted = Normalised(name);
  std::vector<const Substance*> found;
  if (wanted.empty()) return found;
  for (const Substance& s : Table()) {
    const std::vector<std::string> names = NamesOf(s);
    if (std::find(names.begin(), names.end(), wanted) != names.end()) found.push_back(&s);
  }
  return found;
}

const Substance* FindSubstance(std::string_view name) {
  const std::vector<const Substance*> found = LookUpSubstances(name);
  return found.size() == 1 ? found.front() : nullptr;
}

std::vector<const Substance*> SearchSubstances(std::string_view text, bool liquefiedOnly) {
  const std::string wanted = Normalised(text);
  std::vector<const Substance*> found;
  for (const Substance& s : Table()) {
    if (liquefiedOnly && !s.liquefied) continue;
    bool match = wanted.empty();
    for (const std::string& name : NamesOf(s)) {
      if (!match && name.find(wanted) != std::string::npos) match = true;
    }
    if (match) found.push_back(&s);
  }
  return found;
}

std::string DisplayFormula(const Substance& substance) {
  return Subscripted(substance.formula);
}

std::string PickerText(const Substance& substance) {
  std::string text(substance.nameZh);
  if (!substance.formula.empty()) text += "  " + DisplayFormula(substance);
  return text + "  " + std::string(substance.nameEn);
}

double AdiabaticExponent(const Substance& substance) {
  return Exponent(substance.cp);
}

double StandardDensity(const Substance& substance) {
  return substance.m / kMolarVolume;
}

std::optional<double> LeeKeslerCompressibility(double tr, double pr, double omega) {
  if (!(tr > 0) || !(pr > 0)) return std::nullopt;
  const std::optional<double> z0 = VapourRootZ(kSimpleFluid, tr, pr);
  const std::optional<double> zr = VapourRootZ(kReferenceFluid, tr, pr);
  if (!z0 || !zr) return std::nullopt;
  return *z0 + omega / kReferenceOmega * (*zr - *z0);
}

std::optional<double> Compressibility(const Substance& substance, double pMPa, double tK) {
  return LeeKeslerCompressibility(tK / substance.tc, pMPa / substance.pc, substance.omega);
}

std::optional<double> VapourPressure(const Substance& substance, double tK) {
  if (!substance.IsMixture()) return PureVapourPressure(substance, tK);
  double bubble = 0;
  for (const Substance::Component& c : substance.components) {
    const std::optional<double> p = PureVapourPressure(ComponentOf(c), tK);
    if (!p) return std::nullopt;
    bubble += c.x * *p;
  }
  return bubble;
}

std::optional<double> SaturationTemperature(const Substance& substance, double pMPa) {
  if (!(pMPa < substance.pc)) return std::nullopt;
  // The vapour pressure rises with T: bisect between the correlation's lowest temperature and
  // the lowest critical temperature of the medium (or its components).
  double low = 0;
  double high = substance.tc;
  if (substance.IsMixture()) {
    high = ComponentOf(substance.components.front()).tc;
    for (const Substance::Component& c : substance.components) {
      low = std::max(low, LowestTemperature(ComponentOf(c)));
      high = std::min(high, ComponentOf(c).tc);
    }
  } else {
    low = LowestTemperature(substance);
  }
  high *= 1 - 1e-12;
  const std::optional<double> pLow = VapourPressure(substance, low);
  const std::optional<double> pHigh = VapourPressure(substance, high);
  if (!pLow || !pHigh || !(pMPa >= *pLow) || !(pMPa < *pHigh)) return std::nullopt;
  for (int i = 0; i < 100; ++i) {
    const double mid = 0.5 * (low + high);
    (*VapourPressure(substance, mid) < pMPa ? low : high) = mid;
  }
  return 0.5 * (low + high);
}

std::optional<double> LatentHeat(const Substance& substance, double tK) {
  if (!substance.IsMixture()) return PureLatentHeat(substance, tK);
  // Mass average over the liquid's composition.
  double mass = 0;
  double heat = 0;
  for (const Substance::Component& c : substance.components) {
    const Substance& part = ComponentOf(c);
    const std::optional<double> q = PureLatentHeat(part, tK);
    if (!q) return std::nullopt;
    mass += c.x * part.m;
    heat += c.x * part.m * *q;
  }
  return heat / mass;
}

GasFill FillGas(const Substance& substance, double pdMPa, double tK) {
  GasFill fill{substance.m, AdiabaticExponent(substance), StandardDensity(substance), std::nullopt};
  // Below the critical temperature and above the vapour pressure the medium is a liquid.
  const std::optional<double> saturation = VapourPressure(substance, tK);
  if (saturation && pdMPa > *saturation) return fill;
  fill.z = Compressibility(substance, pdMPa, tK);
  return fill;
}

namespace {

// The boiling liquid at Pd: its temperature, its latent heat and the vapour over it, without the
// vapour's Z (which the correlation may not reach where the rest exists).
struct Saturated {
  double t;  // K
  double q;  // kJ/kg
  Pseudo vapour;
};

std::optional<Saturated> SaturatedAt(const Substance& substance, double pdMPa) {
  const std::optional<double> t = SaturationTemperature(substance, pdMPa);
  if (!t) return std::nullopt;
  const std::optional<double> q = LatentHeat(substance, *t);
  if (!q) return std::nullopt;
  Pseudo vapour{substance.m, substance.tc, substance.pc, substance.omega, substance.cp};
  if (substance.IsMixture()) {
    // The vapour over the boiling liquid: yᵢ = xᵢ·Psatᵢ/P (ideal solution).
    std::vector<double> y;
    double sum = 0;
    for (const Substance::Component& c : substance.components) {
      y.push_back(c.x * PureVapourPressure(ComponentOf(c), *t).value_or(0));
      sum += y.back();
    }
    for (double& fraction : y) fraction /= sum;
    vapour = Kay(substance, y);
  }
  return Saturated{*t, *q, vapour};
}

}  // namespace

std::optional<LiquefiedFill> FillLiquefied(const Substance& substance, double pdMPa) {
  const std::optional<Saturated> saturated = SaturatedAt(substance, pdMPa);
  if (!saturated) return std::nullopt;
  const Pseudo& vapour = saturated->vapour;
  const std::optional<double> z =
      LeeKeslerCompressibility(saturated->t / vapour.tc, pdMPa / vapour.pc, vapour.omega);
  if (!z) return std::nullopt;
  return LiquefiedFill{saturated->t, vapour.m, Exponent(vapour.cp), *z, saturated->q};
}

namespace {

std::string Fixed(double value, const char* pattern) {
  return FormatFixed(value, pattern);
}

// A typed value against the library's: a note beyond the relative tolerance. `where` says what
// the library's value is of: "medium", "relief-vapour" (its saturated vapour at the relief
// state) or "relief-temperature" (the medium at the relief temperature, with "tRelief").
void CompareTyped(std::vector<ReviewNote>& notes, std::string code, std::string_view input,
                  std::string_view symbol, std::optional<double> typed, double expected,
                  double tolerance, const char* pattern, std::string_view unit,
                  std::string_view substance, std::vector<NoteParameter> where) {
  if (!typed || !(expected > 0)) return;
  if (std::abs(*typed - expected) <= tolerance * expected) return;
  std::vector<NoteParameter> parameters = {
      {"typed", Fixed(*typed, pattern)},
      {"unit", std::string(unit)},
      {"substance", std::string(substance)},
      {"symbol", std::string(symbol)},
      {"expected", Fixed(expected, pattern)},
      {"tolerance", std::to_string(std::lround(tolerance * 100))}};
  for (NoteParameter& parameter : where) parameters.push_back(std::move(parameter));
  notes.push_back({std::move(code), std::string(input), std::move(parameters), {}});
}

}  // namespace

std::vector<ReviewNote> ReviewSubstance(const SubstanceReview& review) {
  std::vector<ReviewNote> notes;
  if (review.substance == nullptr) return notes;
  const Substance& s = *review.substance;
  const std::string key(s.key);
  const double p = review.designPressure;
  const double t = review.designTemperature;
  const double pd = 1.1 * review.setPressure.value_or(p) + kAtmosphere;
  const double tK = t + kZeroCelsius;
  const auto add = [&notes](std::string code, std::string_view input,
                            std::vector<NoteParameter> parameters) {
    notes.push_back({std::move(code), std::string(input), std::move(parameters), {}});
  };

  // The saturated state at Pd, Z aside: the typed values are compared with it wherever it
  // exists, also where the correlation reaches no vapour Z.
  std::optional<Saturated> relief;
  if (review.liquefiedWindow) {
    const double tc = s.tc - kZeroCelsius;
    if (tK >= s.tc) {
      add("substance-supercritical", "designTemperature",
          {{"form", "temperature"},
           {"t", Fixed(t, "##0.0")},
           {"substance", key},
           {"tc", Fixed(tc, "##0.0")}});
    } else if (pd >= s.pc) {
      add("substance-supercritical", "designPressure",
          {{"form", "pressure"},
           {"pd", Fixed(pd, "##0.000")},
           {"substance", key},
           {"pc", Fixed(s.pc, "##0.000")}});
    } else if (const std::optional<double> saturation = VapourPressure(s, tK)) {
      if (p + kAtmosphere < *saturation) {
        add("substance-vapour-pressure", "designPressure",
            {{"p", Fixed(p, "##0.000")},
             {"substance", key},
             {"t", Fixed(t, "##0.0")},
             {"gauge", Fixed(*saturation - kAtmosphere, "##0.000")},
             {"absolute", Fixed(*saturation, "##0.000")}});
      }
    }
    relief = SaturatedAt(s, pd);
  } else if (const std::optional<double> saturation = VapourPressure(s, tK);
             saturation && pd > *saturation) {
    add("substance-liquid-at-relief", "designTemperature",
        {{"pd", Fixed(pd, "##0.000")},
         {"substance", key},
         {"t", Fixed(t, "##0.0")},
         {"saturation", Fixed(*saturation, "##0.000")}});
  }

  const double m = relief ? relief->vapour.m : s.m;
  const double k = relief ? Exponent(relief->vapour.cp) : AdiabaticExponent(s);
  const std::string where = relief ? "relief-vapour" : "medium";
  CompareTyped(notes, "substance-molar-mass", "molarMass", "M", review.m, m, kMolarMassTolerance,
               "##0.000", "kg/kmol", key, {{"where", where}});
  CompareTyped(notes, "substance-exponent", "adiabaticExponent", "k", review.k, k,
               kExponentTolerance, "##0.000", "", key, {{"where", where}});
  if (relief) {
    CompareTyped(
        notes, "substance-latent-heat", "latentHeat", "q", review.q, relief->q,
        kLatentHeatTolerance, "##0.0", "kJ/kg", key,
        {{"where", "relief-temperature"}, {"tRelief", Fixed(relief->t - kZeroCelsius, "##0.0")}});
  }
  return notes;
}

}  // namespace valdoria
