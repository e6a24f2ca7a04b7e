#include "calc/gas_relief.h"

#include "calc/checked_math.h"
#include "calc/format_fixed.h"
#include "calc/parse_number.h"

namespace valdoria {

namespace {

constexpr std::string_view kFixed3 = "##0.000";
constexpr std::string_view kFixed2 = "##0.00";

const Blame kPressure{"设计压力P", ""};
const Blame kTemperature{"设计温度t", ""};
const Blame kDiameter{"进口管内径d", ""};
const Blame kVelocity{"进口管流速v", ""};
const Blame kSteamDensity{"饱和水蒸气密度ρ", ""};
const Blame kCompressibility{"气体压缩系数Z", ""};
const Blame kMolarMass{"气体摩尔质量M", ""};
const Blame kExponent{"气体绝热系数k", ""};
const Blame kStandardDensity{"气体标况下密度ρ'", ""};
// A result beyond the range of the numbers, when no single input is to blame.
const Blame kResult{"输入的参数", "过大或过小"};

// A box read as its leading number; a number typed beyond double range stops the calculation.
double Read(const std::string& text, const Blame& blame) {
  return Finite(ParseNumber(text), blame);
}

// A held value re-read through its text form, as the result boxes and held texts are.
double Reread(const CalcValue& value, const Blame& blame) {
  return Finite(ParseNumber(value.TextForm()), blame);
}

// (2/(k+1))^(k/(k-1)), the critical pressure ratio; also the base of C.
double TwoOverKPlusOne(double k) {
  return Div(2, Add(k, 1, kExponent), Blame{"气体绝热系数k", "不能为-1"});
}

double CriticalRatio(double k) {
  double exponent = Div(k, Sub(k, 1, kExponent), Blame{"气体绝热系数k", "不能为1"});
  return Pow(TwoOverKPlusOne(k), exponent, Blame{"气体绝热系数k", "不能小于-1"});
}

double Coefficient(double k) {
  double exponent =
      Div(Add(k, 1, kExponent), Sub(k, 1, kExponent), Blame{"气体绝热系数k", "不能为1"});
  double power = Pow(TwoOverKPlusOne(k), exponent, Blame{"气体绝热系数k", "不能小于-1"});
  double root = Sqrt(Mul(k, power, kExponent), Blame{"气体绝热系数k", "不能为负数"});
  return Mul(520, root, kExponent);
}

// dt = √(A / 0.785) with A as the box shows it.
std::string ThroatDiameter(const std::string& areaText) {
  double area = ParseNumber(areaText);
  double dt = Sqrt(area / 0.785, Blame{"最小排放面积A", "为负数，请检查输入的参数"});
  return FormatFixed(dt, kFixed3);
}

// Ws = d² × (2.83×10⁻³ × ρ × v), kg/h.
std::string ReliefRate(double d, double density, double v) {
  double flow = Mul(Mul(2.83e-3, density, kVelocity), v, kVelocity);
  return FormatFixed(Mul(Mul(d, d, kDiameter), flow, kDiameter), kFixed3);
}

GasResults GasBranch(int medium, const GasBoxes& boxes, GasVariables& vars) {
  if (medium == kMediumAir) {
    vars.m = CalcValue::Number(28.96);
    vars.z = CalcValue::Integer(1);
    vars.k = CalcValue::Number(1.4);
  } else if (medium == kMediumNitrogen) {
    vars.m = CalcValue::Number(28.013);
    vars.z = CalcValue::Number(1.01);
    vars.k = CalcValue::Number(1.0103);
  } else {
    vars.m = CalcValue::Text(boxes.text10);
    vars.k = CalcValue::Text(boxes.text11);
  }

  const double k = vars.k.Numeric(kExponent);
  vars.fs = CalcValue::Text(FormatFixed(CriticalRatio(k), kFixed2));

  if (medium == kMediumAir) {
    vars.ρ1 = CalcValue::Number(1.293);
  } else if (medium == kMediumNitrogen) {
    vars.ρ1 = CalcValue::Number(1.251);
  } else {
    vars.z = CalcValue::Text(boxes.text9);
    vars.ρ1 = CalcValue::Text(FormatFixed(Read(boxes.text12, kStandardDensity), kFixed3));
  }

  const double pd = vars.pd.Numeric(kPressure);
  const Blame absoluteZero{"设计温度t", "不能为-273℃"};
  double temperature = Add(Read(boxes.text2, kTemperature), 273, kTemperature);
  double standard =
      Mul(Mul(273, vars.ρ1.Numeric(kStandardDensity), kStandardDensity), 10, kStandardDensity);
  vars.ρ = CalcValue::Text(
      FormatFixed(Div(Mul(standard, pd, kPressure), temperature, absoluteZero), kFixed3));

  vars.c = CalcValue::Text(FormatFixed(Coefficient(k), kFixed3));

  GasResults out;
  out.text6 = ReliefRate(Read(boxes.text3, kDiameter), Reread(vars.ρ, kPressure),
                         Read(boxes.text4, kVelocity));

  const double w = ParseNumber(*out.text6);
  const bool critical = ParseNumber(vars.fs.TextForm()) >= ParseNumber(vars.i.TextForm());
  temperature = Add(Read(boxes.text2, kTemperature), 273, kTemperature);
  const Blame massTemperature{"气体摩尔质量M、压缩系数Z与设计温度t", "使M/(ZT)不大于0"};
  double area = 0;
  if (critical) {
    double c = Reread(vars.c, kExponent);
    double ke = Reread(vars.ke, kExponent);
    double m = Reread(vars.m, kMolarMass);
    double z = Reread(vars.z, kCompressibility);
    double ratio = Div(Div(m, z, Blame{"气体压缩系数Z", "不能为0"}), temperature, absoluteZero);
    double root = Sqrt(ratio, massTemperature);
    double denominator =
        Mul(Mul(Mul(Mul(7.6e-2, c, kExponent), ke, kExponent), pd, kResult), root, massTemperature);
    const Blame zero =
        c == 0 ? Blame{"气体绝热系数k", "使气体特征系数C为0"} : Blame{"气体摩尔质量M", "不能为0"};
    area = Div(w, denominator, denominator == 0 ? zero : kResult);
  } else {
    double ke = vars.ke.Numeric(kExponent);
    double m = vars.m.Numeric(kMolarMass);
    double z = vars.z.Numeric(kCompressibility);
    double r = vars.i.Numeric(kPressure);
    double q = Div(m, Mul(temperature, z, kCompressibility), Blame{"气体压缩系数Z", "不能为0"});
    double outer = Div(k, Sub(k, 1, kExponent), Blame{"气体绝热系数k", "不能为1"});
    double first = Pow(r, Div(2, k, Blame{"气体绝热系数k", "不能为0"}), kPressure);
    double second =
        Pow(r, Div(Add(k, 1, kExponent), k, Blame{"气体绝热系数k", "不能为0"}), kPressure);
    double bracket = Mul(outer, Sub(first, second, kExponent), kExponent);
    const Blame pressureFunction{"气体绝热系数k与设计压力P", "使亚临界流动的压力函数不大于0"};
    if (q < 0) throw CalcError(CalcErrorKind::NegativeRoot, massTemperature);
    if (bracket < 0) throw CalcError(CalcErrorKind::NegativeRoot, pressureFunction);
    // One square root over M/(TZ) and the pressure function, as nozzle flow requires.
    double root = Sqrt(Mul(q, bracket, kExponent), kExponent);
    double denominator = Mul(Mul(Mul(55.85, ke, kExponent), pd, kResult), root, kResult);
    const Blame zero = q == 0 ? Blame{"气体摩尔质量M", "不能为0"} : pressureFunction;
    area = Div(w, denominator, denominator == 0 ? zero : kResult);
  }
  vars.cj = CalcValue::Number(area);
  out.text7 = FormatFixed(area, kFixed3);
  out.text8 = ThroatDiameter(*out.text7);
  return out;
}

GasResults SteamBranch(const GasBoxes& boxes, GasVariables& vars) {
  vars.ρ = CalcValue::Text(boxes.text5);
  GasResults out;
  out.text6 = ReliefRate(Read(boxes.text3, kDiameter), Read(boxes.text5, kSteamDensity),
                         Read(boxes.text4, kVelocity));
  const double w = ParseNumber(*out.text6);
  const double ke = Reread(vars.ke, kPressure);
  const double pd = vars.pd.Numeric(kPressure);
  double area = Div(Div(Div(w, 5.25, kResult), ke, kResult), pd, kResult);
  if (pd > 22) {
    // Above the critical pressure of water there is no saturated steam.
    throw CalcError(CalcErrorKind::NoFormula,
                    Blame{"设计压力P", "过高：泄放压力Pd超过22MPa，饱和水蒸气不存在"});
  }
  if (pd > 10) {
    double factor = Div(Sub(Mul(229.2, pd, kPressure), 7315, kPressure),
                        Sub(Mul(190.6, pd, kPressure), 6895, kPressure), kPressure);
    area = Mul(area, factor, kResult);
  }
  out.text7 = FormatFixed(area, kFixed3);
  out.text8 = ThroatDiameter(*out.text7);
  return out;
}

}  // namespace

GasResults CalculateGasRelief(int mediumIndex, const GasBoxes& boxes, GasVariables& vars) {
  vars.ke = CalcValue::Number(0.65);
  vars.po = CalcValue::Number(0.12);
  double pd = Add(Mul(Read(boxes.text1, kPressure), 1.1, kPressure), 0.1, kPressure);
  vars.pd = CalcValue::Text(FormatFixed(pd, kFixed3));
  vars.i = CalcValue::Text(FormatFixed(
      Div(0.12, vars.pd.Numeric(kPressure), Blame{"设计压力P", "使泄放压力Pd为0"}), kFixed3));
  vars.Xz = static_cast<float>(mediumIndex);

  switch (mediumIndex) {
    case kMediumAir:
    case kMediumNitrogen:
    case kMediumOtherGas:
      return GasBranch(mediumIndex, boxes, vars);
    case kMediumSteam:
      return SteamBranch(boxes, vars);
    default:
      return {};
  }
}

std::vector<std::pair<std::string_view, const CalcValue*>> NamedVariables(const GasVariables& v) {
  return {{"c", &v.c},   {"ke", &v.ke}, {"k", &v.k},   {"z", &v.z}, {"m", &v.m},
          {"po", &v.po}, {"pd", &v.pd}, {"ρ1", &v.ρ1}, {"ρ", &v.ρ}, {"Ar", &v.Ar},
          {"fs", &v.fs}, {"cj", &v.cj}, {"i", &v.i}};
}

}  // namespace valdoria
