#include "platform/statement_store.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <string>
#include <vector>

#include "report/report_procedure.h"
#include "tests/support/recording_opener.h"

namespace valdoria {
namespace {

std::chrono::system_clock::time_point FixedSecond() {
  return std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
}

std::string ReadAll(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll().toStdString();
}

void WriteStatement(StatementTarget& target, const std::string& title, CollectedMessages& shown,
                    std::optional<std::string>& path) {
  ReportWriter w(shown, &target, title);
  w.OpenReport();
  w.TypeParagraph(title);
  w.CloseReport();
  path = w.savedPath();
}

TEST(StatementStore, SameSecondGivesNewNamesAndOverwritesNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = QDir(dir.path()).filePath("文档/计算书");  // created on first save
  RecordingOpener opener;
  StatementStore store(folder.toStdString(), &opener, FixedSecond);

  // Someone else's file already holds the third name.
  const QString stamp =
      QDateTime::fromSecsSinceEpoch(1700000000, Qt::LocalTime).toString("yyyyMMdd-HHmmss");
  const QString third = QDir(folder).filePath("气体计算书-" + stamp + "-3.docx");
  ASSERT_TRUE(QDir().mkpath(folder));
  {
    QFile other(third);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not ours");
  }

  CollectedMessages shown;
  std::vector<std::string> paths;
  for (int k = 0; k < 3; ++k) {
    std::optional<std::string> path;
    WriteStatement(store, "气体计算书", shown, path);
    ASSERT_TRUE(path);
    paths.push_back(*path);
  }
  std::optional<std::string> liquefied;
  WriteStatement(store, "液化气体计算书", shown, liquefied);
  EXPECT_EQ(shown.shown, std::vector<std::string>{});

  const auto name = [&](const QString& file) { return QDir(folder).filePath(file).toStdString(); };
  EXPECT_EQ(paths, (std::vector<std::string>{name("气体计算书-" + stamp + ".docx"),
                                             name("气体计算书-" + stamp + "-2.docx"),
                                             name("气体计算书-" + stamp + "-4.docx")}));
  EXPECT_EQ(*liquefied, name("液化气体计算书-" + stamp + ".docx"));
  EXPECT_EQ(ReadAll(third), "not ours");
  for (const std::string& path : paths) {
    EXPECT_EQ(ReadAll(QString::fromStdString(path)).substr(0, 2), "PK") << path;
  }
  EXPECT_EQ(opener.opened.size(), 4u);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 5);  // no temporary files left
}

TEST(StatementStore, UnwritableFolderIsOneReportedFailureAndLeavesNoFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString blocker = QDir(dir.path()).filePath("documents");
  {
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  RecordingOpener opener;
  // Root can write anywhere, so the folder is made impossible: its parent is a regular file.
  StatementStore store(QDir(blocker).filePath("计算书").toStdString(), &opener, FixedSecond);
  CollectedMessages shown;
  std::optional<std::string> path;
  WriteStatement(store, "气体计算书", shown, path);
  ASSERT_EQ(shown.shown.size(), 1u);
  EXPECT_NE(shown.shown[0].find("计算书"), std::string::npos) << shown.shown[0];
  EXPECT_FALSE(path);
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{"documents"});
  EXPECT_EQ(QFileInfo(blocker).size(), 0);
}

// A file that cannot be opened is one more reported step, naming the path.
TEST(StatementStore, OpenFailureIsReportedWithThePath) {
  class FailingOpener : public StatementOpener {
   public:
    void Open(const std::string& path) override {
      throw ReportError("无法打开计算书“" + path + "”。");
    }
  } opener;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  StatementStore store(dir.path().toStdString(), &opener, FixedSecond);
  CollectedMessages shown;
  std::optional<std::string> path;
  WriteStatement(store, "液化气体计算书", shown, path);
  ASSERT_TRUE(path);
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(*path)));
  EXPECT_EQ(shown.shown, std::vector<std::string>{"无法打开计算书“" + *path + "”。"});
}

// The command line names the file itself: a new name is written, an existing file is left as
// it was and the save is one reported failure.
TEST(StatementFile, WritesANewFileButNeverReplacesOne) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string fresh = dir.filePath("fresh.docx").toStdString();
  const QString existing = dir.filePath("existing.docx");
  {
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
  }
  StatementFile freshFile(fresh);
  CollectedMessages shown;
  std::optional<std::string> path;
  WriteStatement(freshFile, "气体计算书", shown, path);
  EXPECT_EQ(path, fresh);
  EXPECT_TRUE(shown.shown.empty());
  EXPECT_EQ(ReadAll(QString::fromStdString(fresh)).substr(0, 2), "PK");

  StatementFile existingFile(existing.toStdString());
  WriteStatement(existingFile, "气体计算书", shown, path);
  EXPECT_FALSE(path);
  ASSERT_EQ(shown.shown.size(), 1u);
  EXPECT_NE(shown.shown[0].find("已存在"), std::string::npos);
  EXPECT_EQ(ReadAll(existing), "keep me");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

}  // namespace
}  // namespace valdoria
