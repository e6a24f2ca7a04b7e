// What more than one window kind declares alike, written once: an input's option, id, caption,
// unit and tip where every kind that has it shows the same (设计压力P, 设计温度t; the gas's M, k
// and Z, whose tips each window words for its own gas), and a result's id, caption and unit. A
// kind's row takes these and adds its own box, typical value, range, readers and field.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calc/review/plausibility.h"
#include "case/kinds/input_row.h"

namespace valdoria {

struct SharedInput {
  std::string_view option;
  std::string_view id;
  std::string_view caption;
  std::string_view unit;
  std::string_view tip;  // empty: each kind's row gives its own
};

inline constexpr SharedInput kDesignPressureInput{
    "pressure", "designPressure", "设计压力P", "MPa",
    "容器的设计压力（表压），取自容器的设计条件或图样"};
inline constexpr SharedInput kDesignTemperatureInput{"temperature", "designTemperature",
                                                     "设计温度t", "℃",
                                                     "容器的设计温度，取自容器的设计条件或图样"};
inline constexpr SharedInput kMolarMassInput{"molar-mass", "molarMass", "气体摩尔质量M", "kg/kmol",
                                             ""};
inline constexpr SharedInput kAdiabaticExponentInput{"adiabatic-exponent", "adiabaticExponent",
                                                     "气体绝热系数k", "", ""};
inline constexpr SharedInput kCompressibilityInput{"compressibility", "compressibility",
                                                   "气体压缩系数Z", "", ""};

// A kind's row of a shared input, in its box `control` (the case file names the text alike);
// `tip` where the shared input leaves the tip to the kind.
template <class Part>
constexpr InputRow<Part> SharedRow(std::string_view control, const SharedInput& input,
                                   std::string_view typical, std::optional<Plausible> plausible,
                                   ReadMask readBy, TextField<Part> field,
                                   std::string_view tip = {}) {
  return {control,       control,    input.option, input.id,
          input.caption, input.unit, typical,      tip.empty() ? input.tip : tip,
          plausible,     readBy,     field};
}

struct SharedResult {
  std::string_view id;
  std::string_view caption;
  std::string_view unit;
};

inline constexpr SharedResult kReliefRateWsResult{"reliefRate", "安全泄放量Ws", "kg/h"};
inline constexpr SharedResult kDischargeAreaResult{"dischargeArea", "最小排放面积A", "mm²"};
inline constexpr SharedResult kThroatDiameterResult{"throatDiameter", "安全喉径dt", "mm"};

// A kind's row of a shared result, in its box `control`.
template <class Case>
constexpr ResultRow<Case> SharedResultRow(std::string_view control, const SharedResult& result,
                                          std::string Case::*text) {
  return {control, result.id, result.caption, result.unit, text};
}

}  // namespace valdoria
