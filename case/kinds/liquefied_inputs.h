// The liquefied-gas window's case and the declaration of its inputs: a row per box, from which
// the box tables, valdoria-calc's options and their usage lines, the batch keys and the case
// file's names are all made.
#pragma once

#include <string>

#include "calc/relief/relief_conditions.h"
#include "calc/relief/vessels.h"
#include "case/box_field.h"
#include "case/kinds/input_row.h"
#include "case/kinds/shared_rows.h"
#include "case/project_data.h"
#include "case/substance_pick.h"
#include "statements/wording_history.h"

namespace valdoria {

struct LiquefiedCase {
  VesselType vessel = VesselType::EllipticalHeads;  // Option1–Option4
  Insulation insulation = Insulation::None;         // Option5, Option6

  // The input boxes as typed; hidden ones keep their texts and are part of the case.
  std::string designPressure;       // P, MPa
  std::string designTemperature;    // t, ℃
  std::string vesselLength;         // L, m, total length
  std::string outerDiameter;        // D0, m
  std::string molarMass;            // M, kg/kmol
  std::string adiabaticExponent;    // k
  std::string compressibility;      // Z
  std::string latentHeat;           // q, kJ/kg
  std::string environmentFactor;    // F (without adequate insulation)
  std::string liquidLevel;          // h1, m (vertical vessels)
  std::string insulationThickness;  // δ, mm (adequate insulation)
  std::string conductivity;         // λ, kJ/(m·h·℃), of the insulation

  // The result boxes as they show.
  std::string reliefRate;      // Ws, kg/h
  std::string dischargeArea;   // A, mm²
  std::string throatDiameter;  // dt, mm

  // Relief conditions: the group 泄放条件 as typed (a blank text is the method's value).
  ReliefConditions conditions;
  // The statement's wording: this version's, or that of the earlier release whose statement
  // the case was read from.
  StatementWording wording = StatementWording::Current;

  // Project data, as typed: the signing table of the statement, the tag in its file name.
  ProjectData project;

  // The medium picked from the media library, the boxes it filled and those typed over since
  // (nothing picked: an empty key, and the case is as without the library).
  SubstancePick substance;

  bool operator==(const LiquefiedCase&) const = default;
};

// The liquefied-gas window reads a box when its mask holds both the vessel type's bit and the
// insulation's.
constexpr ReadMask VesselBit(VesselType vessel) {
  return ReadMask{1} << static_cast<int>(vessel);
}
constexpr ReadMask InsulationBit(Insulation insulation) {
  return ReadMask{1} << (4 + static_cast<int>(insulation));
}
inline constexpr ReadMask kEveryVessel =
    VesselBit(VesselType::HemisphericalHeads) | VesselBit(VesselType::EllipticalHeads) |
    VesselBit(VesselType::Vertical) | VesselBit(VesselType::Spherical);
inline constexpr ReadMask kEveryInsulation =
    InsulationBit(Insulation::None) | InsulationBit(Insulation::Adequate);
inline constexpr ReadMask kEveryVesselAndInsulation = kEveryVessel | kEveryInsulation;

// The input boxes Text1–Text12 in the order the case file lists them.
inline constexpr InputRow<LiquefiedCase> kLiquefiedInputs[] = {
    SharedRow<LiquefiedCase>("Text1", kDesignPressureInput, "1.6", Plausible::LiquefiedPressure,
                             kEveryVesselAndInsulation, {&LiquefiedCase::designPressure}),
    SharedRow<LiquefiedCase>("Text2", kDesignTemperatureInput, "50",
                             Plausible::LiquefiedTemperature, kEveryVesselAndInsulation,
                             {&LiquefiedCase::designTemperature}),
    {"Text3",
     "Text3",
     "length",
     "vesselLength",
     "容器总长L",
     "m",
     "10",
     "容器的总长（含封头），取自图样",
     Plausible::Length,
     kEveryVesselAndInsulation,
     {&LiquefiedCase::vesselLength}},
    {"Text4",
     "Text4",
     "outer-diameter",
     "outerDiameter",
     "容器外直径D0",
     "m",
     "2",
     "容器的外直径，取自图样",
     Plausible::OuterDiameter,
     kEveryVesselAndInsulation,
     {&LiquefiedCase::outerDiameter}},
    SharedRow<LiquefiedCase>("Text5", kMolarMassInput, "44", Plausible::MolarMass,
                             kEveryVesselAndInsulation, {&LiquefiedCase::molarMass},
                             "液化气体蒸气的摩尔质量，查物性手册"),
    SharedRow<LiquefiedCase>("Text6", kAdiabaticExponentInput, "1.13", Plausible::Exponent,
                             kEveryVesselAndInsulation, {&LiquefiedCase::adiabaticExponent},
                             "液化气体蒸气的绝热指数k=cp/cv，查物性手册"),
    SharedRow<LiquefiedCase>("Text7", kCompressibilityInput, "0.9", Plausible::Compressibility,
                             kEveryVesselAndInsulation, {&LiquefiedCase::compressibility},
                             "液化气体蒸气在泄放状态下的压缩系数，查压缩系数图"),
    {"Text8",
     "Text8",
     "latent-heat",
     "latentHeat",
     "气体汽化潜热q",
     "kJ/kg",
     "300",
     "液化气体在泄放压力下的汽化潜热，查物性手册",
     Plausible::LatentHeat,
     kEveryVesselAndInsulation,
     {&LiquefiedCase::latentHeat}},
    {"Text9",
     "Text9",
     "environment-factor",
     "environmentFactor",
     "系数F",
     "",
     "1",
     "容器的环境系数：置于地面上为1，喷淋强度大于10L/"
     "(m²·min)时为0.6，置于地面以下用砂土覆盖时为0.3；有完善保温层时不填",
     Plausible::Factor,
     kEveryVessel | InsulationBit(Insulation::None),
     {&LiquefiedCase::environmentFactor}},
    {"Text10",
     "Text10",
     "liquid-level",
     "liquidLevel",
     "容器最高液位h1",
     "m",
     "3",
     "容器内的最高液位，取自工艺条件或图样",
     Plausible::LiquidLevel,
     VesselBit(VesselType::Vertical) | kEveryInsulation,
     {&LiquefiedCase::liquidLevel}},
    {"Text11",
     "Text11",
     "insulation-thickness",
     "insulationThickness",
     "保温层厚度δ",
     "mm",
     "50",
     "保温层的厚度，取自保温设计",
     Plausible::InsulationThickness,
     kEveryVessel | InsulationBit(Insulation::Adequate),
     {&LiquefiedCase::insulationThickness}},
    {"Text12",
     "Text12",
     "conductivity",
     "conductivity",
     "绝热材料导热系数λ",
     "kJ/m·h·℃",
     "0.2",
     "绝热材料在其平均温度下的导热系数，查材料手册",
     Plausible::Conductivity,
     kEveryVessel | InsulationBit(Insulation::Adequate),
     {&LiquefiedCase::conductivity}},
};

// The result boxes, in the order the case file lists them.
inline constexpr ResultRow<LiquefiedCase> kLiquefiedResults[] = {
    SharedResultRow("Text13", kReliefRateWsResult, &LiquefiedCase::reliefRate),
    SharedResultRow("Text14", kDischargeAreaResult, &LiquefiedCase::dischargeArea),
    SharedResultRow("Text15", kThroatDiameterResult, &LiquefiedCase::throatDiameter),
};

// The box tables: control name ↔ field, made from the rows.
inline constexpr auto kLiquefiedInputBoxes = BoxFieldsOf(kLiquefiedInputs);
inline constexpr auto kLiquefiedResultBoxes = BoxFieldsOf(kLiquefiedResults);

}  // namespace valdoria
