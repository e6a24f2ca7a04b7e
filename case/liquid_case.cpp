#include "case/liquid_case.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>

#include "calc/numbers/format_fixed.h"
#include "calc/properties/water_liquid.h"
#include "calc/review/plausibility.h"
#include "case/notes/note_messages.h"
#include "statements/liquid_statement.h"

namespace valdoria {

namespace {

std::vector<std::string_view> VariableNames() {
  std::vector<std::string_view> names;
  const LiquidVariables none;
  for (const auto& [name, value] : NamedVariables(none)) names.push_back(name);
  return names;
}

// The text of a field read as a number; nullopt for a blank text or one that is no number.
std::optional<double> Read(const std::string& text) {
  return StrictNumber(text);
}

// The variables of a finished calculation.
void KeepResult(const LiquidResult& r, LiquidVariables& vars) {
  vars.dp = CalcValue::Number(r.Δp);
  vars.Q = CalcValue::Number(r.Q);
  vars.A0 = CalcValue::Number(r.A0);
  vars.Re = CalcValue::Number(r.Re);
  vars.Kv = CalcValue::Number(r.Kv);
  vars.q = r.q ? CalcValue::Number(*r.q) : CalcValue();
}

// Latin letters folded to lower case, blanks around dropped, subscript ₂ as 2.
std::string Folded(std::string_view name) {
  const std::size_t first = name.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
  std::string out;
  for (std::size_t n = 0; n < name.size(); ++n) {
    if (name.substr(n, 3) == "\u2082") {  // ₂
      out += '2';
      n += 2;
      continue;
    }
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(name[n])));
  }
  return out;
}

}  // namespace

std::vector<std::pair<std::string_view, const CalcValue*>> NamedVariables(
    const LiquidVariables& v) {
  return {{"dp", &v.dp}, {"Q", &v.Q}, {"A0", &v.A0}, {"Re", &v.Re}, {"Kv", &v.Kv}, {"q", &v.q}};
}

std::array<bool, 6> OptionStates(const LiquidCase& c) {
  std::array<bool, 6> states{};
  for (std::size_t n = 0; n < 3; ++n) {
    states[n] = c.overpressure == kLiquidOverpressures[n];
    states[3 + n] = c.source == kLiquidSources[n];
  }
  return states;
}

LiquidInputs LiquidInputsOf(const LiquidCase& c) {
  LiquidInputs in;
  in.designPressure = c.designPressure;
  in.setPressure = c.setPressure;
  in.overpressure = c.overpressure;
  in.backPressure = c.backPressure;
  in.density = c.density;
  in.viscosity = c.viscosity;
  in.dischargeCoefficient = c.dischargeCoefficient;
  in.source = c.source;
  in.volumeFlow = c.volumeFlow;
  in.massFlow = c.massFlow;
  in.expansionCoefficient = c.expansionCoefficient;
  in.heatInput = c.heatInput;
  in.relativeDensity = c.relativeDensity;
  in.specificHeat = c.specificHeat;
  return in;
}

std::vector<ReviewNote> ReviewLiquidCase(const LiquidCase& c, const LiquidResult& r) {
  std::vector<ReviewNote> notes;
  const auto range = [&](Plausible quantity, std::string_view id, const std::string& text) {
    if (const std::optional<double> value = Read(text)) {
      if (std::optional<ReviewNote> note = RangeNote(quantity, id, *value)) {
        notes.push_back(std::move(*note));
      }
    }
  };
  range(Plausible::LiquidPressure, "designPressure", c.designPressure);
  range(Plausible::LiquidDensity, "density", c.density);
  range(Plausible::LiquidViscosity, "viscosity", c.viscosity);
  range(Plausible::LiquidTemperature, "reliefTemperature", c.reliefTemperature);
  // Water of the library hotter than its boiling point at the outlet: part of it flashes to
  // steam through the valve, and a liquid-only area is too small.
  if (c.substance.key == LibraryWater().key) {
    if (const std::optional<double> t = Read(c.reliefTemperature)) {
      try {
        if (WaterMayFlash(Checked(*t), Checked(r.Pb))) {
          notes.push_back({std::string(kLiquidMayFlashCode),
                           "reliefTemperature",
                           {{"t", NumberInSentence(*t)},
                            {"saturation", NumberInSentence(RoundedValue(
                                               WaterSaturationPressure(Checked(*t)).value()))},
                            {"outlet", NumberInSentence(r.Pb + 0.1)}},
                           {}});
        }
      } catch (const CalcError&) {
        // A temperature outside water's table: the pick filled nothing there either.
      }
    }
  }
  return notes;
}

LiquidComputation ComputeLiquidCase(const LiquidCase& c, LiquidVariables& vars) {
  LiquidComputation out{c, std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt};
  try {
    // The relief temperature is read by the pick of 水 and the flashing note only; a text that
    // is no number stops here, as every other box's does, rather than being passed over.
    static constexpr Blame kTemperatureText{"reliefTemperature", ""};
    if (c.reliefTemperature.find_first_not_of(" \t\r\n") != std::string::npos &&
        !Read(c.reliefTemperature)) {
      throw CalcError(CalcErrorKind::TypeMismatch, kTemperatureText);
    }
    out.result = CalculateLiquidRelief(LiquidInputsOf(c));
  } catch (const CalcError& error) {
    out.stopped = error;
    return out;
  }
  const LiquidResult& r = *out.result;
  KeepResult(r, vars);
  out.shown.reliefRate = FormatFixed(r.W, "##0.000");
  out.shown.dischargeArea = FormatFixed(r.A, "##0.000");
  out.shown.throatDiameter = FormatFixed(r.dt, "##0.000");
  out.notes = RenderNotes(ReviewLiquidCase(c, r), CaseWindow::Liquid);
  out.valveCount = r.valve;
  if (r.valve.count == 1) out.valve = r.valve.size;
  return out;
}

StatementCase LiquidRecord(const LiquidCase& c, const LiquidVariables& vars,
                           std::vector<CaseNote> notes) {
  StatementCase record = NewRecord(CaseWindow::Liquid, std::move(notes));
  record.options = OptionStates(c);
  for (const auto& [control, text] : kLiquidInputBoxes) record.boxes.push_back({control, c.*text});
  for (const auto& [control, text] : kLiquidResultBoxes) {
    record.results.push_back({control, c.*text});
  }
  record.variables = RecordVariables(NamedVariables(vars));
  if (const std::optional<double> dt = StrictNumber(c.throatDiameter)) {
    record.valve = FindStandardValveSize(*dt);
  }
  record.substance = c.substance;  // media library
  record.project = c.project;      // project data
  record.format = RecordFormat(record);
  return record;
}

std::vector<CaseNote> LiquidStatementNotes(std::vector<CaseNote> calculationNotes,
                                           const std::optional<LiquidCase>& calculated,
                                           const LiquidCase& now) {
  if (calculated && *calculated == now) return calculationNotes;
  LiquidVariables vars;
  return ComputeLiquidCase(now, vars).notes;
}

void WriteLiquidCaseStatement(const LiquidCase& c, LiquidVariables& vars,
                              std::span<const CaseNote> notes, ReportWriter& w,
                              const std::function<void()>& takeFocus) {
  LiquidResult result;
  try {
    result = CalculateLiquidRelief(LiquidInputsOf(c));
  } catch (const CalcError&) {
    return;  // no calculation, no statement
  }
  KeepResult(result, vars);
  w.SetCase(std::make_shared<StatementCase>(
      LiquidRecord(c, vars, std::vector<CaseNote>(notes.begin(), notes.end()))));
  // A pick of 水 whose ρ and μ both stand as it filled them: the statement says where they
  // come from.
  std::optional<LiquidWaterSource> water;
  if (c.substance.key == LibraryWater().key && c.substance.typedOver.empty() &&
      c.substance.filled.size() == std::size(kLiquidFilledBoxes)) {
    water = LiquidWaterSource{c.reliefTemperature};
  }
  WriteLiquidStatement(LiquidInputsOf(c), result, w, takeFocus, notes, c.project, water, c.wording);
}

LiquidCase LiquidCaseOf(const StatementCase& record) {
  if (record.window != CaseWindow::Liquid) {
    throw CaseFormatError("计算书中的案例不是液体窗口的。");
  }
  CheckRecordNames(record, ControlNames(kLiquidInputBoxes), ControlNames(kLiquidResultBoxes),
                   VariableNames());
  const auto& o = record.options;
  if (std::count(o.begin(), o.begin() + 3, true) != 1 ||
      std::count(o.begin() + 3, o.end(), true) != 1) {
    throw CaseFormatError("计算书中的案例无法读取：选项按钮应选中一种允许超压和一种泄放量来源。");
  }
  if (record.reliefConditions) {
    throw CaseFormatError("计算书中的案例无法读取：液体窗口没有泄放条件组。");
  }
  LiquidCase c;
  for (std::size_t n = 0; n < 3; ++n) {
    if (o[n]) c.overpressure = kLiquidOverpressures[n];
    if (o[3 + n]) c.source = kLiquidSources[n];
  }
  for (const auto& [control, text] : kLiquidInputBoxes) c.*text = record.Box(control);
  for (const auto& [control, text] : kLiquidResultBoxes) c.*text = record.Result(control);
  if (record.substance.picked()) {  // media library: 水 only, and only the boxes it fills
    if (record.substance.key != LibraryWater().key) {
      throw CaseFormatError("计算书中的案例无法读取：液体窗口的介质库中没有“" +
                            record.substance.key + "”。");
    }
    for (const std::vector<std::string>* names :
         {&record.substance.filled, &record.substance.typedOver}) {
      for (const std::string& name : *names) {
        if (std::find(std::begin(kLiquidFilledBoxes), std::end(kLiquidFilledBoxes), name) ==
            std::end(kLiquidFilledBoxes)) {
          throw CaseFormatError("计算书中的案例无法读取：介质库不填写“" + name + "”。");
        }
      }
    }
    c.substance = record.substance;
  }
  c.project = record.project;  // project data
  // A statement of 2.1 is written again in that release's wording (the liquid window came in 2.1).
  if (VersionBefore(record.programVersion, 2, 2)) c.wording = StatementWording::Release2_1;
  return c;
}

LiquidVariables LiquidVariablesOf(const StatementCase& record) {
  LiquidVariables vars;
  RestoreVariables(record, NamedVariables(vars));
  return vars;
}

const Substance& LibraryWater() {
  static const Substance water = [] {
    Substance s;
    s.key = "water";
    s.nameZh = "水";
    s.formula = "H2O";
    s.nameEn = "Water";
    s.m = 18.015268;
    return s;
  }();
  return water;
}

const Substance* FindLiquid(std::string_view name) {
  const std::string folded = Folded(name);
  const Substance& water = LibraryWater();
  for (std::string_view own : {water.nameZh, water.formula, water.nameEn, water.key}) {
    if (folded == Folded(own)) return &water;
  }
  return nullptr;
}

SubstanceFill LiquidSubstanceFill(const Substance& s, const LiquidCase& c) {
  SubstanceFill fill;
  const std::string name(s.nameZh);
  const std::optional<double> t = Read(c.reliefTemperature);
  const bool psBlank = c.setPressure.find_first_not_of(" \t\r\n") == std::string::npos;
  const std::optional<double> ps = Read(psBlank ? c.designPressure : c.setPressure);
  if (!t || !ps) {
    fill.message = "请先填写泄放温度t和设计压力P（或整定压力ps）：" + name +
                   "的密度和黏度按泄放温度和泄放压力取值，尚未填入。";
    return fill;
  }
  const double p = LiquidReliefPressure(Checked(*ps), OverpressureFraction(c.overpressure)).value();
  const std::string state =
      "（t=" + c.reliefTemperature + "℃，p=" + FormatFixed(p, "##0.000") + "MPa）";
  try {
    const LiquidWater water = WaterAtRelief(Checked(*t), Checked(p));
    fill.boxes = {{"Text4", FormatFixed(water.density, "##0.0")},
                  {"Text5", FormatFixed(water.viscosity, "##0.0000")}};
  } catch (const CalcError&) {
    fill.message = name + "在泄放状态" + state + "下不是液体，或超出IAPWS-IF97液相区（0～" +
                   NumberInSentence(kHighestWaterTemperature) +
                   "℃）：密度和黏度未填入，请核对后自行输入。";
  }
  return fill;
}

}  // namespace valdoria
