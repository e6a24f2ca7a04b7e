// The two closing lines of a statement that recommend a standard valve (calc/valve_sizes.h).
#pragma once

#include <string>

#include "calc/calc_value.h"
#include "calc/valve_sizes.h"
#include "report/report_procedure.h"

namespace valdoria {

struct ValveSizeLines {
  std::string doLine;       // first closing line
  std::string dnLine;       // second closing line; empty when out of range
  bool outOfRange = false;  // the caller colours the paragraph of doLine red
};

// The closing lines for dt, each comparison a test under the report error policy. The numeric
// value of dt: Empty 0, Integer and Number themselves, a Text read strictly as a whole number;
// a Text that is not a number (the empty text too) cannot be compared: each comparison is
// reported and counts as holding, so the result is row 1 replaced by the out-of-range lines,
// after two reports.
ValveSizeLines SelectValveSize(const CalcValue& dt, ReportProcedure& procedure);

}  // namespace valdoria
