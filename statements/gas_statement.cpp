#include "statements/gas_statement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "calc/numbers/format_fixed.h"
#include "calc/numbers/parse_number.h"
#include "statements/relief_condition_lines.h"
#include "statements/review_section.h"
#include "statements/signing_section.h"
#include "statements/statement_frame.h"
#include "statements/valve_lines.h"

namespace valdoria {

namespace {

constexpr int kGasLast = 18;    // the gas layout: paragraphs 3–18
constexpr int kSteamLast = 16;  // the steam layout: paragraphs 3–16
constexpr int kFirstBody = 3;

using Layout = std::array<Sentence, kGasLast + 1>;  // layout[n] is paragraph n

// The design pressure of paragraph 4: two decimals, or the text as typed when it is not a
// number as a whole (a pressure typed as "1.0MPa" is shown, not silently read as 1).
std::string DesignPressure(const std::string& designPressure) {
  const std::optional<double> value = StrictNumber(designPressure);
  if (!value || !std::isfinite(*value)) return designPressure;
  return FormatFixed(*value, "##0.00");
}

// Critical flow as the statement tests it: P0/Pd at or below the critical ratio, both as held.
// ParseNumber never fails, so neither does the test.
bool CriticalFlow(const GasVariables& vars) {
  return ParseNumber(vars.i.TextForm()) <= ParseNumber(vars.fs.TextForm());
}

// The first steam formula applies up to Pd = 10; pd compared as the valve sizes compare dt
// (Empty 0, a Text that is not a number cannot be compared).
bool FirstSteamRange(const CalcValue& pd) {
  const std::optional<double> value = pd.TryNumeric();
  if (!value) {
    throw ReportError("泄放压力Pd“" + pd.TextForm() + "”不是数值，无法与10比较（类型不匹配）。");
  }
  return *value <= 10;
}

// What the gas layout says of each medium, one line each. A null value is the other gas's
// own, typed into the window.
struct GasMediumText {
  const char* medium;  // paragraph 5's medium; null: the list entry's text
  const char* name;    // the gas as paragraphs 7, 8 and 11 name it
  int temperatureGap, coefficientGap, velocityGap, molarMassGap;  // blanks before each
  const char* k;
  const char* m;
  const char* z;
  const char* standardDensity;  // ρ'
};

constexpr std::array<GasMediumText, 3> kGasMedia = {{
    {nullptr, "空气", 6, 15, 7, 5, "1.40", "28.96", "1.0", "1.293"},
    {nullptr, "氮气", 7, 16, 7, 5, "1.40", "28.013", "1.01", "1.251"},
    {"~{用户自己输入}", "气体", 7, 8, 8, 4, nullptr, nullptr, nullptr, nullptr},
}};

std::string Given(const char* fixed, const CalcValue& typed) {
  return fixed != nullptr ? std::string(fixed) : typed.TextForm();
}

constexpr const char* kReliefPressure = "安全阀泄放压力：Pd=1.1P+0.1=";
constexpr const char* kReliefRate = "安全泄放量:Ws=2.83×10^{-3}ρvd^{2}=";

// The formulas with the stated relief conditions' values in place of the method's.
std::string OutletPressure(const ReliefConditions& conditions) {
  if (IsAtDefault(conditions, ReliefCondition::OutletPressure)) return "0.12";
  // A gauge P0 is given with its absolute value, which the formulas take.
  if (OutletPressureIsGauge(conditions)) {
    const std::optional<double> value = StrictNumber(conditions.outletPressure);
    if (value && std::isfinite(*value)) {
      return ConditionValue(conditions.outletPressure) +
             "MPa（表压）=" + NumberTextForm(*value + kAtmosphericPressure);
    }
  }
  return ConditionValue(conditions.outletPressure);
}

const char* ReliefPressure(const ReliefConditions& conditions) {
  return IsAtDefault(conditions, ReliefCondition::SetPressure) ? kReliefPressure
                                                               : "安全阀泄放压力：Pd=1.1ps+0.1=";
}

// The relief rate from the inlet pipe, or the rate stated: a known mass flow as it is, a known
// volume flow times the standard density ρ'.
// A stated volume flow at standard conditions in Nm³/h, as the calculation takes it.
std::string StandardVolume(const ReliefConditions& conditions) {
  const RateUnitLine* unit = RateUnitOf(conditions);
  const std::optional<double> value = StrictNumber(conditions.reliefRate);
  if (unit == nullptr || !value || !std::isfinite(*value))
    return ConditionValue(conditions.reliefRate);
  return NumberTextForm(*value * unit->factor);
}

Sentence ReliefRateLine(const GasStatementSources& src, const std::string& standardDensity,
                        const std::string& density = {}) {
  switch (src.conditions.rateSource) {
    case ReliefRateSource::Calculated:
      break;
    case ReliefRateSource::MassFlow:
      return Sentence("安全泄放量:Ws=") + Value(src.reliefRate) + "Kg/h（已知）";
    case ReliefRateSource::VolumeFlow: {
      const RateUnitLine* unit = RateUnitOf(src.conditions);
      if (unit != nullptr && unit->atRelief) {
        return Sentence("安全泄放量:Ws=Qvρ=") + Value(ConditionValue(src.conditions.reliefRate)) +
               "×" + Value(density) + "=" + Value(src.reliefRate) + "Kg/h";
      }
      return Sentence("安全泄放量:Ws=Qvρ'=") + Value(StandardVolume(src.conditions)) + "×" +
             Value(standardDensity) + "=" + Value(src.reliefRate) + "Kg/h";
    }
  }
  return Sentence(kReliefRate) + Value(src.reliefRate) + "Kg/h";
}

// Where the lines of the stated conditions go: at the end of section 一.
constexpr int kGasConditionsAfter = 8;
constexpr int kSteamConditionsAfter = 7;

// Paragraphs 3–16 of the gas layout; medium is air, nitrogen or the other gas.
void GasLayout(const GasStatementSources& src, const GasVariables& vars, int medium, bool critical,
               Layout& p) {
  const GasMediumText& g = kGasMedia[static_cast<std::size_t>(medium)];
  p[3] = "一、参数数据：";
  p[4] = Sentence("设计压力：P=") + Value(DesignPressure(src.designPressure)) + "MPa" +
         Blanks{g.temperatureGap} + "设计温度：t=" + Value(src.designTemperature) + "℃";
  p[5] = (g.medium != nullptr ? Sentence("介质：") + g.medium
                              : Sentence("介质：") + Value(src.comboItemText)) +
         Blanks{g.coefficientGap} + "气体特征系数：C=" + Value(vars.c.TextForm());
  // A picked other gas is named, in black, where the user was asked for it.
  if (medium == kMediumOtherGas && src.medium.picked()) {
    p[5] = Sentence() + Value(src.medium.line) + Blanks{g.coefficientGap} +
           "气体特征系数：C=" + Value(vars.c.TextForm());
  }
  p[6] = Sentence("进口管内径：d=") + Value(src.pipeInnerDiameter) + "mm" + Blanks{g.velocityGap} +
         "进口管流速：v=" + Value(src.inletVelocity) + "m/s";
  p[7] = Sentence(g.name) + "绝热系数：k=" + Value(Given(g.k, vars.k)) + Blanks{g.molarMassGap} +
         g.name + "摩尔质量：M=" + Value(Given(g.m, vars.m)) + "Kg/Kmol";
  p[8] = Sentence(g.name) + "压缩系数：Z=" + Value(Given(g.z, vars.z)) + Blanks{6} +
         "安全阀出口侧压力：P0=" + Value(OutletPressure(src.conditions)) + "MPa" +
         // A stated P0 is given here alone, so this line says what the stated one said.
         (IsAtDefault(src.conditions, ReliefCondition::OutletPressure) ||
                  src.wording == StatementWording::Release2_0
              ? ""
              : "（绝压）");
  p[9] = "二、计算数据：";
  p[10] = Sentence(ReliefPressure(src.conditions)) + Value(vars.pd.TextForm()) + "MPa";
  // t, the design temperature in ℃: T is already t + 273 (statements/wording_history.h keeps
  // the earlier "(273+T)").
  // The other gas's density is the real gas's, divided by its Z (earlier versions left Z out).
  const bool realGas = medium == kMediumOtherGas && src.gasRules == GasRules::Current;
  p[11] = Sentence(g.name) +
          (realGas ? "密度：ρ=[273ρ'(10×Pd)]÷(273+t)÷Z=" : "密度：ρ=[273ρ'(10×Pd)]÷(273+t)=") +
          Value(vars.ρ.TextForm()) + "Kg/m^{3}";
  p[12] = Sentence("（标准大气压下") + Blanks{2} +
          "ρ'=" + Value(Given(g.standardDensity, vars.ρ1)) + "Kg/m^{3}）";
  p[13] = ReliefRateLine(src, Given(g.standardDensity, vars.ρ1), vars.ρ.TextForm());
  p[14] = RatioLine(critical, vars.i.TextForm(), vars.fs.TextForm());
  p[15] = AreaLine(critical, src.dischargeArea);
  p[16] = ThroatLine(src.throatDiameter);
}

// Paragraphs 3–14 of the steam layout.
void SteamLayout(const GasStatementSources& src, const GasVariables& vars, bool firstRange,
                 Layout& p) {
  // A density the calculation took from IAPWS-IF97 is ρ″ at Pd, and its line says so; a
  // typed density is named at the design pressure as typed.
  const bool atReliefPressure =
      src.steamDensityFromIf97 && src.wording != StatementWording::Release2_0;
  const auto density = [&](const char* before, const char* unit) {
    return Sentence(before) +
           Value(atReliefPressure ? "Pd=" + vars.pd.TextForm() : src.designPressure) +
           "MPa下饱和蒸汽的密度：ρ=" + Value(vars.ρ.TextForm()) + unit;
  };
  p[3] = "一、参数数据：";
  p[4] = Sentence("设计压力：P=") + Value(DesignPressure(src.designPressure)) + "MPa" + Blanks{7} +
         "设计温度：t=" + Value(src.designTemperature) + "℃";
  p[5] = Sentence("介质：") + Value(src.comboItemText);
  p[6] = Sentence("进口管内径：d=") + Value(src.pipeInnerDiameter) + "mm" + Blanks{8} +
         "进口管流速：v=" + Value(src.inletVelocity) + "m/s";
  p[7] = density(
      "在", src.steamDensityFromIf97 ? "Kg/m^{3}(按IAPWS-IF97计算)" : "Kg/m^{3}(查《化工原理》)");
  p[8] = "二、计算数据：";
  p[9] = Sentence(ReliefPressure(src.conditions)) + Value(vars.pd.TextForm()) + "MPa";
  p[10] = density("(在", "Kg/m^{3})");
  p[11] = ReliefRateLine(src, "");
  p[12] = firstRange ? "因Pd≤10" : "因10MPa<Pd≤22MPa";
  p[13] = Sentence(firstRange ? "最小排放面积：A=Ws/[5.25KPd]="
                              : "最小排放面积：A=Ws(229.2Pd-7315)/(190.6Pd-6895)/5.25/K/Pd=") +
          Value(src.dischargeArea) + "mm^{2}";
  p[14] = ThroatLine(src.throatDiameter);
}

// The paragraphs of the inlet pipe's relief rate (d and v, the density at the relief state),
// which a stated relief rate leaves unused: a stated volume flow still reads ρ'.
// A stated volume at the relief state reads the density there, ρ and ρ'.
std::vector<int> UnusedRateLines(bool gasLayout, const ReliefConditions& conditions) {
  const ReliefRateSource source = conditions.rateSource;
  if (source == ReliefRateSource::Calculated) return {};
  if (!gasLayout) return {6, 7, 10};
  if (source == ReliefRateSource::VolumeFlow) {
    const RateUnitLine* unit = RateUnitOf(conditions);
    if (unit != nullptr && unit->atRelief) return {6};
    return {6, 11};
  }
  return {6, 11, 12};
}

void ValveLines(const ValveSizeLines& valve, int first, Layout& p) {
  p[static_cast<std::size_t>(first)] = Sentence() + Value(valve.doLine);
  p[static_cast<std::size_t>(first) + 1] = Sentence() + Value(valve.dnLine);
}

}  // namespace

void WriteGasStatement(const GasStatementSources& sources, GasVariables& vars, ReportWriter& w,
                       const std::function<void()>& takeFocus, std::span<const CaseNote> notes,
                       const ProjectData& project) {
  OpenStatement(w, takeFocus);

  const int medium = sources.mediumIndex;
  vars.Xz = static_cast<float>(medium);

  // A medium whose layout has nothing to say (none chosen, or liquefied gas still chosen) gets
  // that layout with its paragraphs empty, so the numbering never shifts and the formatting
  // pass still runs over it.
  Layout p;
  const bool gasLayout = medium <= kMediumOtherGas;  // −1 included
  bool outOfRange = false;
  if (gasLayout) {
    const bool chosen = medium >= kMediumAir;
    const bool critical = chosen ? w.Test([&] { return CriticalFlow(vars); }) : CriticalFlow(vars);
    GasLayout(sources, vars, chosen ? medium : kMediumAir, critical, p);
    if (chosen) {
      const ValveSizeLines valve =
          SelectValveSize(CalcValue::Text(sources.throatDiameter), w.procedure(), sources.wording);
      ValveLines(valve, 17, p);
      outOfRange = valve.outOfRange;
    } else {
      for (Sentence& sentence : p) sentence.ClearText();
    }
  } else {
    if (medium == kMediumSteam) {
      SteamLayout(sources, vars, w.Test([&] { return FirstSteamRange(vars.pd); }), p);
    } else {
      SteamLayout(sources, vars, true, p);
      for (Sentence& sentence : p) sentence.ClearText();
    }
    const ValveSizeLines valve =
        SelectValveSize(CalcValue::Text(sources.throatDiameter), w.procedure(), sources.wording);
    ValveLines(valve, 15, p);
    outOfRange = valve.outOfRange;
  }

  // The stated relief conditions' lines close section 一 of a medium's layout.
  // The gas layout prints P0 in paragraph 8, so a stated P0 gets no line of its own there.
  const bool written = medium >= kMediumAir && medium <= kMediumSteam;
  const bool current = sources.wording != StatementWording::Release2_0;
  const std::vector<std::string> lines =
      written ? ReliefConditionLines(sources.conditions, gasLayout && current)
              : std::vector<std::string>();
  // A stated relief rate leaves the inlet pipe's lines out (the numbering of what follows moves
  // up; the paragraphs coloured below all come after them or before paragraph 6).
  std::vector<Sentence> kept;
  const int conditionsAfter = gasLayout ? kGasConditionsAfter : kSteamConditionsAfter;
  int after = conditionsAfter;
  const std::vector<int> unused =
      written && current ? UnusedRateLines(gasLayout, sources.conditions) : std::vector<int>();
  for (int n = 0; n <= (gasLayout ? kGasLast : kSteamLast); ++n) {
    if (std::find(unused.begin(), unused.end(), n) == unused.end()) {
      kept.push_back(p[static_cast<std::size_t>(n)]);
    } else if (n <= conditionsAfter) {
      --after;
    }
  }
  const int shift = static_cast<int>(lines.size());
  const int last = static_cast<int>(kept.size()) - 1 + shift;
  const std::vector<Sentence> body = WithConditionLines(kept, after, lines);
  const std::span<const Sentence> layout(body);
  TypeStatementBody(w, layout.subspan(kFirstBody, last - kFirstBody + 1));

  RaiseMarked(w, layout, kFirstBody, last);
  if (outOfRange) w.Range(last - 1).ColorAll();
  // The other gas's "用户自己输入" turns red after the pass, one character at a time.
  const Sentence::Positions red = p[5].reds();
  for (CharPos i : red.all()) w.ColorCharacter(5, i);

  if (medium == kMediumOtherGas) WriteMediumSourceLine(w, sources.medium);
  WriteReviewSection(w, notes);
  WriteSigningSection(w, project, sources.wording);
  CloseStatement(w, sources.wording);
}

}  // namespace valdoria
