// The frame both statements run: open the document, hand the focus back to the window, type
// the centred title block; then the left-aligned body paragraph by paragraph; after the
// statement's own formatting pass, the page header and the release of the document.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "report/report_procedure.h"

namespace valdoria {

// OpenReport, takeFocus (when given) as one step, then paragraphs 1 and 2: "Valdoria说明书" and
// "《GB150附录B》", centred, 25-point 宋体, plain.
void OpenStatement(ReportWriter& w, const std::function<void()>& takeFocus);

// Left-aligned 15-point 楷体_GB2312, then one paragraph per text, from paragraph 3 on; an empty
// text is an empty paragraph, so later numbers never shift.
void TypeStatementBody(ReportWriter& w, std::span<const std::string> paragraphs);

// The header "ValdoriaV2.0", then CloseReport.
void CloseStatement(ReportWriter& w);

}  // namespace valdoria
