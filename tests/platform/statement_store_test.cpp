#include "platform/statement_store.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <string>
#include <utility>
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

// What a tag becomes at the start of a file name.
TEST(SafeNamePrefix, ForbiddenCharactersReservedNamesAndTrailingDots) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"V-1201", "V-1201"},
      {"储罐 T-3", "储罐 T-3"},
      {"a\\b/c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
      {"../../etc/passwd", ".._.._etc_passwd"},
      {"tab\there\x01\x7f", "tab_here__"},
      {"V\u202Excod.exe", "Vxcod.exe"},  // a right-to-left override, dropped as typed text drops it
      {"V\u200E1\u0085", "V1_"},         // a direction mark, dropped; a C1 control, replaced
      {"  V-1. . ", "V-1"},
      {"...", ""},
      {"", ""},
      {"\u3000", ""},
      {"con", "con_"},
      {"CON.1", "CON_.1"},
      {"Lpt9", "Lpt9_"},
      {"COM0", "COM0"},
      {"console", "console"},
      {"nul .x", "nul_ .x"},
      {"COM\u00B9", "COM\u00B9_"},  // the superscript digits ¹ ² ³ are digits to Windows
      {"LPT\u00B3.a", "LPT\u00B3_.a"},
      {"com\u00B2 .pdf", "com\u00B2_ .pdf"},
      {"COM\u2074", "COM\u2074"},  // ⁴ is not
      {"CONIN$", "CONIN$_"},
      {"conout$.txt", "conout$_.txt"},
      {"CLOCK$", "CLOCK$_"},
      // Normalised as a typed box is: invisible format characters dropped, full-width digits
      // made ASCII, before the name is judged.
      {"V-\u200B12\u00AD01\u2060", "V-1201"},
      {"\uFF36-\uFF11\uFF12\uFF10\uFF11", "\uFF36-1201"},
      {"C\u200BON", "CON_"},
      {"\uFEFFLPT\uFF11", "LPT1_"},
      {std::string(100, 'x'), std::string(kLongestNamePrefix, 'x')},
      {std::string(kLongestNamePrefix - 1, 'x') + " y", std::string(kLongestNamePrefix - 1, 'x')},
  };
  for (const auto& [tag, expected] : rows) {
    EXPECT_EQ(SafeNamePrefix(tag), expected) << tag;
  }
}

// A long tag is cut at a whole character to what 255 bytes of UTF-8 leave for the rest of the
// name, and the statement saves under it.
TEST(SafeNamePrefix, LongTagsFitTheFileSystemsUnitsWithRoomForTheRest) {
  const auto times = [](const std::string& text, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += text;
    return out;
  };
  const std::string emoji = "\U0001F600";  // 4 bytes
  const std::string han = "\u7F50";        // 3 bytes
  struct Row {
    const char* name;
    std::string tag;
    std::size_t characters;  // kept
  };
  // Bytes on every system: the tighter limit, which a Windows folder on a POSIX server's share
  // (and Wine) has too.
  const std::size_t emojiUnits = 4, hanUnits = 3;
  const std::size_t room = kLongestNamePrefixUnits;
  const Row rows[] = {
      {"60 emoji", times(emoji, 60), std::min<std::size_t>(60, room / emojiUnits)},
      {"64 Han characters", times(han, 64), std::min<std::size_t>(64, room / hanUnits)},
      {"ASCII beyond the characters kept", std::string(200, 'v'), kLongestNamePrefix},
      {"an emoji across the last unit", "v" + times(emoji, 60),
       std::min<std::size_t>(61, 1 + (room - 1) / emojiUnits)},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string prefix = SafeNamePrefix(row.tag);
    EXPECT_EQ(QString::fromStdString(prefix).toUcs4().size(),
              static_cast<qsizetype>(row.characters));
    EXPECT_LE(FileNameUnits(prefix), static_cast<std::size_t>(kLongestNamePrefixUnits));
    EXPECT_EQ(row.tag.compare(0, prefix.size(), prefix), 0) << "cut inside a character";
    StatementStore store(dir.path().toStdString(), nullptr, FixedSecond);
    store.SetNamePrefix(row.tag);
    CollectedMessages shown;
    std::optional<std::string> path;
    WriteStatement(store, "液体安全阀计算书", shown, path);
    ASSERT_TRUE(path) << (shown.shown.empty() ? "" : shown.shown[0]);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(*path))
                    .fileName()
                    .startsWith(QString::fromStdString(prefix + "-液体安全阀计算书-")));
  }
}

// With a tag the names start with it; the numbering that never replaces a file still holds.
TEST(StatementStore, TagPrefixAndExtension) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  StatementStore store(dir.path().toStdString(), nullptr, FixedSecond);
  store.SetNamePrefix("V/1201");
  const QString stamp =
      QDateTime::fromSecsSinceEpoch(1700000000, Qt::LocalTime).toString("yyyyMMdd-HHmmss");
  const QString first = dir.filePath("V_1201-液化气体计算书-" + stamp + ".docx");
  {
    QFile other(first);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not ours");
  }
  CollectedMessages shown;
  std::optional<std::string> docx;
  WriteStatement(store, "液化气体计算书", shown, docx);
  EXPECT_EQ(docx, dir.filePath("V_1201-液化气体计算书-" + stamp + "-2.docx").toStdString());
  EXPECT_EQ(ReadAll(first), "not ours");

  store.SetExtension(".pdf");
  std::optional<std::string> pdf;
  WriteStatement(store, "液化气体计算书", shown, pdf);
  EXPECT_EQ(pdf, dir.filePath("V_1201-液化气体计算书-" + stamp + ".pdf").toStdString());

  store.SetNamePrefix("  ");
  store.SetExtension(".docx");
  std::optional<std::string> plain;
  WriteStatement(store, "气体计算书", shown, plain);
  EXPECT_EQ(plain, dir.filePath("气体计算书-" + stamp + ".docx").toStdString());
  EXPECT_TRUE(shown.shown.empty());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

}  // namespace
}  // namespace valdoria
