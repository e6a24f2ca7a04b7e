// Review notes on the stated relief conditions, beside those of calc/review/review.h: a certified K
// outside what full-lift valves reach, a set pressure above the design pressure, an outlet
// pressure that looks gauge, and a known relief rate far from what the inlet pipe carries.
// Conditions at their defaults give no note. Pure, like the other reviews.
#pragma once

#include <vector>

#include "calc/relief/fire_exposure.h"
#include "calc/relief/gas_relief.h"
#include "calc/relief/relief_conditions.h"
#include "calc/review/review.h"

namespace valdoria {

// Certified discharge coefficients of full-lift valves. Below 0.60 lie the values of low-lift
// valves (the method's own table: full lift 0.60–0.70, low lift 0.25–0.50); the certified value
// is 0.9 times the measured coefficient of discharge, which stays below 1.
inline constexpr double kLowestFullLiftK = 0.60;
inline constexpr double kHighestCertifiedK = 0.90;
// A known relief rate more than this factor from the inlet pipe's flow gets a note.
inline constexpr double kPipeRateFactor = 2;
// A known relief rate more than this factor from the fire exposure's rate the window computes
// from the same vessel gets a note (the fire exposure is the usual sizing case of a vessel of
// liquefied gas; a rate three times off it is likelier a unit slip than another case).
inline constexpr double kFireRateFactor = 3;
// The smallest standard throat: a stated rate that needs a smaller one gets a note.
inline constexpr double kSmallestStandardThroat = 20;  // mm
// P0 at or above this fraction of Pd, read on the default basis, gets the other basis's A when
// that moves A by kBasisAreaChange or more.
inline constexpr double kHighBackPressure = 0.5;
inline constexpr double kBasisAreaChange = 0.05;
// ps within this fraction of P + 0.1 (ps typed absolute) or of 1.1P + 0.1 (typed as Pd).
inline constexpr double kSetPressureMatch = 0.005;
// The liquefied-gas window's checks of its own boxes: no liquefied gas is lighter than methane;
// a horizontal vessel longer than this many diameters, or shorter than one, has a size slipped.
inline constexpr double kLightestLiquefiedGas = 16;  // kg/kmol, methane 16.04
inline constexpr double kSlenderVessel = 20;

// Notes on the conditions of a finished gas calculation; a stopped one gets none.
std::vector<ReviewNote> ReviewGasReliefConditions(int mediumIndex, const GasBoxes& boxes,
                                                  const ReliefConditions& conditions,
                                                  const GasVariables& vars,
                                                  const GasResults& results,
                                                  GasRules rules = GasRules::Current);

// Notes on the conditions of a finished liquefied-gas calculation: those both windows share, a
// known rate far from the fire exposure's, a throat below the smallest standard one; and the
// window's own boxes against what a liquefied gas and a vessel can be (M, L/D0; `named`: a
// medium of the library is picked). A case of an
// earlier release (`current` false) gets the notes that release gave.
std::vector<ReviewNote> ReviewFireExposureConditions(const LiquefiedBoxes& boxes,
                                                     const LiquefiedChoices& choices,
                                                     const ReliefConditions& conditions,
                                                     const LiquefiedResults& results,
                                                     bool named = false, bool current = true);

}  // namespace valdoria
