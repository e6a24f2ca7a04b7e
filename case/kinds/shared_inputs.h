// The inputs the windows share: the relief conditions of the group 泄放条件 (the gas and the
// liquefied-gas window) and the project data of the dialog 项目信息 (every window), declared once
// as rows of their parts (see input_row.h).
#pragma once

#include <array>
#include <cstddef>

#include "calc/relief/relief_conditions.h"
#include "case/kinds/input_row.h"
#include "case/kinds/window_kind.h"
#include "case/project_data.h"

namespace valdoria {

// Rows both kinds share: read by the windows of the mask.
constexpr ReadMask WindowBit(CaseWindow window) {
  return ReadMask{1} << static_cast<int>(window);
}
inline constexpr ReadMask kBothWindows =
    WindowBit(CaseWindow::Gas) | WindowBit(CaseWindow::Liquefied);
inline constexpr ReadMask kEveryWindow = kBothWindows | WindowBit(CaseWindow::Liquid);

// The units a known rate is chosen in, as kRateUnits lists them, and the bases of P0.
inline constexpr auto kRateUnitChoices = [] {
  std::array<InputChoice, std::size(kRateUnits)> choices{};
  for (std::size_t n = 0; n < choices.size(); ++n) {
    choices[n] = {kRateUnits[n].key, kRateUnits[n].shown};
  }
  return choices;
}();
inline constexpr InputChoice kOutletPressureBases[] = {{kAbsoluteBasis, "绝压"},
                                                       {kGaugeBasis, "表压"}};

// The relief conditions, in the order messages, the case file and --json list them. A known
// relief rate is a mass flow or (gas only) a volume flow: one text, the source chosen with it.
inline constexpr InputRow<ReliefConditions> kReliefInputs[] = {
    {"ReliefRate",
     "relief-rate",
     "relief-rate",
     "knownReliefRate",
     "已知安全泄放量Ws",
     "kg/h",
     "",
     "工艺或设计条件给定的安全泄放量；泄放量来源选“已知”时填写",
     std::nullopt,
     kBothWindows,
     {&ReliefConditions::reliefRate,
      [](ReliefConditions& c) { c.rateSource = ReliefRateSource::MassFlow; },
      [](const ReliefConditions& c) { return c.rateSource == ReliefRateSource::MassFlow; }}},
    {"ReliefRate",
     "relief-rate",
     "volume-flow",
     "knownVolumeFlow",
     "已知体积流量Qv",
     "Nm³/h",
     "",
     "工艺条件给定的标准状态（0℃、101.325kPa）体积流量，按Ws=Qvρ'换算为质量流量",
     std::nullopt,
     WindowBit(CaseWindow::Gas),
     {&ReliefConditions::reliefRate,
      [](ReliefConditions& c) { c.rateSource = ReliefRateSource::VolumeFlow; },
      [](const ReliefConditions& c) { return c.rateSource == ReliefRateSource::VolumeFlow; }}},
    {"ReliefRateUnit",
     "relief-rate-unit",
     "relief-rate-unit",
     "reliefRateUnit",
     "泄放量单位",
     "",
     "",
     "已知泄放量的单位：质量流量kg/h（默认）、t/h或kg/s；体积流量Nm³/h（默认）、Nm³/min或"
     "泄放状态下的m³/h（按泄放压力Pd、温度t与Z下的密度ρ换算）；计算一律换算为kg/h",
     std::nullopt,
     kBothWindows,
     {&ReliefConditions::rateUnit},
     kRateUnitChoices},
    {"DischargeCoefficient",
     "discharge-coefficient",
     "discharge-coefficient",
     "dischargeCoefficient",
     "额定泄放系数K",
     "",
     "0.65",
     "按安全阀制造厂提供的额定泄放系数；空白为0.65",
     std::nullopt,
     kBothWindows,
     {&ReliefConditions::dischargeCoefficient}},
    {"OutletPressure",
     "outlet-pressure",
     "outlet-pressure",
     "outletPressure",
     "排放侧压力P0",
     "MPa",
     "0.12",
     "安全阀排放侧（出口侧）的压力，按所选基准（绝压或表压）；空白为0.12MPa（绝压）",
     std::nullopt,
     kBothWindows,
     {&ReliefConditions::outletPressure}},
    {"OutletPressureBasis",
     "outlet-pressure-basis",
     "outlet-pressure-basis",
     "outletPressureBasis",
     "排放侧压力P0的基准",
     "",
     "",
     "排放侧压力P0是绝压（默认）还是表压；表压按P0+0.1MPa计算",
     std::nullopt,
     kBothWindows,
     {&ReliefConditions::outletPressureBasis},
     kOutletPressureBases},
    {"SetPressure",
     "set-pressure",
     "set-pressure",
     "setPressure",
     "整定压力ps",
     "MPa",
     "",
     "安全阀的整定压力（表压），泄放压力Pd=1.1ps+0.1；空白为设计压力P",
     std::nullopt,
     kBothWindows,
     {&ReliefConditions::setPressure}},
};

// The project data, in the order of its signing table (kProjectFields): each field's key is
// its dialog box's name, its option, its batch key and its name in the case file.
inline constexpr auto kProjectInputs = [] {
  std::array<InputRow<ProjectData>, kProjectFields.size()> rows{};
  for (std::size_t n = 0; n < kProjectFields.size(); ++n) {
    const ProjectField& field = kProjectFields[n];
    rows[n] = {field.key, field.key, field.key,    field.key,    field.caption, "",
               "",        "",        std::nullopt, kEveryWindow, {field.member}};
  }
  return rows;
}();

}  // namespace valdoria
