// What a Windows user meets that Linux does not show: statements go to the Documents known
// folder (also when the user moved it), and valdoria-calc takes Chinese texts and paths on
// its command line and writes UTF-8 that stays UTF-8 when redirected. Run under Wine with a
// Chinese user name and the Chinese system code page (scripts/windows/test.sh), where the
// narrow command line of a program is GBK and a path through it would be lost.
#include <gtest/gtest.h>

// clang-format off
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/atomic_save.h"
#include "platform/report_error.h"
#include "platform/statement_store.h"
#include "tests/support/read_docx.h"
#include "tests/support/run_calc.h"

namespace valdoria {
namespace {

using Json = nlohmann::json;

QString KnownDocumentsFolder() {
  PWSTR path = nullptr;
  QString folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DONT_VERIFY, nullptr, &path))) {
    folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
  }
  CoTaskMemFree(path);
  return folder;
}

TEST(WindowsStatementFolder, IsTheDocumentsKnownFolder) {
  const QString documents = KnownDocumentsFolder();
  ASSERT_FALSE(documents.isEmpty());
  EXPECT_EQ(QString::fromStdString(DefaultStatementFolder()),
            QDir(documents).filePath(QStringLiteral("计算书")));
  // The test prefix moves Documents away from the profile folder and says where to.
  const QString moved = qEnvironmentVariable("VALDORIA_MOVED_DOCUMENTS");
  if (!moved.isEmpty()) {
    EXPECT_EQ(QDir::cleanPath(documents), QDir::cleanPath(QDir::fromNativeSeparators(moved)));
  }
}

// The reason is the one of the call that failed: a folder that cannot be made because a file
// stands at its parent's name says so, with the path as Windows writes it.
TEST(WindowsStatementFolder, AFolderUnderAFileNamesTheFile) {
  const QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("文档"));
  QFile blocker(file);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const std::string folder = (file + QStringLiteral("/计算书")).toStdString();
  try {
    CreateFolders(folder);
    FAIL() << "no failure";
  } catch (const ReportError& error) {
    const std::string shown = QDir::toNativeSeparators(file).toStdString();
    EXPECT_EQ(std::string(error.what()), "无法建立保存计算书的文件夹“" + shown + "\\计算书”：“" +
                                             shown + "”是一个文件，不是文件夹。");
  }
}

// A folder that cannot be written (scripts/windows/test.sh makes one, immutable on the host,
// and names it in VALDORIA_UNWRITABLE_FOLDER): the reason is the permission, read at the call
// that failed, and a statement cannot be put there either.
TEST(WindowsStatementFolder, AnUnwritableFolderSaysNoPermission) {
  const QString unwritable = qEnvironmentVariable("VALDORIA_UNWRITABLE_FOLDER");
  if (unwritable.isEmpty()) GTEST_SKIP() << "VALDORIA_UNWRITABLE_FOLDER is not set";
  const QString shown =
      QDir::toNativeSeparators(QDir(unwritable).filePath(QStringLiteral("计算书")));
  const auto reasonOf = [](const std::string& message) {
    return message.find("没有写入权限") != std::string::npos ||
           message.find("只读文件系统") != std::string::npos;
  };
  try {
    CreateFolders(QDir(unwritable).filePath(QStringLiteral("计算书")).toStdString());
    FAIL() << "the folder was made";
  } catch (const ReportError& error) {
    const std::string message = error.what();
    EXPECT_EQ(message.rfind("无法建立保存计算书的文件夹“" + shown.toStdString() + "”：", 0), 0u)
        << message;
    EXPECT_TRUE(reasonOf(message)) << message;
  }
  const std::string file =
      QDir(unwritable).filePath(QStringLiteral("气体计算书.docx")).toStdString();
  try {
    SaveNewFile(file, "x");
    FAIL() << "the file was written";
  } catch (const ReportError& error) {
    EXPECT_TRUE(reasonOf(error.what())) << error.what();
  }
}

TEST(WindowsCommandLine, TakesChineseTextsAndPathsAndWritesUtf8) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.filePath(QStringLiteral("压力容器 安全阀"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString statement = QDir(folder).filePath(QStringLiteral("气体计算书.docx"));
  const CalcRun run = RunCalc({"gas", "--medium", QStringLiteral("空气"), "--pressure", "1.0",
                               "--temperature", "20", "--pipe-diameter", "50", "--velocity", "15",
                               "--json", "--report", QDir::toNativeSeparators(statement)});
  ASSERT_EQ(run.status, 0) << run.err;
  // Exactly one line, no carriage return: the bytes are the same as on Linux.
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
  const Json result = Json::parse(run.out);
  EXPECT_EQ(result.at("Ws"), "1534.249");
  EXPECT_EQ(result.at("A"), "231.206");
  EXPECT_EQ(result.at("dt"), "17.162");
  ASSERT_TRUE(QFileInfo::exists(statement));
  const Json docx = test::ReadDocx(statement.toStdString());
  ASSERT_TRUE(docx.contains("paragraphs"));
  std::string text;
  for (const Json& paragraph : docx.at("paragraphs"))
    text += paragraph.at("text").get<std::string>();
  EXPECT_NE(text.find("1534.249"), std::string::npos);
}

TEST(WindowsCommandLine, StoppedCalculationSaysWhyInUtf8) {
  const CalcRun run =
      RunCalc({"gas", "--medium", QStringLiteral("其他气体"), "--pressure", "1", "--temperature",
               "20", "--pipe-diameter", "50", "--velocity", "15", "--molar-mass", "28",
               "--adiabatic-exponent", "1", "--compressibility", "1", "--json"});
  EXPECT_EQ(run.status, 1);
  // A JSON parser rejects text that is not UTF-8; the message names the input in Chinese.
  const Json result = Json::parse(run.out);
  const std::string error = result.at("error").get<std::string>();
  EXPECT_NE(error.find("绝热系数"), std::string::npos) << error;
  EXPECT_NE(run.err.find("绝热系数"), std::string::npos);
}

}  // namespace
}  // namespace valdoria
