// The one way a test runs valdoria-calc: its arguments, what it reads on standard input, and
// where and how it runs; the test gets its exit status and both outputs once it has ended.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace valdoria {

struct CalcRun {
  int status = -1;  // the exit status; -1 when it did not end normally
  std::string out;
  std::string err;

  // Standard output line by line, empty lines left out.
  std::vector<std::string> lines() const;
};

// How to run it: RunCalc(args, CalcOptions().Input(lines).In(folder)).
struct CalcOptions {
  std::string input;                               // standard input, closed after it
  QString program;                                 // empty: the valdoria-calc of this build
  QString workingDirectory;                        // empty: the test's
  std::optional<QProcessEnvironment> environment;  // nullopt: the test's
  // LC_ALL for the run: valdoria-calc's own messages are English under "C" (the default, so
  // that the tests read the same texts under Wine's Chinese locale) and Chinese under zh_CN.
  QString locale = QStringLiteral("C");
  QString outputFile;  // standard output goes there (e.g. /dev/full); empty: into `out`
  int timeoutMs = 120000;

  CalcOptions& Input(std::string text) {
    input = std::move(text);
    return *this;
  }
  CalcOptions& Program(QString path) {
    program = std::move(path);
    return *this;
  }
  CalcOptions& In(QString folder) {
    workingDirectory = std::move(folder);
    return *this;
  }
  CalcOptions& Locale(QString name) {
    locale = std::move(name);
    return *this;
  }
  CalcOptions& OutputTo(QString file) {
    outputFile = std::move(file);
    return *this;
  }
  CalcOptions& Environment(QProcessEnvironment variables) {
    environment = std::move(variables);
    return *this;
  }
};

// Runs the program and waits for it; a run that does not end in time or crashes fails the test.
CalcRun RunCalc(const QStringList& args, const CalcOptions& options = {});

// The valdoria-calc of this build.
QString CalcProgram();

}  // namespace valdoria
