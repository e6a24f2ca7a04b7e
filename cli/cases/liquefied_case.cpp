#include "case/liquefied_case.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "cli/cases/case_support.h"
#include "cli/cases/window_case.h"
#include "cli/language.h"

namespace valdoria::cli {

namespace {

// The liquefied-gas window's command.
struct LiquefiedCommand {
  using Kind = LiquefiedKind;
  static constexpr OptionSet kOptions = kLiquefiedOptions;

  static Chosen<Kind> Choices(const OptionMap& options) {
    static const std::pair<const char*, VesselType> kVessels[] = {
        {"hemispherical", VesselType::HemisphericalHeads},
        {"elliptical", VesselType::EllipticalHeads},
        {"vertical", VesselType::Vertical},
        {"spherical", VesselType::Spherical}};
    if (!options.Given(kVesselOption))
      throw UsageError(Say("liquefied needs --vessel", "liquefied 需要 --vessel"));
    if (!options.Given(kInsulationOption))
      throw UsageError(Say("liquefied needs --insulation", "liquefied 需要 --insulation"));
    Chosen<Kind> chosen;
    LiquefiedCase& c = chosen.c;
    const std::string& vessel = options.Text(kVesselOption);
    const auto named = std::find_if(std::begin(kVessels), std::end(kVessels),
                                    [&](const auto& entry) { return vessel == entry.first; });
    if (named == std::end(kVessels)) {
      throw UsageError(
          Say("--vessel must be hemispherical, elliptical, vertical or spherical, not \"" + vessel +
                  "\"",
              "--vessel 的值“" + vessel +
                  "”无效：应为 hemispherical、elliptical、vertical 或 spherical。"));
    }
    c.vessel = named->second;
    const std::string& insulation = options.Text(kInsulationOption);
    if (insulation != "none" && insulation != "adequate") {
      throw UsageError(Say("--insulation must be none or adequate, not \"" + insulation + "\"",
                           "--insulation 的值“" + insulation + "”无效：应为 none 或 adequate。"));
    }
    c.insulation = insulation == "none" ? Insulation::None : Insulation::Adequate;
    CheckReportName(options);
    chosen.substance = SubstanceOption(options);
    return chosen;
  }
  // Choosing adequate insulation empties the F box, as in the window.
  static void AfterBoxes(LiquefiedCase& c) {
    if (c.insulation == Insulation::Adequate) c.environmentFactor.clear();
  }
  static void BeforePick(const LiquefiedCase&) {}
  static VariableTexts VariablesOf(const LiquefiedVariables& vars) {
    return Variables(NamedVariables(vars));
  }
};

}  // namespace

CaseOutcome RunKindCase(LiquefiedKind, const OptionMap& options, StatementTarget* statement) {
  return RunWindowCase<LiquefiedCommand>(options, statement);
}

KindCase<LiquefiedKind> KindCaseOfOptions(LiquefiedKind, const OptionMap& options) {
  return {CaseOfOptions<LiquefiedCommand>(options).c, {}};
}

}  // namespace valdoria::cli
