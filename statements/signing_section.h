// The signing block of a statement: after the last paragraph of the body, a ruled table of the
// project data and the 签署栏. Its first rows name the plant, the vessel and the statement
// (工程名称, 设备名称, 设备位号 with 计算书编号, 版次 and 日期 beside them); then a heading row
// and one row for each of 设计, 校核 and 审核, with the name, a cell to sign in and a cell for
// the date of signing. A statement whose case has no project data gets nothing, so it is
// exactly as before. A statement of release 2.0.0 is signed as that release signed it: a
// two-column list of caption and value, one row a field.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "calc/project_data.h"
#include "report/report_procedure.h"
#include "statements/wording_history.h"

namespace valdoria {

// The columns' widths, twips: together the A4 text width (11906 − 2 × 1800). Caption, value
// (or name), caption (or the cell to sign in), value (or the date of signing): a caption of
// five characters of the body's 15 pt and Word's cell margins (2 × 108 twips) fit on one line,
// and so does a date as YYYY-MM-DD.
inline constexpr std::array<int, 4> kSigningColumns = {1650, 2656, 1900, 2100};
// A signing row's least height, twips (8 mm), room for a signature; the other rows are as
// high as their text.
inline constexpr int kSigningRowTwips = 454;

// Release 2.0.0's table: caption and value, each row 1 cm.
inline constexpr std::array<int, 2> kSigningColumns2_0 = {2000, 6306};
inline constexpr int kSigningRowTwips2_0 = 567;

struct SigningTable {
  std::vector<std::vector<std::string>> rows;  // none when no field is filled
  std::vector<int> columnTwips;
  std::vector<int> rowTwips;  // one per row
};

// The table of the data: each value without its surrounding blanks (an empty one is an empty
// cell); no rows when no field is filled.
SigningTable SigningTableOf(const ProjectData& data,
                            StatementWording wording = StatementWording::Current);

// When some field is filled: an empty paragraph to set the block off from the body, then the
// table, in the body's font, each one step under the report error policy.
void WriteSigningSection(ReportWriter& w, const ProjectData& data,
                         StatementWording wording = StatementWording::Current);

}  // namespace valdoria
