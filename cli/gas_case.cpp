#include <memory>

#include "calc/gas_relief.h"
#include "calc/review.h"
#include "case/statement_case.h"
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

// The text of the list's entry for a MediumIndex; "" for none.
std::string ItemTextOf(int mediumIndex) {
  const std::optional<Medium> medium = MediumOfIndex(mediumIndex);
  return medium ? std::string(LineOf(*medium).entry) : std::string();
}

}  // namespace

const std::vector<std::string>& GasOptionNames() {
  static const std::vector<std::string> kNames = {
      "medium",        "pressure",        "temperature", "pipe-diameter",      "velocity",
      "steam-density", "compressibility", "molar-mass",  "adiabatic-exponent", "standard-density"};
  return kNames;
}

CaseOutcome RunGasCase(const OptionMap& options) {
  RejectUnknown(options, GasOptionNames());
  if (!options.count("medium")) throw UsageError("gas needs --medium");
  const int medium = MediumIndexOf(Get(options, "medium"));
  GasBoxes boxes;
  boxes.text1 = Get(options, "pressure");
  boxes.text2 = Get(options, "temperature");
  boxes.text3 = Get(options, "pipe-diameter");
  boxes.text4 = Get(options, "velocity");
  boxes.text5 = Get(options, "steam-density");
  boxes.text9 = Get(options, "compressibility");
  boxes.text10 = Get(options, "molar-mass");
  boxes.text11 = Get(options, "adiabatic-exponent");
  boxes.text12 = Get(options, "standard-density");
  GasVariables vars;
  try {
    GasResults results = CalculateGasRelief(medium, boxes, vars);
    // The result boxes start empty; a branch that does not reach a box leaves it so.
    std::string dt = results.text8.value_or("");
    VariableTexts variables = Variables(NamedVariables(vars));
    variables.emplace_back("Xz", NumberTextForm(vars.Xz));
    CaseOutcome outcome = Outcome(results.text6.value_or(""), results.text7.value_or(""), dt,
                                  std::move(variables), CalcValue::Text(dt));
    outcome.notes = ReviewGasCalculation(medium, boxes, vars, results);
    WriteRequestedStatement(options, kGasStatementTitle, outcome, [&](ReportWriter& w) {
      const GasStatementSources sources{medium,      ItemTextOf(medium), boxes.text1,
                                        boxes.text2, boxes.text3,        boxes.text4,
                                        outcome.ws,  outcome.a,          outcome.dt};
      w.SetCase(
          std::make_shared<StatementCase>(MakeGasCase(medium, ItemTextOf(medium), boxes, outcome.ws,
                                                      outcome.a, outcome.dt, vars, outcome.notes)));
      WriteGasStatement(sources, vars, w, {}, outcome.notes);
    });
    return outcome;
  } catch (const CalcError& error) {
    return Stopped(error);
  }
}

}  // namespace valdoria::cli
