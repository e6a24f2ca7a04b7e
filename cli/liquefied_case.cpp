#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "calc/fire_exposure.h"
#include "case/statement_case.h"
#include "cli/case_support.h"
#include "statements/liquefied_statement.h"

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
  static const std::pair<const char*, VesselType> kVessels[] = {
      {"hemispherical", VesselType::HemisphericalHeads},
      {"elliptical", VesselType::EllipticalHeads},
      {"vertical", VesselType::Vertical},
      {"spherical", VesselType::Spherical}};
  LiquefiedChoices choices;
  if (!options.count("vessel")) throw UsageError("liquefied needs --vessel");
  if (!options.count("insulation")) throw UsageError("liquefied needs --insulation");
  const std::string vessel = Get(options, "vessel");
  const auto named = std::find_if(std::begin(kVessels), std::end(kVessels),
                                  [&](const auto& entry) { return vessel == entry.first; });
  if (named == std::end(kVessels)) {
    throw UsageError("--vessel 的值“" + vessel +
                     "”无效：应为 hemispherical、elliptical、vertical 或 spherical。");
  }
  choices.vessel = named->second;
  const std::string insulation = Get(options, "insulation");
  if (insulation != "none" && insulation != "adequate") {
    throw UsageError("--insulation 的值“" + insulation + "”无效：应为 none 或 adequate。");
  }
  choices.insulation = insulation == "none" ? Insulation::None : Insulation::Adequate;

  using enum LiquefiedBox;
  static const std::pair<const char*, LiquefiedBox> kBoxes[] = {
      {"pressure", Pressure},
      {"temperature", Temperature},
      {"length", Length},
      {"outer-diameter", OuterDiameter},
      {"molar-mass", MolarMass},
      {"adiabatic-exponent", AdiabaticExponent},
      {"compressibility", Compressibility},
      {"latent-heat", LatentHeat},
      {"environment-factor", EnvironmentFactor},
      {"liquid-level", LiquidLevel},
      {"insulation-thickness", InsulationThickness},
      {"conductivity", Conductivity}};
  LiquefiedBoxes boxes;
  for (const auto& [name, box] : kBoxes) boxes[box] = Get(options, name);
  // Choosing adequate insulation empties the F box, as in the window.
  if (choices.insulation == Insulation::Adequate) boxes[EnvironmentFactor].clear();

  LiquefiedVariables vars;
  try {
    LiquefiedResults results = CalculateFireExposure(boxes, choices, vars);
    CaseOutcome outcome = Outcome(results.text13, results.text14, results.text15,
                                  Variables(NamedVariables(vars)), vars.dt);
    outcome.notes = ReviewFireExposure(boxes, choices, vars, results);
    WriteRequestedStatement(options, kLiquefiedStatementTitle, outcome, [&](ReportWriter& w) {
      w.SetCase(std::make_shared<StatementCase>(MakeLiquefiedCase(
          OptionStates(choices), boxes, outcome.ws, outcome.a, outcome.dt, vars, outcome.notes)));
      WriteLiquefiedStatement(
          vars,
          {choices.vessel == VesselType::Vertical, choices.insulation == Insulation::None,
           choices.insulation == Insulation::Adequate},
          w, {}, outcome.notes);
    });
    return outcome;
  } catch (const CalcError& error) {
    return Stopped(error);
  }
}

}  // namespace valdoria::cli
