#include "cli/batch/batch.h"

#include <condition_variable>
#include <csignal>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "cli/batch/case_reader.h"
#include "cli/cases/cases.h"
#include "cli/language.h"
#include "cli/pdf_module_loader.h"
#include "document/statement_format.h"
#include "platform/statement_store.h"

namespace valdoria::cli {

namespace {

// A block closes at this many lines or input bytes, whichever comes first.
constexpr std::size_t kBlockLines = 128;
constexpr std::size_t kBlockBytes = std::size_t{1} << 18;
// … or at this many lines that may ask for a statement, so that the statements of a batch
// spread over the jobs and a block's files stay few.
constexpr std::size_t kBlockStatements = 8;
// Answers go out once this much is pending (from a regular file).
constexpr std::size_t kWriteSize = std::size_t{1} << 16;

// The case a line holds; UsageError saying why when it holds none.
CaseFields ReadCase(std::string_view line) {
  if (line.find('\0') != std::string_view::npos)
    throw UsageError(Say("the line holds a NUL byte", "这一行含有NUL字节"));
  CaseFields fields = ReadCaseLine(line);
  if (!fields.syntax.empty()) throw UsageError(fields.syntax);
  if (!fields.problem.empty()) throw UsageError(fields.problem);
  if (!fields.window) {
    throw UsageError(Say("a case needs \"window\": \"gas\" or \"liquefied\"",
                         "算例需要 \"window\": \"gas\" 或 \"liquefied\""));
  }
  return fields;
}

CaseOutcome RunCase(const CaseFields& fields, StatementTarget* statement = nullptr) {
  if (const std::optional<CaseWindow> window = WindowNamed(*fields.window)) {
    return RunCase(*window, fields.options, statement);
  }
  throw UsageError(
      Say("\"window\" must be \"gas\" or \"liquefied\", not \"" + *fields.window + "\"",
          "\"window\" 应为 \"gas\" 或 \"liquefied\"，而不是 \"" + *fields.window + "\""));
}

// Appends the answer line of a computed case; false when it counts against the exit status.
bool AnswerOutcome(std::string& out, long number, const CaseOutcome& outcome) {
  try {
    AppendJson(out, outcome, number);
    out.push_back('\n');
    return outcome.computed && !(outcome.reportRequested && !outcome.reportSaved);
  } catch (const std::exception& error) {
    AppendErrorJson(out, number, error.what());
    out.push_back('\n');
    return false;
  }
}

// Appends the answer line of a case, computed now; false when it counts against the exit
// status.
bool AnswerCase(std::string& out, long number, const CaseFields& fields) {
  try {
    const CaseOutcome outcome = RunCase(fields);
    AppendJson(out, outcome, number);
    out.push_back('\n');
    return outcome.computed && !(outcome.reportRequested && !outcome.reportSaved);
  } catch (const std::exception& error) {
    AppendErrorJson(out, number, error.what());
    out.push_back('\n');
    return false;
  }
}

// The outcome of a case whose statement goes to `statement`; nullopt when the case is no case
// (UsageError), whose answer is then appended.
std::optional<CaseOutcome> ComputeCase(std::string& out, long number, const CaseFields& fields,
                                       StatementTarget& statement) {
  try {
    return RunCase(fields, &statement);
  } catch (const std::exception& error) {
    AppendErrorJson(out, number, error.what());
    out.push_back('\n');
    return std::nullopt;
  }
}

// A statement made on a job: the finished file's bytes, kept for the writer to save.
class HeldStatement final : public StatementTarget {
 public:
  explicit HeldStatement(std::string path) : path_(std::move(path)) {}
  std::string Save(const std::string&, const std::string& bytes) override {
    bytes_ = bytes;
    held_ = true;
    return path_;
  }
  void Open(const std::string&) override {}

  bool held() const { return held_; }
  std::string& path() { return path_; }
  std::string& bytes() { return bytes_; }

 private:
  std::string path_;
  std::string bytes_;
  bool held_ = false;
};

struct Line {
  long number;
  std::size_t begin;  // in Block::input
  std::size_t length;
  bool tooLong;
};

// A line whose statement the writer saves, and only then answers.
struct Statement {
  std::size_t index;  // in Block::lines
  // The case computed and the file made on a job, its bytes still to be saved. Until the first
  // PDF statement is written, a PDF statement's `outcome` is empty and its whole case runs on
  // the writer, on the thread that started the batch, where Qt's application must start.
  CaseFields fields;
  std::optional<CaseOutcome> outcome;
  std::string path;
  std::string bytes;
};

// Lines read in order, answered together by one job.
struct Block {
  std::string input;
  std::vector<Line> lines;
  std::size_t reportLines = 0;        // lines that name "report" (see RunBatch)
  std::string output;                 // the answers, each with its line feed, in line order
  std::vector<std::size_t> ends;      // for each line, where its answer ends in output
  std::vector<Statement> statements;  // in line order; each answer is missing from output
  bool failed = false;
  std::exception_ptr error;  // what stopped the job (out of memory), thrown by the writer
  bool done = false;         // under the pool's mutex once jobs run on threads

  void Clear() {
    input.clear();
    lines.clear();
    reportLines = 0;
    output.clear();
    ends.clear();
    statements.clear();
    failed = false;
    error = nullptr;
    done = false;
  }
};

void Compute(Block& block, const BatchSettings& settings) {
  try {
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
      const Line& line = block.lines[i];
      if (line.tooLong) {
        AppendErrorJson(
            block.output, line.number,
            Say("the line is longer than " + std::to_string(settings.lineLimit) + " bytes",
                "这一行超过" + std::to_string(settings.lineLimit) + "个字节"));
        block.output.push_back('\n');
        block.failed = true;
      } else {
        try {
          CaseFields fields =
              ReadCase(std::string_view(block.input).substr(line.begin, line.length));
          if (fields.options.Given(kReportOption)) {
            if (settings.writeStatements) {
              if (IsPdfFileName(fields.options.Text(kReportOption)) && !PdfWriterStarted()) {
                block.statements.push_back({i, std::move(fields), std::nullopt, {}, {}});
                block.ends.push_back(block.output.size());
                continue;
              }
              HeldStatement held(fields.options.Text(kReportOption));
              std::optional<CaseOutcome> outcome =
                  ComputeCase(block.output, line.number, fields, held);
              if (!outcome) {
                block.failed = true;
              } else if (held.held()) {
                block.statements.push_back({i, CaseFields{}, std::move(outcome),
                                            std::move(held.path()), std::move(held.bytes())});
                block.ends.push_back(block.output.size());
                continue;
              } else if (!AnswerOutcome(block.output, line.number, *outcome)) {
                // Nothing to save: the calculation stopped, or a step before the save failed.
                block.failed = true;
              }
              block.ends.push_back(block.output.size());
              continue;
            }
            fields.options.Clear(kReportOption);
          }
          if (!AnswerCase(block.output, line.number, fields)) block.failed = true;
        } catch (const std::exception& error) {
          AppendErrorJson(block.output, line.number, error.what());
          block.output.push_back('\n');
          block.failed = true;
        }
      }
      block.ends.push_back(block.output.size());
    }
  } catch (...) {
    block.error = std::current_exception();
  }
}

// The jobs: threads that compute blocks in the order they are pushed, helped by the calling
// thread while it waits for one.
class Pool {
 public:
  Pool(unsigned threads, const BatchSettings& settings) : settings_(settings) {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
  }
  ~Pool() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      closing_ = true;
    }
    work_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  void Push(Block& block) {
    if (threads_.empty()) {
      Compute(block, settings_);
      block.done = true;
      return;
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(&block);
    }
    work_.notify_one();
  }

  // Whether the block is computed. With `wait`, the calling thread computes blocks nobody has
  // started yet (the block itself, or the ones after it) until it is, and waits only when
  // every block pushed is in progress.
  bool Done(Block& block, bool wait) {
    if (threads_.empty()) return block.done;
    std::unique_lock<std::mutex> lock(mutex_);
    while (wait && !block.done) {
      if (queue_.empty()) {
        done_.wait(lock, [&] { return block.done; });
        break;
      }
      Block* next = queue_.front();
      queue_.pop_front();
      lock.unlock();
      Compute(*next, settings_);
      lock.lock();
      next->done = true;
    }
    return block.done;
  }

 private:
  void Run() {
    for (;;) {
      Block* block = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        work_.wait(lock, [&] { return closing_ || !queue_.empty(); });
        if (closing_) return;
        block = queue_.front();
        queue_.pop_front();
      }
      Compute(*block, settings_);
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        block->done = true;
      }
      done_.notify_all();
    }
  }

  const BatchSettings& settings_;
  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  std::deque<Block*> queue_;
  bool closing_ = false;
  std::vector<std::thread> threads_;
};

// Writes the blocks' answers in order, and saves the statements in order: the files that a
// block's jobs made are saved together (SaveStatementFiles: one sync of their folder), the case
// of a PDF statement before the first was written runs here; each statement's answer goes out
// once its file is saved.
class Writer {
 public:
  Writer(ByteSink& out, const BatchSettings& settings) : out_(out), settings_(settings) {}

  // False once a stop was asked for before a statement: nothing after it goes out.
  bool Take(Block& block) {
    if (halted_) return false;
    if (block.error) std::rethrow_exception(block.error);
    if (block.failed) status_ = 1;
    std::size_t from = 0;
    std::vector<Statement>& statements = block.statements;
    for (std::size_t first = 0; first < statements.size();) {
      const std::size_t index = statements[first].index;
      if (Stopped()) {
        pending_.append(block.output, from, block.ends[index] - from);
        if (index > 0) answered_ = block.lines[index - 1].number;
        halted_ = true;
        return false;
      }
      if (!statements[first].outcome) {
        pending_.append(block.output, from, block.ends[index] - from);
        from = block.ends[index];
        if (!AnswerCase(pending_, block.lines[index].number, statements[first].fields)) {
          status_ = 1;
        }
        answered_ = block.lines[index].number;
        Flush();
        ++first;
        continue;
      }
      // The files up to the next statement whose case runs here, saved together.
      std::size_t last = first;
      while (last < statements.size() && statements[last].outcome) ++last;
      std::vector<NewFile> files;
      files.reserve(last - first);
      for (std::size_t n = first; n < last; ++n) {
        files.push_back({statements[n].path, statements[n].bytes});
      }
      const std::vector<std::string> failures = SaveStatementFiles(files);
      for (std::size_t n = first; n < last; ++n) {
        Statement& statement = statements[n];
        pending_.append(block.output, from, block.ends[statement.index] - from);
        from = block.ends[statement.index];
        CaseOutcome& outcome = *statement.outcome;
        if (const std::string& failure = failures[n - first]; !failure.empty()) {
          outcome.reportFailures.push_back(failure);
          outcome.reportSaved = false;
        }
        const long number = block.lines[statement.index].number;
        if (!AnswerOutcome(pending_, number, outcome)) status_ = 1;
        answered_ = number;
      }
      Flush();
      first = last;
    }
    if (!block.lines.empty()) answered_ = block.lines.back().number;
    const std::string_view rest = std::string_view(block.output).substr(from);
    if (pending_.size() + rest.size() <= kWriteSize) {
      pending_.append(rest);
    } else {
      // A large piece goes out as it is, without a copy.
      Flush();
      out_.Write(rest);
    }
    return true;
  }

  void Flush() {
    if (pending_.empty()) return;
    out_.Write(pending_);
    pending_.clear();
  }

  int Stopped() const { return settings_.stopSignal != nullptr ? settings_.stopSignal() : 0; }
  int status() const { return status_; }
  long answered() const { return answered_; }

 private:
  ByteSink& out_;
  const BatchSettings& settings_;
  std::string pending_;
  int status_ = 0;
  long answered_ = 0;  // the last line whose answer is out or pending
  bool halted_ = false;
};

// "UTF-16" or "UTF-32" when the first line that is not blank shows the file is written so: its
// byte order mark, or the zero bytes the ASCII characters a case starts with have there
// (a JSON line starts with "{" or a blank, never with a zero byte of its own). Empty otherwise.
std::string_view WideEncoding(std::string_view line) {
  const auto startsWith = [&](std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
  };
  using namespace std::string_view_literals;
  if (startsWith("\xFF\xFE\0\0"sv) || startsWith("\0\0\xFE\xFF"sv)) return "UTF-32";
  if (startsWith("\xFF\xFE"sv) || startsWith("\xFE\xFF"sv)) return "UTF-16";
  if (line.size() < 2 || line.find('\0') == std::string_view::npos) return {};
  const auto zero = [&](std::size_t at) { return at < line.size() && line[at] == '\0'; };
  if (line.size() >= 4 && ((!zero(0) && zero(1) && zero(2) && zero(3)) ||
                           (zero(0) && zero(1) && zero(2) && !zero(3)))) {
    return "UTF-32";
  }
  if (zero(0) != zero(1)) return "UTF-16";
  return {};
}

std::string StopMessage(int signal, long answered) {
  const std::string name = signal == SIGINT    ? "SIGINT"
                           : signal == SIGTERM ? "SIGTERM"
                                               : std::to_string(signal);
  const std::string line = std::to_string(answered);
  return Say("the batch was stopped by signal " + name + ": answered up to line " + line +
                 "; the lines after it were not computed.",
             "批处理被信号" + name + "停止：已答复到第" + line + "行，其后的行没有计算。");
}

}  // namespace

int RunBatch(ByteSource& in, ByteSink& out, const BatchSettings& settings) {
  Writer writer(out, settings);
  std::vector<std::unique_ptr<Block>> spare;
  std::deque<std::unique_ptr<Block>> inFlight;
  std::unique_ptr<Block> current = std::make_unique<Block>();
  // Four blocks a job in flight: a block that takes long (steam cases) does not leave the
  // others without work while its answers hold up the ones after it.
  const std::size_t maxInFlight = settings.jobs > 1 ? 4 * std::size_t{settings.jobs} + 4 : 1;
  // Declared last, so that its threads end before the blocks they may hold go. The calling
  // thread is one of the jobs.
  Pool pool(settings.jobs > 1 ? settings.jobs - 1 : 0, settings);

  // Writes the computed blocks at the front, waiting for the first when `wait`.
  const auto writeDone = [&](bool wait) {
    while (!inFlight.empty() && pool.Done(*inFlight.front(), wait)) {
      std::unique_ptr<Block> block = std::move(inFlight.front());
      inFlight.pop_front();
      writer.Take(*block);
      block->Clear();
      spare.push_back(std::move(block));
    }
  };
  const auto submit = [&] {
    if (current->lines.empty()) return;
    while (inFlight.size() >= maxInFlight) writeDone(true);
    pool.Push(*current);
    inFlight.push_back(std::move(current));
    if (spare.empty()) {
      current = std::make_unique<Block>();
    } else {
      current = std::move(spare.back());
      spare.pop_back();
    }
    writeDone(false);
  };
  // Everything read so far is answered and out.
  const auto finish = [&] {
    submit();
    writeDone(true);
    writer.Flush();
  };

  long number = 0;
  bool encodingChecked = false;
  LineReader reader(in, settings.lineLimit);
  // Before the batch waits for more input, every answer goes out. Input that comes meanwhile
  // is read at once, the blocks still in flight going out later.
  reader.OnWait([&] {
    submit();
    while (!inFlight.empty() && !in.Ready()) {
      pool.Done(*inFlight.front(), true);
      writeDone(false);
    }
    if (inFlight.empty()) writer.Flush();
  });
  std::string_view text;
  for (;;) {
    LineReader::Kind kind;
    try {
      kind = reader.Next(text);
    } catch (const InputError&) {
      finish();  // what was answered goes out first
      throw;
    }
    if (const int signal = writer.Stopped()) {
      // No line is started any more; the ones in progress finish and go out in order.
      writeDone(true);
      writer.Flush();
      throw BatchStopped(signal, StopMessage(signal, writer.answered()));
    }
    if (kind == LineReader::Kind::kEnd) break;
    ++number;
    if (kind == LineReader::Kind::kLine &&
        text.find_first_not_of(" \t\r") == std::string_view::npos) {
      continue;
    }
    const bool tooLong = kind == LineReader::Kind::kTooLong;
    if (!encodingChecked) {
      // The first line that is not blank tells; said once for the file, not as a NUL byte on
      // every line.
      encodingChecked = true;
      if (const std::string_view encoding = tooLong ? std::string_view() : WideEncoding(text);
          !encoding.empty()) {
        const std::string name(encoding);
        throw InputError(Say("the batch file is " + name + "; save it as UTF-8",
                             "批处理文件是" + name + "编码，请存为UTF-8"));
      }
    }
    Block& block = *current;
    block.lines.push_back({number, block.input.size(), tooLong ? 0 : text.size(), tooLong});
    if (!tooLong) block.input.append(text);
    // Only a block whose first line names "report" is looked at further, so that a batch
    // without statements does not pay a search of every line.
    if (!tooLong && (block.lines.size() == 1 || block.reportLines > 0) &&
        text.find("\"report\"") != std::string_view::npos) {
      ++block.reportLines;
    }
    if (block.lines.size() >= kBlockLines || block.input.size() >= kBlockBytes ||
        block.reportLines >= kBlockStatements) {
      submit();
    }
  }
  finish();
  if (const int signal = writer.Stopped()) {
    // A signal during the last lines: they were finished and are out.
    throw BatchStopped(signal, StopMessage(signal, writer.answered()));
  }
  return writer.status();
}

}  // namespace valdoria::cli
