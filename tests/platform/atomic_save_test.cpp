// SaveNewFile and the default folder on a real file system: what stands at the name is never
// touched, every failure names the file and the reason and leaves nothing behind, and no
// folder is ever made from an unusable HOME. The faults a test process cannot make here (a
// full disk, a read-only file system, a kill in the middle) are in tests/cli/save_fault_test.cpp.
#include "platform/atomic_save.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "document/report_document.h"
#include "platform/statement_store.h"
#include "report/report_procedure.h"

namespace valdoria {
namespace {

// Paths are UTF-8 texts, as the program passes them; Qt reads the folders back.
std::string Join(const std::string& folder, const std::string& name) {
  return folder + "/" + name;
}

std::string ReadAll(const std::string& path) {
  QFile file(QString::fromStdString(path));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
  return file.readAll().toStdString();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path;
  ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
            static_cast<qint64>(bytes.size()));
}

// Every entry, hidden ones and dangling links included, sorted.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  const QStringList entries =
      QDir(QString::fromStdString(folder))
          .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                     QDir::Name);
  for (const QString& name : entries) names.push_back(name.toStdString());
  std::sort(names.begin(), names.end());
  return names;
}

bool IsFolder(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).isDir();
}

// The message of the ReportError `save` throws; nullopt when it throws none.
template <class F>
std::optional<std::string> Failure(F save) {
  try {
    save();
  } catch (const ReportError& error) {
    return std::string(error.what());
  }
  return std::nullopt;
}

TEST(SaveNewFile, WritesTheWholeFileAndLeavesNoTemporary) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.path().toStdString();
  std::string bytes(300000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
  std::vector<std::string> names = {"计算书.docx"};
#ifndef _WIN32
  // The longest name a folder can hold still fits beside the temporary's. (Windows limits
  // the whole path instead.)
  names.push_back(std::string(251, 'n') + ".doc");
#endif
  for (const std::string& name : names) {
    ASSERT_EQ(SaveNewFile(Join(folder, name), bytes), SaveResult::kSaved) << name;
    EXPECT_EQ(ReadAll(Join(folder, name)), bytes) << name;
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(Entries(folder), names);
}

// Files saved together end each as its own save would, in the order given: the first of a name
// given twice is saved (also across the groups a long list is saved in), a name already taken
// or a missing folder fails that file alone, files go to two folders; nothing else is left.
TEST(SaveNewFiles, EachFileEndsAsItsOwnSaveWouldInTheOrderGiven) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string one = dir.path().toStdString() + "/one";
  const std::string two = dir.path().toStdString() + "/two";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(one)));
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(two)));
  WriteFile(Join(one, "taken.docx"), "someone's file");
  struct Row {
    std::string path;
    std::string bytes;
    SaveResult result;
    const char* reason;  // part of the failure; nullptr when none
  };
  std::vector<Row> rows = {
      {Join(one, "计算书.docx"), "first", SaveResult::kSaved, nullptr},
      {Join(one, "计算书.docx"), "second", SaveResult::kNameTaken, nullptr},
      {Join(one, "taken.docx"), "new bytes", SaveResult::kNameTaken, nullptr},
      {Join(one, "missing/a.docx"), "lost", SaveResult::kSaved, "文件夹不存在"},
      {Join(two, "b.docx"), std::string(300000, 'b'), SaveResult::kSaved, nullptr},
  };
  for (int k = 0; k < 40; ++k) {
    rows.push_back({Join(two, std::to_string(k) + ".docx"), "file " + std::to_string(k),
                    SaveResult::kSaved, nullptr});
  }
  rows.push_back({Join(two, "0.docx"), "again", SaveResult::kNameTaken, nullptr});
  std::vector<NewFile> files;
  for (const Row& row : rows) files.push_back({row.path, row.bytes});

  const std::vector<NewFileSaved> saved = SaveNewFiles(files);
  ASSERT_EQ(saved.size(), rows.size());
  std::vector<std::string> inOne = {"taken.docx", "计算书.docx"};
  std::vector<std::string> inTwo;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Row& row = rows[k];
    if (row.reason != nullptr) {
      EXPECT_NE(saved[k].failure.find(row.reason), std::string::npos) << row.path;
      EXPECT_NE(saved[k].failure.find(NativePath(row.path)), std::string::npos) << saved[k].failure;
      continue;
    }
    EXPECT_EQ(saved[k].failure, "") << row.path;
    EXPECT_EQ(saved[k].result, row.result) << row.path;
    if (row.result == SaveResult::kSaved) {
      EXPECT_EQ(ReadAll(row.path), row.bytes) << row.path;
      if (row.path.starts_with(two)) inTwo.push_back(row.path.substr(two.size() + 1));
    }
  }
  EXPECT_EQ(ReadAll(Join(one, "taken.docx")), "someone's file");
  EXPECT_EQ(ReadAll(Join(two, "0.docx")), "file 0");
  std::sort(inOne.begin(), inOne.end());
  std::sort(inTwo.begin(), inTwo.end());
  EXPECT_EQ(Entries(one), inOne);
  EXPECT_EQ(Entries(two), inTwo);
}

// A save removes what killed saves left in its folder, and only that: a temporary whose save
// may still be running, and anything not named as a temporary, stay.
TEST(SaveNewFile, RemovesTheTemporariesOfSavesThatHaveEnded) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.path().toStdString();
  const QDateTime now = QDateTime::currentDateTimeUtc();
  struct Row {
    std::string name;
    QDateTime written;
    bool removed;
  };
  const Row rows[] = {
      {".vd0123abcd.tmp", now.addDays(-2), true},
      {".vd89ef4567.tmp", now.addSecs(-25 * 3600), true},
      {".vd0123abcd.tmp.docx", now.addDays(-2), false},  // not a temporary's name
      {".vdABCDEF01.tmp", now.addDays(-2), false},       // nor this: upper case
      {".vd0123abc.tmp", now.addDays(-2), false},        // nor this
      {"vd0123abcd.tmp", now.addDays(-2), false},        // nor this
  };
  for (const Row& row : rows) {
    WriteFile(Join(folder, row.name), "left behind");
    QFile file(QString::fromStdString(Join(folder, row.name)));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(row.written, QFileDevice::FileModificationTime)) << row.name;
  }

  ASSERT_EQ(SaveNewFile(Join(folder, "计算书.docx"), "statement"), SaveResult::kSaved);
  std::vector<std::string> expected = {"计算书.docx"};
  for (const Row& row : rows) {
    if (!row.removed) expected.push_back(row.name);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(folder), expected);
}

#ifndef _WIN32
// On POSIX a save holds a lock on its temporary while it lives: a temporary whose lock is free
// is removed at the next save however new it is, one whose lock is held stays however old.
// Only an empty one (just created, perhaps not locked yet) is given time.
TEST(SaveNewFile, ATemporaryWhoseSaveLivesIsLockedAndStays) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.path().toStdString();
  const QDateTime now = QDateTime::currentDateTimeUtc();
  struct Row {
    const char* what;
    std::string name;
    std::string bytes;
    QDateTime written;
    bool locked;
    bool removed;
  };
  const Row rows[] = {
      {"killed while writing, a moment ago", ".vd10000000.tmp", "half a statem", now, false, true},
      {"still being written", ".vd20000000.tmp", "half a statem", now, true, false},
      {"still being written, for long", ".vd30000000.tmp", "half", now.addDays(-2), true, false},
      {"just created", ".vd40000000.tmp", "", now, false, false},
      {"created and killed before writing", ".vd50000000.tmp", "", now.addSecs(-60), false, true},
  };
  std::vector<int> locks;
  for (const Row& row : rows) {
    WriteFile(Join(folder, row.name), row.bytes);
    {
      QFile file(QString::fromStdString(Join(folder, row.name)));
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      ASSERT_TRUE(file.setFileTime(row.written, QFileDevice::FileModificationTime)) << row.what;
    }
    if (row.locked) {
      const int fd = ::open(Join(folder, row.name).c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << row.what;
      locks.push_back(fd);
    }
  }
  // A link with a temporary's name, to a file that is not: neither is removed.
  WriteFile(Join(folder, "elsewhere"), "not a temporary");
  ASSERT_EQ(::symlink("elsewhere", Join(folder, ".vd60000000.tmp").c_str()), 0);

  ASSERT_EQ(SaveNewFile(Join(folder, "计算书.docx"), "statement"), SaveResult::kSaved);
  std::vector<std::string> expected = {"计算书.docx", "elsewhere", ".vd60000000.tmp"};
  for (const Row& row : rows) {
    if (!row.removed) expected.push_back(row.name);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(folder), expected);
  EXPECT_EQ(ReadAll(Join(folder, "elsewhere")), "not a temporary");
  for (const int fd : locks) ::close(fd);

  // Its save gone, the lock is free: the next save removes it.
  ASSERT_EQ(SaveNewFile(Join(folder, "计算书2.docx"), "statement"), SaveResult::kSaved);
  EXPECT_EQ(Entries(folder),
            (std::vector<std::string>{".vd40000000.tmp", ".vd60000000.tmp", "elsewhere",
                                      "计算书.docx", "计算书2.docx"}));
}
#endif

// A name already taken, by anything, is refused, and what stands there stays as it was.
TEST(SaveNewFile, WhateverStandsAtTheNameIsLeftUntouched) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.path().toStdString();
  WriteFile(Join(folder, "target.docx"), "someone's file");
  WriteFile(Join(folder, "existing.docx"), "keep me");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Join(folder, "folder.docx"))));
  std::vector<std::string> names = {"existing.docx", "folder.docx"};
#ifndef _WIN32
  // (Windows makes links only with a privilege of its own.)
  std::filesystem::create_symlink(Join(folder, "target.docx"), Join(folder, "link.docx"));
  std::filesystem::create_symlink(Join(folder, "nowhere.docx"), Join(folder, "dangling.docx"));
  names.insert(names.end(), {"link.docx", "dangling.docx"});
#endif
  const std::vector<std::string> before = Entries(folder);
  for (const std::string& name : names) {
    EXPECT_EQ(SaveNewFile(Join(folder, name), "new bytes"), SaveResult::kNameTaken) << name;
  }
  EXPECT_EQ(Entries(folder), before);
  EXPECT_EQ(ReadAll(Join(folder, "existing.docx")), "keep me");
  EXPECT_EQ(ReadAll(Join(folder, "target.docx")), "someone's file");
  EXPECT_TRUE(IsFolder(Join(folder, "folder.docx")));
#ifndef _WIN32
  EXPECT_TRUE(QFileInfo(QString::fromStdString(Join(folder, "link.docx"))).isSymLink());
  EXPECT_TRUE(QFileInfo(QString::fromStdString(Join(folder, "dangling.docx"))).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Join(folder, "nowhere.docx"))));
#endif
}

TEST(SaveNewFile, EachFailureNamesTheFileAndItsReasonAndLeavesNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.path().toStdString();
  WriteFile(Join(folder, "plain"), "a file, not a folder");
  struct Row {
    std::string path;
    const char* reason;
  };
  const Row rows[] = {
      {Join(folder, "missing/s.docx"), "文件夹不存在"},
      {Join(folder, "plain/s.docx"), "文件夹不存在"},
#ifndef _WIN32
      {Join(folder, std::string(300, 'x') + ".docx"), "文件名太长"},
#endif
  };
  for (const Row& row : rows) {
    const std::optional<std::string> message = Failure([&] { SaveNewFile(row.path, "bytes"); });
    ASSERT_TRUE(message) << row.path;
    EXPECT_EQ(*message, "无法保存计算书“" + NativePath(row.path) + "”：" + row.reason + "。");
  }
  EXPECT_EQ(Entries(folder), std::vector<std::string>{"plain"});
}

TEST(CreateFolders, MakesTheMissingParentsOrSaysWhyNot) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.path().toStdString();
  const std::string nested = Join(folder, "文档/计算书");
  CreateFolders(nested);
  CreateFolders(nested);  // already there: nothing to do
  EXPECT_TRUE(IsFolder(nested));

  WriteFile(Join(folder, "plain"), "");
  const std::string blocked = Join(folder, "plain/计算书");
#ifdef _WIN32
  // The reason names the file in the way, with the path as Windows writes it.
  EXPECT_EQ(Failure([&] { CreateFolders(blocked); }),
            "无法建立保存计算书的文件夹“" + NativePath(blocked) + "”：“" +
                NativePath(Join(folder, "plain")) + "”是一个文件，不是文件夹。");
  EXPECT_NE(NativePath(blocked).find('\\'), std::string::npos);
  EXPECT_EQ(NativePath(blocked).find('/'), std::string::npos);
#else
  EXPECT_EQ(Failure([&] { CreateFolders(blocked); }),
            "无法建立保存计算书的文件夹“" + blocked + "”：文件夹不存在。");
#endif
}

TEST(SystemErrorReason, NamesTheCommonFaultsInTheProgramsLanguage) {
  struct Row {
    int code;
    const char* chinese;
    const char* english;
  };
  const Row rows[] = {
      {ENOSPC, "磁盘空间不足", "not enough disk space"},
      {EACCES, "没有写入权限", "permission denied"},
      {EROFS, "只读文件系统", "read-only file system"},
      {EBUSY, "文件正被其他程序使用", "the file is in use by another program"},
      {ENAMETOOLONG, "文件名太长", "file name too long"},
      {ENOENT, "文件夹不存在", "no such folder"},
      {EEXIST, "已存在", "already exists"},
      {EPIPE, "接收输出的程序已经退出（管道已断开）",
       "the program receiving the output has ended (broken pipe)"},
      {12345, "系统错误（错误码12345）", "system error (code 12345)"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SystemErrorReason(row.code), row.chinese) << row.code;
    EXPECT_EQ(SystemErrorReason(row.code, Language::kEnglish), row.english) << row.code;
  }
}

#ifndef _WIN32
// The environment for one test, restored afterwards; Qt messages are collected meanwhile.
class Environment {
 public:
  explicit Environment(std::vector<std::pair<const char*, std::optional<std::string>>> values) {
    for (const auto& [name, value] : values) {
      saved_.emplace_back(name, qEnvironmentVariableIsSet(name)
                                    ? std::optional(qgetenv(name).toStdString())
                                    : std::nullopt);
      Set(name, value);
    }
    messages().clear();
    previous_ =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
          messages().push_back(text.toStdString());
        });
  }
  ~Environment() {
    qInstallMessageHandler(previous_);
    for (const auto& [name, value] : saved_) Set(name.c_str(), value);
  }
  static std::vector<std::string>& messages() {
    static std::vector<std::string> shown;
    return shown;
  }

 private:
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      qputenv(name, QByteArray::fromStdString(*value));
    } else {
      qunsetenv(name);
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  QtMessageHandler previous_ = nullptr;
};

// Without a usable HOME only an existing, absolute documents folder (here named by the XDG
// configuration) is taken; otherwise there is no default folder, a save says so in one
// message, and nothing is created at the root or below the working directory.
TEST(DefaultStatementFolder, AnUnusableHomeGivesNoFolderUnlessDocumentsExist) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string base = dir.path().toStdString();
  const std::string documents = base + "/我的文档";
  const std::string config = base + "/config";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(documents)));
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(config)));
  WriteFile(config + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + documents + "\"\n");
  const std::string missingConfig = base + "/no-config";
  const QString cwd = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(base)));

  struct Row {
    const char* name;
    std::optional<std::string> home;
    std::string xdgConfig;
    std::string folder;  // expected; empty: none
  };
  const Row rows[] = {
      {"HOME set", base + "/home", missingConfig, base + "/home/Documents/计算书"},
      {"HOME unset, no documents folder", std::nullopt, missingConfig, ""},
      {"HOME empty, no documents folder", std::string(), missingConfig, ""},
      {"HOME relative, no documents folder", std::string("relative/home"), missingConfig, ""},
      {"HOME unset, existing documents", std::nullopt, config, documents + "/计算书"},
      {"HOME relative, existing documents", std::string("relative"), config, documents + "/计算书"},
  };
  for (const Row& row : rows) {
    Environment env({{"HOME", row.home}, {"XDG_CONFIG_HOME", row.xdgConfig}});
    const std::string folder = DefaultStatementFolder();
    EXPECT_EQ(folder, row.folder) << row.name;
    if (folder.empty()) {
      StatementStore store(folder);
      CollectedMessages shown;
      ReportWriter w(shown, &store, "气体计算书");
      w.OpenReport();
      w.TypeParagraph("text");
      w.CloseReport();
      ASSERT_EQ(shown.shown.size(), 1u) << row.name;
      EXPECT_NE(shown.shown[0].find("HOME"), std::string::npos) << shown.shown[0];
      EXPECT_FALSE(w.savedPath()) << row.name;
    }
    EXPECT_EQ(Environment::messages(), std::vector<std::string>{}) << row.name;
  }
  QDir::setCurrent(cwd);
  // Nothing was made below the working directory.
  EXPECT_EQ(Entries(base), (std::vector<std::string>{"config", "我的文档"}));
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/Documents/计算书")));
}
#endif

}  // namespace
}  // namespace valdoria
