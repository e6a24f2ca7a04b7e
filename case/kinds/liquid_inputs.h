// The liquid window's case and the declaration of its inputs: a row per box, from which the box
// tables, valdoria-calc's options and their usage lines, the batch keys and the case file's
// names are all made.
//
// The window (Form3) and its controls, by the names the case file also gives them:
//   Text1   设计压力P, MPa                    Option1  允许超压10%（经液体认证的安全阀）
//   Text2   整定压力ps, MPa (blank: P)         Option2  允许超压25%（未经液体认证的安全阀）
//   Text3   背压Pb, MPa                        Option3  允许超压20%（火灾）
//   Text4   液体密度ρ, kg/m³                   Option4  泄放量来源：已知体积流量Q
//   Text5   液体动力黏度μ, mPa·s               Option5  泄放量来源：已知质量流量W
//   Text6   额定排量系数K (blank: 0.62)        Option6  泄放量来源：液体受热膨胀
//   Text7   体积流量Q, m³/h                    Text14   安全泄放量W, kg/h   (results)
//   Text8   质量流量W, kg/h                    Text15   最小排放面积A, mm²
//   Text9   体积膨胀系数αv, 1/℃                Text16   安全喉径dt, mm
//   Text10  传热量φ, W
//   Text11  相对密度d
//   Text12  比热容c, J/(kg·K)
//   Text13  泄放温度t, ℃ (the temperature 水 of the media library is taken at)
// Option1–Option3 are one group, Option4–Option6 another. Text7 is read with Option4, Text8
// with Option5, Text9–Text12 with Option6 (each row's readBy says so); the other rows always.
#pragma once

#include <string>

#include "calc/relief/liquid_relief.h"
#include "case/box_field.h"
#include "case/kinds/input_row.h"
#include "case/kinds/shared_rows.h"
#include "case/project_data.h"
#include "case/substance_pick.h"
#include "statements/wording_history.h"

namespace valdoria {

struct LiquidCase {
  LiquidOverpressure overpressure = LiquidOverpressure::Ten;   // Option1–Option3
  LiquidReliefSource source = LiquidReliefSource::VolumeFlow;  // Option4–Option6

  // The input boxes as typed; hidden ones keep their texts and are part of the case.
  std::string designPressure;        // P, MPa
  std::string setPressure;           // ps, MPa; blank: P
  std::string backPressure;          // Pb, MPa
  std::string density;               // ρ, kg/m³
  std::string viscosity;             // μ, mPa·s
  std::string dischargeCoefficient;  // K; blank: 0.62
  std::string volumeFlow;            // Q, m³/h
  std::string massFlow;              // W, kg/h
  std::string expansionCoefficient;  // αv, 1/℃
  std::string heatInput;             // φ, W
  std::string relativeDensity;       // d
  std::string specificHeat;          // c, J/(kg·K)
  std::string reliefTemperature;     // t, ℃: where 水 of the media library is taken

  // The result boxes as they show.
  std::string reliefRate;      // W, kg/h
  std::string dischargeArea;   // A, mm²
  std::string throatDiameter;  // dt, mm

  // Project data, as typed: the signing table of the statement, the tag in its file name.
  ProjectData project;
  // The wording its statement is written in: an earlier release's for a case read from its
  // statement.
  StatementWording wording = StatementWording::Current;

  // 水 picked from the media library, the boxes it filled (ρ, μ) and those typed over since.
  SubstancePick substance;

  bool operator==(const LiquidCase&) const = default;
};

// The liquid window reads a box when its mask holds the relief source's bit.
constexpr ReadMask SourceBit(LiquidReliefSource source) {
  return ReadMask{1} << static_cast<int>(source);
}
inline constexpr ReadMask kEverySource = SourceBit(LiquidReliefSource::VolumeFlow) |
                                         SourceBit(LiquidReliefSource::MassFlow) |
                                         SourceBit(LiquidReliefSource::ThermalExpansion);
inline constexpr ReadMask kThermalExpansion = SourceBit(LiquidReliefSource::ThermalExpansion);

// The option buttons in the order the case file lists them (Option1 …): the overpressure's,
// then the relief source's.
inline constexpr LiquidOverpressure kLiquidOverpressures[] = {
    LiquidOverpressure::Ten, LiquidOverpressure::TwentyFive, LiquidOverpressure::Twenty};
inline constexpr LiquidReliefSource kLiquidSources[] = {LiquidReliefSource::VolumeFlow,
                                                        LiquidReliefSource::MassFlow,
                                                        LiquidReliefSource::ThermalExpansion};

// The input boxes Text1–Text13 in the order the case file lists them.
inline constexpr InputRow<LiquidCase> kLiquidInputs[] = {
    SharedRow<LiquidCase>("Text1", kDesignPressureInput, "1.6", Plausible::LiquidPressure,
                          kEverySource, {&LiquidCase::designPressure}),
    {"Text2",
     "Text2",
     "set-pressure",
     "setPressure",
     "整定压力ps",
     "MPa",
     "",
     "安全阀的整定压力（表压）；空白为设计压力P",
     std::nullopt,
     kEverySource,
     {&LiquidCase::setPressure}},
    {"Text3",
     "Text3",
     "back-pressure",
     "backPressure",
     "背压Pb",
     "MPa",
     "0",
     "安全阀出口的背压（表压）：叠加背压与排放背压之和",
     std::nullopt,
     kEverySource,
     {&LiquidCase::backPressure}},
    {"Text4",
     "Text4",
     "density",
     "density",
     "液体密度ρ",
     "kg/m³",
     "1000",
     "泄放温度下液体的密度，查物性手册",
     Plausible::LiquidDensity,
     kEverySource,
     {&LiquidCase::density}},
    {"Text5",
     "Text5",
     "viscosity",
     "viscosity",
     "液体动力黏度μ",
     "mPa·s",
     "1",
     "泄放温度下液体的动力黏度（1mPa·s=1cP），查物性手册",
     Plausible::LiquidViscosity,
     kEverySource,
     {&LiquidCase::viscosity}},
    {"Text6",
     "Text6",
     "discharge-coefficient",
     "dischargeCoefficient",
     "额定排量系数K",
     "",
     "0.62",
     "安全阀制造厂提供的额定排量系数；空白为0.62（未经液体认证的安全阀）",
     std::nullopt,
     kEverySource,
     {&LiquidCase::dischargeCoefficient}},
    {"Text7",
     "Text7",
     "volume-flow",
     "volumeFlow",
     "体积流量Q",
     "m³/h",
     "10",
     "泄放温度下的已知体积流量：泵的排量、调节阀失效、出口堵塞等工况",
     std::nullopt,
     SourceBit(LiquidReliefSource::VolumeFlow),
     {&LiquidCase::volumeFlow}},
    {"Text8",
     "Text8",
     "relief-rate",
     "massFlow",
     "质量流量W",
     "kg/h",
     "10000",
     "已知的质量流量，取自工艺条件",
     std::nullopt,
     SourceBit(LiquidReliefSource::MassFlow),
     {&LiquidCase::massFlow}},
    {"Text9",
     "Text9",
     "expansion-coefficient",
     "expansionCoefficient",
     "体积膨胀系数αv",
     "1/℃",
     "0.0002",
     "液体的体积膨胀系数，查物性手册（水在20℃约0.0002）",
     std::nullopt,
     kThermalExpansion,
     {&LiquidCase::expansionCoefficient}},
    {"Text10",
     "Text10",
     "heat-input",
     "heatInput",
     "传热量φ",
     "W",
     "100000",
     "被封闭液体可能受到的最大传热量（日照、伴热、换热器等）",
     std::nullopt,
     kThermalExpansion,
     {&LiquidCase::heatInput}},
    {"Text11",
     "Text11",
     "relative-density",
     "relativeDensity",
     "相对密度d",
     "",
     "1",
     "液体的相对密度（水为1）",
     std::nullopt,
     kThermalExpansion,
     {&LiquidCase::relativeDensity}},
    {"Text12",
     "Text12",
     "specific-heat",
     "specificHeat",
     "比热容c",
     "J/(kg·K)",
     "4180",
     "液体的比热容，查物性手册",
     std::nullopt,
     kThermalExpansion,
     {&LiquidCase::specificHeat}},
    {"Text13",
     "Text13",
     "temperature",
     "reliefTemperature",
     "泄放温度t",
     "℃",
     "20",
     "泄放时液体的温度；从介质库选水时按此温度取密度和黏度",
     Plausible::LiquidTemperature,
     kEverySource,
     {&LiquidCase::reliefTemperature}},
};

// The result boxes, in the order the case file lists them.
inline constexpr ResultRow<LiquidCase> kLiquidResults[] = {
    {"Text14", "reliefRate", "安全泄放量W", "kg/h", &LiquidCase::reliefRate},
    SharedResultRow("Text15", kDischargeAreaResult, &LiquidCase::dischargeArea),
    SharedResultRow("Text16", kThroatDiameterResult, &LiquidCase::throatDiameter),
};

// The box tables: control name ↔ field, made from the rows.
inline constexpr auto kLiquidInputBoxes = BoxFieldsOf(kLiquidInputs);
inline constexpr auto kLiquidResultBoxes = BoxFieldsOf(kLiquidResults);

// The boxes 水 of the media library fills: ρ and μ.
inline constexpr std::string_view kLiquidFilledBoxes[] = {"Text4", "Text5"};

}  // namespace valdoria
