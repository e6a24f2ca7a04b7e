// Sentences this version prints otherwise than earlier versions did, so that a statement of an
// earlier version can be told apart from one whose text was edited by hand: its paragraph is
// this version's with a known fragment in its earlier wording, and nothing else differs.
#pragma once

#include <string_view>

namespace valdoria {

// The wording a statement is printed in. A case read from a statement of an earlier release is
// printed as that release printed it, so that its statement reads the same again. Release 2.0.0
// or before: the steam density at the design pressure's text, the insulated formula without δ in
// metres, P0 in both of its lines, the inlet pipe's lines beside a stated relief rate and the
// count of valves without the remedy's words, and what 2.1 printed as 2.0 did. Release 2.1: the
// project data in two columns, no page numbers and a picked medium's formula with subscripts.
enum class StatementWording { Current, Release2_1, Release2_0 };

struct WordingChange {
  std::string_view now;     // the fragment as this version prints it
  std::string_view before;  // the same fragment as earlier versions printed it
  std::string_view what;    // what changed, in a sentence for a verdict
};

// The change that makes paragraph `now` (this version's text) read `recorded` (a statement's
// text): every occurrence of the change's fragment put back in its earlier wording, and the
// rest the same character for character. nullptr when the two are equal, or differ in
// anything else.
const WordingChange* EarlierWordingOf(std::string_view recorded, std::string_view now);

}  // namespace valdoria
