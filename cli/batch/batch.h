#pragma once

#include <cstddef>
#include <stdexcept>

#include "cli/batch/stream_io.h"

namespace valdoria::cli {

struct BatchSettings {
  // The longest line that is a case, without its line feed; a longer one is that line's error.
  std::size_t lineLimit = std::size_t{1} << 20;
  // False: a case's "report" is ignored and no statement is written (the fuzz harness).
  bool writeStatements = true;
  // Threads that compute the cases: the calling thread (which also reads and writes, and
  // computes whenever it would wait for an answer) and jobs − 1 more.
  unsigned jobs = 1;
  // The signal that asked the batch to stop, 0 while none did; null: the batch never stops.
  int (*stopSignal)() = nullptr;
};

// A batch stopped by a signal: what() says so and up to which line the answers went out.
class BatchStopped : public std::runtime_error {
 public:
  BatchStopped(int signal, const std::string& message)
      : std::runtime_error(message), signal_(signal) {}
  int signal() const { return signal_; }

 private:
  int signal_;
};

// Sizes one valve per JSON line of `in` and writes one JSON line per case to `out`, in order:
// the --json object of the case with its "line" number, or {"line": N, "error": "…"} for a
// line that is not a case (malformed, not an object, a key given twice, a NUL byte, longer
// than the limit) or whose calculation stopped; the batch goes on either way. Blank lines are
// skipped. Returns the exit status: 0 when every line computed, 1 otherwise. InputError and
// OutputError pass through (after what was answered went out).
//
// Lines are cut into blocks that the jobs compute in parallel; the answers go out in input
// order, and only a fixed number of blocks is in flight, so memory does not grow with the
// input. From a regular file the answers go out in large pieces; from anything else (a pipe, a
// terminal) every answer goes out before the next read waits, so a program can talk to the
// batch one case at a time. A case with "report" is computed and its statement made on a job
// like any other case; the files are saved on the calling thread, in input order, the files a
// block made together (their folder synced once for them; as durable as one by one). The first
// PDF statement's case runs on the calling thread, which starts Qt's application; later ones on
// the jobs. A statement's answer goes out once its file is
// saved, before the next block's statements are saved: two lines naming one file behave as one
// after the other (the second finds the name taken), and a stopped batch has answered every
// statement it wrote.
//
// When settings.stopSignal turns nonzero, no further line is started: the lines in progress
// finish, every answer up to the first line not computed goes out, and BatchStopped is thrown.
int RunBatch(ByteSource& in, ByteSink& out, const BatchSettings& settings = {});

}  // namespace valdoria::cli
