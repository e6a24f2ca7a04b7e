#include "cli/verify/verify.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cli/cases/case_support.h"
#include "cli/cases/cases.h"
#include "cli/language.h"
#include "cli/pdf_module_loader.h"

namespace valdoria::cli {

std::string VerdictJson(const std::string& file, const VerifyReport& report) {
  nlohmann::ordered_json json;
  json["file"] = file;
  static const char* const kVerdicts[] = {"consistent", "inconsistent", "unreadable"};
  json["verdict"] = report.encrypted ? "encrypted" : kVerdicts[static_cast<int>(report.verdict)];
  json["exit"] = static_cast<int>(report.verdict);
  json["message"] = report.verdict == Verdict::Consistent ? VerdictHeadline(report)
                                                          : report.reason + ComparedNote(report);
  if (report.verdict != Verdict::Unreadable) {
    json["window"] = report.window;
    json["version"] = report.caseVersion;
    json["textChecked"] = report.textChecked;
    if (report.pdf) json["pagesChecked"] = report.pagesChecked;
  }
  if (report.checked && report.verdict != Verdict::Unreadable) {
    const VerifyChecked& c = *report.checked;
    nlohmann::ordered_json checked;
    checked["window"] = c.window;
    checked["medium"] = c.medium;
    nlohmann::ordered_json results = nlohmann::ordered_json::object();
    for (const VerifyChecked::Result& r : c.results) {
      results[r.id] = {{"caption", r.caption}, {"text", r.text}, {"unit", r.unit}};
    }
    checked["results"] = std::move(results);
    checked["valve"] = c.valve ? nlohmann::ordered_json{{"do", c.valve->doMm}, {"dn", c.valve->dn}}
                               : nlohmann::ordered_json();
    checked["line"] = CheckedLine(report);
    json["checked"] = std::move(checked);
  }
  json["causes"] = nlohmann::ordered_json::array();
  for (ReadFinding finding : report.findings) json["causes"].push_back(ReadFindingCode(finding));
  for (VerifyCause cause : report.causes) json["causes"].push_back(CauseCode(cause));
  json["differences"] = nlohmann::ordered_json::array();
  for (const VerifyDifference& d : report.differences) {
    nlohmann::ordered_json item;
    item["paragraph"] =
        d.paragraph == 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(d.paragraph);
    item["quantity"] = d.quantity;
    item["statement"] = d.inStatement;
    item["computed"] = d.computed;
    item["text"] = d.message;
    json["differences"].push_back(std::move(item));
  }
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The verdict, then what it was reached on, then the differences.
std::string VerdictWithChecked(const VerifyReport& report) {
  std::string text = VerdictText(report);
  const std::string checked = CheckedLine(report);
  if (checked.empty()) return text;
  const std::size_t end = text.find('\n');
  return end == std::string::npos ? text + "\n" + checked
                                  : text.substr(0, end) + "\n" + checked + text.substr(end);
}

namespace {

// A text for the terminal: its lines as they are, what the file or the command line put in
// them with its control characters escaped (a statement's text or a file name may hold an
// escape sequence that would drive the terminal).
std::string Shown(std::string_view text) {
  std::string out;
  for (std::size_t from = 0;;) {
    const std::size_t end = text.find('\n', from);
    out += EscapeControls(text.substr(from, end - from));
    if (end == std::string_view::npos) return out;
    out += '\n';
    from = end + 1;
  }
}

}  // namespace

int RunVerify(const std::vector<std::string>& args,
              const std::function<void(std::string_view)>& write) {
  bool json = false;
  std::vector<std::string> files;
  bool options = true;
  for (const std::string& arg : args) {
    if (options && arg == "--json") {
      json = true;
    } else if (options && arg == "--") {
      options = false;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      const std::string shown = EscapeControls(arg);
      throw UsageError(Say("unknown option " + shown + " for verify", "verify 没有选项 " + shown));
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) {
    throw UsageError(Say("verify needs at least one FILE.docx", "verify 至少需要一个 文件.docx"));
  }
  int worst = 0;
  for (const std::string& file : files) {
    // A PDF is checked by redrawing its case with the PDF writer, loaded when a PDF needs it.
    const VerifyReport report = VerifyStatementFile(
        file, [](const ReportDocument& document, const StatementMetadata& metadata) {
          return StatementFormatFor(".pdf").Serialize(document, metadata);
        });
    worst = std::max(worst, static_cast<int>(report.verdict));
    if (json) {
      write(VerdictJson(file, report) + '\n');
    } else if (files.size() == 1) {
      write(Shown(VerdictWithChecked(report)) + '\n');
    } else {
      std::string text = Shown(VerdictWithChecked(report));
      for (std::size_t at = text.find('\n'); at != std::string::npos;
           at = text.find('\n', at + 3)) {
        text.replace(at, 1, "\n  ");
      }
      write(EscapeControls(file) + "：" + text + '\n');
    }
  }
  return worst;
}

int RunVerify(const std::vector<std::string>& args, std::ostream& out) {
  return RunVerify(args, [&out](std::string_view text) { out << text; });
}

}  // namespace valdoria::cli
