#include "case/gas_case.h"

#include <utility>

#include "cli/case_support.h"
#include "statements/gas_statement.h"

namespace valdoria::cli {

namespace {

// A medium by its English name or by its entry in the window's list ("空气", …).
int MediumIndexOf(const std::string& medium) {
  static const std::pair<const char*, Medium> kNames[] = {{"air", Medium::Air},
                                                          {"nitrogen", Medium::Nitrogen},
                                                          {"other", Medium::OtherGas},
                                                          {"steam", Medium::Steam},
                                                          {"liquefied", Medium::Liquefied}};
  if (medium == "none") return kMediumNone;
  for (const auto& [name, known] : kNames) {
    if (medium == name) return static_cast<int>(known);
  }
  for (const MediumLine& line : kMedia) {
    if (medium == line.entry) return static_cast<int>(line.medium);
  }
  throw UsageError("--medium 的值“" + medium +
                   "”无效：应为 air、nitrogen、other、steam、liquefied 或 none"
                   "（或 空气、氮气、其他气体、饱和水蒸气、液化气体）。");
}

// The option of each input box of the case.
const std::pair<const char*, std::string GasCase::*> kBoxOptions[] = {
    {"pressure", &GasCase::designPressure},
    {"temperature", &GasCase::designTemperature},
    {"pipe-diameter", &GasCase::pipeInnerDiameter},
    {"velocity", &GasCase::inletVelocity},
    {"steam-density", &GasCase::steamDensity},
    {"compressibility", &GasCase::compressibility},
    {"molar-mass", &GasCase::molarMass},
    {"adiabatic-exponent", &GasCase::adiabaticExponent},
    {"standard-density", &GasCase::standardDensity},
};

}  // namespace

const std::vector<std::string>& GasOptionNames() {
  static const std::vector<std::string> kNames = [] {
    std::vector<std::string> names = {"medium"};
    for (const auto& [name, field] : kBoxOptions) names.push_back(name);
    AddProjectOptionNames(names);  // project data
    return names;
  }();
  return kNames;
}

CaseOutcome RunGasCase(const OptionMap& options) {
  RejectUnknown(options, GasOptionNames());
  if (!options.count("medium")) throw UsageError("gas needs --medium");
  CheckReportName(options);
  // The case as the window would hold it: the list's entry picked, the boxes typed, the result
  // boxes still empty.
  GasCase c;
  c.mediumIndex = MediumIndexOf(Get(options, "medium"));
  c.mediumText = GasMediumItemText(c.mediumIndex);
  for (const auto& [name, field] : kBoxOptions) c.*field = Get(options, name);
  c.project = ProjectDataOf(options);  // project data

  GasVariables vars;
  const GasComputation done = ComputeGasCase(c, vars);
  if (done.stopped) return Stopped(*done.stopped);
  VariableTexts variables = Variables(NamedVariables(vars));
  variables.emplace_back("Xz", NumberTextForm(vars.Xz));
  CaseOutcome outcome =
      Outcome(done.shown, std::move(variables), done.valve, done.notes, done.valveCount);
  WriteRequestedStatement(options, kGasStatementTitle, outcome, [&](ReportWriter& w) {
    WriteGasCaseStatement(done.shown, vars, outcome.notes, w);
  });
  return outcome;
}

}  // namespace valdoria::cli
