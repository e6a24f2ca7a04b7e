// Where the calculations stop: each limit a formula or a reading has to keep, as a blame (the
// declared id of the input it concerns, the code of what is wrong). The case layer's message
// table words them (a row per problem code, a caption per id); a limit added here needs its row
// there, which the message table's test checks for every blame listed below.
#pragma once

#include <span>

#include "calc/numbers/checked_math.h"

namespace valdoria::stops {

// The formulas both gas-side windows share, and those of one window only.
namespace formulas {
inline constexpr Blame kPdZero{"designPressure", "makes-pd-zero"};
inline constexpr Blame kKMinusOne{"adiabaticExponent", "not-minus-one"};
inline constexpr Blame kKOne{"adiabaticExponent", "not-one"};
inline constexpr Blame kKZero{"adiabaticExponent", "not-zero"};
inline constexpr Blame kKBelowMinusOne{"adiabaticExponent", "not-below-minus-one"};
inline constexpr Blame kKNegativeRoot{"adiabaticExponent", "not-negative"};
inline constexpr Blame kCZero{"adiabaticExponent", "makes-c-zero"};
inline constexpr Blame kAbsoluteZero{"designTemperature", "not-absolute-zero"};
inline constexpr Blame kZZero{"compressibility", "not-zero"};
inline constexpr Blame kMZero{"molarMass", "not-zero"};
inline constexpr Blame kMassOverZT{"molarMassCompressibilityTemperature",
                                   "makes-mass-over-zt-not-positive"};
inline constexpr Blame kPressureFunction{"adiabaticExponentAndPressure",
                                         "makes-pressure-function-not-positive"};
inline constexpr Blame kNegativeArea{"dischargeArea", "negative-area"};
// The gas window's saturated steam.
inline constexpr Blame kSteamAbove22{"designPressure", "steam-above-22"};
// Steam no longer in critical flow through the valve: named at P0 when it is stated, else at P.
inline constexpr Blame kSteamSubcritical{"designPressure", "steam-subcritical"};
inline constexpr Blame kSteamSubcriticalP0{"outletPressure", "steam-subcritical"};
// The liquefied-gas window's.
inline constexpr Blame kQZero{"latentHeat", "not-zero"};
inline constexpr Blame kδZero{"insulationThickness", "not-zero"};
inline constexpr Blame kInsulatedTooHot{"designTemperature", "insulated-above-650"};
// A picked medium at or above its critical temperature is no liquid in the vessel: it has no
// latent heat to size the fire exposure by.
inline constexpr Blame kAboveCriticalTemperature{"designTemperature", "above-critical-temperature"};
}  // namespace formulas

// The gas window's boxes as read.
namespace gas {
inline constexpr Blame kPressure{"designPressure", ""};
inline constexpr Blame kTemperature{"designTemperature", ""};
inline constexpr Blame kDiameter{"pipeInnerDiameter", ""};
inline constexpr Blame kVelocity{"inletVelocity", ""};
inline constexpr Blame kSteamDensity{"steamDensity", ""};
inline constexpr Blame kCompressibility{"compressibility", ""};
inline constexpr Blame kMolarMass{"molarMass", ""};
inline constexpr Blame kExponent{"adiabaticExponent", ""};
inline constexpr Blame kStandardDensity{"standardDensity", ""};
}  // namespace gas

// The relief conditions an engineer may state, in either window.
namespace conditions {
inline constexpr Blame kMassFlow{"knownReliefRate", ""};
inline constexpr Blame kMassFlowBlank{"knownReliefRate", "blank"};
inline constexpr Blame kMassFlowPositive{"knownReliefRate", "must-be-positive"};
inline constexpr Blame kVolumeFlow{"knownVolumeFlow", ""};
inline constexpr Blame kVolumeFlowBlank{"knownVolumeFlow", "blank"};
inline constexpr Blame kVolumeFlowPositive{"knownVolumeFlow", "must-be-positive"};
inline constexpr Blame kVolumeFlowLiquefied{"knownVolumeFlow", "gas-only"};
inline constexpr Blame kVolumeFlowSteam{"knownVolumeFlow", "not-for-steam"};
inline constexpr Blame kK{"dischargeCoefficient", ""};
inline constexpr Blame kKPositive{"dischargeCoefficient", "must-be-positive"};
// K is the certified flow over that of an ideal nozzle: above 1 the valve would pass more than
// any nozzle can, and the area would come out too small.
inline constexpr Blame kKAboveOne{"dischargeCoefficient", "not-above-one"};
inline constexpr Blame kP0{"outletPressure", ""};
inline constexpr Blame kP0Negative{"outletPressure", "absolute-not-negative"};
inline constexpr Blame kP0NotBelowPd{"outletPressure", "not-below-pd"};
inline constexpr Blame kP0BelowVacuum{"outletPressure", "gauge-below-vacuum"};
inline constexpr Blame kP0Basis{"outletPressureBasis", "unknown-basis"};
inline constexpr Blame kRateUnit{"reliefRateUnit", "unit-not-of-source"};
inline constexpr Blame kPs{"setPressure", ""};
inline constexpr Blame kPsPositive{"setPressure", "must-be-positive"};
// The gas window's only: a volume flow converted with the standard density.
inline constexpr Blame kStandardDensityZero{"standardDensity", "no-volume-conversion"};
}  // namespace conditions

// The liquid calculation's inputs, and the liquid water its density and viscosity come from.
namespace liquid {
inline constexpr Blame kDesignPressure{"designPressure", ""};
inline constexpr Blame kDesignPressureBlank{"designPressure", "blank-with-set-pressure"};
inline constexpr Blame kDesignPressurePositive{"designPressure", "must-be-positive"};
inline constexpr Blame kSetPressure{"setPressure", ""};
inline constexpr Blame kSetPressurePositive{"setPressure", "must-be-positive"};
inline constexpr Blame kBackPressure{"backPressure", ""};
inline constexpr Blame kBackPressureBlank{"backPressure", "blank"};
inline constexpr Blame kBackPressureNegative{"backPressure", "not-negative"};
inline constexpr Blame kNoFlow{"backPressure", "not-below-liquid-relief-pressure"};
inline constexpr Blame kDensity{"density", ""};
inline constexpr Blame kDensityBlank{"density", "blank"};
inline constexpr Blame kDensityPositive{"density", "must-be-positive"};
inline constexpr Blame kViscosity{"viscosity", ""};
inline constexpr Blame kViscosityBlank{"viscosity", "blank"};
inline constexpr Blame kViscosityPositive{"viscosity", "must-be-positive"};
inline constexpr Blame kK{"dischargeCoefficient", ""};
inline constexpr Blame kKPositive{"dischargeCoefficient", "must-be-positive"};
inline constexpr Blame kKAboveOne{"dischargeCoefficient", "not-above-one"};
inline constexpr Blame kVolumeFlow{"volumeFlow", ""};
inline constexpr Blame kVolumeFlowBlank{"volumeFlow", "blank"};
inline constexpr Blame kVolumeFlowPositive{"volumeFlow", "must-be-positive"};
inline constexpr Blame kMassFlow{"massFlow", ""};
inline constexpr Blame kMassFlowBlank{"massFlow", "blank"};
inline constexpr Blame kMassFlowPositive{"massFlow", "must-be-positive"};
inline constexpr Blame kExpansion{"expansionCoefficient", ""};
inline constexpr Blame kExpansionBlank{"expansionCoefficient", "blank"};
inline constexpr Blame kExpansionPositive{"expansionCoefficient", "must-be-positive"};
inline constexpr Blame kHeat{"heatInput", ""};
inline constexpr Blame kHeatBlank{"heatInput", "blank"};
inline constexpr Blame kHeatPositive{"heatInput", "must-be-positive"};
inline constexpr Blame kRelativeDensity{"relativeDensity", ""};
inline constexpr Blame kRelativeDensityBlank{"relativeDensity", "blank"};
inline constexpr Blame kRelativeDensityPositive{"relativeDensity", "must-be-positive"};
inline constexpr Blame kSpecificHeat{"specificHeat", ""};
inline constexpr Blame kSpecificHeatBlank{"specificHeat", "blank"};
inline constexpr Blame kSpecificHeatPositive{"specificHeat", "must-be-positive"};
inline constexpr Blame kLowReynolds{"viscosity", "reynolds-below-80"};
inline constexpr Blame kTooManyValves{"reliefRate", "too-many-valves"};
// Liquid water at the relief state.
inline constexpr Blame kTemperatureRange{"reliefTemperature", "outside-water-range"};
inline constexpr Blame kPressureRange{"reliefPressure", "above-water-range"};
inline constexpr Blame kSaturation{"waterSaturationPressure", ""};
inline constexpr Blame kBoiling{"reliefTemperature", "water-boils"};
}  // namespace liquid

// Every blame above by the calculation that can stop at it, for the message table's check.
inline constexpr const Blame* kBothGasWindows[] = {
    &kSeveralInputs,
    &formulas::kPdZero,
    &formulas::kKMinusOne,
    &formulas::kKOne,
    &formulas::kKZero,
    &formulas::kKBelowMinusOne,
    &formulas::kKNegativeRoot,
    &formulas::kCZero,
    &formulas::kAbsoluteZero,
    &formulas::kZZero,
    &formulas::kMZero,
    &formulas::kMassOverZT,
    &formulas::kPressureFunction,
    &formulas::kNegativeArea,
    &conditions::kMassFlow,
    &conditions::kMassFlowBlank,
    &conditions::kMassFlowPositive,
    &conditions::kVolumeFlow,
    &conditions::kVolumeFlowBlank,
    &conditions::kVolumeFlowPositive,
    &conditions::kK,
    &conditions::kKPositive,
    &conditions::kKAboveOne,
    &conditions::kP0,
    &conditions::kP0Negative,
    &conditions::kP0NotBelowPd,
    &conditions::kP0BelowVacuum,
    &conditions::kP0Basis,
    &conditions::kRateUnit,
    &conditions::kPs,
    &conditions::kPsPositive,
};
inline constexpr const Blame* kGasWindowOnly[] = {
    &formulas::kSteamAbove22,
    &formulas::kSteamSubcritical,
    &formulas::kSteamSubcriticalP0,
    &gas::kPressure,
    &gas::kTemperature,
    &gas::kDiameter,
    &gas::kVelocity,
    &gas::kSteamDensity,
    &gas::kCompressibility,
    &gas::kMolarMass,
    &gas::kExponent,
    &gas::kStandardDensity,
    &conditions::kVolumeFlowSteam,
    &conditions::kStandardDensityZero,
};
// The liquefied-gas window's own; the blames of its boxes and of its vessels' sizes are those of
// its boxes' ids and of kVesselTypes.
inline constexpr const Blame* kLiquefiedWindowOnly[] = {
    &formulas::kQZero,
    &formulas::kδZero,
    &formulas::kInsulatedTooHot,
    &formulas::kAboveCriticalTemperature,
    &conditions::kVolumeFlowLiquefied,
};
inline constexpr const Blame* kLiquidCalculation[] = {
    &kSeveralInputs,
    &liquid::kDesignPressure,
    &liquid::kDesignPressureBlank,
    &liquid::kDesignPressurePositive,
    &liquid::kSetPressure,
    &liquid::kSetPressurePositive,
    &liquid::kBackPressure,
    &liquid::kBackPressureBlank,
    &liquid::kBackPressureNegative,
    &liquid::kNoFlow,
    &liquid::kDensity,
    &liquid::kDensityBlank,
    &liquid::kDensityPositive,
    &liquid::kViscosity,
    &liquid::kViscosityBlank,
    &liquid::kViscosityPositive,
    &liquid::kK,
    &liquid::kKPositive,
    &liquid::kKAboveOne,
    &liquid::kVolumeFlow,
    &liquid::kVolumeFlowBlank,
    &liquid::kVolumeFlowPositive,
    &liquid::kMassFlow,
    &liquid::kMassFlowBlank,
    &liquid::kMassFlowPositive,
    &liquid::kExpansion,
    &liquid::kExpansionBlank,
    &liquid::kExpansionPositive,
    &liquid::kHeat,
    &liquid::kHeatBlank,
    &liquid::kHeatPositive,
    &liquid::kRelativeDensity,
    &liquid::kRelativeDensityBlank,
    &liquid::kRelativeDensityPositive,
    &liquid::kSpecificHeat,
    &liquid::kSpecificHeatBlank,
    &liquid::kSpecificHeatPositive,
    &liquid::kLowReynolds,
    &liquid::kTooManyValves,
    &liquid::kTemperatureRange,
    &liquid::kPressureRange,
    &liquid::kSaturation,
    &liquid::kBoiling,
};

}  // namespace valdoria::stops
