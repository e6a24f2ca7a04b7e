// Box texts that reach a case from outside a window — command-line options, batch values —
// made what a window's box would hold had they been typed there: a window normalises every
// box as it is typed (full-width digits and signs to ASCII, invisible format characters
// dropped; NormalizeTypedText), so the same texts give the same case, results and notes
// through every front end.
#pragma once

#include "case/gas_case.h"
#include "case/liquefied_case.h"

namespace valdoria {

// Every box of the case's tables (inputs and results), and the gas case's list text.
void NormalizeTypedBoxes(GasCase& c);
void NormalizeTypedBoxes(LiquefiedCase& c);

}  // namespace valdoria
