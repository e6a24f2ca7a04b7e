// Review notes: what an engineer should check before trusting a calculation's answer.
//
// The method trusts every input, so a blank box or a unit slip yields a confident valve size.
// After each calculation the functions below look at the window's inputs (the texts as typed),
// its choices, its module variables and its results, and return notes. A note never changes a
// number and never stops a calculation; a case without notes is exactly as before. They are
// pure: the same case always gives the same notes, in the same order. The plausible range of
// every input is in calc/review/plausibility.h. A note names the input it concerns by its
// declared id (the gas window's "designPressure" … "standardDensity", the liquefied-gas
// window's "designPressure" … "conductivity", "medium", "vesselType", "insulation") or a result
// by the ids below; the case layer words it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/relief/fire_exposure.h"
#include "calc/relief/gas_relief.h"
#include "calc/relief/valve_sizes.h"
#include "calc/review/review_note.h"

namespace valdoria {

// The ids of the three results, Ws, A and dt.
inline constexpr std::string_view kResultReliefRate = "reliefRate";
inline constexpr std::string_view kResultDischargeArea = "dischargeArea";
inline constexpr std::string_view kResultThroatDiameter = "throatDiameter";

// The id of each option of the windows' choices, as a note of a changed choice gives it:
// "medium-air" … "medium-liquefied", "medium-none" for no medium; "vessel-hemispherical",
// "vessel-elliptical", "vessel-vertical", "vessel-spherical"; "insulation-none",
// "insulation-adequate".
std::string_view MediumChoiceId(int mediumIndex);
std::string_view VesselChoiceId(VesselType vessel);
std::string_view InsulationChoiceId(Insulation insulation);

// Notes on a finished calculation of the gas window: the medium it ran for, its boxes as typed,
// the module variables and the result texts it wrote. A stopped calculation gets none.
// `density` is the formula the calculation took for the other gas (see CalculateGasRelief);
// `conditions` those it was stated (a stated relief rate is the relief rate: the inlet pipe's
// boxes are not its factors then).
std::vector<ReviewNote> ReviewGasCalculation(int mediumIndex, const GasBoxes& boxes,
                                             const GasVariables& vars, const GasResults& results,
                                             GasRules density = GasRules::Current,
                                             const ReliefConditions& conditions = {});

// Notes on a finished calculation of the liquefied-gas window; with a relief rate stated in
// `conditions`, the vessel's boxes are not the factors of Ws.
std::vector<ReviewNote> ReviewFireExposure(const LiquefiedBoxes& boxes,
                                           const LiquefiedChoices& choices,
                                           const LiquefiedVariables& vars,
                                           const LiquefiedResults& results,
                                           const ReliefConditions& conditions = {});

// What a statement is made from: the window's choice, its input boxes and its result boxes.
struct GasStatementCase {
  int mediumIndex = kMediumNone;
  GasBoxes boxes;
  GasResults results;  // the result boxes' texts
};
struct LiquefiedStatementCase {
  LiquefiedBoxes boxes;
  LiquefiedChoices choices;
  LiquefiedResults results;
};

// Notes for a statement whose window differs from what its last calculation read and wrote
// (a box edited without pressing 计算 again): one note for each box or choice that differs.
// `calculated` is nullopt before the window's first calculation.
std::vector<ReviewNote> ReviewGasStatement(const std::optional<GasStatementCase>& calculated,
                                           const GasStatementCase& statement);
std::vector<ReviewNote> ReviewLiquefiedStatement(
    const std::optional<LiquefiedStatementCase>& calculated,
    const LiquefiedStatementCase& statement);

}  // namespace valdoria
