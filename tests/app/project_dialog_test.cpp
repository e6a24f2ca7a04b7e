// The 项目信息 dialog typed into and accepted like a user would, and what the program remembers
// afterwards, in a settings file of the test's own.
#include "app/widgets/project_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/session/settings.h"
#include "platform/statement_store.h"

namespace valdoria::app {
namespace {

class ProjectDialogTest : public ::testing::Test {
 protected:
  // Each test starts with nothing remembered (test_main has made INI files the format).
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_EQ(QSettings::defaultFormat(), QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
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

// The date, the statement number and the revision are one statement's: not remembered.
TEST_F(ProjectDialogTest, AcceptedFieldsAreRememberedButNotTheStatementsOwn) {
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

  ProjectData remembered = typed;
  remembered.date.clear();
  remembered.number.clear();
  remembered.revision.clear();
  EXPECT_EQ(LoadProjectData(), remembered);
  // Read back from the file itself, not from a cache in this process.
  QSettings file(QDir(dir_.path()).filePath(QStringLiteral("Valdoria/Valdoria.ini")),
                 QSettings::IniFormat);
  EXPECT_EQ(file.value(QStringLiteral("project/tag")).toString(), QStringLiteral("V-1201"));
  for (const char* key : {"project/date", "project/statement-number", "project/revision"}) {
    EXPECT_FALSE(file.contains(QLatin1String(key))) << key;
  }

  // Next time the dialog starts from what was remembered, dated today again.
  const std::optional<ProjectData> again = Edit({}, [&](ProjectDialog& dialog) {
    EXPECT_EQ(dialog.box(2)->text(), QStringLiteral("V-1201"));
    EXPECT_EQ(dialog.box(3)->text(), QString());  // 计算书编号
    EXPECT_EQ(dialog.box(kProjectFields.size() - 1)->text(), kToday);
    dialog.box(6)->setText(QStringLiteral("赵六"));
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
  });
  EXPECT_EQ(again, std::nullopt);
  EXPECT_EQ(LoadProjectData(), remembered);  // 取消 changes nothing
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

}  // namespace
}  // namespace valdoria::app
