#include "cli/cases/relief_options.h"

#include "calc/numbers/typed_text.h"
#include "cli/language.h"

namespace valdoria::cli {

namespace {

// The option of each relief condition, in kReliefInputs order.
constexpr auto kConditionOptions = RowOptions(kReliefInputs);

}  // namespace

ReliefConditions ReliefConditionsOf(const OptionMap& options, CaseWindow window) {
  if (options.Given(kReliefRateOption) && options.Given(kVolumeFlowOption)) {
    throw UsageError(
        Say("--relief-rate and --volume-flow cannot both be given (the relief rate has one source)",
            "--relief-rate 与 --volume-flow 只能给出一个（安全泄放量只有一个来源）。"));
  }
  return ReliefConditionTexts(options, window);
}

ReliefConditions ReliefConditionTexts(const OptionMap& options, CaseWindow window) {
  ReliefConditions conditions;
  const ReadMask bit = WindowBit(window);
  for (std::size_t n = 0; n < std::size(kReliefInputs); ++n) {
    const InputRow<ReliefConditions>& row = kReliefInputs[n];
    if ((row.readBy & bit) == 0 || !options.Given(kConditionOptions[n])) continue;
    // As a box of the window holds it: full-width digits in ASCII, format characters gone.
    SetText(row, conditions, NormalizeTypedText(options.Text(kConditionOptions[n])));
  }
  return conditions;
}

std::vector<std::pair<std::string, std::string>> StatedConditions(const OptionMap& options,
                                                                  CaseWindow window) {
  std::vector<std::pair<std::string, std::string>> stated;
  const ReadMask bit = WindowBit(window);
  for (std::size_t n = 0; n < std::size(kReliefInputs); ++n) {
    const InputRow<ReliefConditions>& row = kReliefInputs[n];
    if ((row.readBy & bit) == 0 || !options.Given(kConditionOptions[n])) continue;
    stated.emplace_back(row.option, NormalizeTypedText(options.Text(kConditionOptions[n])));
  }
  return stated;
}

}  // namespace valdoria::cli
