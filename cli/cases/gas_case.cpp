#include "case/gas_case.h"

#include <cstddef>
#include <iterator>
#include <utility>

#include "cli/cases/case_support.h"
#include "cli/cases/window_case.h"
#include "cli/language.h"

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
  for (std::size_t n = 0; n < std::size(kGasMediumEntries); ++n) {
    if (medium == kGasMediumEntries[n]) return static_cast<int>(n);
  }
  const std::string shown = EscapeControls(medium);
  throw UsageError(
      Say("--medium must be air, nitrogen, other, steam, liquefied or none (or 空气, "
          "氮气, 其他气体, 饱和水蒸气, 液化气体), not \"" +
              shown + "\"",
          "--medium 的值“" + shown +
              "”无效：应为 air、nitrogen、other、steam、liquefied 或 none"
              "（或 空气、氮气、其他气体、饱和水蒸气、液化气体）。"));
}

// The gas window's command.
struct GasCommand {
  using Kind = GasKind;
  static constexpr OptionSet kOptions = kGasOptions;

  static Chosen<Kind> Choices(const OptionMap& options) {
    Chosen<Kind> chosen;
    chosen.substance = SubstanceOption(options);
    if (!options.Given(kMediumOption) && chosen.substance == nullptr) {
      throw UsageError(Say("gas needs --medium", "gas 需要 --medium"));
    }
    CheckReportName(options);
    GasCase& c = chosen.c;
    c.mediumIndex =
        options.Given(kMediumOption) ? MediumIndexOf(options.Text(kMediumOption)) : kMediumOtherGas;
    c.mediumText = GasMediumItemText(c.mediumIndex);
    return chosen;
  }
  static void AfterBoxes(GasCase&) {}
  static void BeforePick(const GasCase& c) {
    if (c.mediumIndex != kMediumOtherGas) {
      throw UsageError(
          Say("--substance is for the other gas only: give --medium other, or no --medium",
              "--substance 只用于其他气体：请用 --medium other，或不写 --medium。"));
    }
  }
  static VariableTexts VariablesOf(const GasVariables& vars) {
    VariableTexts variables = Variables(NamedVariables(vars));
    variables.AddNumber("Xz", vars.Xz);
    return variables;
  }
};

}  // namespace

CaseOutcome RunKindCase(GasKind, const OptionMap& options, StatementTarget* statement) {
  return RunWindowCase<GasCommand>(options, statement);
}

KindCase<GasKind> KindCaseOfOptions(GasKind, const OptionMap& options) {
  return {CaseOfOptions<GasCommand>(options).c, {}};
}

}  // namespace valdoria::cli
