// The statement's lines on the stated relief conditions, in section 一.
#pragma once

#include <string>
#include <vector>

#include "calc/relief/relief_conditions.h"

namespace valdoria {

// The lines section 一 of a statement gives for the conditions that are not at their default,
// in this order: relief rate, K, P0, ps. E.g. "已知安全泄放量：Ws=5000kg/h",
// "额定泄放系数：K=0.75（安全阀制造厂提供）", "排放侧压力：P0=0.25MPa（绝压）",
// "整定压力：ps=1.44MPa". Each value is printed as the number read (so " 0.750" prints 0.75); a
// text that is not a number prints as typed (such a case does not calculate). No superscripts.
// outletPressureShown: the layout prints P0 in a line of its own, so a stated P0 gets no
// second line.
// A stated rate as the lines print it before their unit of the calculation: "5000", or in a unit
// of its own "60t/h=60000" (kg/h follows), "1.5Nm³/min=90" (Nm³/h follows).
std::string StatedRate(const ReliefConditions& conditions);
// A stated P0 with its basis: "0.25MPa（绝压）", or "0.15MPa（表压）=0.25MPa（绝压）".
std::string StatedOutletPressure(const ReliefConditions& conditions);

std::vector<std::string> ReliefConditionLines(const ReliefConditions& conditions,
                                              bool outletPressureShown = false);

}  // namespace valdoria
