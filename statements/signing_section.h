// The signing block of a statement: the project data (工程名称 … 日期) after the last paragraph
// of the body, with room for the signatures of 设计, 校核 and 审核. A statement whose case has no
// project data gets nothing, so it is exactly as before.
#pragma once

#include <string>
#include <vector>

#include "calc/project_data.h"
#include "report/report_procedure.h"

namespace valdoria {

// What an empty field prints, a line to write on.
inline constexpr char kSigningBlank[] = "________";

// The block's paragraphs (an empty one first, to set it off from the body); empty when no field
// is filled. Fields are printed without their surrounding blanks; an empty one as kSigningBlank.
std::vector<std::string> SigningLines(const ProjectData& data);

// Types SigningLines in the body's font, one step each under the report error policy.
void WriteSigningSection(ReportWriter& w, const ProjectData& data);

}  // namespace valdoria
