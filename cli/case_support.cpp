#include "cli/case_support.h"

#include <algorithm>
#include <optional>

#include "report/valve_sizes.h"

namespace valdoria::cli {

std::string Get(const OptionMap& options, const std::string& name) {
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

Json Variables(const std::vector<std::pair<std::string_view, const CalcValue*>>& named) {
  Json out = Json::object();
  for (const auto& [name, value] : named) {
    out[std::string(name)] = value->IsEmpty() ? Json(nullptr) : Json(value->TextForm());
  }
  return out;
}

namespace {

// The recommendation the statement would close with, for the dt shown.
Json Valve(const CalcValue& dt) {
  std::optional<double> value = dt.TryNumeric();
  std::optional<StandardValveSize> size;
  if (value) size = FindStandardValveSize(*value);
  if (!size) return Json{{"outOfRange", true}};
  return Json{{"do", size->doMm}, {"DN", size->dn}};
}

}  // namespace

CaseOutcome Outcome(const std::string& ws, const std::string& a, const std::string& dt,
                    Json variables, const CalcValue& dtForValve) {
  CaseOutcome outcome;
  outcome.computed = true;
  outcome.json = Json{{"Ws", ws}, {"A", a}, {"dt", dt}};
  outcome.json["variables"] = std::move(variables);
  outcome.json["valve"] = Valve(dtForValve);
  outcome.human =
      "安全泄放量Ws = " + ws + " kg/h\n最小排放面积A = " + a + " mm²\n安全喉径dt = " + dt + " mm\n";
  return outcome;
}

CaseOutcome Stopped(const CalcError& error) {
  CaseOutcome outcome;
  outcome.error = error.message();
  outcome.json = Json{{"error", error.message()}};
  return outcome;
}

}  // namespace valdoria::cli
