// Qt's own texts follow the user's language: a text box's context menu and the file dialog in
// Chinese under a Chinese locale, in Qt's English otherwise.
#include "app/session/qt_translation.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTranslator>
#include <memory>

namespace valdoria::app::testing {
namespace {

QStringList ContextMenuTexts() {
  QLineEdit box(QStringLiteral("1.0"));
  std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) texts << action->text();
  }
  return texts;
}

// The texts of the labels and buttons of Qt's own file dialog.
QStringList FileDialogTexts() {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  QStringList texts;
  for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) texts << label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) texts << button->text();
  }
  return texts;
}

class QtTranslationTest : public ::testing::Test {
 protected:
  ~QtTranslationTest() override {
    if (translator_) QCoreApplication::removeTranslator(translator_);
    delete translator_;
  }
  QTranslator* translator_ = nullptr;
};

TEST_F(QtTranslationTest, ChineseLocaleShowsQtsOwnTextsInChinese) {
  translator_ = InstallQtTranslation(QLocale(QLocale::Chinese, QLocale::China));
  ASSERT_NE(translator_, nullptr) << "no qtbase_zh_CN.qm in "
                                  << QtTranslationFolders().join(", ").toStdString();
  const QString menu = ContextMenuTexts().join(' ');
  EXPECT_TRUE(menu.contains(QStringLiteral("复制")) && menu.contains(QStringLiteral("粘贴")) &&
              menu.contains(QStringLiteral("全选")))
      << menu.toStdString();
  EXPECT_FALSE(menu.contains(QStringLiteral("Paste"))) << menu.toStdString();
  const QString dialog = FileDialogTexts().join(' ');
  EXPECT_TRUE(dialog.contains(QStringLiteral("文件名")) && dialog.contains(QStringLiteral("取消")))
      << dialog.toStdString();
}

TEST_F(QtTranslationTest, TraditionalChineseGetsATranslationToo) {
  translator_ = InstallQtTranslation(QLocale(QLocale::Chinese, QLocale::Taiwan));
  EXPECT_NE(translator_, nullptr);
}

TEST_F(QtTranslationTest, OtherLanguagesKeepQtsEnglish) {
  for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                QLocale(QLocale::German, QLocale::Germany), QLocale::c()}) {
    SCOPED_TRACE(locale.name().toStdString());
    EXPECT_EQ(InstallQtTranslation(locale), nullptr);
  }
  EXPECT_TRUE(ContextMenuTexts().join(' ').contains(QStringLiteral("Paste")));
}

}  // namespace
}  // namespace valdoria::app::testing
