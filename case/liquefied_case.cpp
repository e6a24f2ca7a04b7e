#include "case/liquefied_case.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "calc/properties/media_library.h"
#include "calc/relief/stops.h"
#include "calc/review/relief_review.h"
#include "case/notes/note_messages.h"
#include "case/relief_conditions_notes.h"
#include "case/substance_case.h"
#include "statements/liquefied_statement.h"

namespace valdoria {

namespace {

std::optional<StandardValveSize> ValveFor(const CalcValue& dt) {
  const std::optional<double> value = dt.TryNumeric();
  if (!value) return std::nullopt;
  return FindStandardValveSize(*value);
}

std::vector<std::string_view> VariableNames() {
  std::vector<std::string_view> names;
  const LiquefiedVariables none;
  for (const auto& [name, value] : NamedVariables(none)) names.push_back(name);
  return names;
}

}  // namespace

std::array<bool, 6> OptionStates(const LiquefiedCase& c) {
  std::array<bool, 6> states{};
  states[static_cast<std::size_t>(LineOf(c.vessel).option - 1)] = true;
  states[4] = c.insulation == Insulation::None;
  states[5] = c.insulation == Insulation::Adequate;
  return states;
}

LiquefiedBoxes LiquefiedBoxesOf(const LiquefiedCase& c) {
  LiquefiedBoxes boxes;
  for (std::size_t n = 0; n < boxes.text.size(); ++n) {
    boxes.text[n] = c.*kLiquefiedInputBoxes[n].text;
  }
  return boxes;
}

LiquefiedChoices LiquefiedChoicesOf(const LiquefiedCase& c) {
  return {c.vessel, c.insulation};
}

LiquefiedStatementCase LiquefiedStatementCaseOf(const LiquefiedCase& c) {
  return {LiquefiedBoxesOf(c),
          LiquefiedChoicesOf(c),
          {c.reliefRate, c.dischargeArea, c.throatDiameter}};
}

LiquefiedComputation ComputeLiquefiedCase(const LiquefiedCase& c, LiquefiedVariables& vars) {
  LiquefiedComputation out{c, std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt};
  const LiquefiedBoxes boxes = LiquefiedBoxesOf(c);
  const LiquefiedChoices choices = LiquefiedChoicesOf(c);
  try {
    // A picked medium above its critical temperature is no liquefied gas: no valve is sized
    // (a statement of an earlier release, which only noted it, is recomputed as it was).
    if (const Substance* s = PickedSubstance(c.substance);
        s != nullptr && c.wording == StatementWording::Current) {
      const std::optional<double> t = StrictNumber(c.designTemperature);
      if (t && *t + 273.15 >= s->tc) {
        throw CalcError(CalcErrorKind::NoFormula, stops::formulas::kAboveCriticalTemperature);
      }
    }
    out.results = CalculateFireExposure(boxes, choices, vars, c.conditions);
  } catch (const CalcError& error) {
    out.stopped = error;
    return out;
  }
  out.shown.reliefRate = out.results->reliefRate;
  out.shown.dischargeArea = out.results->dischargeArea;
  out.shown.throatDiameter = out.results->throatDiameter;
  std::vector<ReviewNote> found =
      ReviewFireExposure(boxes, choices, vars, *out.results, c.conditions);
  for (ReviewNote& note : ReviewFireExposureConditions(boxes, choices, c.conditions, *out.results,
                                                       PickedSubstance(c.substance) != nullptr,
                                                       c.wording == StatementWording::Current)) {
    found.push_back(std::move(note));
  }
  for (ReviewNote& note : LiquefiedSubstanceNotes(c)) found.push_back(std::move(note));
  out.notes = RenderNotes(found, CaseWindow::Liquefied);
  // The valve and the valve count, from the same dt as the statement's count line.
  if (const std::optional<double> dt = vars.dt.TryNumeric()) {
    out.valve = FindStandardValveSize(*dt);
    out.valveCount = CountStandardValves(*dt);
  }
  return out;
}

std::vector<CaseNote> LiquefiedStatementNotes(std::vector<CaseNote> calculationNotes,
                                              const std::optional<LiquefiedCase>& calculated,
                                              const LiquefiedCase& now) {
  std::optional<LiquefiedStatementCase> then;
  if (calculated) then = LiquefiedStatementCaseOf(*calculated);
  std::vector<ReviewNote> found = ReviewLiquefiedStatement(then, LiquefiedStatementCaseOf(now));
  // The relief conditions changed since the calculation.
  if (calculated) AddChangedConditionNotes(calculated->conditions, now.conditions, found);
  for (CaseNote& note : RenderNotes(found, CaseWindow::Liquefied)) {
    calculationNotes.push_back(std::move(note));
  }
  return calculationNotes;
}

StatementCase LiquefiedRecord(const LiquefiedCase& c, const LiquefiedVariables& vars,
                              std::vector<CaseNote> notes) {
  StatementCase record = NewRecord(CaseWindow::Liquefied, std::move(notes));
  record.options = OptionStates(c);
  for (const auto& [control, text] : kLiquefiedInputBoxes) {
    record.boxes.push_back({control, c.*text});
  }
  for (const auto& [control, text] : kLiquefiedResultBoxes) {
    record.results.push_back({control, c.*text});
  }
  record.reliefConditions = RecordedReliefConditions(c.conditions);
  record.variables = RecordVariables(NamedVariables(vars));
  record.valve = ValveFor(vars.dt);
  record.substance = c.substance;  // media library
  record.project = c.project;      // project data
  record.format = RecordFormat(record);
  return record;
}

void WriteLiquefiedCaseStatement(const LiquefiedCase& c, const LiquefiedVariables& vars,
                                 std::span<const CaseNote> notes, ReportWriter& w,
                                 const std::function<void()>& takeFocus) {
  w.SetCase(std::make_shared<StatementCase>(
      LiquefiedRecord(c, vars, std::vector<CaseNote>(notes.begin(), notes.end()))));
  const LiquefiedStatementOptions options{c.vessel == VesselType::Vertical,
                                          c.insulation == Insulation::None,
                                          c.insulation == Insulation::Adequate,
                                          LiquefiedStatementMedium(c),  // media library
                                          c.conditions,                 // relief conditions
                                          c.wording};
  WriteLiquefiedStatement(vars, options, w, takeFocus, notes, c.project);
}

LiquefiedCase LiquefiedCaseOf(const StatementCase& record) {
  if (record.window != CaseWindow::Liquefied) {
    throw CaseFormatError("计算书中的案例不是液化气体窗口的。");
  }
  CheckRecordNames(record, ControlNames(kLiquefiedInputBoxes), ControlNames(kLiquefiedResultBoxes),
                   VariableNames());
  const auto& o = record.options;
  if (std::count(o.begin(), o.begin() + 4, true) != 1 || o[4] == o[5]) {
    throw CaseFormatError("计算书中的案例无法读取：选项按钮应选中一种容器类型和一种保温层情况。");
  }
  LiquefiedCase c;
  for (const VesselTypeLine& vessel : kVesselTypes) {
    if (o[static_cast<std::size_t>(vessel.option - 1)]) c.vessel = vessel.type;
  }
  c.insulation = o[4] ? Insulation::None : Insulation::Adequate;
  for (const auto& [control, text] : kLiquefiedInputBoxes) c.*text = record.Box(control);
  for (const auto& [control, text] : kLiquefiedResultBoxes) c.*text = record.Result(control);
  c.substance = CheckedPick(record.substance, kLiquefiedFilledBoxes);  // media library
  if (record.reliefConditions) {  // relief conditions: no volume flow in this window
    c.conditions = record.reliefConditions->conditions;
    if (c.conditions.rateSource == ReliefRateSource::VolumeFlow) {
      throw CaseFormatError("计算书中的案例无法读取：液化气体窗口没有已知体积流量。");
    }
  }
  c.project = record.project;  // project data
  // Up to 2.0.0 a pick was reviewed at the Pd of P: such a case is recomputed so. A statement
  // of 2.0.0 or before is written again in its release's wording.
  if (VersionBefore(record.programVersion, 2, 1)) {
    c.substance.reliefFromDesignPressure = true;
    c.wording = StatementWording::Release2_0;
  } else if (VersionBefore(record.programVersion, 2, 2)) {
    c.wording = StatementWording::Release2_1;
  }
  return c;
}

LiquefiedVariables LiquefiedVariablesOf(const StatementCase& record) {
  LiquefiedVariables vars;
  RestoreVariables(record, NamedVariables(vars));
  return vars;
}

}  // namespace valdoria
