// The relief conditions as options of both windows' commands and keys of a batch line: each
// taken as typed, like a box; an option not given is the condition at its default.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "calc/relief/relief_conditions.h"
#include "cli/cases/cases.h"

namespace valdoria::cli {

// The conditions the options state. UsageError when both --relief-rate and --volume-flow are
// given: a valve has one relief rate.
ReliefConditions ReliefConditionsOf(const OptionMap& options, CaseWindow window);
// The same texts without the check that both rates are not given.
ReliefConditions ReliefConditionTexts(const OptionMap& options, CaseWindow window);

// The conditions given, option name → text as typed, in the table's order; --json reports them
// as "conditions" (nothing when none is given).
std::vector<std::pair<std::string, std::string>> StatedConditions(const OptionMap& options,
                                                                  CaseWindow window);

}  // namespace valdoria::cli
