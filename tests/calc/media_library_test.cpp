#include "calc/properties/media_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "calc/properties/media_table.h"
#include "case/notes/note_messages.h"
#include "statements/statement_medium.h"

namespace valdoria {
namespace {

constexpr double kZeroCelsius = 273.15;

// IUPAC standard atomic weights (conventional values of the 2021 table; argon's abridged
// value is 39.95, its atmospheric value 39.948).
const std::map<std::string, double> kAtomicWeights = {
    {"H", 1.008},  {"He", 4.0026}, {"C", 12.011}, {"N", 14.007},
    {"O", 15.999}, {"S", 32.06},   {"Cl", 35.45}, {"Ar", 39.948},
};

// M of a formula such as "C2H3Cl"; NaN for an element not in the table above.
double FormulaMass(std::string_view formula) {
  double mass = 0;
  for (std::size_t i = 0; i < formula.size();) {
    std::string element(1, formula[i++]);
    while (i < formula.size() && std::islower(static_cast<unsigned char>(formula[i]))) {
      element.push_back(formula[i++]);
    }
    int count = 0;
    while (i < formula.size() && std::isdigit(static_cast<unsigned char>(formula[i]))) {
      count = count * 10 + (formula[i++] - '0');
    }
    const auto weight = kAtomicWeights.find(element);
    if (weight == kAtomicWeights.end()) return std::nan("");
    mass += weight->second * (count == 0 ? 1 : count);
  }
  return mass;
}

bool KnownSource(std::string_view key) {
  return !SourceCitation(key).empty() && !SourceStatementName(key).empty();
}

// Every row of the table as shipped: plausible figures, each with a known source, M from the
// formula, the boiling point below the critical point and consistent with the vapour-pressure
// correlation within 7 % (the pressure there is 101.325 kPa; carbon dioxide's reference is −20 ℃ at
// 1.9696 MPa), a liquefied gas liquid at 20 ℃ under a pressure a vessel can hold.
TEST(MediaTable, EveryRowIsPlausibleAndCited) {
  ASSERT_GE(MediaRows().size(), 25u);
  for (const MediaRow& row : MediaRows()) {
    SCOPED_TRACE(std::string(row.key));
    EXPECT_FALSE(row.nameZh.empty());
    EXPECT_FALSE(row.nameEn.empty());
    if (!row.composition.empty()) {
      // A mixture's figures follow from its components by Kay's rule.
      EXPECT_TRUE(std::isnan(row.m) && std::isnan(row.tc) && std::isnan(row.pc));
      for (std::string_view key :
           {row.mSource, row.tcSource, row.pcSource, row.omegaSource, row.cpSource}) {
        EXPECT_EQ(key, "KAY");
      }
      continue;
    }
    const struct {
      const char* what;
      double value;
      std::string_view source;
      double low, high;
    } figures[] = {
        {"M", row.m, row.mSource, 2, 100},        {"Tc", row.tc, row.tcSource, 5, 450},
        {"Pc", row.pc, row.pcSource, 0.2, 12},    {"omega", row.omega, row.omegaSource, -0.4, 0.3},
        {"Tb", row.tb, row.tbSource, 4, 300},     {"qb", row.qb, row.qbSource, 15, 1500},
        {"cp", row.cp, row.cpSource, 20.78, 110},
    };
    for (const auto& figure : figures) {
      SCOPED_TRACE(figure.what);
      EXPECT_GE(figure.value, figure.low);
      EXPECT_LE(figure.value, figure.high);
      EXPECT_TRUE(KnownSource(figure.source)) << "source \"" << figure.source << "\"";
    }
    EXPECT_NEAR(row.m, FormulaMass(row.formula), 0.0005 * row.m) << row.formula;
    EXPECT_LT(row.tb, row.tc);
    const double k = row.cp / (row.cp - kGasConstant);
    EXPECT_GT(k, 1.05);
    EXPECT_LE(k, 1.67);
    const Substance* s = FindSubstance(row.key);
    ASSERT_NE(s, nullptr);
    if (row.key != "hydrogen" && row.key != "helium") {  // quantum fluids: outside Lee–Kesler
      const double atTb = row.key == "carbon-dioxide" ? 1.9696 : 0.101325;
      // Lee–Kesler is fitted to non-polar fluids: hydrogen chloride, the most polar here, is
      // 6.7 % low at its boiling point.
      EXPECT_NEAR(VapourPressure(*s, row.tb).value_or(0), atTb, 0.07 * atTb);
    }
    if (row.liquefied) {
      EXPECT_GT(row.tc, 20 + kZeroCelsius);
      const double p20 = VapourPressure(*s, 20 + kZeroCelsius).value_or(0);
      EXPECT_GT(p20, 0.2);
      EXPECT_LT(p20, 7);
    }
  }
  for (const MediaSourceRow& source : MediaSources()) {
    EXPECT_FALSE(source.citation.empty()) << source.key;
  }
}

// Kay's rule over the stated compositions (the sums by hand from the component lines).
TEST(MediaTable, MixturesFollowTheirComposition) {
  for (const Substance& s : Substances()) {
    if (!s.IsMixture()) continue;
    double sum = 0;
    for (const Substance::Component& c : s.components) sum += c.x;
    EXPECT_NEAR(sum, 1, 1e-9) << s.key;
  }
  const Substance* gas = FindSubstance("天然气");
  ASSERT_NE(gas, nullptr);
  EXPECT_NEAR(gas->m, 17.4841, 1e-3);   // 0.92·16.043 + 0.04·30.069 + … + 0.01·44.009
  EXPECT_NEAR(gas->tc, 198.010, 1e-2);  // 0.92·190.56 + 0.04·305.32 + …
  EXPECT_NEAR(gas->pc, 4.6141, 1e-3);
  const Substance* air = FindSubstance("air");
  ASSERT_NE(air, nullptr);
  EXPECT_NEAR(air->m, 28.96, 0.01);
  EXPECT_NEAR(AdiabaticExponent(*air), 1.40, 0.005);
  const Substance* lpg = FindSubstance("LPG");
  ASSERT_NE(lpg, nullptr);
  EXPECT_TRUE(lpg->liquefied);
  // Raoult: 0.6·Psat(propane) + 0.4·Psat(n-butane).
  const double t = 20 + kZeroCelsius;
  EXPECT_NEAR(*VapourPressure(*lpg, t),
              0.6 * *VapourPressure(*FindSubstance("propane"), t) +
                  0.4 * *VapourPressure(*FindSubstance("n-butane"), t),
              1e-9);
  // Its relief vapour is richer in propane than the liquid: lighter than the liquid's M.
  const std::optional<LiquefiedFill> fill = FillLiquefied(*lpg, 1.9);
  ASSERT_TRUE(fill);
  EXPECT_LT(fill->m, lpg->m);
  EXPECT_GT(fill->m, 44.096);
}

// Saturated vapour Z and latent heat against published saturation data, at three
// temperatures each. Errors found (library − reference):
//   propane   Z −0.3 … −0.4 %, q +0.1 … +0.4 %, saturation temperature −0.1 … −0.2 K;
//   ammonia   Z +1.6 … +2.8 % (Lee–Kesler is fitted to non-polar fluids; a larger Z gives a
//             larger area, so the error is on the safe side), q −0.2 … −0.4 %, −0.3 … +0.2 K;
//   chlorine  Z −0.15 %, q −1.0 … −1.3 %, within 0.1 K.
struct SaturationPoint {
  const char* medium;
  double t;  // K
  double p;  // MPa, vapour pressure
  double z;  // saturated vapour
  double q;  // kJ/kg
};
// Propane: NIST Chemistry WebBook saturation table (Lemmon, McLinden, Wu 2009), Z = pM/(ρ″RT)
// with ρ″ = 10.35, 18.11, 30.20 kg/m³. Ammonia: the same (Tillner-Roth et al. 1993),
// ρ″ = 3.4567, 6.6969, 12.034 kg/m³.
const SaturationPoint kPublished[] = {
    {"propane", 273.15, 0.4745, 0.8893, 374.9},   {"propane", 293.15, 0.8364, 0.8356, 344.2},
    {"propane", 313.15, 1.3694, 0.7680, 306.9},   {"ammonia", 273.15, 0.42938, 0.9315, 1262.2},
    {"ammonia", 293.15, 0.85748, 0.8947, 1186.0}, {"ammonia", 313.15, 1.5554, 0.8455, 1099.3},
};
constexpr double kZTolerance = 0.03;          // relative
constexpr double kLatentTolerance = 0.015;    // relative
constexpr double kSaturationTolerance = 0.5;  // K

TEST(MediaLibrary, SaturatedVapourAgainstPublishedTables) {
  for (const SaturationPoint& point : kPublished) {
    SCOPED_TRACE(std::string(point.medium) + " at " + std::to_string(point.t) + " K");
    const Substance& s = *FindSubstance(point.medium);
    const std::optional<LiquefiedFill> fill = FillLiquefied(s, point.p);
    ASSERT_TRUE(fill);
    EXPECT_NEAR(fill->tRelief, point.t, kSaturationTolerance);
    EXPECT_NEAR(fill->z, point.z, kZTolerance * point.z);
    EXPECT_NEAR(*LatentHeat(s, point.t), point.q, kLatentTolerance * point.q);
  }
}

// Chlorine: NIST SRD 134 (Index of Semiconductor Process Gases) tabulates the vapour pressure
// and the second and third virial coefficients every 10 K. Z″ solves Z = 1 + B/V + C/V² at
// the vapour pressure; the latent heat follows by Clapeyron, q = T·(v″ − v′)·dp/dT, with
// dp/dT from the neighbouring rows and v′ from the liquid density (Chlorine Institute).
TEST(MediaLibrary, ChlorineAgainstNistVirialData) {
  const struct {
    double t, p, b, c;      // K, kPa, cm³/mol, cm⁶/mol²
    double pBelow, pAbove;  // kPa at t ∓ 10 K
    double liquid;          // kg/m³
  } rows[] = {
      {280, 460.43, -330.6, -6549, 333.02, 621.30, 1450},
      {300, 820.54, -287.0, 1020, 621.30, 1063.14, 1395},
      {320, 1354.20, -251.8, 4742, 1063.14, 1698.86, 1335},
  };
  const Substance& chlorine = *FindSubstance("Cl₂");
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.t) + " K");
    const double ideal = kGasConstant * row.t / (row.p * 1e3) * 1e6;  // cm³/mol
    double v = ideal;
    for (int i = 0; i < 50; ++i) v = ideal * (1 + row.b / v + row.c / (v * v));
    const double z = v / ideal;
    const double dpdt = row.p * std::log(row.pAbove / row.pBelow) / 20;  // kPa/K
    const double m = chlorine.m;
    const double q = row.t * (v * 1e-3 / m - 1 / row.liquid) * dpdt;  // kJ/kg
    const std::optional<LiquefiedFill> fill = FillLiquefied(chlorine, row.p / 1e3);
    ASSERT_TRUE(fill);
    EXPECT_NEAR(fill->tRelief, row.t, kSaturationTolerance);
    EXPECT_NEAR(fill->z, z, kZTolerance * z);
    EXPECT_NEAR(*LatentHeat(chlorine, row.t), q, kLatentTolerance * q);
  }
}

// The vapour-pressure correlation reaches down to 0.3·Tc, that bound included, for every
// medium: a search for a saturation temperature starts there (0.3·Tc/Tc comes out below 0.3
// for some Tc, sulphur dioxide's 430.64 K among them, and no saturation was ever found).
TEST(MediaLibrary, TheLowestTemperatureOfTheCorrelationIsInside) {
  for (const Substance& s : Substances()) {
    SCOPED_TRACE(std::string(s.key));
    const std::vector<const Substance*> parts = [&] {
      std::vector<const Substance*> out;
      for (const Substance::Component& c : s.components) out.push_back(&Substances()[c.index]);
      if (out.empty()) out.push_back(&s);
      return out;
    }();
    for (const Substance* part : parts) {
      EXPECT_TRUE(VapourPressure(*part, 0.3 * part->tc)) << part->key;
    }
  }
  // Sulphur dioxide liquefied at P 0.8 MPa (Pd 0.98 MPa): a saturated vapour with Z and q.
  const Substance& so2 = *FindSubstance("SO2");
  const std::optional<LiquefiedFill> fill = FillLiquefied(so2, 0.98);
  ASSERT_TRUE(fill);
  EXPECT_GT(fill->tRelief, so2.tb);
  EXPECT_LT(fill->tRelief, so2.tc);
  EXPECT_NEAR(*VapourPressure(so2, fill->tRelief), 0.98, 1e-9);
  EXPECT_GT(fill->z, 0.8);  // a vapour at Pr 0.12
  EXPECT_LT(fill->z, 0.95);
  EXPECT_GT(fill->q, 0);
  EXPECT_LT(fill->q, so2.qb);  // above the boiling point q is below its value there
}

// Near the critical point only the vapour root of the correlation is a vapour's Z: where one of
// its two fluids has none (the reference fluid, n-octane, condenses first), there is no fill,
// not the liquid root's Z. Carbon dioxide's saturated vapour against Span and Wagner, J. Phys.
// Chem. Ref. Data 25 (1996) 1509, Z = pM/(ρ″RT): 0 ℃ 3.4851 MPa, ρ″ 97.65 kg/m³; 20 ℃
// 5.7291 MPa, ρ″ 194.20 kg/m³ (at 30 ℃, 7.2137 MPa, ρ″ gives Z 0.375 where the liquid root
// made 0.275).
TEST(MediaLibrary, NearTheCriticalPointOnlyTheVapourRoot) {
  const Substance& co2 = *FindSubstance("CO2");
  const double r = kGasConstant / co2.m * 1e3;  // J/(kg·K)
  const struct {
    const char* name;
    double p;                 // MPa
    std::optional<double> z;  // nullopt: no fill
  } rows[] = {
      {"carbon dioxide at 0 ℃", 3.4851, 3.4851e6 / (97.65 * r * 273.15)},
      {"carbon dioxide at 20 ℃", 5.7291, 5.7291e6 / (194.20 * r * 293.15)},
      {"carbon dioxide at 30 ℃", 7.2137, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<LiquefiedFill> fill = FillLiquefied(co2, row.p);
    ASSERT_EQ(fill.has_value(), row.z.has_value()) << (fill ? fill->z : 0);
    if (row.z) {
      EXPECT_NEAR(fill->z, *row.z, kZTolerance * *row.z);
    }
  }
  // Nitrogen boiling at Pd 2.875 MPa: no vapour Z either.
  EXPECT_FALSE(FillLiquefied(*FindSubstance("nitrogen"), 1.1 * 2.523 + 0.1));
  // Propane boiling at 0.95 Pc: no vapour state in the correlation; at 0.8 Pc one.
  const Substance& propane = *FindSubstance("propane");
  EXPECT_FALSE(FillLiquefied(propane, 0.95 * propane.pc));
  EXPECT_TRUE(FillLiquefied(propane, 0.8 * propane.pc));
  // The gas window: carbon dioxide gas at 7.0 MPa, 30 ℃ (below its vapour pressure) gets the
  // vapour's Z, 0.445, not a liquid root's (about 0.2); above Tc, at 6.7 MPa and 50 ℃, the gas's.
  ASSERT_TRUE(FillGas(co2, 7.0, 303.15).z);
  EXPECT_GT(*FillGas(co2, 7.0, 303.15).z, 0.4);
  ASSERT_TRUE(FillGas(co2, 6.7, 323.15).z);
  EXPECT_NEAR(*FillGas(co2, 6.7, 323.15).z, 0.680, 0.0005);
}

TEST(MediaLibrary, CorrelationLimits) {
  const Substance& propane = *FindSubstance("propane");
  // Watson gives the stored value at the boiling point and nothing at or above Tc.
  EXPECT_DOUBLE_EQ(*LatentHeat(propane, propane.tb), propane.qb);
  EXPECT_FALSE(LatentHeat(propane, propane.tc));
  EXPECT_FALSE(VapourPressure(propane, propane.tc + 1));
  EXPECT_FALSE(FillLiquefied(propane, propane.pc));
  // A gas at low pressure is nearly ideal; a liquid at the relief state has no gas Z.
  EXPECT_NEAR(*Compressibility(*FindSubstance("nitrogen"), 0.101325, 293.15), 1.0, 0.002);
  EXPECT_FALSE(FillGas(propane, 2.0, 293.15).z);
  const GasFill methane = FillGas(*FindSubstance("CH4"), 10.1, 293.15);
  ASSERT_TRUE(methane.z);
  // Tr = 1.54, Pr = 2.2: a real gas well below ideal, as natural gas at such pressures is.
  EXPECT_GT(*methane.z, 0.8);
  EXPECT_LT(*methane.z, 0.92);
  EXPECT_NEAR(methane.ρ1, 16.043 / 22.414, 1e-9);
  EXPECT_NEAR(methane.k, 35.64 / (35.64 - kGasConstant), 1e-9);
}

TEST(MediaLibrary, LookUpByEveryName) {
  const Substance* propane = FindSubstance("propane");
  ASSERT_NE(propane, nullptr);
  for (const char* name : {"丙烷", "C3H8", "C₃H₈", "c3h8", "Propane", "PROPANE", " propane "}) {
    EXPECT_EQ(FindSubstance(name), propane) << name;
  }
  // As a box takes what is pasted into it: invisible format characters dropped, full-width
  // forms and the ideographic space read as ASCII.
  const struct {
    const char* what;
    const char* name;
  } kPasted[] = {
      {"zero-width space after", "丙烷\u200B"}, {"byte order mark before", "\uFEFFpropane"},
      {"soft hyphen inside", "pro\u00ADpane"},  {"word joiner inside", "C3\u2060H8"},
      {"full-width digits", "C３H８"},          {"ideographic spaces around", "\u3000丙烷\u3000"},
  };
  for (const auto& pasted : kPasted) {
    EXPECT_EQ(FindSubstance(pasted.name), propane) << pasted.what;
    EXPECT_EQ(SearchSubstances(pasted.name).front(), propane) << pasted.what;
  }
  EXPECT_EQ(FindSubstance("氨"), FindSubstance("NH3"));
  EXPECT_EQ(FindSubstance("1,3-butadiene"), FindSubstance("C₄H₆"));
  EXPECT_EQ(FindSubstance("Hydrogen sulfide"), FindSubstance("H₂S"));
  // A formula two isomers share names neither.
  EXPECT_EQ(LookUpSubstances("C4H10").size(), 2u);
  EXPECT_EQ(FindSubstance("C4H10"), nullptr);
  EXPECT_EQ(FindSubstance("isobutane")->nameZh, "异丁烷");
  for (const char* unknown : {"", "  ", "丙", "C3H", "xenon"}) {
    EXPECT_EQ(FindSubstance(unknown), nullptr) << unknown;
  }
}

TEST(MediaLibrary, PickerSearch) {
  EXPECT_EQ(SearchSubstances("").size(), Substances().size());
  const auto names = [](const std::vector<const Substance*>& found) {
    std::vector<std::string_view> keys;
    for (const Substance* s : found) keys.push_back(s->key);
    return keys;
  };
  EXPECT_EQ(names(SearchSubstances("丁")),
            (std::vector<std::string_view>{"n-butane", "isobutane", "butadiene"}));
  EXPECT_EQ(names(SearchSubstances("C₃")), (std::vector<std::string_view>{"propane", "propylene"}));
  EXPECT_EQ(names(SearchSubstances("CHLOR")),
            (std::vector<std::string_view>{"chlorine", "hydrogen-chloride", "vinyl-chloride"}));
  for (const Substance* s : SearchSubstances("", true)) EXPECT_TRUE(s->liquefied) << s->key;
  EXPECT_TRUE(SearchSubstances("oxygen", true).empty());
}

TEST(MediaLibrary, StatementTexts) {
  const Substance& propane = *FindSubstance("丙烷");
  // ASCII digits, which every face a statement names has; 2.0.0's statements had subscripts.
  EXPECT_EQ(MediumLineText(propane), "介质：丙烷（C3H8）");
  EXPECT_EQ(MediumLineText(propane, StatementWording::Release2_0), "介质：丙烷（C₃H₈）");
  EXPECT_EQ(MediumLineText(*FindSubstance("LPG")), "介质：液化石油气");
  EXPECT_EQ(PickerText(*FindSubstance("Cl2")), "氯气  Cl₂  Chlorine");
  EXPECT_EQ(SourceLine(propane, true),
            "物性数据：IUPAC标准原子量、《The Properties of Gases and "
            "Liquids》第5版、《CRC Handbook of Chemistry and Physics》、NIST Chemistry "
            "WebBook；压缩系数按Lee-Kesler普遍化关联式；饱和温度按Lee-Kesler蒸气压方程；汽化潜热"
            "按Watson公式");
  const std::string gas = SourceLine(*FindSubstance("natural gas"), false);
  EXPECT_NE(gas.find("；混合物按Kay规则；压缩系数按Lee-Kesler普遍化关联式"), std::string::npos);
  EXPECT_EQ(gas.find("Watson"), std::string::npos);
}

std::vector<std::string> Codes(const std::vector<ReviewNote>& notes) {
  std::vector<std::string> codes;
  for (const ReviewNote& note : notes) codes.push_back(note.code);
  return codes;
}

SubstanceReview Review(const Substance* s, bool liquefied, double p, double t,
                       std::optional<double> m = {}, std::optional<double> k = {},
                       std::optional<double> q = {}) {
  return {s, liquefied, p, t, m, k, q, std::nullopt};
}

// The same with the set pressure ps stated: Pd = 1.1ps + 0.1.
SubstanceReview AtSetPressure(SubstanceReview review, double ps) {
  review.setPressure = ps;
  return review;
}

TEST(MediaLibrary, ReviewNotes) {
  const Substance* propane = FindSubstance("propane");
  const Substance* methane = FindSubstance("methane");
  // Propane's vapour pressure at 50 ℃ is about 1.7 MPa absolute.
  const struct {
    const char* name;
    SubstanceReview review;
    std::vector<std::string> codes;
  } cases[] = {
      {"propane held", Review(propane, true, 1.8, 50, 44.1, 1.13), {}},
      {"below vapour pressure", Review(propane, true, 1.0, 50), {"substance-vapour-pressure"}},
      {"above Tc", Review(propane, true, 1.8, 100), {"substance-supercritical"}},
      {"Pd above Pc", Review(propane, true, 4.0, 20), {"substance-supercritical"}},
      {"air's M typed", Review(propane, true, 1.8, 50, 28.96), {"substance-molar-mass"}},
      {"q at the boiling point typed",
       Review(propane, true, 1.8, 50, {}, {}, 431.8),
       {"substance-latent-heat"}},
      {"gas window, k of air", Review(methane, false, 1.0, 20, 16.04, 1.4), {"substance-exponent"}},
      {"gas window, q ignored", Review(methane, false, 1.0, 20, 16.04, 1.31, 1), {}},
      {"gas window, propane liquid at Pd",
       Review(propane, false, 1.0, 20),
       {"substance-liquid-at-relief"}},
      // Pd = 1.1·0.5 + 0.1 = 0.65 MPa, below propane's 0.84 MPa at 20 ℃: a gas there.
      {"gas window, propane a gas at the Pd of ps",
       AtSetPressure(Review(propane, false, 1.0, 20), 0.5),
       {}},
      // Pd = 1.1·3.8 + 0.1 = 4.28 MPa, above propane's Pc 4.248 MPa, though 1.1P + 0.1 is not.
      {"Pd of ps above Pc",
       AtSetPressure(Review(propane, true, 1.8, 20), 3.8),
       {"substance-supercritical"}},
      // Nitrogen boiling at Pd 2.875 MPa (−150.4 ℃, Tr 0.97): no vapour Z there, yet the typed
      // q is compared with the latent heat at the relief temperature, 72.8 kJ/kg.
      {"q compared where no vapour Z is found",
       Review(FindSubstance("nitrogen"), true, 2.523, -160, {}, {}, 106.5),
       {"substance-latent-heat"}},
      {"no medium", Review(nullptr, true, 0, 500, 1, 1, 1), {}},
  };
  const auto window = [](const SubstanceReview& review) {
    return review.liquefiedWindow ? CaseWindow::Liquefied : CaseWindow::Gas;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ReviewNote> found = ReviewSubstance(c.review);
    EXPECT_EQ(Codes(found), c.codes);
    for (const CaseNote& note : RenderNotes(found, window(c.review))) {
      EXPECT_FALSE(note.input.empty());
      EXPECT_NE(note.text.find(std::string(c.review.substance->nameZh)), std::string::npos);
    }
  }
  const std::vector<CaseNote> notes =
      RenderNotes(ReviewSubstance(Review(propane, true, 1.0, 50)), CaseWindow::Liquefied);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].input, "设计压力P");
  EXPECT_NE(notes[0].text.find("设计压力P=1.000MPa低于丙烷在设计温度50.0℃下的饱和蒸气压"),
            std::string::npos)
      << notes[0].text;
}

}  // namespace
}  // namespace valdoria
