#include "case/liquid_case.h"

#include <string>
#include <utility>

#include "cli/cases/case_support.h"
#include "cli/cases/window_case.h"
#include "cli/language.h"

namespace valdoria::cli {

namespace {

inline constexpr Option kVolumeFlowBox = OptionNamed("volume-flow");
inline constexpr Option kMassFlowBox = OptionNamed("relief-rate");
inline constexpr Option kThermalBoxes[] = {
    OptionNamed("expansion-coefficient"), OptionNamed("heat-input"),
    OptionNamed("relative-density"), OptionNamed("specific-heat")};

// The liquid window's command.
struct LiquidCommand {
  using Kind = LiquidKind;
  static constexpr OptionSet kOptions = kLiquidOptions;

  static Chosen<Kind> Choices(const OptionMap& options) {
    Chosen<Kind> chosen;
    LiquidCase& c = chosen.c;
    if (options.Given(kOverpressureOption)) {
      const std::string& given = options.Text(kOverpressureOption);
      if (given == "10") {
        c.overpressure = LiquidOverpressure::Ten;
      } else if (given == "25") {
        c.overpressure = LiquidOverpressure::TwentyFive;
      } else if (given == "20") {
        c.overpressure = LiquidOverpressure::Twenty;
      } else {
        throw UsageError(
            Say("--overpressure must be 10, 25 or 20 (per cent of ps), not \"" + given + "\"",
                "--overpressure 的值“" + given + "”无效：应为 10、25 或 20（ps的百分数）。"));
      }
    }
    // The relief source is the one whose boxes are given (the window's Option4–Option6).
    int sources = 0;
    if (options.Given(kVolumeFlowBox)) {
      c.source = LiquidReliefSource::VolumeFlow;
      ++sources;
    }
    if (options.Given(kMassFlowBox)) {
      c.source = LiquidReliefSource::MassFlow;
      ++sources;
    }
    bool thermal = false;
    for (const Option box : kThermalBoxes) thermal = thermal || options.Given(box);
    if (thermal) {
      c.source = LiquidReliefSource::ThermalExpansion;
      ++sources;
    }
    if (sources > 1) {
      throw UsageError(
          Say("liquid takes one relief source: --volume-flow, --relief-rate, or the "
              "thermal expansion's --expansion-coefficient, --heat-input, "
              "--relative-density and --specific-heat",
              "liquid 只取一种泄放量来源：--volume-flow、--relief-rate，或受热膨胀的 "
              "--expansion-coefficient、--heat-input、--relative-density 和 "
              "--specific-heat。"));
    }
    CheckReportName(options);
    if (options.Given(kSubstanceOption)) {
      const std::string& given = options.Text(kSubstanceOption);
      chosen.substance = FindLiquid(given);
      if (chosen.substance == nullptr) {
        throw UsageError(Say("--substance \"" + given +
                                 "\" is not a liquid of the media library: the liquid window "
                                 "knows 水 (water, H2O); type ρ and μ of any other liquid",
                             "--substance 的值“" + given +
                                 "”不是介质库中的液体：液体窗口的介质库只有水（water、H2O），"
                                 "其他液体请输入密度ρ和黏度μ。"));
      }
    }
    return chosen;
  }
  static void AfterBoxes(LiquidCase&) {}
  static void BeforePick(const LiquidCase&) {}
  static VariableTexts VariablesOf(const LiquidVariables& vars) {
    return Variables(NamedVariables(vars));
  }
};

}  // namespace

CaseOutcome RunKindCase(LiquidKind, const OptionMap& options, StatementTarget* statement) {
  return RunWindowCase<LiquidCommand>(options, statement);
}

KindCase<LiquidKind> KindCaseOfOptions(LiquidKind, const OptionMap& options) {
  return {CaseOfOptions<LiquidCommand>(options).c, {}};
}

}  // namespace valdoria::cli
