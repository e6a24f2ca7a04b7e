// Saving a finished statement and showing it to the user.
//
// StatementStore writes "<title>-YYYYMMDD-HHMMSS.docx" (local time) into a folder, by default
// the user's documents folder's "计算书", created when missing. An existing file is never
// overwritten: "-2", "-3", … are added. Every file is written by SaveNewFile (atomic_save.h):
// whole or not at all, published by an operation that cannot replace a file, so two
// statements saved at once cannot take the same name, and a failure leaves nothing behind.
// The saved file is then handed to a StatementOpener (the desktop's default application for
// .docx, in the windows).
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/report_error.h"

namespace valdoria {

// Where a finished statement goes at CloseReport.
class StatementTarget {
 public:
  virtual ~StatementTarget() = default;
  // Writes the file; returns its path (UTF-8). title: "气体计算书" or "液化气体计算书"; bytes:
  // the whole file in the writer's format. ReportError on failure, and then nothing is left
  // behind.
  virtual std::string Save(const std::string& title, const std::string& bytes) = 0;
  // Shows the saved file to the user; ReportError naming the path on failure.
  virtual void Open(const std::string& path) = 0;
};

class StatementOpener {
 public:
  virtual ~StatementOpener() = default;
  // Shows the file; ReportError whose description names the path on failure.
  virtual void Open(const std::string& path) = 0;
};

// The default folder for statements: <documents>/计算书 (UTF-8). Empty when there is no
// trustworthy documents folder (HOME unset, empty or relative, and no existing absolute
// documents folder): a store on it then fails each save with a message saying so, and no
// folder is ever made at the file-system root or below the working directory.
std::string DefaultStatementFolder();

class StatementStore : public StatementTarget {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // opener nullptr: saved files are not opened. clock: the time of the file name.
  explicit StatementStore(std::string folder = DefaultStatementFolder(),
                          StatementOpener* opener = nullptr, Clock clock = {});

  std::string Save(const std::string& title, const std::string& bytes) override;
  void Open(const std::string& path) override;

 private:
  std::string folder_;
  StatementOpener* opener_;
  Clock clock_;
};

// One given file, written by SaveNewFile and only when nothing stands at its path yet (a
// statement never replaces a file, nor follows a link there); nothing is opened (the command
// line's --report).
class StatementFile : public StatementTarget {
 public:
  explicit StatementFile(std::string path) : path_(std::move(path)) {}
  std::string Save(const std::string& title, const std::string& bytes) override;
  void Open(const std::string&) override {}

 private:
  std::string path_;
};

}  // namespace valdoria
