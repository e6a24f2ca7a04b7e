#include "calc/review.h"

#include <cmath>
#include <string_view>

#include "calc/decimal_text.h"
#include "calc/format_fixed.h"
#include "calc/iapws_if97.h"
#include "calc/parse_number.h"

namespace valdoria {

namespace {

// The relief pressure Pd below which the method does not apply.
constexpr double kLowestPressure = 0.1;      // MPa
constexpr double kLowestTemperature = -200;  // ℃
// The insulated relief rate carries (650 − t).
constexpr double kInsulationTemperature = 650;  // ℃
// Adiabatic exponents of real gases: above 1, at most that of a monatomic gas.
constexpr double kLargestExponent = 1.67;
constexpr double kLowestCompressibility = 0.2;
constexpr double kLargestCompressibility = 1.2;
// Below this Z the ideal-gas relief density of the other gas is noticeably too low.
constexpr double kIdealGasCompressibility = 0.95;
constexpr double kMolarVolume = 22.414;  // m³/kmol at 0 ℃ and 101.325 kPa
// Saturated steam: k = 1.135 gives the critical pressure ratio (2/(k+1))^(k/(k−1)) = 0.577.
constexpr double kSteamCriticalRatio = 0.577;
constexpr double kOutletPressure = 0.12;  // P0, MPa

// A blank, tab or line feed anywhere is no part of a number, as ParseNumber reads a box.
std::string Compact(std::string_view text) {
  std::string out;
  for (char ch : text) {
    if (ch != ' ' && ch != '\t' && ch != '\n') out.push_back(ch);
  }
  return out;
}

bool IsBlank(std::string_view text) {
  return Compact(text).empty();
}

// Whether ParseNumber reads the whole text, not only a leading part of it.
bool IsWholeNumber(std::string_view text) {
  const std::string compact = Compact(text);
  if (compact.empty()) return true;  // a blank box is a note of its own
  std::size_t length = MantissaLength(compact);
  if (length == 0) return false;
  length += ExponentLength(std::string_view(compact).substr(length), "EeDd");
  return length == compact.size();
}

// A number as the statement prints a Number: "1.6", "-50", "1E+16".
std::string Shown(double value) {
  if (!std::isfinite(value)) return value < 0 ? "-∞" : "∞";
  return NumberTextForm(value);
}

std::string Quoted(std::string_view text) {
  return "“" + std::string(text) + "”";
}

class Notes {
 public:
  void Add(std::string code, std::string_view input, std::string text) {
    notes_.push_back({std::move(code), std::string(input), std::move(text)});
  }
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

// A box the calculation read through ParseNumber, with the quantity's caption.
struct Box {
  std::string_view caption;
  const std::string* text;
};

void NotWhollyNumbers(const std::vector<Box>& boxes, Notes& notes) {
  for (const Box& box : boxes) {
    if (IsWholeNumber(*box.text)) continue;
    notes.Add("not-a-number", box.caption,
              std::string(box.caption) + "中输入的" + Quoted(*box.text) + "不全是数字，只读到了" +
                  Shown(ParseNumber(*box.text)) +
                  "：请只输入一个数（半角数字，小数点用“.”，不带逗号和单位）。");
  }
}

// A blank or zero box that makes the relief rate zero, and with it A and dt.
void ZeroBox(const Box& box, std::string_view wsText, Notes& notes) {
  const std::string said =
      IsBlank(*box.text) ? "为空，按0计算" : "读作0（输入" + Quoted(*box.text) + "）";
  notes.Add("zero-input", box.caption,
            std::string(box.caption) + said + "，使安全泄放量Ws为" + std::string(wsText) +
                "，最小排放面积A与喉径dt也随之为0：请填写" + std::string(box.caption) + "。");
}

// A result that shows as zero although no input was found blank or zero: numbers too small
// for the three decimals of the result boxes.
void ZeroResult(std::string_view ws, std::string_view a, std::string_view dt, Notes& notes) {
  const struct {
    std::string_view caption, text;
  } results[] = {{"安全泄放量Ws", ws}, {"最小排放面积A", a}, {"喉径dt", dt}};
  for (const auto& result : results) {
    if (result.text.empty() || ParseNumber(result.text) != 0) continue;
    notes.Add("zero-result", "",
              std::string(result.caption) + "为" + std::string(result.text) +
                  "，结果按三位小数显示为0，不能据此选用安全阀：请检查输入的参数是否过小或单位是否"
                  "有误。");
    return;
  }
}

void NegativeSizes(const std::vector<Box>& sizes, Notes& notes) {
  for (const Box& box : sizes) {
    const double value = ParseNumber(*box.text);
    if (!(value < 0)) continue;
    notes.Add("negative-size", box.caption,
              std::string(box.caption) + "输入为负数" + Shown(value) +
                  "，其负号在平方或乘积中被掩盖，结果看似正常：请检查" + std::string(box.caption) +
                  "。");
  }
}

void PressureRange(double p, std::string_view caption, Notes& notes) {
  if (!(p < kLowestPressure)) return;
  notes.Add("pressure-range", caption,
            "设计压力P=" + Shown(p) +
                "MPa低于0.1MPa，超出本方法的适用范围：请核对设计压力P及其单位（MPa）。");
}

void LowTemperature(double t, std::string_view caption, Notes& notes) {
  if (!(t < kLowestTemperature)) return;
  notes.Add(
      "temperature-range", caption,
      "设计温度t=" + Shown(t) + "℃低于-200℃，超出本方法的适用范围：请核对设计温度t及其单位（℃）。");
}

void ExponentRange(double k, std::string_view caption, Notes& notes) {
  if (k > 1 && k <= kLargestExponent) return;
  notes.Add(
      "exponent-range", caption,
      "气体绝热系数k=" + Shown(k) +
          "不在1<k≤1.67的范围内（单原子气体为1.67，双原子气体约1.40）：请核对气体绝热系数k。");
}

void CompressibilityRange(double z, std::string_view caption, Notes& notes) {
  if (z >= kLowestCompressibility && z <= kLargestCompressibility) return;
  notes.Add("compressibility-range", caption,
            "气体压缩系数Z=" + Shown(z) + "不在0.2～1.2的范围内：请核对气体压缩系数Z。");
}

void ValveOutOfRange(std::string_view dtText, std::string_view caption, Notes& notes) {
  const double dt = ParseNumber(dtText);
  if (!(dt > kLargestStandardThroat)) return;
  notes.Add("valve-out-of-range", "",
            std::string(caption) + "=" + std::string(dtText) + "mm超过最大的标准喉径" +
                std::to_string(StandardValveSizes.back().doMm) +
                "mm，没有可选用的标准安全阀：请考虑设置多个安全阀或核对输入的参数。");
}

constexpr std::string_view kGasPressure = "设计压力P";
constexpr std::string_view kGasTemperature = "设计温度t";
constexpr std::string_view kGasDiameter = "进口管内径d";
constexpr std::string_view kGasVelocity = "进口管流速v";
constexpr std::string_view kSteamDensity = "饱和水蒸气密度ρ";
constexpr std::string_view kGasCompressibility = "气体压缩系数Z";
constexpr std::string_view kGasMolarMass = "气体摩尔质量M";
constexpr std::string_view kGasExponent = "气体绝热系数k";
constexpr std::string_view kStandardDensity = "气体标况下密度ρ'";

void SteamChecks(const GasBoxes& boxes, const GasVariables& vars, Notes& notes) {
  const double p = ParseNumber(boxes.text1);
  const double pd = ParseNumber(vars.pd.TextForm());
  const double density = ParseNumber(boxes.text5);
  const std::optional<double> atPd = SaturatedVapourDensity(pd);
  if (atPd && !IsBlank(boxes.text5) && IsWholeNumber(boxes.text5)) {
    // The vapour in the vessel is saturated between the design and the relief pressure.
    const double low = 0.9 * SaturatedVapourDensity(p).value_or(0);
    const double high = 1.1 * *atPd;
    if (density < low || density > high) {
      notes.Add("steam-density", kSteamDensity,
                "饱和水蒸气密度ρ=" + Shown(density) + "kg/m³不在" + FormatFixed(low, "##0.0") +
                    "～" + FormatFixed(high, "##0.0") + "kg/m³之内（IAPWS-IF97，泄放压力Pd=" +
                    vars.pd.TextForm() + "MPa下饱和蒸汽密度ρ″=" + FormatFixed(*atPd, "##0.0") +
                    "kg/m³）：请按泄放压力查水蒸气表核对饱和水蒸气密度ρ。");
    }
  }
  const double limit = vars.po.TryNumeric().value_or(kOutletPressure) / kSteamCriticalRatio;
  if (pd < limit) {
    notes.Add("steam-subcritical", kGasPressure,
              "泄放压力Pd=" + vars.pd.TextForm() + "MPa低于" + FormatFixed(limit, "##0.000") +
                  "MPa，蒸汽流经安全阀已不是临界流动，而所用公式A=Ws/"
                  "(5.25KPd)只适用于临界流动：请按亚临界流动另行核算最小排放面积A。");
  }
}

void OtherGasChecks(const GasBoxes& boxes, const GasVariables& vars, Notes& notes) {
  const double k = vars.k.TryNumeric().value_or(ParseNumber(boxes.text11));
  ExponentRange(k, kGasExponent, notes);
  const double z = vars.z.TryNumeric().value_or(ParseNumber(boxes.text9));
  CompressibilityRange(z, kGasCompressibility, notes);
  if (z < kIdealGasCompressibility && z > 0) {
    notes.Add("ideal-gas-density", kGasCompressibility,
              "气体压缩系数Z=" + Shown(z) +
                  "低于0."
                  "95，而泄放状态下的气体密度ρ是由标况下密度按理想气体换算的，未计入Z，安全泄放量Ws"
                  "可能偏低约" +
                  std::to_string(std::lround((1 - z) * 100)) +
                  "%：请核对泄放状态下气体的实际密度。");
  }
  const double m = vars.m.TryNumeric().value_or(ParseNumber(boxes.text10));
  const double standard = ParseNumber(vars.ρ1.TextForm());
  const double expected = m / kMolarVolume;
  if (expected > 0 && std::abs(standard - expected) > 0.1 * expected) {
    notes.Add("standard-density", kStandardDensity,
              "气体标况下密度ρ'=" + vars.ρ1.TextForm() +
                  "kg/m³与由摩尔质量换算的M/22.414=" + FormatFixed(expected, "##0.000") +
                  "kg/m³相差超过10%：请核对气体标况下密度ρ'与气体摩尔质量M。");
  }
}

}  // namespace

std::vector<ReviewNote> ReviewGasCalculation(int mediumIndex, const GasBoxes& boxes,
                                             const GasVariables& vars, const GasResults& results) {
  Notes notes;
  const bool steam = mediumIndex == kMediumSteam;
  const bool other = mediumIndex == kMediumOtherGas;
  if (mediumIndex != kMediumAir && mediumIndex != kMediumNitrogen && !other && !steam) return {};
  if (!results.text6 || !results.text7 || !results.text8) return {};

  // Boxes read as their leading number for this medium. Z and M of the other gas are read so
  // only by the critical formula; k, and Z and M in the subcritical formula, must be whole
  // numbers or the calculation stops.
  std::vector<Box> read = {{kGasPressure, &boxes.text1}};
  if (!steam) read.push_back({kGasTemperature, &boxes.text2});
  read.push_back({kGasDiameter, &boxes.text3});
  read.push_back({kGasVelocity, &boxes.text4});
  if (steam) read.push_back({kSteamDensity, &boxes.text5});
  if (other) {
    read.push_back({kGasCompressibility, &boxes.text9});
    read.push_back({kGasMolarMass, &boxes.text10});
    read.push_back({kStandardDensity, &boxes.text12});
  }
  NotWhollyNumbers(read, notes);

  // Ws = 2.83×10⁻³ ρ v d²: a zero factor makes every result zero.
  if (ParseNumber(*results.text6) == 0) {
    std::vector<Box> factors = {{kGasDiameter, &boxes.text3}, {kGasVelocity, &boxes.text4}};
    if (steam) factors.push_back({kSteamDensity, &boxes.text5});
    if (other) factors.push_back({kStandardDensity, &boxes.text12});
    for (const Box& box : factors) {
      if (ParseNumber(*box.text) == 0) ZeroBox(box, *results.text6, notes);
    }
  }
  if (!notes.Has("zero-input")) ZeroResult(*results.text6, *results.text7, *results.text8, notes);

  NegativeSizes({{kGasDiameter, &boxes.text3}}, notes);
  PressureRange(ParseNumber(boxes.text1), kGasPressure, notes);
  if (!steam) LowTemperature(ParseNumber(boxes.text2), kGasTemperature, notes);
  if (steam) SteamChecks(boxes, vars, notes);
  if (other) OtherGasChecks(boxes, vars, notes);
  ValveOutOfRange(*results.text8, "安全的喉径dt", notes);
  return notes.Take();
}

namespace {

constexpr const std::string_view* kLiquefiedCaptions = kLiquefiedBoxCaptions;

Box NumberedBox(const LiquefiedBoxes& boxes, int number) {
  return {kLiquefiedCaptions[number - 1], &boxes.text[number - 1]};
}

}  // namespace

std::vector<ReviewNote> ReviewFireExposure(const LiquefiedBoxes& boxes,
                                           const LiquefiedChoices& choices,
                                           const LiquefiedVariables& vars,
                                           const LiquefiedResults& results) {
  Notes notes;
  const bool insulated = choices.insulation == Insulation::Adequate;
  const bool horizontal = choices.vessel == VesselType::HemisphericalHeads ||
                          choices.vessel == VesselType::EllipticalHeads;
  const bool elliptical = choices.vessel == VesselType::EllipticalHeads;
  const bool vertical = choices.vessel == VesselType::Vertical;
  const auto box = [&](int number) { return NumberedBox(boxes, number); };

  // The sizes of the wetted area of the chosen vessel.
  std::vector<Box> sizes;
  if (horizontal) sizes.push_back(box(3));
  sizes.push_back(box(4));
  if (vertical) sizes.push_back(box(10));

  std::vector<Box> read = {box(1), box(2)};
  if (horizontal) read.push_back(box(3));
  read.push_back(box(4));
  for (int number : {5, 6, 7, 8}) read.push_back(box(number));
  if (!insulated) read.push_back(box(9));
  if (vertical) read.push_back(box(10));
  if (insulated) {
    read.push_back(box(11));
    read.push_back(box(12));
  }
  NotWhollyNumbers(read, notes);

  // F held to one decimal.
  const double typedF = ParseNumber(boxes.text[8]);
  const double heldF = ParseNumber(vars.f.TextForm());
  if (!insulated && typedF != 0 && std::abs(heldF - typedF) > 0.1 * std::abs(typedF)) {
    const std::string effect = heldF == 0 ? "，使安全泄放量Ws为0" : "，与输入相差超过10%";
    notes.Add("factor-rounded", kLiquefiedCaptions[8],
              "系数F输入" + Quoted(boxes.text[8]) + "，按一位小数取为" + vars.f.TextForm() +
                  effect + "：请核对系数F，它只按一位小数计入。");
  }

  // Ws = 255000 F Ar^0.82 / q, or 2.61 (650 − t) λ Ar^0.82 / (δ q): a zero factor makes every
  // result zero; an elliptical-head vessel without its length counts only its heads.
  if (ParseNumber(results.text13) == 0) {
    std::vector<Box> factors = sizes;
    if (elliptical) factors.erase(factors.begin());
    if (!insulated) factors.push_back(box(9));
    if (insulated) factors.push_back(box(12));
    for (const Box& factor : factors) {
      if (ParseNumber(*factor.text) == 0) ZeroBox(factor, results.text13, notes);
    }
  }
  if (elliptical && ParseNumber(boxes.text[2]) == 0) {
    notes.Add("zero-input", kLiquefiedCaptions[2],
              std::string(IsBlank(boxes.text[2]) ? "容器总长L为空，按0计算" : "容器总长L为0") +
                  "，湿润面积Ar只计入了两个封头：请填写容器总长L。");
  }
  const double t = ParseNumber(boxes.text[1]);
  const bool hot = insulated && t >= kInsulationTemperature;
  if (!notes.Has("zero-input") && !notes.Has("factor-rounded") && !hot) {
    ZeroResult(results.text13, results.text14, results.text15, notes);
  }

  std::vector<Box> negative = sizes;
  if (insulated) negative.push_back(box(11));
  NegativeSizes(negative, notes);

  PressureRange(ParseNumber(boxes.text[0]), kLiquefiedCaptions[0], notes);
  LowTemperature(t, kLiquefiedCaptions[1], notes);
  if (hot) {
    notes.Add("insulated-temperature", kLiquefiedCaptions[1],
              "设计温度t=" + Shown(t) +
                  "℃不低于650℃，有完善绝热保温层时泄放量公式中的(650-t)"
                  "为零或负值：请核对设计温度t或保温条件。");
  }
  ExponentRange(ParseNumber(boxes.text[5]), kLiquefiedCaptions[5], notes);
  CompressibilityRange(ParseNumber(boxes.text[6]), kLiquefiedCaptions[6], notes);
  ValveOutOfRange(results.text15, "安全喉径dt", notes);
  return notes.Take();
}

namespace {

// The boxes and choices that differ between the last calculation and the statement.
class Differences {
 public:
  void Compare(std::string_view caption, std::string_view then, std::string_view now) {
    if (then != now) items_.push_back({caption, std::string(then), std::string(now)});
  }

  // One note per difference with both texts; from three on, one note naming them all, so that a
  // window re-opened with empty boxes does not bury the statement in notes.
  void Note(Notes& notes) const {
    constexpr std::string_view kAdvice = "修改后未重新计算：请先按“计算”，再形成计算书。";
    if (items_.size() >= 3) {
      std::string names;
      for (const Item& item : items_) {
        if (!names.empty()) names += "、";
        names += item.caption;
      }
      notes.Add("changed-after-calculation", "",
                "形成计算书时有" + std::to_string(items_.size()) + "项与上次计算时不同（" + names +
                    "），" + std::string(kAdvice));
      return;
    }
    for (const Item& item : items_) {
      notes.Add("changed-after-calculation", item.caption,
                "形成计算书时" + std::string(item.caption) + "为" + Quoted(item.now) +
                    "，而上次计算时为" + Quoted(item.then) + "，" + std::string(kAdvice));
    }
  }

 private:
  struct Item {
    std::string_view caption;
    std::string then;
    std::string now;
  };
  std::vector<Item> items_;
};

void NotCalculated(Notes& notes) {
  notes.Add("not-calculated", "",
            "形成计算书前尚未按“计算”，计算书中的数值为空：请先按“计算”，再形成计算书。");
}

std::string_view MediumName(int mediumIndex) {
  switch (mediumIndex) {
    case kMediumAir:
      return "空气";
    case kMediumNitrogen:
      return "氮气";
    case kMediumOtherGas:
      return "其他气体";
    case kMediumSteam:
      return "饱和水蒸气";
    case kMediumLiquefied:
      return "液化气体";
    default:
      return "";
  }
}

// The labels beside the option buttons.
std::string_view VesselName(VesselType vessel) {
  switch (vessel) {
    case VesselType::HemisphericalHeads:
      return "半球形封头卧式容器";
    case VesselType::EllipticalHeads:
      return "椭圆形封头卧式容器";
    case VesselType::Vertical:
      return "立式容器";
    case VesselType::Spherical:
      return "球形容器";
  }
  return "";
}

std::string_view InsulationName(Insulation insulation) {
  return insulation == Insulation::None ? "无完善绝热保温层" : "有完善绝热保温层";
}

}  // namespace

std::vector<ReviewNote> ReviewGasStatement(const std::optional<GasStatementCase>& calculated,
                                           const GasStatementCase& statement) {
  Notes notes;
  if (!calculated) {
    NotCalculated(notes);
    return notes.Take();
  }
  Differences changed;
  changed.Compare("介质", MediumName(calculated->mediumIndex), MediumName(statement.mediumIndex));
  const GasBoxes& then = calculated->boxes;
  const GasBoxes& now = statement.boxes;
  changed.Compare(kGasPressure, then.text1, now.text1);
  changed.Compare(kGasTemperature, then.text2, now.text2);
  changed.Compare(kGasDiameter, then.text3, now.text3);
  changed.Compare(kGasVelocity, then.text4, now.text4);
  changed.Compare(kSteamDensity, then.text5, now.text5);
  changed.Compare(kGasCompressibility, then.text9, now.text9);
  changed.Compare(kGasMolarMass, then.text10, now.text10);
  changed.Compare(kGasExponent, then.text11, now.text11);
  changed.Compare(kStandardDensity, then.text12, now.text12);
  // A result box that the calculation did not reach keeps whatever it showed.
  const struct {
    std::string_view caption;
    const std::optional<std::string>&then, &now;
  } results[] = {{"安全泄放量Ws", calculated->results.text6, statement.results.text6},
                 {"最小排放面积A", calculated->results.text7, statement.results.text7},
                 {"安全的喉径dt", calculated->results.text8, statement.results.text8}};
  for (const auto& result : results) {
    if (result.then && result.now) changed.Compare(result.caption, *result.then, *result.now);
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
  changed.Compare("压力容器类型", VesselName(calculated->choices.vessel),
                  VesselName(statement.choices.vessel));
  changed.Compare("压力容器保温层", InsulationName(calculated->choices.insulation),
                  InsulationName(statement.choices.insulation));
  for (int index = 0; index < 12; ++index) {
    changed.Compare(kLiquefiedCaptions[index], calculated->boxes.text[index],
                    statement.boxes.text[index]);
  }
  changed.Compare("安全泄放量Ws", calculated->results.text13, statement.results.text13);
  changed.Compare("最小排放面积A", calculated->results.text14, statement.results.text14);
  changed.Compare("安全喉径dt", calculated->results.text15, statement.results.text15);
  changed.Note(notes);
  return notes.Take();
}

}  // namespace valdoria
