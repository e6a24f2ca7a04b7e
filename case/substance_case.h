// A medium picked from the media library, as the case carries it through both windows: the
// boxes a pick fills, the medium the statement names, and the notes a calculation with it gets.
// The window, valdoria-calc, verify and reopening all use these, so a pick fills and reads the
// same everywhere.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/properties/media_library.h"
#include "calc/review/review_note.h"
#include "case/statement_case.h"
#include "case/substance_pick.h"
#include "statements/statement_medium.h"

namespace valdoria {

struct GasCase;
struct LiquefiedCase;

// The medium of a pick; nullptr when nothing was picked or the key is not in the library.
const Substance* PickedSubstance(const SubstancePick& pick);

// What a pick puts into the boxes: control name → text, in box order, and a sentence for the
// user on what could not be filled and why (empty when everything was).
struct SubstanceFill {
  std::vector<NamedText> boxes;
  std::string message;
  // While the relief state is not typed: what the fill waits for, as a sentence that asks for it
  // (a window fills the rest once it is typed; a command line has nothing more to wait for).
  std::string waitsFor;
};
// The gas window's other-gas boxes: Text10 M, Text11 k, Text12 ρ' = M/22.414 and Text9 Z at the
// relief state the calculation takes, Pd = 1.1ps + 0.1 from the set pressure's text when it is
// stated (not blank), else Pd = 1.1P + 0.1 from the P text, and T = t + 273.15 from the t text.
// When that pressure or t is not a number, M, k and ρ' are filled and Z waits for them.
SubstanceFill GasSubstanceFill(const Substance& substance, std::string_view designPressure,
                               std::string_view designTemperature,
                               std::string_view setPressure = {});
// The liquefied window's Text5 M, Text6 k, Text7 Z of the saturated vapour at Pd (from ps when
// stated, as for the gas window) and Text8 q at the relief temperature; at or above the
// critical pressure only M and k.
SubstanceFill LiquefiedSubstanceFill(const Substance& substance, std::string_view designPressure,
                                     std::string_view setPressure = {});

// The boxes a pick can fill in each window.
inline constexpr std::string_view kGasFilledBoxes[] = {"Text9", "Text10", "Text11", "Text12"};
inline constexpr std::string_view kLiquefiedFilledBoxes[] = {"Text5", "Text6", "Text7", "Text8"};

// The medium the statement names; empty without a pick (or for the gas window, unless the other
// gas is chosen).
StatementMedium GasStatementMedium(const GasCase& c);
StatementMedium LiquefiedStatementMedium(const LiquefiedCase& c);

// The library's review of a calculation with a picked medium, after the window's own notes.
std::vector<ReviewNote> GasSubstanceNotes(const GasCase& c);
std::vector<ReviewNote> LiquefiedSubstanceNotes(const LiquefiedCase& c);

// The pick a record carries, checked: CaseFormatError when its key is not in this version's
// library or it names a box that is not among the window's `boxes` a pick fills.
SubstancePick CheckedPick(const SubstancePick& pick, std::span<const std::string_view> boxes);

}  // namespace valdoria
