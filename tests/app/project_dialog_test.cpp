// The 项目信息 dialog typed into and accepted like a user would, and what the program remembers
// afterwards, in a settings file of the test's own.
#include "app/widgets/project_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/forms/app_context.h"
#include "app/forms/form2.h"
#include "app/session/settings.h"
#include "platform/statement_store.h"
#include "tests/support/scripted_prompter.h"

namespace valdoria::app {
namespace {

class ProjectDialogTest : public ::testing::Test {
 protected:
  // Each test starts with nothing remembered (test_main has made INI files the format).
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_EQ(QSettings::defaultFormat(), QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    SetSettingsProblemHandler([this](const std::string& text) { problems_.push_back(text); });
  }
  void TearDown() override { SetSettingsProblemHandler({}); }

  // The settings in a folder of their own below the test's.
  void UseSettingsIn(const QString& folder) {
    root_ = QDir(dir_.path()).filePath(folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, root_);
  }
  // The settings file of this test.
  QString SettingsFile() const {
    return QDir(root_.isEmpty() ? dir_.path() : root_)
        .filePath(QStringLiteral("Valdoria/Valdoria.ini"));
  }
  // Writes the settings file: `ini`, then comment lines up to `size` bytes.
  void WriteSettingsFile(const QByteArray& ini, qint64 size) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsFile()).path()));
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes = ini;
    while (bytes.size() < size) {
      const qint64 room = size - bytes.size();
      bytes += room > 1 ? QByteArray(";") + QByteArray(std::min<qint64>(room, 80) - 2, 'x') + "\n"
                        : QByteArray("\n");
    }
    ASSERT_EQ(file.write(bytes), size);
  }
  QByteArray SettingsBytes() const {
    QFile file(SettingsFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Runs EditProjectData; while its dialog is up, act on it.
  template <class Act>
  std::optional<ProjectData> Edit(const ProjectData& current, Act act) {
    bool acted = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<ProjectDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        ADD_FAILURE() << "no dialog";
        QApplication::activeModalWidget()->close();
        return;
      }
      act(*dialog);
      acted = true;
    });
    const std::optional<ProjectData> result = EditProjectData(nullptr, current);
    EXPECT_TRUE(acted);
    return result;
  }

  QTemporaryDir dir_;
  QString root_;                       // where the settings are, when not in dir_
  std::vector<std::string> problems_;  // what the settings said
};

// Types text as a user would: ASCII as key presses, Chinese as an input method commits it.
void Type(QLineEdit* box, const std::string& utf8) {
  for (const QChar c : QString::fromStdString(utf8)) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(box, c.toLatin1());
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QApplication::sendEvent(box, &commit);
    }
  }
}

const QString kToday = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

// What stays between vessels is remembered: the project and the people. The vessel's name and
// tag, the date, the statement number and the revision are one case's or one statement's.
TEST_F(ProjectDialogTest, WhatStaysBetweenVesselsIsRememberedButNotTheVesselNorTheStatementsOwn) {
  // What an earlier version kept of the last vessel goes with the next save.
  QSettings file(QDir(dir_.path()).filePath(QStringLiteral("Valdoria/Valdoria.ini")),
                 QSettings::IniFormat);
  file.setValue(QStringLiteral("project/equipment"), QStringLiteral("CO2缓冲罐"));
  file.setValue(QStringLiteral("project/tag"), QStringLiteral("V-0001"));
  file.sync();
  EXPECT_EQ(LoadProjectData(), ProjectData{}) << "an old file's vessel is not offered";

  const ProjectData typed{"乙烯改造", "丙烯储罐",   "V-1201",      "张三", "李四",
                          "王五",     "2026-12-01", "JS-2026-017", "B"};
  const std::optional<ProjectData> accepted = Edit({}, [&](ProjectDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("项目信息"));
    EXPECT_EQ(dialog.font().family(), QStringLiteral("宋体"));
    EXPECT_EQ(dialog.font().pointSize(), 12);
    for (std::size_t n = 0; n < kProjectFields.size(); ++n) {
      QLineEdit* box = dialog.box(n);
      EXPECT_EQ(box->objectName(), QLatin1String(kProjectFields[n].key));
      EXPECT_EQ(box->text(), n + 1 == kProjectFields.size() ? kToday : QString()) << n;
      box->clear();
      Type(box, typed.*kProjectFields[n].member);
    }
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
  });
  EXPECT_EQ(accepted, typed);

  ProjectData remembered;
  remembered.project = "乙烯改造";
  remembered.designer = "张三";
  remembered.checker = "李四";
  remembered.approver = "王五";
  EXPECT_EQ(LoadProjectData(), remembered);
  // Read back from the file itself, not from a cache in this process.
  file.sync();
  EXPECT_EQ(file.value(QStringLiteral("project/project")).toString(), QStringLiteral("乙烯改造"));
  EXPECT_EQ(file.value(QStringLiteral("project/approver")).toString(), QStringLiteral("王五"));
  for (const char* key : {"project/equipment", "project/tag", "project/date",
                          "project/statement-number", "project/revision"}) {
    EXPECT_FALSE(file.contains(QLatin1String(key))) << key;
  }

  // Next time the dialog starts from what was remembered, the vessel empty, dated today again.
  const std::optional<ProjectData> again = Edit({}, [&](ProjectDialog& dialog) {
    EXPECT_EQ(dialog.box(0)->text(), QStringLiteral("乙烯改造"));
    EXPECT_EQ(dialog.box(1)->text(), QString());  // 设备名称
    EXPECT_EQ(dialog.box(2)->text(), QString());  // 设备位号
    EXPECT_EQ(dialog.box(3)->text(), QString());  // 计算书编号
    EXPECT_EQ(dialog.box(5)->text(), QStringLiteral("张三"));
    EXPECT_EQ(dialog.box(kProjectFields.size() - 1)->text(), kToday);
    dialog.box(6)->setText(QStringLiteral("赵六"));
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
  });
  EXPECT_EQ(again, std::nullopt);
  EXPECT_EQ(LoadProjectData(), remembered);  // 取消 changes nothing
}

// Every box takes what is typed or pasted as the windows' boxes do: the tag names the
// statement's file, and an invisible character or a full-width digit would reach the name.
TEST_F(ProjectDialogTest, EveryBoxTakesTypedTextAsTheWindowsDo) {
  const struct {
    const char* what;
    const char* typed;
  } kTyped[] = {
      {"zero-width space", "V\u200B-1201"}, {"soft hyphen", "V-12\u00AD01"},
      {"word joiner", "V\u2060-1201"},      {"byte order mark", "\uFEFFV-1201"},
      {"full-width digits", "V-１２０１"},
  };
  for (const auto& typed : kTyped) {
    const std::optional<ProjectData> accepted = Edit({}, [&](ProjectDialog& dialog) {
      for (std::size_t n = 0; n < kProjectFields.size(); ++n) {
        dialog.box(n)->clear();
        Type(dialog.box(n), typed.typed);
        EXPECT_EQ(dialog.box(n)->text(), QStringLiteral("V-1201")) << typed.what << " " << n;
      }
      dialog.okButton()->click();
    });
    ASSERT_TRUE(accepted) << typed.what;
    EXPECT_EQ(accepted->tag, "V-1201") << typed.what;
    EXPECT_EQ(LoadProjectData().project, "V-1201") << typed.what;  // a field that is remembered
  }
}

// A case's own project data come before what was remembered.
TEST_F(ProjectDialogTest, TheCasesDataComeFirst) {
  SaveProjectData({"旧工程", "", "OLD-1", "", "", "", "", "", ""});
  const ProjectData current{"", "", "V-7", "", "", "", "2026-01-02", "", "A"};
  const std::optional<ProjectData> accepted = Edit(current, [&](ProjectDialog& dialog) {
    EXPECT_EQ(dialog.box(0)->text(), QString());
    EXPECT_EQ(dialog.box(4)->text(), QStringLiteral("A"));
    EXPECT_EQ(dialog.box(kProjectFields.size() - 1)->text(), QStringLiteral("2026-01-02"));
    dialog.okButton()->click();
  });
  EXPECT_EQ(accepted, current);
}

TEST_F(ProjectDialogTest, FolderAndFormatsRoundTripWithDefaults) {
  EXPECT_EQ(StatementFolder(), DefaultStatementFolder());
  EXPECT_EQ(LoadStatementFormats(), StatementFormats::Word);
  SetStatementFolder("/srv/计算书");
  SaveStatementFormats(StatementFormats::Both);
  EXPECT_EQ(StatementFolder(), "/srv/计算书");
  EXPECT_EQ(LoadStatementFormats(), StatementFormats::Both);
  SaveStatementFormats(StatementFormats::Pdf);
  EXPECT_EQ(LoadStatementFormats(), StatementFormats::Pdf);
  SetStatementFolder("");
  EXPECT_EQ(StatementFolder(), DefaultStatementFolder());
  QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Valdoria"),
            QStringLiteral("Valdoria"))
      .setValue(QStringLiteral("statements/format"), QStringLiteral("odt"));
  EXPECT_EQ(LoadStatementFormats(), StatementFormats::Word);
}

// A settings file above the limit is not read, nor written over: the defaults, and one message
// naming the file, however often the settings are used. One at the limit is read.
TEST_F(ProjectDialogTest, ASettingsFileAboveTheLimitIsNotRead) {
  const QByteArray ini = "[project]\nproject=V-9\n[statements]\nformat=pdf\n";
  const struct {
    const char* what;
    qint64 size;
    bool read;
  } kFiles[] = {
      {"at the limit", kSettingsFileLimit, true},
      {"a byte above it", kSettingsFileLimit + 1, false},
      {"47 MB", 47'000'000, false},
  };
  for (const auto& file : kFiles) {
    problems_.clear();
    UseSettingsIn(QString::fromUtf8(file.what));
    WriteSettingsFile(ini, file.size);
    if (file.read) {
      EXPECT_EQ(LoadProjectData().project, "V-9") << file.what;
      EXPECT_EQ(LoadStatementFormats(), StatementFormats::Pdf) << file.what;
      EXPECT_EQ(problems_, std::vector<std::string>{}) << file.what;
      continue;
    }
    const QByteArray before = SettingsBytes();
    for (int again = 0; again < 2; ++again) {
      EXPECT_EQ(LoadProjectData(), ProjectData{}) << file.what;
      EXPECT_EQ(LoadStatementFormats(), StatementFormats::Word) << file.what;
      EXPECT_EQ(StatementFolder(), DefaultStatementFolder()) << file.what;
      SaveStatementFormats(StatementFormats::Both);
      SaveProjectData({"新工程", "", "V-10", "", "", "", "", "", ""});
      SetStatementFolder("/srv/计算书");
    }
    EXPECT_TRUE(SettingsBytes() == before) << file.what << ": the file was written over";
    ASSERT_EQ(problems_.size(), 1u) << file.what;
    EXPECT_NE(problems_[0].find("超过1 MiB，没有读取"), std::string::npos) << problems_[0];
    EXPECT_NE(problems_[0].find(QDir::toNativeSeparators(SettingsFile()).toStdString()),
              std::string::npos)
        << problems_[0];
  }
}

// The statements folder of the settings is used only as an absolute path of a folder (or of one
// still to be made); else the default, said once.
TEST_F(ProjectDialogTest, TheStatementFolderMustBeAnAbsoluteFolder) {
  const std::string missing = QDir(dir_.path()).filePath(QStringLiteral("新/计算书")).toStdString();
  const QString file = QDir(dir_.path()).filePath(QStringLiteral("a file"));
  {
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
  }
  const struct {
    const char* what;
    std::string folder;
    bool used;
    const char* problem;
  } kFolders[] = {
      {"relative", "计算书", false, "不是完整的路径"},
      {"relative with a dot", "./out", false, "不是完整的路径"},
#ifndef Q_OS_WIN
      {"a device", "/dev/null", false, "不是文件夹"},
      {"below a device", "/dev/null/计算书", false, "不是文件夹"},
#endif
      {"a file", file.toStdString(), false, "不是文件夹"},
      {"below a file", (file + QStringLiteral("/计算书")).toStdString(), false, "不是文件夹"},
      {"a folder still to be made", missing, true, ""},
      {"an existing folder", dir_.path().toStdString(), true, ""},
  };
  for (const auto& folder : kFolders) {
    problems_.clear();
    SetStatementFolder(folder.folder);
    for (int again = 0; again < 2; ++again) {
      EXPECT_EQ(StatementFolder(), folder.used ? folder.folder : DefaultStatementFolder())
          << folder.what;
    }
    if (folder.used) {
      EXPECT_EQ(problems_, std::vector<std::string>{}) << folder.what;
      continue;
    }
    ASSERT_EQ(problems_.size(), 1u) << folder.what;
    const std::string shown =
        QDir::toNativeSeparators(QString::fromStdString(folder.folder)).toStdString();
    EXPECT_NE(problems_[0].find("“" + shown + "”" + folder.problem), std::string::npos)
        << problems_[0];
  }
}

// A settings file that cannot be written (its name taken by a folder): said once.
TEST_F(ProjectDialogTest, ASaveThatFailsIsSaidOnce) {
  ASSERT_TRUE(QDir().mkpath(SettingsFile()));
  SaveProjectData({"工程", "", "V-1", "", "", "", "", "", ""});
  SaveStatementFormats(StatementFormats::Pdf);
  SetStatementFolder("/srv/计算书");
  ASSERT_EQ(problems_.size(), 1u);
  EXPECT_EQ(problems_[0], "设置没有保存：无法写入“" +
                              QDir::toNativeSeparators(SettingsFile()).toStdString() + "”。");
}

// The window with a settings file too large: the message is shown once, over the window, and
// the window works with the defaults.
TEST_F(ProjectDialogTest, TheWindowSaysTheSettingsFileIsTooLargeOnce) {
  SetSettingsProblemHandler({});
  WriteSettingsFile("[statements]\nformat=pdf\n", 47'000'000);
  ScriptedPrompter prompter;
  {
    AppContext context(prompter, [] {});
    Form2 form2(context);
    form2.show();
    QApplication::processEvents();
    EXPECT_EQ(LoadStatementFormats(), StatementFormats::Word);
    QApplication::processEvents();
  }
  ASSERT_EQ(prompter.CountOf(ScriptedPrompter::Kind::Message), 1u);
  EXPECT_TRUE(prompter.prompts()[0].text.contains(QStringLiteral("超过1 MiB，没有读取")))
      << prompter.prompts()[0].text.toStdString();
}

}  // namespace
}  // namespace valdoria::app
