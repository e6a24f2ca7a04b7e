// valdoria-calc's PDF writer is the module valdoria-pdf, loaded only for a .pdf statement: from
// the executable's own folder or the installed library folder, never from the working
// directory; a missing or broken module is a clear message, a non-zero exit and no file, and
// .docx statements do not need it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

#include "tests/support/run_calc.h"

namespace valdoria {
namespace {

QStringList AirCase(const QString& report) {
  return {"gas", "--medium",   "air", "--pressure", "1.0", "--temperature", "20", "--pipe-diameter",
          "50",  "--velocity", "15",  "--report",   report};
}

bool IsPdf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

// A copy of valdoria-calc in `folder`, with the module at `moduleFolder` (relative to it) or
// without it.
QString CopyOfCalc(const QString& folder, const QString& moduleFolder = {}) {
  EXPECT_TRUE(QDir().mkpath(folder));
  const QString calc = QDir(folder).filePath(QFileInfo(QStringLiteral(VALDORIA_CALC)).fileName());
  EXPECT_TRUE(QFile::copy(QStringLiteral(VALDORIA_CALC), calc));
  if (!moduleFolder.isNull()) {
    const QString target = QDir::cleanPath(folder + '/' + moduleFolder);
    EXPECT_TRUE(QDir().mkpath(target));
    EXPECT_TRUE(QFile::copy(QStringLiteral(VALDORIA_PDF_MODULE),
                            QDir(target).filePath(QFileInfo(VALDORIA_PDF_MODULE).fileName())));
  }
  return calc;
}

const std::string kMissing = "无法生成PDF计算书：找不到PDF模块";

TEST(PdfModule, WithoutItThePdfFailsClearlyAndTheDocxIsWritten) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString calc = CopyOfCalc(dir.filePath("bin"));
  const QString pdf = dir.filePath("s.pdf");
  const CalcRun run = RunCalc(AirCase(pdf), CalcOptions().Program(calc));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(kMissing), std::string::npos) << run.err;
  // The message names where the module belongs.
  EXPECT_NE(run.err.find(QFileInfo(VALDORIA_PDF_MODULE).fileName().toStdString()),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("1534.249"), std::string::npos) << run.out;  // the results still show
  EXPECT_FALSE(QFileInfo::exists(pdf));

  const QString docx = dir.filePath("s.docx");
  const CalcRun plain = RunCalc(AirCase(docx), CalcOptions().Program(calc));
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_TRUE(QFileInfo(docx).size() > 0);
}

// A module in the working directory, or on the library path's usual places relative to it,
// is never loaded.
TEST(PdfModule, TheWorkingDirectoryIsNotSearched) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString calc = CopyOfCalc(dir.filePath("bin"));
  const QString work = dir.filePath("work");
  ASSERT_TRUE(QDir().mkpath(work + "/lib/valdoria"));
  const QString name = QFileInfo(VALDORIA_PDF_MODULE).fileName();
  ASSERT_TRUE(QFile::copy(VALDORIA_PDF_MODULE, QDir(work).filePath(name)));
  ASSERT_TRUE(QFile::copy(VALDORIA_PDF_MODULE, QDir(work).filePath("lib/valdoria/" + name)));
  const CalcRun run = RunCalc(AirCase("s.pdf"), CalcOptions().Program(calc).In(work));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(kMissing), std::string::npos) << run.err;
  EXPECT_FALSE(QFileInfo::exists(QDir(work).filePath("s.pdf")));
}

TEST(PdfModule, FoundNextToTheExecutableAndInTheInstalledFolder) {
  for (const QString& moduleFolder :
       {QStringLiteral("."), QStringLiteral(VALDORIA_PDF_MODULE_RELATIVE_DIR)}) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString calc = CopyOfCalc(dir.filePath("bin"), moduleFolder);
    const QString pdf = dir.filePath("s.pdf");
    const CalcRun run = RunCalc(AirCase(pdf), CalcOptions().Program(calc).In(dir.path()));
    EXPECT_EQ(run.status, 0) << moduleFolder.toStdString() << ": " << run.err;
    EXPECT_TRUE(IsPdf(pdf)) << moduleFolder.toStdString();
  }
}

TEST(PdfModule, ABrokenModuleIsAMessageNotACrash) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString calc = CopyOfCalc(dir.filePath("bin"));
  QFile broken(dir.filePath("bin/" + QFileInfo(VALDORIA_PDF_MODULE).fileName()));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a library\n");
  broken.close();
  const QString pdf = dir.filePath("s.pdf");
  const CalcRun run = RunCalc(AirCase(pdf), CalcOptions().Program(calc));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("无法生成PDF计算书：无法加载PDF模块"), std::string::npos) << run.err;
  EXPECT_FALSE(QFileInfo::exists(pdf));
}

// One module serves every .pdf line of a batch, between .docx lines.
TEST(PdfModule, BatchLinesWritePdfAndDocx) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::string input;
  const QStringList names{"a.pdf", "b.docx", "c.PDF"};
  for (const QString& name : names) {
    input += R"({"window":"gas","medium":"air","pressure":"1.0","temperature":"20",)"
             R"("pipe-diameter":"50","velocity":"15","report":")" +
             QDir(dir.path()).filePath(name).toStdString() + "\"}\n";
  }
  const CalcRun run = RunCalc({"batch"}, CalcOptions().Input(input));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(IsPdf(dir.filePath("a.pdf")));
  EXPECT_TRUE(IsPdf(dir.filePath("c.PDF")));
  QFile docx(dir.filePath("b.docx"));
  ASSERT_TRUE(docx.open(QIODevice::ReadOnly));
  EXPECT_TRUE(docx.read(2) == "PK");
}

}  // namespace
}  // namespace valdoria
