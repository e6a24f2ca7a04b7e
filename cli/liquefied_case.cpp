#include <utility>

#include "calc/fire_exposure.h"
#include "cli/case_support.h"
#include "report/liquefied_statement.h"

namespace valdoria::cli {

const std::vector<std::string>& LiquefiedOptionNames() {
  static const std::vector<std::string> kNames = {"vessel",
                                                  "insulation",
                                                  "pressure",
                                                  "temperature",
                                                  "length",
                                                  "outer-diameter",
                                                  "molar-mass",
                                                  "adiabatic-exponent",
                                                  "compressibility",
                                                  "latent-heat",
                                                  "environment-factor",
                                                  "liquid-level",
                                                  "insulation-thickness",
                                                  "conductivity"};
  return kNames;
}

CaseOutcome RunLiquefiedCase(const OptionMap& options) {
  RejectUnknown(options, LiquefiedOptionNames());
  LiquefiedOptions choice;
  const std::string vessel = Get(options, "vessel");
  choice.option2 = false;
  if (vessel == "hemispherical") {
    choice.option1 = true;
  } else if (vessel == "elliptical") {
    choice.option2 = true;
  } else if (vessel == "vertical") {
    choice.option3 = true;
  } else if (vessel == "spherical") {
    choice.option4 = true;
  } else {
    throw UsageError("--vessel must be hemispherical, elliptical, vertical or spherical");
  }
  const std::string insulation = Get(options, "insulation");
  if (insulation != "none" && insulation != "adequate") {
    throw UsageError("--insulation must be none or adequate");
  }
  choice.option5 = insulation == "none";

  static const char* kBoxes[12] = {"pressure",        "temperature",          "length",
                                   "outer-diameter",  "molar-mass",           "adiabatic-exponent",
                                   "compressibility", "latent-heat",          "environment-factor",
                                   "liquid-level",    "insulation-thickness", "conductivity"};
  LiquefiedBoxes boxes;
  for (int index = 0; index < 12; ++index) boxes.text[index] = Get(options, kBoxes[index]);
  // Choosing adequate insulation empties the F box, as in the window.
  if (!choice.option5) boxes.text[8].clear();

  LiquefiedVariables vars;
  try {
    LiquefiedResults results = CalculateFireExposure(boxes, choice, vars);
    CaseOutcome outcome = Outcome(results.text13, results.text14, results.text15,
                                  Variables(NamedVariables(vars)), vars.dt);
    WriteRequestedStatement(options, kLiquefiedStatementTitle, outcome, [&](ReportWriter& w) {
      WriteLiquefiedStatement(vars, {choice.option3, choice.option5, !choice.option5}, w);
    });
    return outcome;
  } catch (const CalcError& error) {
    return Stopped(error);
  }
}

}  // namespace valdoria::cli
