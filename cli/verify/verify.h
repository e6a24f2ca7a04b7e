// valdoria-calc verify: the verdicts of case/verify.h, one a file, as text or as JSON lines.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "case/verify.h"

namespace valdoria::cli {

using valdoria::CauseCode;
using valdoria::Verdict;
using valdoria::VerdictText;
using valdoria::VerifyCause;
using valdoria::VerifyDifference;
using valdoria::VerifyReport;
using valdoria::VerifyStatement;
using valdoria::VerifyStatementFile;

// One JSON object, no line break.
std::string VerdictJson(const std::string& file, const VerifyReport& report);

// `verify FILE... [--json]`: one verdict per file (prefixed with the file's name when there
// are several), or one JSON line per file, each handed to `write` as soon as it is reached.
// Returns the worst verdict as the exit status. UsageError without files.
int RunVerify(const std::vector<std::string>& args,
              const std::function<void(std::string_view)>& write);
int RunVerify(const std::vector<std::string>& args, std::ostream& out);

}  // namespace valdoria::cli
