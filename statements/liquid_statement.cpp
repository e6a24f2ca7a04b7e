#include "statements/liquid_statement.h"

#include <string>

#include "calc/numbers/format_fixed.h"
#include "statements/review_section.h"
#include "statements/signing_section.h"
#include "statements/valve_lines.h"

namespace valdoria {

namespace {

constexpr int kFirstBody = 3;

std::string Fixed3(double value) {
  return FormatFixed(value, "##0.000");
}

// An input as its line prints it: the number read, or the text as typed.
std::string Typed(const std::string& text) {
  return ConditionValue(text);
}

std::string OverpressureText(LiquidOverpressure overpressure) {
  switch (overpressure) {
    case LiquidOverpressure::Ten:
      return "10%";
    case LiquidOverpressure::TwentyFive:
      return "25%（安全阀未经液体排量认证）";
    case LiquidOverpressure::Twenty:
      return "20%（火灾工况）";
  }
  return "10%";
}

std::string ShortOverpressure(LiquidOverpressure overpressure) {
  switch (overpressure) {
    case LiquidOverpressure::Ten:
      return "1.10";
    case LiquidOverpressure::TwentyFive:
      return "1.25";
    case LiquidOverpressure::Twenty:
      return "1.20";
  }
  return "1.10";
}

std::string ValveText(const ValveCount& valve) {
  if (valve.count == 1) return "喉径do=" + std::to_string(valve.size.doMm) + "mm的标准安全阀";
  return std::to_string(valve.count) + "个喉径do=" + std::to_string(valve.size.doMm) +
         "mm的标准安全阀中的每一个（各通过Q/" + std::to_string(valve.count) + "）";
}

}  // namespace

std::vector<Sentence> LiquidStatementBody(const LiquidInputs& in, const LiquidResult& r,
                                          const std::optional<LiquidWaterSource>& water) {
  std::vector<Sentence> body;
  const auto add = [&](Sentence sentence) { body.push_back(std::move(sentence)); };

  add("一、参数数据：");
  // P is printed when typed; with ps typed it is not needed.
  if (in.designPressure.find_first_not_of(" \t\n\r") != std::string::npos) {
    add(Sentence("设计压力：P=") + Value(Typed(in.designPressure)) + "MPa");
  }
  if (r.psFromP) {
    add(Sentence("整定压力：ps=P=") + Value(Typed(in.designPressure)) + "MPa");
  } else {
    add(Sentence("整定压力：ps=") + Value(Typed(in.setPressure)) + "MPa");
  }
  add(Sentence("允许超压：") + Value(OverpressureText(in.overpressure)));
  add(Sentence("背压：Pb=") + Value(Typed(in.backPressure)) + "MPa（附加背压与排放背压之和）");
  add(Sentence("液体密度：ρ=") + Value(Typed(in.density)) + "kg/m^{3}");
  add(Sentence("液体动力黏度：μ=") + Value(Typed(in.viscosity)) + "mPa·s");
  if (water) {
    add(Sentence("介质：水，泄放温度t=") + Value(Typed(water->temperature)) +
        "℃（密度按IAPWS-IF97在泄放压力(1+超压)ps+0.1下取值，黏度按IAPWS 2008）");
  }
  if (r.defaultK) {
    add(Sentence("额定排量系数：K=0.62（安全阀无液体额定排量系数时取值）"));
  } else {
    add(Sentence("额定排量系数：K=") + Value(Typed(in.dischargeCoefficient)) +
        "（按安全阀制造厂提供的额定排量系数）");
  }
  switch (in.source) {
    case LiquidReliefSource::VolumeFlow:
      add(Sentence("泄放量：已知体积流量Q=") + Value(Typed(in.volumeFlow)) + "m^{3}/h");
      break;
    case LiquidReliefSource::MassFlow:
      add(Sentence("泄放量：已知质量流量W=") + Value(Typed(in.massFlow)) + "kg/h");
      break;
    case LiquidReliefSource::ThermalExpansion:
      add("泄放量：封闭液体受热膨胀");
      add(Sentence("体积膨胀系数：αv=") + Value(Typed(in.expansionCoefficient)) + "℃^{-1}");
      add(Sentence("传热量：φ=") + Value(Typed(in.heatInput)) + "W");
      add(Sentence("相对密度：d=") + Value(Typed(in.relativeDensity)));
      add(Sentence("比热容：c=") + Value(Typed(in.specificHeat)) + "J/(kg·K)");
      break;
  }

  add("二、计算数据：");
  add(Sentence("泄放压差：Δp=") + Value(ShortOverpressure(in.overpressure)) +
      "ps-Pb=" + Value(Fixed3(r.Δp)) + "MPa");
  switch (in.source) {
    case LiquidReliefSource::VolumeFlow:
      add(Sentence("安全泄放量：W=Qρ=") + Value(Fixed3(r.W)) + "kg/h");
      break;
    case LiquidReliefSource::MassFlow:
      add(Sentence("体积流量：Q=W/ρ=") + Value(Fixed3(r.Q)) + "m^{3}/h");
      break;
    case LiquidReliefSource::ThermalExpansion:
      add(Sentence("受热膨胀泄放量：q=αvφ/(1000dc)=") +
          Value(FormatFixed(r.q.value_or(0) * 1e6, "##0.000")) + "×10^{-6}m^{3}/s");
      add(Sentence("体积流量：Q=3600q=") + Value(Fixed3(r.Q)) + "m^{3}/h");
      add(Sentence("安全泄放量：W=Qρ=") + Value(Fixed3(r.W)) + "kg/h");
      break;
  }
  add(Sentence("未经黏度修正的排放面积：A0=W/[5.1K(ρΔp)^{1/2}]=") + Value(Fixed3(r.A0)) + "mm^{2}");
  add(Sentence("雷诺数：Re=18800QG/(μA^{1/2})=") + Value(FormatFixed(r.Re, "##0.0")) + "（在" +
      Value(ValveText(r.evaluatedOn)) + "的喉部面积0.785do^{2}上计算，Q以L/min计，G=ρ/1000）");
  if (r.curve == ViscosityCurve::EarlierEditions) {
    add(Sentence("黏度修正系数：Kv=1/(0.9935+2.878/Re^{0.5}+342.75/Re^{1.5})=") +
        Value(Fixed3(r.Kv)));
  } else {
    add(Sentence("黏度修正系数：Kv=(1+170/Re)^{-0.5}=") + Value(Fixed3(r.Kv)));
  }
  add(Sentence("最小排放面积：A=A0/Kv=") + Value(Fixed3(r.A)) + "mm^{2}");
  add(ThroatLine(Fixed3(r.dt)));
  if (r.valve.count == 1) {
    add(Sentence() + Value("参考选用安全阀的喉径do=" + std::to_string(r.valve.size.doMm) + "mm"));
    add(Sentence() +
        Value("参考选用的安全阀的公称直径：DN=" + std::to_string(r.valve.size.dn) + "mm"));
  } else {
    add("安全阀的喉径do超出标准范围，请核对输入的参数是否正确");
    add(Sentence() + Value(ValveCountLine(r.valve)));
  }
  return body;
}

void WriteLiquidStatement(const LiquidInputs& inputs, const LiquidResult& result, ReportWriter& w,
                          const std::function<void()>& takeFocus, std::span<const CaseNote> notes,
                          const ProjectData& project, const std::optional<LiquidWaterSource>& water,
                          StatementWording wording) {
  OpenStatement(w, takeFocus);
  const std::vector<Sentence> body = LiquidStatementBody(inputs, result, water);
  TypeStatementBody(w, body);
  // layout[n] is paragraph n: two empty places stand for the title block.
  std::vector<Sentence> layout(kFirstBody);
  layout.insert(layout.end(), body.begin(), body.end());
  const int last = static_cast<int>(layout.size()) - 1;
  RaiseMarked(w, layout, kFirstBody, last);
  if (result.valve.count != 1) w.Range(last - 1).ColorAll();
  WriteReviewSection(w, notes);
  WriteSigningSection(w, project, wording);
  CloseStatement(w, wording);
}

}  // namespace valdoria
