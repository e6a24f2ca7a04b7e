#include "cli/case_support.h"

#include <algorithm>
#include <optional>

#include "calc/valve_sizes.h"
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
                    VariableTexts variables, const CalcValue& dtForValve) {
  CaseOutcome outcome;
  outcome.computed = true;
  outcome.ws = ws;
  outcome.a = a;
  outcome.dt = dt;
  outcome.variables = std::move(variables);
  // The recommendation the statement would close with, for the dt shown.
  std::optional<double> value = dtForValve.TryNumeric();
  std::optional<StandardValveSize> size;
  if (value) size = FindStandardValveSize(*value);
  outcome.valveOutOfRange = !size;
  if (size) {
    outcome.valveDo = size->doMm;
    outcome.valveDn = size->dn;
  }
  return outcome;
}

CaseOutcome Stopped(const CalcError& error) {
  CaseOutcome outcome;
  outcome.error = error.message();
  return outcome;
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
