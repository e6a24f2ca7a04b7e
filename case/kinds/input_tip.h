// The tool tip of a declared input, made from its row alone: what the box holds and its unit,
// the range a value of it is reviewed against and a typical value, where the value comes from
// (the row's tip), and whether the media library fills it. Every window shows its boxes' tips
// from here, so a row added or changed brings its help with it.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "calc/review/plausibility.h"
#include "case/kinds/input_row.h"

namespace valdoria {

// "0.1～35MPa"; a range open below says so: "大于1、不超过1.67".
inline std::string RangeText(const PlausibleRange& range) {
  const std::string unit(range.unit);
  if (range.lowOpen) {
    return "大于" + Rounded(range.low) + unit + "、不超过" + Rounded(range.high) + unit;
  }
  return Rounded(range.low) + "～" + Rounded(range.high) + unit;
}

// One line a piece:
//   设计压力P，单位MPa
//   常见范围0.1～35MPa，超出时计算后给出校核提示；典型值1MPa
//   容器的设计压力（表压），取自设计条件或图样
//   可用“介质库”按所选介质填入，填入后仍可修改
// `filledBoxes` are the controls a pick of the media library fills in the row's window.
template <class Part>
std::string InputTip(const InputRow<Part>& row,
                     std::span<const std::string_view> filledBoxes = {}) {
  std::string tip(row.caption);
  if (!row.unit.empty()) tip += "，单位" + std::string(row.unit);
  std::string values;
  if (row.plausible) {
    values = "常见范围" + RangeText(RangeOf(*row.plausible)) + "，超出时计算后给出校核提示";
  }
  if (!row.typical.empty()) {
    if (!values.empty()) values += "；";
    values += "典型值" + std::string(row.typical) + std::string(row.unit);
  }
  if (!values.empty()) tip += "\n" + values;
  if (!row.tip.empty()) tip += "\n" + std::string(row.tip);
  if (std::find(filledBoxes.begin(), filledBoxes.end(), row.control) != filledBoxes.end()) {
    tip += "\n可用“介质库”按所选介质填入，填入后仍可修改";
  }
  return tip;
}

}  // namespace valdoria
