// The Windows half of saving (platform/atomic_save_windows.cpp) where Windows differs: names
// Windows refuses or rewrites, a name held open by another program, read-only and hidden
// files in the way, a path beyond the classic length limit. Every failure names the file and
// its reason, and no temporary is ever left behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "platform/atomic_save.h"
#include "platform/report_error.h"

namespace valdoria {
namespace {

std::wstring Wide(const QString& path) {
  return QDir::toNativeSeparators(path).toStdWString();
}

std::string Native(const QString& path) {
  return QDir::toNativeSeparators(path).toStdString();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

// Every entry, hidden and system ones included.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(
      QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList Temporaries(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral(".vd*.tmp")}, QDir::Files | QDir::Hidden);
}

std::optional<std::string> Failure(const std::string& path, const std::string& bytes) {
  try {
    SaveNewFile(path, bytes);
  } catch (const ReportError& error) {
    return std::string(error.what());
  }
  return std::nullopt;
}

// Whatever stands at the name stays as it is, also when Windows would reach it through
// another spelling or another program holds it open.
TEST(WindowsSave, NameTakenLeavesWhatStandsThereUntouched) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString existing = dir.filePath(QStringLiteral("计算书.docx"));
  WriteFile(existing, "someone's statement");
  const QString readOnly = dir.filePath(QStringLiteral("只读.docx"));
  WriteFile(readOnly, "read-only");
  ASSERT_TRUE(::SetFileAttributesW(Wide(readOnly).c_str(), FILE_ATTRIBUTE_READONLY));
  const QString hidden = dir.filePath(QStringLiteral("hidden.docx"));
  WriteFile(hidden, "hidden");
  ASSERT_TRUE(::SetFileAttributesW(Wide(hidden).c_str(), FILE_ATTRIBUTE_HIDDEN));
  // Held open without sharing, as Word holds the document it shows.
  const QString locked = dir.filePath(QStringLiteral("open in Word.docx"));
  WriteFile(locked, "open");
  const HANDLE handle = ::CreateFileW(Wide(locked).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  const QStringList before = Entries(dir.path());

  const std::string paths[] = {
      Native(existing),
      Native(readOnly),
      Native(hidden),
      Native(locked),
      existing.toStdString(),                               // forward slashes
      Native(dir.filePath(QStringLiteral("计算书.DOCX"))),  // Windows names ignore case
  };
  for (const std::string& path : paths) {
    EXPECT_EQ(SaveNewFile(path, "new bytes"), SaveResult::kNameTaken) << path;
  }
  ::CloseHandle(handle);
  EXPECT_EQ(Entries(dir.path()), before);
  EXPECT_EQ(ReadFile(existing), "someone's statement");
  EXPECT_EQ(ReadFile(readOnly), "read-only");
  EXPECT_EQ(ReadFile(locked), "open");
  EXPECT_NE(::GetFileAttributesW(Wide(readOnly).c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  ::SetFileAttributesW(Wide(readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsSave, EachFailureNamesTheFileAndItsReasonAndLeavesNoTemporary) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  WriteFile(dir.filePath(QStringLiteral("plain")), "a file, not a folder");
  // A path beyond the 260 characters Windows programs were long limited to, in folders that
  // exist (Wine takes it, as Windows does with long paths enabled); and a single name longer
  // than any Windows file system takes.
  QString deep = dir.path();
  while (deep.size() < 300) deep += QStringLiteral("/长路径的文件夹");
  ASSERT_TRUE(QDir().mkpath(deep));
  struct Row {
    const char* name;
    std::string path;
    const char* reason;
  };
  const Row rows[] = {
      {"a missing folder", Native(dir.filePath(QStringLiteral("缺少的文件夹/s.docx"))),
       "文件夹不存在"},
      {"a file in the folder's place", Native(dir.filePath(QStringLiteral("plain/s.docx"))),
       "文件夹不存在"},
      {"a name Windows forbids", Native(dir.filePath(QStringLiteral("a?b.docx"))), "文件名无效"},
      {"a folder, no file name", Native(dir.path()) + "\\", "这不是一个文件名"},
      {"a name of 300 characters", Native(dir.filePath(QString(300, QLatin1Char('n')))),
       "文件名太长"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<std::string> message = Failure(row.path, "bytes");
    ASSERT_TRUE(message) << row.path;
    EXPECT_EQ(*message, "无法保存计算书“" + row.path + "”：" + row.reason + "。");
  }
  EXPECT_TRUE(Temporaries(dir.path()).isEmpty()) << Temporaries(dir.path()).join(' ').toStdString();

  // The long path itself works, and leaves nothing but the statement.
  const QString statement = deep + QStringLiteral("/计算书.docx");
  ASSERT_EQ(SaveNewFile(Native(statement), "whole"), SaveResult::kSaved);
  EXPECT_EQ(ReadFile(statement), "whole");
  EXPECT_EQ(Entries(deep), QStringList{QStringLiteral("计算书.docx")});
}

}  // namespace
}  // namespace valdoria
