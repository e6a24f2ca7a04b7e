#include "case/liquefied_case.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "cli/case_support.h"
#include "statements/liquefied_statement.h"

namespace valdoria::cli {

namespace {

// The option of each input box of the case.
const std::pair<const char*, std::string LiquefiedCase::*> kBoxOptions[] = {
    {"pressure", &LiquefiedCase::designPressure},
    {"temperature", &LiquefiedCase::designTemperature},
    {"length", &LiquefiedCase::vesselLength},
    {"outer-diameter", &LiquefiedCase::outerDiameter},
    {"molar-mass", &LiquefiedCase::molarMass},
    {"adiabatic-exponent", &LiquefiedCase::adiabaticExponent},
    {"compressibility", &LiquefiedCase::compressibility},
    {"latent-heat", &LiquefiedCase::latentHeat},
    {"environment-factor", &LiquefiedCase::environmentFactor},
    {"liquid-level", &LiquefiedCase::liquidLevel},
    {"insulation-thickness", &LiquefiedCase::insulationThickness},
    {"conductivity", &LiquefiedCase::conductivity},
};

}  // namespace

const std::vector<std::string>& LiquefiedOptionNames() {
  static const std::vector<std::string> kNames = [] {
    std::vector<std::string> names = {"vessel", "insulation"};
    for (const auto& [name, field] : kBoxOptions) names.push_back(name);
    AddProjectOptionNames(names);  // project data
    return names;
  }();
  return kNames;
}

CaseOutcome RunLiquefiedCase(const OptionMap& options) {
  RejectUnknown(options, LiquefiedOptionNames());
  static const std::pair<const char*, VesselType> kVessels[] = {
      {"hemispherical", VesselType::HemisphericalHeads},
      {"elliptical", VesselType::EllipticalHeads},
      {"vertical", VesselType::Vertical},
      {"spherical", VesselType::Spherical}};
  if (!options.count("vessel")) throw UsageError("liquefied needs --vessel");
  if (!options.count("insulation")) throw UsageError("liquefied needs --insulation");
  LiquefiedCase c;
  const std::string vessel = Get(options, "vessel");
  const auto named = std::find_if(std::begin(kVessels), std::end(kVessels),
                                  [&](const auto& entry) { return vessel == entry.first; });
  if (named == std::end(kVessels)) {
    throw UsageError("--vessel 的值“" + vessel +
                     "”无效：应为 hemispherical、elliptical、vertical 或 spherical。");
  }
  c.vessel = named->second;
  const std::string insulation = Get(options, "insulation");
  if (insulation != "none" && insulation != "adequate") {
    throw UsageError("--insulation 的值“" + insulation + "”无效：应为 none 或 adequate。");
  }
  c.insulation = insulation == "none" ? Insulation::None : Insulation::Adequate;
  CheckReportName(options);
  for (const auto& [name, field] : kBoxOptions) c.*field = Get(options, name);
  c.project = ProjectDataOf(options);  // project data
  // Choosing adequate insulation empties the F box, as in the window.
  if (c.insulation == Insulation::Adequate) c.environmentFactor.clear();

  LiquefiedVariables vars;
  const LiquefiedComputation done = ComputeLiquefiedCase(c, vars);
  if (done.stopped) return Stopped(*done.stopped);
  CaseOutcome outcome =
      Outcome(done.shown, Variables(NamedVariables(vars)), done.valve, done.notes, done.valveCount);
  WriteRequestedStatement(options, kLiquefiedStatementTitle, outcome, [&](ReportWriter& w) {
    WriteLiquefiedCaseStatement(done.shown, vars, outcome.notes, w);
  });
  return outcome;
}

}  // namespace valdoria::cli
