#include "case/gas_case.h"

#include <iterator>
#include <memory>
#include <utility>

#include "calc/review/relief_review.h"
#include "case/notes/note_messages.h"
#include "case/relief_conditions_notes.h"
#include "case/substance_case.h"
#include "statements/gas_statement.h"

namespace valdoria {

namespace {

std::optional<StandardValveSize> ValveForShown(const std::string& dt) {
  const std::optional<double> value = CalcValue::Text(dt).TryNumeric();
  if (!value) return std::nullopt;
  return FindStandardValveSize(*value);
}

std::vector<std::string_view> VariableNames() {
  std::vector<std::string_view> names;
  const GasVariables none;
  for (const auto& [name, value] : NamedVariables(none)) names.push_back(name);
  names.push_back("Xz");
  return names;
}

}  // namespace

std::string GasMediumItemText(int mediumIndex) {
  const std::optional<Medium> medium = MediumOfIndex(mediumIndex);
  return medium ? std::string(kGasMediumEntries[static_cast<int>(*medium)]) : std::string();
}

GasBoxes GasBoxesOf(const GasCase& c) {
  return {c.designPressure, c.designTemperature, c.pipeInnerDiameter,
          c.inletVelocity,  c.steamDensity,      c.compressibility,
          c.molarMass,      c.adiabaticExponent, c.standardDensity};
}

GasStatementCase GasStatementCaseOf(const GasCase& c) {
  return {c.mediumIndex, GasBoxesOf(c), {c.reliefRate, c.dischargeArea, c.throatDiameter}};
}

GasComputation ComputeGasCase(const GasCase& c, GasVariables& vars) {
  GasComputation out{c, {}, std::nullopt, {}, std::nullopt, std::nullopt};
  GasBoxes boxes = GasBoxesOf(c);
  try {
    out.results = CalculateGasRelief(c.mediumIndex, boxes, vars, c.conditions, c.gasRules);
  } catch (const CalcError& error) {
    out.stopped = error;
    return out;
  }
  // A box the branch does not reach keeps what it showed.
  if (out.results.reliefRate) out.shown.reliefRate = *out.results.reliefRate;
  if (out.results.dischargeArea) out.shown.dischargeArea = *out.results.dischargeArea;
  if (out.results.throatDiameter) out.shown.throatDiameter = *out.results.throatDiameter;
  // Relief conditions: a steam density filled in stands in its box, and is reviewed there.
  if (out.results.filledSteamDensity) {
    out.shown.steamDensity = *out.results.filledSteamDensity;
    out.shown.steamDensityFromIf97 = true;
    boxes.steamDensity = out.shown.steamDensity;
  }
  // The input boxes as shown: the boxes calculated, with a filled steam density.
  const GasBoxes& reviewed = boxes;
  std::vector<ReviewNote> found =
      ReviewGasCalculation(c.mediumIndex, reviewed, vars, out.results, c.gasRules, c.conditions);
  for (ReviewNote& note : ReviewGasReliefConditions(c.mediumIndex, reviewed, c.conditions, vars,
                                                    out.results, c.gasRules)) {
    found.push_back(std::move(note));
  }
  for (ReviewNote& note : GasSubstanceNotes(c)) found.push_back(std::move(note));
  out.notes = RenderNotes(found, CaseWindow::Gas);
  // The valve and the valve count, from the same dt as the statement's count line.
  if (const std::optional<double> dt = CalcValue::Text(out.shown.throatDiameter).TryNumeric()) {
    out.valve = FindStandardValveSize(*dt);
    out.valveCount = CountStandardValves(*dt);
  }
  return out;
}

std::vector<CaseNote> GasStatementNotes(std::vector<CaseNote> calculationNotes,
                                        const std::optional<GasCase>& calculated,
                                        const GasCase& now) {
  std::optional<GasStatementCase> then;
  if (calculated) then = GasStatementCaseOf(*calculated);
  std::vector<ReviewNote> found = ReviewGasStatement(then, GasStatementCaseOf(now));
  // The relief conditions changed since the calculation.
  if (calculated) AddChangedConditionNotes(calculated->conditions, now.conditions, found);
  for (CaseNote& note : RenderNotes(found, CaseWindow::Gas)) {
    calculationNotes.push_back(std::move(note));
  }
  return calculationNotes;
}

StatementCase GasRecord(const GasCase& c, const GasVariables& vars, std::vector<CaseNote> notes) {
  StatementCase record = NewRecord(CaseWindow::Gas, std::move(notes));
  record.mediumIndex = c.mediumIndex;
  record.boxes.push_back({kGasMediumControl, c.mediumText});
  for (const auto& [control, text] : kGasInputBoxes) record.boxes.push_back({control, c.*text});
  for (const auto& [control, text] : kGasResultBoxes) record.results.push_back({control, c.*text});
  record.reliefConditions = RecordedReliefConditions(c.conditions, c.steamDensityFromIf97);
  record.variables = RecordVariables(NamedVariables(vars));
  // The statement sets Xz to the medium it is made for.
  record.variables.push_back({"Xz", CalcValue::Number(static_cast<double>(c.mediumIndex))});
  record.valve = ValveForShown(c.throatDiameter);
  record.substance = c.substance;  // media library
  record.project = c.project;      // project data
  record.format = RecordFormat(record);
  return record;
}

void WriteGasCaseStatement(const GasCase& c, GasVariables& vars, std::span<const CaseNote> notes,
                           ReportWriter& w, const std::function<void()>& takeFocus) {
  w.SetCase(std::make_shared<StatementCase>(
      GasRecord(c, vars, std::vector<CaseNote>(notes.begin(), notes.end()))));
  const GasStatementSources sources{c.mediumIndex,
                                    GasMediumItemText(c.mediumIndex),
                                    c.designPressure,
                                    c.designTemperature,
                                    c.pipeInnerDiameter,
                                    c.inletVelocity,
                                    c.reliefRate,
                                    c.dischargeArea,
                                    c.throatDiameter,
                                    GasStatementMedium(c),  // media library
                                    c.conditions,           // relief conditions
                                    c.steamDensityFromIf97,
                                    c.gasRules,
                                    c.wording};
  WriteGasStatement(sources, vars, w, takeFocus, notes, c.project);
}

GasCase GasCaseOf(const StatementCase& record) {
  if (record.window != CaseWindow::Gas) throw CaseFormatError("计算书中的案例不是气体窗口的。");
  std::vector<std::string_view> inputs = ControlNames(kGasInputBoxes);
  inputs.insert(inputs.begin(), kGasMediumControl);
  CheckRecordNames(record, inputs, ControlNames(kGasResultBoxes), VariableNames());
  GasCase c;
  c.mediumIndex = record.mediumIndex;
  c.mediumText = record.Box(kGasMediumControl);
  for (const auto& [control, text] : kGasInputBoxes) c.*text = record.Box(control);
  for (const auto& [control, text] : kGasResultBoxes) c.*text = record.Result(control);
  c.substance = CheckedPick(record.substance, kGasFilledBoxes);  // media library
  // Relief conditions; the recorded steam density is recomputed as it stands, never filled.
  if (record.reliefConditions) {
    c.conditions = record.reliefConditions->conditions;
    c.steamDensityFromIf97 = record.reliefConditions->steamDensityFromIf97;
  }
  c.project = record.project;  // project data
  // Up to 2.0.0 the other gas's density was the ideal gas's, and a pick was reviewed at the Pd
  // of P: such a case is recomputed so. A statement of 2.0.0 or before is written again in its
  // release's wording.
  if (VersionBefore(record.programVersion, 2, 1)) {
    c.gasRules = GasRules::Release2_0;
    c.substance.reliefFromDesignPressure = true;
    c.wording = StatementWording::Release2_0;
  } else if (VersionBefore(record.programVersion, 2, 2)) {
    c.wording = StatementWording::Release2_1;
  }
  return c;
}

GasVariables GasVariablesOf(const StatementCase& record) {
  GasVariables vars;
  RestoreVariables(record, NamedVariables(vars));
  if (const CalcValue* xz = record.Variable("Xz")) {
    vars.Xz = static_cast<float>(xz->TryNumeric().value_or(kMediumNone));
  }
  return vars;
}

}  // namespace valdoria
