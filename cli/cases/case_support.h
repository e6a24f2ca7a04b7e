// Helpers shared by the cases of both windows.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/numbers/calc_value.h"
#include "calc/relief/valve_sizes.h"
#include "calc/review/review.h"
#include "case/project_data.h"
#include "cli/cases/cases.h"
#include "report/report_procedure.h"
#include "statements/case_note.h"

namespace valdoria::cli {

// UsageError for an option the window does not have ("report" is always allowed).
void RejectUnknown(const OptionMap& options, OptionSet allowed);
// Every module variable under its name: its text form, or nullopt when Empty.
VariableTexts Variables(const std::vector<std::pair<std::string_view, const CalcValue*>>& named);
// The result of a finished calculation, for --json and for people: the result boxes as they
// show, the variables, the recommended valve (nullopt: out of range) and the review notes.
CaseOutcome Outcome(const std::string& ws, const std::string& a, const std::string& dt,
                    VariableTexts variables, const std::optional<StandardValveSize>& valve,
                    std::vector<CaseNote> notes,
                    const std::optional<ValveCount>& valveCount = std::nullopt);
template <class Case>
CaseOutcome Outcome(const Case& shown, VariableTexts variables,
                    const std::optional<StandardValveSize>& valve, std::vector<CaseNote> notes,
                    const std::optional<ValveCount>& valveCount = std::nullopt) {
  return Outcome(shown.reliefRate, shown.dischargeArea, shown.throatDiameter, std::move(variables),
                 valve, std::move(notes), valveCount);
}
// Project data: the options --project, --equipment, --tag, --designer, --checker, --approver,
// --date (the batch keys of the same names), each as typed.
ProjectData ProjectDataOf(const OptionMap& options);
// UsageError when --report names a file with a control character (a line feed, ESC, …), which
// the message shows escaped; nothing has been written then.
void CheckReportName(const OptionMap& options);
// The text with every control character written as an escape: "\n", "\t", "\r", "\x1B",
// "\u0085".
std::string EscapeControls(std::string_view text);
// When --report names a file: writes the window's statement there through `write` (never over
// an existing file; PDF when the name ends ".pdf" in any case, .docx otherwise) and records its
// error-policy messages and whether the file was saved. With `statement`, the finished file's
// bytes go to it in place of the file (see RunCase).
void WriteRequestedStatement(const OptionMap& options, const std::string& title,
                             CaseOutcome& outcome, const std::function<void(ReportWriter&)>& write,
                             StatementTarget* statement = nullptr);

}  // namespace valdoria::cli
