// The gas window's case and the declaration of its inputs: a row per box, from which the box
// tables, valdoria-calc's options and their usage lines, the batch keys and the case file's
// names are all made.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "calc/relief/gas_relief.h"
#include "calc/relief/media.h"
#include "calc/relief/relief_conditions.h"
#include "case/box_field.h"
#include "case/kinds/input_row.h"
#include "case/kinds/shared_rows.h"
#include "case/project_data.h"
#include "case/substance_pick.h"
#include "statements/wording_history.h"

namespace valdoria {

struct GasCase {
  int mediumIndex = kMediumNone;  // the list's selected entry (MediumIndex), −1 when none
  std::string mediumText;         // the list's text as it stood ("空气", or what was typed)

  // The input boxes as typed; hidden ones keep their texts and are part of the case.
  std::string designPressure;     // P, MPa
  std::string designTemperature;  // t, ℃
  std::string pipeInnerDiameter;  // d, mm, of the inlet pipe
  std::string inletVelocity;      // v, m/s, in the inlet pipe
  std::string steamDensity;       // ρ, kg/m³ (saturated steam)
  std::string compressibility;    // Z (other gas)
  std::string molarMass;          // M, kg/kmol (other gas)
  std::string adiabaticExponent;  // k (other gas)
  std::string standardDensity;    // ρ', kg/m³ at standard conditions (other gas)

  // The result boxes as they show: what the last 计算 wrote, or what was typed over it.
  std::string reliefRate;      // Ws, kg/h
  std::string dischargeArea;   // A, mm²
  std::string throatDiameter;  // dt, mm

  // Relief conditions: the group 泄放条件 as typed (a blank text is the method's value).
  // fillSteamDensity is on for the window's own calculations; a case read from a statement
  // has it off, its steam-density box holding what the calculation then showed.
  ReliefConditions conditions;
  bool steamDensityFromIf97 = false;  // Text5 holds ρ″(Pd) that 计算 took from IAPWS-IF97
  // The other gas's density formula: this version's, or that of the earlier version whose
  // statement the case was read from.
  GasRules gasRules = GasRules::Current;
  // The statement's wording: this version's, or that of the earlier release whose statement
  // the case was read from.
  StatementWording wording = StatementWording::Current;

  // Project data, as typed: the signing table of the statement, the tag in its file name.
  ProjectData project;

  // The medium picked from the media library, the boxes it filled and those typed over since
  // (nothing picked: an empty key, and the case is as without the library).
  SubstancePick substance;

  bool operator==(const GasCase&) const = default;
};

// The gas window reads a box for the media of its mask.
constexpr ReadMask MediumBit(Medium medium) {
  return ReadMask{1} << static_cast<int>(medium);
}
inline constexpr ReadMask kSizedMedia = MediumBit(Medium::Air) | MediumBit(Medium::Nitrogen) |
                                        MediumBit(Medium::OtherGas) | MediumBit(Medium::Steam);

// The input boxes in the order the case file lists them, after Combo1.
inline constexpr InputRow<GasCase> kGasInputs[] = {
    SharedRow<GasCase>("Text1", kDesignPressureInput, "1", Plausible::GasPressure, kSizedMedia,
                       {&GasCase::designPressure}),
    SharedRow<GasCase>("Text2", kDesignTemperatureInput, "20", Plausible::GasTemperature,
                       kSizedMedia, {&GasCase::designTemperature}),
    {"Text3",
     "Text3",
     "pipe-diameter",
     "pipeInnerDiameter",
     "进口管内径d",
     "mm",
     "50",
     "安全阀进口管（气体来源管道）的内径，取自管道规格：外径减两倍壁厚",
     Plausible::PipeDiameter,
     kSizedMedia,
     {&GasCase::pipeInnerDiameter}},
    {"Text4",
     "Text4",
     "velocity",
     "inletVelocity",
     "进口管流速v",
     "m/s",
     "15",
     "气体在进口管内的流速，取自工艺条件",
     Plausible::Velocity,
     kSizedMedia,
     {&GasCase::inletVelocity}},
    {"Text5",
     "Text5",
     "steam-density",
     "steamDensity",
     "饱和水蒸气密度ρ",
     "kg/m³",
     "6.1",
     "饱和水蒸气在泄放压力Pd下的密度，查水蒸气表；空白时计算按IAPWS-IF97取ρ″(Pd)填入",
     std::nullopt,
     MediumBit(Medium::Steam),
     {&GasCase::steamDensity}},
    SharedRow<GasCase>("Text9", kCompressibilityInput, "1", Plausible::Compressibility,
                       MediumBit(Medium::OtherGas), {&GasCase::compressibility},
                       "气体在泄放压力和温度下的压缩系数，查压缩系数图；理想气体为1"),
    SharedRow<GasCase>("Text10", kMolarMassInput, "29", Plausible::MolarMass,
                       MediumBit(Medium::OtherGas), {&GasCase::molarMass},
                       "查物性手册；混合气体按各组分的摩尔分数加权"),
    SharedRow<GasCase>("Text11", kAdiabaticExponentInput, "1.4", Plausible::Exponent,
                       MediumBit(Medium::OtherGas), {&GasCase::adiabaticExponent},
                       "气体的绝热指数k=cp/cv，查物性手册；双原子气体约1.4"),
    {"Text12",
     "Text12",
     "standard-density",
     "standardDensity",
     "气体标况下密度ρ'",
     "kg/m³",
     "1.293",
     "气体在0℃、101.325kPa下的密度，可按ρ'=M/22.414计算",
     Plausible::StandardDensity,
     MediumBit(Medium::OtherGas),
     {&GasCase::standardDensity}},
};

// The result boxes, in the order the case file lists them.
inline constexpr ResultRow<GasCase> kGasResults[] = {
    SharedResultRow("Text6", kReliefRateWsResult, &GasCase::reliefRate),
    SharedResultRow("Text7", kDischargeAreaResult, &GasCase::dischargeArea),
    SharedResultRow("Text8", kThroatDiameterResult, &GasCase::throatDiameter),
};

// The list's control; its text is GasCase::mediumText.
inline constexpr char kGasMediumControl[] = "Combo1";
// The list's texts, in its order (kMedia's): what the list shows and the case file keeps.
inline constexpr std::string_view kGasMediumEntries[] = {"空气", "氮气", "其他气体", "饱和水蒸气",
                                                         "液化气体"};
static_assert(std::size(kGasMediumEntries) == std::size(kMedia));

// The box tables: control name ↔ field, made from the rows.
inline constexpr auto kGasInputBoxes = BoxFieldsOf(kGasInputs);
inline constexpr auto kGasResultBoxes = BoxFieldsOf(kGasResults);

}  // namespace valdoria
