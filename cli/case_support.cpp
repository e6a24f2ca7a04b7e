#include "cli/case_support.h"

#include <algorithm>
#include <optional>

#include "cli/pdf_module_loader.h"
#include "platform/statement_store.h"

namespace valdoria::cli {

std::string Get(const OptionMap& options, std::string_view name) {
  auto it = options.find(name);
  return it == options.end() ? std::string() : it->second;
}

void RejectUnknown(const OptionMap& options, const std::vector<std::string>& allowed) {
  for (const auto& [name, value] : options) {
    if (name == "report") continue;
    if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
      throw UsageError("unknown option --" + name);
    }
  }
}

VariableTexts Variables(const std::vector<std::pair<std::string_view, const CalcValue*>>& named) {
  VariableTexts out;
  out.reserve(named.size() + 1);
  for (const auto& [name, value] : named) {
    out.emplace_back(name, value->IsEmpty() ? std::nullopt : std::optional(value->TextForm()));
  }
  return out;
}

CaseOutcome Outcome(const std::string& ws, const std::string& a, const std::string& dt,
                    VariableTexts variables, const std::optional<StandardValveSize>& valve,
                    std::vector<ReviewNote> notes, const std::optional<ValveCount>& valveCount) {
  CaseOutcome outcome;
  outcome.computed = true;
  outcome.ws = ws;
  outcome.a = a;
  outcome.dt = dt;
  outcome.variables = std::move(variables);
  outcome.valveOutOfRange = !valve;
  if (valve) {
    outcome.valveDo = valve->doMm;
    outcome.valveDn = valve->dn;
  }
  // Valve count: out of range, the size the count is of.
  if (valveCount) {
    outcome.valveCount = valveCount->count;
    outcome.valveDo = valveCount->size.doMm;
    outcome.valveDn = valveCount->size.dn;
  }
  outcome.notes = std::move(notes);
  return outcome;
}

void AddProjectOptionNames(std::vector<std::string>& names) {
  for (const ProjectField& field : kProjectFields) names.emplace_back(field.key);
}

ProjectData ProjectDataOf(const OptionMap& options) {
  ProjectData data;
  for (const ProjectField& field : kProjectFields) data.*field.member = Get(options, field.key);
  return data;
}

CaseOutcome Stopped(const CalcError& error) {
  CaseOutcome outcome;
  outcome.error = error.message();
  return outcome;
}

std::string EscapeControls(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t n = 0; n < text.size(); ++n) {
    const auto byte = static_cast<unsigned char>(text[n]);
    if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else if (byte == 0xC2 && n + 1 < text.size() &&
               static_cast<unsigned char>(text[n + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[n + 1]) <= 0x9F) {
      // U+0080–U+009F, the C1 controls, in UTF-8.
      const auto code = static_cast<unsigned char>(text[++n]);
      out += "\\u00";
      out += kHex[code >> 4];
      out += kHex[code & 15];
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

void CheckReportName(const OptionMap& options) {
  const auto path = options.find("report");
  if (path == options.end()) return;
  // Escaping changes a text only where it holds a control character.
  const std::string escaped = EscapeControls(path->second);
  if (escaped == path->second) return;
  throw UsageError("--report 的文件名“" + escaped + "”含有控制字符，没有写入任何文件。");
}

void WriteRequestedStatement(const OptionMap& options, const std::string& title,
                             CaseOutcome& outcome,
                             const std::function<void(ReportWriter&)>& write) {
  auto path = options.find("report");
  if (path == options.end()) return;
  StatementFile file(path->second);
  CollectedMessages messages;
  ReportWriter writer(messages, &file, title, StatementFormatFor(path->second));
  write(writer);
  outcome.reportFailures = std::move(messages.shown);
  outcome.reportRequested = true;
  outcome.reportSaved = writer.savedPath().has_value();
}

}  // namespace valdoria::cli
