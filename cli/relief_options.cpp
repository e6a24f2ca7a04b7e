#include "cli/relief_options.h"

namespace valdoria::cli {

void AddReliefConditionNames(std::vector<std::string>& names, bool gas) {
  for (const ReliefConditionOption& option : kReliefConditionOptions) {
    if (gas || !option.gasOnly) names.emplace_back(option.key);
  }
}

ReliefConditions ReliefConditionsOf(const OptionMap& options, bool gas) {
  if (options.count("relief-rate") && options.count("volume-flow")) {
    throw UsageError("--relief-rate 与 --volume-flow 只能给出一个（安全泄放量只有一个来源）。");
  }
  ReliefConditions conditions;
  for (const auto& [key, text] : StatedConditions(options, gas)) {
    SetReliefCondition(conditions, key, text);
  }
  return conditions;
}

std::vector<std::pair<std::string, std::string>> StatedConditions(const OptionMap& options,
                                                                  bool gas) {
  std::vector<std::pair<std::string, std::string>> stated;
  for (const ReliefConditionOption& option : kReliefConditionOptions) {
    if (!gas && option.gasOnly) continue;
    const auto given = options.find(option.key);
    if (given != options.end()) stated.emplace_back(option.key, given->second);
  }
  return stated;
}

}  // namespace valdoria::cli
