#include "calc/fire_exposure.h"

#include "calc/checked_math.h"
#include "calc/format_fixed.h"
#include "calc/parse_number.h"

namespace valdoria {

namespace {

constexpr std::string_view kFixed3 = "##0.000";
constexpr std::string_view kFixed2 = "##0.00";
constexpr std::string_view kFixed1 = "##0.0";

const Blame kPressure{"设计压力P", ""};
const Blame kTemperature{"设计温度t", ""};
const Blame kExponent{"气体绝热系数k", ""};
const Blame kLatentHeat{"气体汽化潜热q", "不能为0"};
const Blame kThickness{"保温层厚度δ", "不能为0"};
const Blame kConductivity{"绝热材料导热系数λ", ""};
const Blame kFactor{"系数F", ""};

// The caption of each box, for the message of a stopped calculation.
constexpr std::string_view kCaptions[12] = {"设计压力P",      "设计温度t",     "容器总长L",
                                            "容器外直径D0",   "气体摩尔质量M", "气体绝热系数k",
                                            "气体压缩系数Z",  "气体汽化潜热q", "系数F",
                                            "容器最高液位h1", "保温层厚度δ",   "绝热材料导热系数λ"};

double Read(const LiquefiedBoxes& boxes, int index) {
  return Finite(ParseNumber(boxes.text[index]), Blame{kCaptions[index], ""});
}

Blame Box(int index) {
  return {kCaptions[index], ""};
}

// The sizes the wetted area of the chosen vessel type is made of.
std::string_view VesselSizes(const LiquefiedOptions& options) {
  if (options.option3) return "容器外直径D0与最高液位h1";
  if (options.option4) return "容器外直径D0";
  return "容器总长L与外直径D0";
}

// A result beyond the range of the numbers, when no single input is to blame.
const Blame kResult{"输入的参数", "过大或过小"};

}  // namespace

LiquefiedResults CalculateFireExposure(const LiquefiedBoxes& boxes, const LiquefiedOptions& options,
                                       LiquefiedVariables& vars) {
  CalcValue* const read[] = {&vars.p, &vars.t, &vars.l, &vars.d,
                             &vars.m, &vars.k, &vars.z, &vars.q};
  for (int index = 0; index < 8; ++index) *read[index] = CalcValue::Number(Read(boxes, index));
  vars.f = CalcValue::Text(FormatFixed(Read(boxes, 8), kFixed1));
  vars.h1 = CalcValue::Number(Read(boxes, 9));
  vars.δ = CalcValue::Number(Read(boxes, 10));
  vars.λ = CalcValue::Number(Read(boxes, 11));
  vars.ke = CalcValue::Number(0.65);
  vars.po = CalcValue::Number(0.12);

  const double p = vars.p.Numeric(kPressure);
  const double t = vars.t.Numeric(kTemperature);
  const double l = vars.l.Numeric(Box(2));
  const double d = vars.d.Numeric(Box(3));
  const double m = vars.m.Numeric(Box(4));
  const double k = vars.k.Numeric(kExponent);
  const double z = vars.z.Numeric(Box(6));
  const double q = vars.q.Numeric(kLatentHeat);
  const double h1 = vars.h1.Numeric(Box(9));
  const double δ = vars.δ.Numeric(kThickness);
  const double λ = vars.λ.Numeric(kConductivity);

  // C = 520 √(k (2/(k+1))^((k+1)/(k−1)))
  const Blame kMinusOne{"气体绝热系数k", "不能为-1"};
  const Blame kOne{"气体绝热系数k", "不能为1"};
  const Blame kBelowMinusOne{"气体绝热系数k", "不能小于-1"};
  const double base = Div(2, Add(k, 1, kExponent), kMinusOne);
  const double power =
      Pow(base, Div(Add(k, 1, kExponent), Sub(k, 1, kExponent), kOne), kBelowMinusOne);
  const double c =
      Mul(520, Sqrt(Mul(k, power, kExponent), Blame{"气体绝热系数k", "不能为负数"}), kExponent);
  vars.c = CalcValue::Text(FormatFixed(c, kFixed3));

  vars.pd = CalcValue::Text(FormatFixed(Add(Mul(1.1, p, kPressure), 0.1, kPressure), kFixed3));
  const double pd = vars.pd.Numeric(kPressure);
  vars.i = CalcValue::Text(FormatFixed(
      Div(vars.po.Numeric(kPressure), pd, Blame{"设计压力P", "使泄放压力Pd为0"}), kFixed3));
  vars.fs = CalcValue::Text(
      FormatFixed(Pow(base, Div(k, Sub(k, 1, kExponent), kOne), kBelowMinusOne), kFixed2));

  // Wetted area; π taken as 3.14. Each selected vessel type assigns it in turn.
  const Blame sizes{VesselSizes(options), ""};
  if (options.option1) vars.Ar = CalcValue::Number(Mul(Mul(3.14, d, sizes), l, sizes));
  if (options.option2) {
    vars.Ar = CalcValue::Number(Mul(Mul(3.14, d, sizes), Add(l, Mul(0.3, d, sizes), sizes), sizes));
  }
  if (options.option3) vars.Ar = CalcValue::Number(Mul(Mul(3.14, d, sizes), h1, sizes));
  if (options.option4) vars.Ar = CalcValue::Number(Mul(Mul(1.57, d, sizes), d, sizes));
  const double ar = vars.Ar.Numeric(sizes);
  const double wetted = Pow(ar, 0.82, Blame{VesselSizes(options), "使受热面积Ar为负数"});

  double ws = 0;
  if (options.option5) {
    const double f = vars.f.Numeric(kFactor);
    ws = Div(Mul(Mul(255000, f, kFactor), wetted, kFactor), q, kLatentHeat);
  } else {
    // δ is typed in millimetres; the conductivity is per metre.
    const double conduction =
        Mul(Mul(Mul(2.61, Sub(650, t, kTemperature), kTemperature), λ, kConductivity), wetted,
            kConductivity);
    ws = Div(Div(conduction, δ / 1000, kThickness), q, kLatentHeat);
  }
  vars.ws = CalcValue::Number(ws);

  const bool critical = ParseNumber(vars.fs.TextForm()) >= ParseNumber(vars.i.TextForm());
  const double absolute = Add(273, t, kTemperature);
  const Blame absoluteZero{"设计温度t", "不能为-273℃"};
  const Blame zeroZ{"气体压缩系数Z", "不能为0"};
  const Blame massTemperature{"气体摩尔质量M、压缩系数Z与设计温度t", "使(M/Z)/(273+t)不大于0"};
  const double ke = vars.ke.Numeric(kResult);
  double area = 0;
  if (critical) {
    const double w = ParseNumber(vars.ws.TextForm());
    const double cHeld = vars.c.Numeric(kExponent);
    const double ratio = Div(Div(m, z, zeroZ), absolute, absoluteZero);
    if (ratio <= 0)
      throw CalcError(ratio < 0 ? CalcErrorKind::NegativeRoot : CalcErrorKind::DivisionByZero,
                      massTemperature);
    area = Div(w, 0.076, kResult);
    area = Div(area, cHeld, Blame{"气体绝热系数k", "使气体特征系数C为0"});
    area = Div(Div(Div(area, ke, kResult), pd, kResult), Sqrt(ratio, massTemperature), kResult);
  } else {
    const double r = vars.i.Numeric(kPressure);
    const double qRatio = Div(m, Mul(absolute, z, Blame{"气体压缩系数Z与设计温度t", ""}),
                              Blame{"气体压缩系数Z与设计温度t", "使(273+t)Z为0"});
    const double rExponent = Div(k, Sub(k, 1, kExponent), kOne);
    const Blame kZero{"气体绝热系数k", "不能为0"};
    const double first = Pow(r, Div(2, k, kZero), kPressure);
    const double second = Pow(r, Div(Add(k, 1, kExponent), k, kZero), kPressure);
    const double s = Mul(rExponent, Sub(first, second, kExponent), kExponent);
    const Blame pressureFunction{"气体绝热系数k与设计压力P", "使亚临界流动的压力函数不大于0"};
    if (qRatio <= 0)
      throw CalcError(qRatio < 0 ? CalcErrorKind::NegativeRoot : CalcErrorKind::DivisionByZero,
                      massTemperature);
    if (s <= 0)
      throw CalcError(s < 0 ? CalcErrorKind::NegativeRoot : CalcErrorKind::DivisionByZero,
                      pressureFunction);
    // One square root over Q and S, as nozzle flow requires.
    const double denominator = Mul(Mul(Mul(55.85, ke, kResult), pd, kResult),
                                   Sqrt(Mul(qRatio, s, kResult), kResult), kResult);
    area = Div(ws, denominator, pressureFunction);
  }
  vars.a = CalcValue::Text(FormatFixed(area, kFixed3));
  const double dt = Sqrt(Div(vars.a.Numeric(kResult), 0.785, kResult),
                         Blame{"最小排放面积A", "为负数，请检查输入的参数"});
  vars.dt = CalcValue::Text(FormatFixed(dt, kFixed3));

  return {FormatFixed(ws, kFixed3), vars.a.TextForm(), vars.dt.TextForm()};
}

std::vector<std::pair<std::string_view, const CalcValue*>> NamedVariables(
    const LiquefiedVariables& v) {
  return {{"p", &v.p},   {"t", &v.t},   {"l", &v.l}, {"d", &v.d},   {"m", &v.m}, {"k", &v.k},
          {"z", &v.z},   {"q", &v.q},   {"f", &v.f}, {"h1", &v.h1}, {"δ", &v.δ}, {"λ", &v.λ},
          {"ke", &v.ke}, {"po", &v.po}, {"c", &v.c}, {"pd", &v.pd}, {"i", &v.i}, {"fs", &v.fs},
          {"Ar", &v.Ar}, {"ws", &v.ws}, {"a", &v.a}, {"dt", &v.dt}};
}

}  // namespace valdoria
