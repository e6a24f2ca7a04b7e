// The signing block of a statement: the project data (工程名称 … 日期) after the last paragraph
// of the body, as a ruled table of two columns, caption and value, whose rows leave room to
// sign by 设计, 校核 and 审核. A statement whose case has no project data gets nothing, so it
// is exactly as before.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "calc/project_data.h"
#include "report/report_procedure.h"

namespace valdoria {

// The columns' widths, twips: together the A4 text width (11906 − 2 × 1800).
inline constexpr std::array<int, 2> kSigningColumns = {2000, 6306};
// A row's least height, twips (1 cm), room for a signature.
inline constexpr int kSigningRowTwips = 567;

// The table's rows, {caption, value} in kProjectFields order, each value without its
// surrounding blanks (an empty one is an empty cell); no rows when no field is filled.
std::vector<std::vector<std::string>> SigningRows(const ProjectData& data);

// When some field is filled: an empty paragraph to set the block off from the body, then the
// table, in the body's font, each one step under the report error policy.
void WriteSigningSection(ReportWriter& w, const ProjectData& data);

}  // namespace valdoria
