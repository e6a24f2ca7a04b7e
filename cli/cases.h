// The command-line front end's cases: one calculation of either window from option texts,
// shared by the single-case commands and the batch.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace valdoria::cli {

// Option name without "--" → its text, exactly as if typed into the box.
using OptionMap = std::map<std::string, std::string>;

// A command line or a batch case that does not say what the contract allows.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CaseOutcome {
  bool computed = false;                    // false: the calculation stopped
  nlohmann::ordered_json json;              // the --json object (or {"error": …})
  std::string human;                        // the results as a person reads them
  std::string error;                        // the message of a stopped calculation
  std::vector<std::string> reportFailures;  // error-policy messages of a written statement
};

// The window a case belongs to: "gas" or "liquefied".
CaseOutcome RunGasCase(const OptionMap& options);
CaseOutcome RunLiquefiedCase(const OptionMap& options);

// The option names each window accepts (besides "json" and "report").
const std::vector<std::string>& GasOptionNames();
const std::vector<std::string>& LiquefiedOptionNames();

}  // namespace valdoria::cli
