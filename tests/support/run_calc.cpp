#include "run_calc.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace valdoria {

std::vector<std::string> CalcRun::lines() const {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < this->out.size()) {
    std::size_t end = this->out.find('\n', start);
    if (end == std::string::npos) end = this->out.size();
    if (end > start) out.push_back(this->out.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

QString CalcProgram() {
  return QStringLiteral(VALDORIA_CALC);
}

CalcRun RunCalc(const QStringList& args, const CalcOptions& options) {
  QProcess process;
  if (!options.workingDirectory.isEmpty()) process.setWorkingDirectory(options.workingDirectory);
  QProcessEnvironment environment =
      options.environment ? *options.environment : QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("LC_ALL"), options.locale);
  process.setProcessEnvironment(environment);
  if (!options.outputFile.isEmpty()) process.setStandardOutputFile(options.outputFile);
  process.start(options.program.isEmpty() ? CalcProgram() : options.program, args);
  process.write(options.input.data(), static_cast<qint64>(options.input.size()));
  process.closeWriteChannel();
  const bool finished = process.waitForFinished(options.timeoutMs);
  EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit)
      << args.join(' ').toStdString();
  CalcRun run;
  run.status = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

}  // namespace valdoria
