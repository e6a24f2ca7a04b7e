// One calculation of a window kind from option texts, written once for every kind: a kind's
// command (cli/cases/gas_case.cpp, cli/cases/liquefied_case.cpp) says only how its choices are read
// from the options and what its variables are; the boxes, the project data, the pick, the relief
// conditions, the calculation and the statement go the same way for all.
//
//   struct Command {
//     using Kind = GasKind;                         // case/kinds/window_traits.h
//     static constexpr OptionSet kOptions;          // the options the window has
//     static Chosen<Kind> Choices(const OptionMap&);  // the choices, the medium picked; checks
//                                                     // the report's name among the usage checks
//     static void BeforePick(const Kind::Case&);      // UsageError for a pick the case refuses
//     static void AfterBoxes(Kind::Case&);            // what the choices do to the boxes
//     static VariableTexts VariablesOf(const Kind::Variables&);
//   };
#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include "calc/numbers/calc_value.h"
#include "calc/numbers/typed_text.h"
#include "case/apply_pick.h"
#include "case/kinds/window_traits.h"
#include "case/typed_boxes.h"
#include "cli/cases/case_support.h"
#include "cli/cases/cases.h"
#include "cli/cases/relief_options.h"
#include "cli/cases/substance_option.h"

namespace valdoria::cli {

template <class Kind>
struct Chosen {
  typename Kind::Case c;                 // the window's choices made, its boxes still empty
  const Substance* substance = nullptr;  // --substance; nullptr when not given
  AppliedPick pick;                      // what the pick of `substance` did to the case
};

// The option of each declared box of a kind, in its order.
template <class Kind>
inline constexpr auto kBoxOptions = [] {
  std::array<Option, Kind::kInputs.size()> options{};
  for (std::size_t n = 0; n < options.size(); ++n) {
    options[n] = OptionNamed(Kind::kInputs[n].option);
  }
  return options;
}();

// Whether a stated set pressure is one the calculation stops at: not a number, or not positive.
inline bool SetPressureStops(const ReliefConditions& conditions) {
  if (IsAtDefault(conditions, ReliefCondition::SetPressure)) return false;
  const std::optional<double> ps = StrictNumber(NormalizeTypedText(conditions.setPressure));
  return !ps || !(*ps > 0);
}

// The case of a command's options as the window would hold it: the choices made, the boxes
// typed (and normalised as typed), the pick applied, the result boxes still empty. UsageError
// for options outside the window's usage. (The case is made in place: a batch makes one a line.)
template <class Command>
Chosen<typename Command::Kind> CaseOfOptions(const OptionMap& options) {
  using Kind = typename Command::Kind;
  RejectUnknown(options, Command::kOptions);
  Chosen<Kind> chosen = Command::Choices(options);
  typename Kind::Case& c = chosen.c;
  for (std::size_t n = 0; n < Kind::kInputs.size(); ++n) {
    SetText(Kind::kInputs[n], c, options.Text(kBoxOptions<Kind>[n]));
  }
  c.project = ProjectDataOf(options);
  Command::AfterBoxes(c);
  // As the window's boxes take what is typed into them, before the pick reads P, t or ps.
  NormalizeTypedBoxes<Kind>(c);
  // A medium named fills the boxes the options left blank; a box given as an option keeps its
  // text. It fills at the relief state of the case: Pd from a stated set pressure.
  if (chosen.substance != nullptr) {
    Command::BeforePick(c);
    if constexpr (requires { c.conditions; }) {
      c.conditions = ReliefConditionTexts(options, Kind::kWindow);
    }
    chosen.pick = ApplyPick<Kind>(c, *chosen.substance, PickOver::BlankBoxes);
    // A stated set pressure that is no number or not positive fills nothing; the calculation
    // then stops naming ps, as it does without a pick, instead of asking for a ps that is given.
    bool setPressureStops = false;
    if constexpr (requires { c.conditions; }) {
      setPressureStops = SetPressureStops(c.conditions);
    } else {  // the liquid window's own ps box
      const std::string ps = NormalizeTypedText(c.setPressure);
      const std::optional<double> value = StrictNumber(ps);
      setPressureStops =
          ps.find_first_not_of(" \t\r\n") != std::string::npos && (!value || !(*value > 0));
    }
    // The command line has no later typing to wait for: a pick without its relief state is
    // the usage error it always was.
    if (!setPressureStops && !chosen.pick.waitsFor.empty()) {
      throw UsageError("--substance：" + chosen.pick.waitsFor);
    }
    if (!chosen.pick.applied && !setPressureStops) {
      throw UsageError("--substance：" + chosen.pick.message);
    }
  }
  if constexpr (requires { c.conditions; }) {  // the windows with a 泄放条件 group
    c.conditions = ReliefConditionsOf(options, Kind::kWindow);
    // As the window computes: a blank steam density is filled from IAPWS-IF97.
    c.conditions.fillSteamDensity = true;
  }
  return chosen;
}

template <class Command>
CaseOutcome RunWindowCase(const OptionMap& options, StatementTarget* statement) {
  using Kind = typename Command::Kind;
  const Chosen<Kind> chosen = CaseOfOptions<Command>(options);
  const typename Kind::Case& c = chosen.c;
  typename Kind::Variables vars;
  typename Kind::Computation done = Kind::Compute(c, vars);
  if (done.stopped) {
    // Stopped at a box the pick could not fill, and no option gave: the pick's own sentence is
    // the reason, as the window says it.
    CaseOutcome stopped;
    stopped.error = StopReason(chosen.pick, *done.stopped, Kind::kWindow);
    return stopped;
  }
  CaseOutcome outcome = Outcome(done.shown, Command::VariablesOf(vars), done.valve,
                                std::move(done.notes), done.valveCount);
  for (std::size_t n = 0; n < outcome.captions.size() && n < Kind::kResults.size(); ++n) {
    outcome.captions[n] = Kind::kResults[n].caption;
    outcome.units[n] = Kind::kResults[n].unit;
  }
  RecordSubstance(c.substance, Kind::kInputs, c, outcome);
  if constexpr (requires { c.conditions; }) {
    outcome.conditions = StatedConditions(options, Kind::kWindow);
  }
  WriteRequestedStatement(
      options, Kind::kStatementTitle, outcome,
      [&](ReportWriter& w) { Kind::WriteStatement(done.shown, vars, outcome.notes, w); },
      statement);
  return outcome;
}

}  // namespace valdoria::cli
