#pragma once

#include <istream>
#include <ostream>

namespace valdoria::cli {

// Sizes one valve per JSON line of `in` and writes one JSON line per case to `out`, in order:
// the --json object of the case with its "line" number, or {"line": N, "error": "…"} for a
// line that is not a case or whose calculation stopped; the batch goes on either way. Blank
// lines are skipped. Streams: nothing is kept from one line to the next. Returns the exit
// status: 0 when every line computed, 1 otherwise.
int RunBatch(std::istream& in, std::ostream& out);

}  // namespace valdoria::cli
