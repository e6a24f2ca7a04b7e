#include "case/substance_case.h"

#include <algorithm>
#include <optional>
#include <span>

#include "calc/numbers/calc_value.h"
#include "calc/numbers/format_fixed.h"
#include "case/kinds/gas_inputs.h"
#include "case/kinds/liquefied_inputs.h"
#include "statements/statement_medium.h"

namespace valdoria {

namespace {

constexpr double kCelsiusZero = 273.15;  // property temperatures: T = t + 273.15 K

// The pressure Pd = 1.1p + 0.1 is taken from, as the calculation takes it: the set pressure ps
// when it is stated (not blank), else the design pressure P.
struct ReliefSource {
  std::string_view text;
  bool setPressure = false;  // ps
};
ReliefSource ReliefSourceOf(std::string_view designPressure, std::string_view setPressure) {
  if (setPressure.find_first_not_of(" \t\n\r") != std::string_view::npos) {
    return {setPressure, true};
  }
  return {designPressure, false};
}

// The relief pressure Pd = 1.1p + 0.1, MPa absolute; nullopt unless the text holds a number that
// gives a positive Pd.
std::optional<double> ReliefPressure(std::string_view pressure) {
  const std::optional<double> p = StrictNumber(pressure);
  if (!p) return std::nullopt;
  const double pd = 1.1 * *p + 0.1;
  if (!(pd > 0)) return std::nullopt;
  return pd;
}

std::string Name(const Substance& s) {
  return std::string(s.nameZh);
}

std::optional<double> Typed(const std::string& text) {
  return StrictNumber(text);
}

bool Contains(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

StatementMedium MediumOf(const SubstancePick& pick, bool liquefiedWindow,
                         StatementWording wording) {
  const Substance* s = PickedSubstance(pick);
  if (s == nullptr) return {};
  return {MediumLineText(*s, wording), SourceLine(*s, liquefiedWindow)};
}

// The set pressure ps the calculation takes Pd from, when stated as a number.
std::optional<double> StatedSetPressure(const ReliefConditions& conditions) {
  if (IsAtDefault(conditions, ReliefCondition::SetPressure)) return std::nullopt;
  return StrictNumber(conditions.setPressure);
}

}  // namespace

const Substance* PickedSubstance(const SubstancePick& pick) {
  if (!pick.picked()) return nullptr;
  return FindSubstance(pick.key);
}

SubstanceFill GasSubstanceFill(const Substance& s, std::string_view designPressure,
                               std::string_view designTemperature, std::string_view setPressure) {
  SubstanceFill fill;
  const ReliefSource source = ReliefSourceOf(designPressure, setPressure);
  const std::optional<double> pd = ReliefPressure(source.text);
  const std::optional<double> t = StrictNumber(designTemperature);
  if (!pd || !t) {
    // M, k and ρ′ need no state: they go in at once; Z follows when the state is typed.
    fill.waitsFor =
        source.setPressure
            ? "请先填写整定压力ps和设计温度t：压缩系数Z按泄放状态（Pd=1.1ps+0.1，T=t+273.15）"
              "计算，" +
                  Name(s) + "的物性尚未填入。"
            : "请先填写设计压力P和设计温度t：压缩系数Z按泄放状态（Pd=1.1P+0.1，T=t+273.15）"
              "计算，" +
                  Name(s) + "的物性尚未填入。";
    fill.boxes = {{"Text10", FormatFixed(s.m, "##0.000")},
                  {"Text11", FormatFixed(AdiabaticExponent(s), "##0.000")},
                  {"Text12", FormatFixed(StandardDensity(s), "##0.000")}};
    fill.message =
        "已填入" + Name(s) + "的M、k和ρ′。" +
        (source.setPressure
             ? "压缩系数Z按泄放状态（Pd=1.1ps+0.1，T=t+273.15）计算：请填写整定压力ps和设计温度t，"
               "填好后Z即填入。"
             : "压缩系数Z按泄放状态（Pd=1.1P+0.1，T=t+273.15）计算：请填写设计压力P和设计温度t，"
               "填好后Z即填入。");
    return fill;
  }
  const GasFill gas = FillGas(s, *pd, *t + kCelsiusZero);
  if (gas.z) fill.boxes.push_back({"Text9", FormatFixed(*gas.z, "##0.000")});
  fill.boxes.push_back({"Text10", FormatFixed(gas.m, "##0.000")});
  fill.boxes.push_back({"Text11", FormatFixed(gas.k, "##0.000")});
  fill.boxes.push_back({"Text12", FormatFixed(gas.ρ1, "##0.000")});
  if (!(*t + kCelsiusZero > 0)) {
    // No gas state at all: the correlations fail there, and would give a wrong reason.
    fill.boxes.erase(fill.boxes.begin(), fill.boxes.begin() + (gas.z ? 1 : 0));
    fill.message =
        "设计温度t=" + std::string(designTemperature) +
        "℃不高于绝对零度（-273.15℃），泄放状态的温度T=t+273.15不为正：压缩系数Z未填入，" +
        "请核对设计温度t。";
  } else if (!gas.z) {
    const std::string state =
        "（Pd=" + FormatFixed(*pd, "##0.000") + "MPa，t=" + std::string(designTemperature) + "℃）";
    const std::optional<double> saturation = VapourPressure(s, *t + kCelsiusZero);
    if (saturation && *pd > *saturation) {
      fill.message = Name(s) + "在泄放状态" + state +
                     "下为液体，没有可泄放的气体：压缩系数Z未填入，请核对工况后自行输入。";
    } else {
      // Not a liquid: the correlation has no vapour root there (near the critical point, or a
      // temperature it does not reach).
      fill.message = "Lee-Kesler普遍化关联式求不出" + Name(s) + "在泄放状态" + state +
                     "下的压缩系数Z：压缩系数Z未填入，请核对工况后自行输入。";
    }
  }
  return fill;
}

SubstanceFill LiquefiedSubstanceFill(const Substance& s, std::string_view designPressure,
                                     std::string_view setPressure) {
  SubstanceFill fill;
  const ReliefSource source = ReliefSourceOf(designPressure, setPressure);
  const std::optional<double> pd = ReliefPressure(source.text);
  if (!pd) {
    // M and k need no state: they go in at once; Z and q follow when the pressure is typed.
    fill.waitsFor =
        source.setPressure
            ? "请先填写整定压力ps：压缩系数Z和汽化潜热q取泄放压力Pd=1.1ps+0.1下的饱和状态，" +
                  Name(s) + "的物性尚未填入。"
            : "请先填写设计压力P：压缩系数Z和汽化潜热q取泄放压力Pd=1.1P+0.1下的饱和状态，" +
                  Name(s) + "的物性尚未填入。";
    fill.boxes = {{"Text5", FormatFixed(s.m, "##0.000")},
                  {"Text6", FormatFixed(AdiabaticExponent(s), "##0.000")}};
    fill.message =
        "已填入" + Name(s) + "的M和k。" +
        (source.setPressure
             ? "压缩系数Z和汽化潜热q取泄放压力Pd=1.1ps+0.1下的饱和状态：请填写整定压力ps，"
               "填好后Z和q即填入。"
             : "压缩系数Z和汽化潜热q取泄放压力Pd=1.1P+0.1下的饱和状态：请填写设计压力P，"
               "填好后Z和q即填入。");
    return fill;
  }
  if (const std::optional<LiquefiedFill> liquid = FillLiquefied(s, *pd)) {
    fill.boxes = {{"Text5", FormatFixed(liquid->m, "##0.000")},
                  {"Text6", FormatFixed(liquid->k, "##0.000")},
                  {"Text7", FormatFixed(liquid->z, "##0.000")},
                  {"Text8", FormatFixed(liquid->q, "##0.0")}};
    return fill;
  }
  fill.boxes = {{"Text5", FormatFixed(s.m, "##0.000")},
                {"Text6", FormatFixed(AdiabaticExponent(s), "##0.000")}};
  if (!(*pd < s.pc)) {
    fill.message =
        "泄放压力Pd=" + FormatFixed(*pd, "##0.000") + "MPa不低于" + Name(s) +
        "的临界压力Pc=" + FormatFixed(s.pc, "##0.000") +
        "MPa，不存在饱和状态和汽化潜热：只填入了M和k，压缩系数Z和汽化潜热q请核对后自行输入。";
  } else {
    // Below the critical pressure, yet the correlations reach no saturated vapour there (close
    // to the critical point, or below the saturation temperature's reach).
    fill.message = "泄放压力Pd=" + FormatFixed(*pd, "##0.000") + "MPa下，Lee-Kesler关联式求不出" +
                   Name(s) + "的饱和蒸气状态（临界压力Pc=" + FormatFixed(s.pc, "##0.000") +
                   "MPa）：只填入了M和k，压缩系数Z和汽化潜热q请核对后自行输入。";
  }
  return fill;
}

StatementMedium GasStatementMedium(const GasCase& c) {
  if (c.mediumIndex != kMediumOtherGas) return {};
  return MediumOf(c.substance, false, c.wording);
}

StatementMedium LiquefiedStatementMedium(const LiquefiedCase& c) {
  return MediumOf(c.substance, true, c.wording);
}

std::vector<ReviewNote> GasSubstanceNotes(const GasCase& c) {
  const Substance* s = PickedSubstance(c.substance);
  if (s == nullptr || c.mediumIndex != kMediumOtherGas) return {};
  SubstanceReview review;
  review.substance = s;
  review.liquefiedWindow = false;
  review.designPressure = StrictNumber(c.designPressure).value_or(0);
  if (!c.substance.reliefFromDesignPressure) review.setPressure = StatedSetPressure(c.conditions);
  review.designTemperature = StrictNumber(c.designTemperature).value_or(0);
  review.m = Typed(c.molarMass);
  review.k = Typed(c.adiabaticExponent);
  return ReviewSubstance(review);
}

std::vector<ReviewNote> LiquefiedSubstanceNotes(const LiquefiedCase& c) {
  const Substance* s = PickedSubstance(c.substance);
  if (s == nullptr) return {};
  SubstanceReview review;
  review.substance = s;
  review.liquefiedWindow = true;
  review.designPressure = StrictNumber(c.designPressure).value_or(0);
  if (!c.substance.reliefFromDesignPressure) review.setPressure = StatedSetPressure(c.conditions);
  review.designTemperature = StrictNumber(c.designTemperature).value_or(0);
  review.m = Typed(c.molarMass);
  review.k = Typed(c.adiabaticExponent);
  review.q = Typed(c.latentHeat);
  return ReviewSubstance(review);
}

SubstancePick CheckedPick(const SubstancePick& pick, std::span<const std::string_view> boxes) {
  if (!pick.picked()) {
    if (!pick.filled.empty() || !pick.typedOver.empty()) {
      throw CaseFormatError("计算书中的案例无法读取：介质库的记录缺少介质。");
    }
    return pick;
  }
  if (FindSubstance(pick.key) == nullptr) {
    throw CaseFormatError("计算书中的介质“" + pick.key + "”不在本程序（Valdoria " +
                          ProgramVersion() + "）的介质库中。");
  }
  for (const std::string& name : pick.filled) {
    if (!Contains(boxes, name)) {
      throw CaseFormatError("计算书中的案例无法读取：介质库不填“" + name + "”。");
    }
  }
  for (const std::string& name : pick.typedOver) {
    if (std::find(pick.filled.begin(), pick.filled.end(), name) == pick.filled.end()) {
      throw CaseFormatError("计算书中的案例无法读取：“" + name + "”不是介质库填入的框。");
    }
  }
  return pick;
}

}  // namespace valdoria
