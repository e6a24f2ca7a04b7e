// The command-line front end's cases: one calculation of either window from option texts,
// shared by the single-case commands and the batch.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/review.h"

namespace valdoria::cli {

// Option name without "--" → its text, exactly as if typed into the box.
using OptionMap = std::map<std::string, std::string, std::less<>>;

// A command line or a batch case outside the usage valdoria-calc prints: an unknown option, a
// missing value, an unknown medium or vessel.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A module variable's text form, nullopt when it is Empty.
using VariableTexts = std::vector<std::pair<std::string_view, std::optional<std::string>>>;

struct CaseOutcome {
  bool computed = false;  // false: the calculation stopped
  std::string ws;         // the result boxes' texts, as the window shows them
  std::string a;
  std::string dt;
  VariableTexts variables;
  bool valveOutOfRange = false;  // else the recommended standard valve:
  int valveDo = 0;               //   throat diameter do, mm
  int valveDn = 0;               //   nominal size DN
  // Valve count: how many valves of size valveDo/valveDn (1 within range); 0 when dt gives
  // none (out of range and no count: no size either).
  int valveCount = 0;
  std::vector<ReviewNote> notes;            // what to check before trusting the results
  std::string error;                        // the message of a stopped calculation
  std::vector<std::string> reportFailures;  // error-policy messages of a written statement
  bool reportRequested = false;             // a statement was asked for …
  bool reportSaved = false;                 // … and its file was written
};

// The results as a person reads them, one a line, with units, then each note as a line
// "校核提示：…".
std::string HumanText(const CaseOutcome& outcome);
// Appends the --json object of the outcome (with "line" first when line > 0), or
// {"error": …} for a stopped calculation; "reportFailures": […] when steps of a requested
// statement failed (its file was not written when the save is among them). Texts that are not
// valid UTF-8 are repaired.
void AppendJson(std::string& out, const CaseOutcome& outcome, long line = 0);
// Appends {"line": N, "error": "…"}.
void AppendErrorJson(std::string& out, long line, std::string_view message);

// The window a case belongs to: "gas" or "liquefied".
CaseOutcome RunGasCase(const OptionMap& options);
CaseOutcome RunLiquefiedCase(const OptionMap& options);

// The option names each window accepts (besides "json" and "report").
const std::vector<std::string>& GasOptionNames();
const std::vector<std::string>& LiquefiedOptionNames();

}  // namespace valdoria::cli
