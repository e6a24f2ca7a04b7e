// valdoria-calc's side of the media library: --substance NAME for both windows' commands (and
// the batch key "substance"), and the `media` command that lists the library.
#pragma once

#include <algorithm>
#include <string>

#include "calc/properties/media_library.h"
#include "case/box_field.h"
#include "case/substance_case.h"
#include "cli/cases/cases.h"

namespace valdoria::cli {

// The medium --substance names (Chinese name, formula, English name or key); nullptr when the
// option was not given. UsageError for a name the library does not know, or one shared by
// several media (C4H10), listing the candidates.
const Substance* SubstanceOption(const OptionMap& options);

// The outcome's "substance" for --json: the key and the boxes the library's values went into.
template <class Case, class Rows>
void RecordSubstance(const SubstancePick& pick, const Rows& rows, const Case& c,
                     CaseOutcome& outcome) {
  if (!pick.picked()) return;
  outcome.substance = pick.key;
  for (const std::string& name : pick.filled) {
    if (std::find(pick.typedOver.begin(), pick.typedOver.end(), name) != pick.typedOver.end()) {
      continue;
    }
    for (const auto& row : rows) {
      if (name == row.control) outcome.substanceFilled.emplace_back(name, c.*row.field.text);
    }
  }
}

// `valdoria-calc media`: the library, one medium a line, then its sources.
std::string MediaListing();

}  // namespace valdoria::cli
