// The windows worked from the keyboard: Tab runs through the inputs in the order they stand on
// the screen and never stops in a result box, Enter in any box computes, the buttons answer
// their mnemonics, and Esc closes a dialog.
#include "app/widgets/keyboard.h"

#include <QDialog>
#include <QKeySequence>
#include <QWindow>

#include "app/widgets/medium_picker.h"
#include "app/widgets/project_dialog.h"
#include "tests/app/app_test_support.h"

namespace valdoria::app::testing {
namespace {

bool IsResultBox(const QWidget* w) {
  static const char* const kResults[] = {"Text6", "Text7", "Text8"};
  static const char* const kLiquefiedResults[] = {"Text13", "Text14", "Text15"};
  static const char* const kLiquidResults[] = {"Text14", "Text15", "Text16"};
  const QString window = w->window()->objectName();
  const QString name = w->objectName();
  const auto in = [&](const auto& names) {
    for (const char* n : names) {
      if (name == QLatin1String(n)) return true;
    }
    return false;
  };
  if (window == QLatin1String("Form2")) return in(kResults);
  if (window == QLatin1String("Form1")) return in(kLiquefiedResults);
  return in(kLiquidResults);
}

// From the window's first stop, Tab once round: every control Tab reaches stands after the one
// before it, none is a result box, and every visible, enabled box of the window is reached.
void ExpectTabFollowsThePlaces(QWidget& window, QWidget& first) {
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  first.setFocus();
  std::vector<QWidget*> visited;
  for (int n = 0; n < 60; ++n) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    if (!visited.empty() && focus == visited.front()) break;
    visited.push_back(focus);
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  ASSERT_GT(visited.size(), 3u);
  for (std::size_t n = 0; n < visited.size(); ++n) {
    const QWidget* at = visited[n];
    EXPECT_FALSE(IsResultBox(at)) << at->objectName().toStdString();
    if (n > 0) {
      // Boxes that share a place (the steam and the standard density) come in either order.
      EXPECT_FALSE(StandsBefore(*at, *visited[n - 1]))
          << visited[n - 1]->objectName().toStdString() << " before "
          << at->objectName().toStdString();
    }
  }
  for (QLineEdit* box : window.findChildren<QLineEdit*>()) {
    if (!box->isVisibleTo(&window) || !box->isEnabled() || IsResultBox(box) ||
        qobject_cast<QComboBox*>(box->parentWidget()) != nullptr) {
      continue;
    }
    EXPECT_NE(std::find(visited.begin(), visited.end(), box), visited.end())
        << box->objectName().toStdString() << " is not reached by Tab";
  }
  // The results stay selectable with the mouse.
  for (QLineEdit* box : window.findChildren<QLineEdit*>()) {
    if (!IsResultBox(box)) continue;
    EXPECT_EQ(box->focusPolicy(), Qt::ClickFocus) << box->objectName().toStdString();
  }
}

class KeyboardTest : public AppTest {
 protected:
  // A button clicks on its mnemonic as it does on a mouse click: drawn pressed for a moment.
  void PressMnemonic(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!AnyButtonDown(), 2000);
  }
  bool AnyButtonDown() {
    for (QAbstractButton* b : form2_->findChildren<QAbstractButton*>()) {
      if (b->isDown()) return true;
    }
    return false;
  }
  void TypeAir(const char* p, const char* t, const char* d, const char* v) {
    F2<QLineEdit>("Text1")->setText(QString::fromUtf8(p));
    F2<QLineEdit>("Text2")->setText(QString::fromUtf8(t));
    F2<QLineEdit>("Text3")->setText(QString::fromUtf8(d));
    F2<QLineEdit>("Text4")->setText(QString::fromUtf8(v));
  }
};

TEST_F(KeyboardTest, TabFollowsTheOrderTheControlsStandInEveryWindowAndChoice) {
  struct Step {
    const char* what;
    std::function<QWidget*()> setUp;  // the window, set up
    const char* first;
  };
  const Step steps[] = {
      {"gas window, fresh", [&] { return static_cast<QWidget*>(form2_.get()); }, "Combo1"},
      {"gas window, steam",
       [&] {
         PickMedium(kSteam);
         return static_cast<QWidget*>(form2_.get());
       },
       "Combo1"},
      {"gas window, a stated rate",
       [&] {
         PickMedium(kOtherGas);
         F2<QComboBox>("ReliefRateSource")->setCurrentIndex(1);
         return static_cast<QWidget*>(form2_.get());
       },
       "Combo1"},
      {"liquefied window, vertical and insulated",
       [&] {
         QWidget* form1 = OpenForm1();
         Click(F1("Option3"));
         Click(F1("Option6"));
         return form1;
       },
       "Text1"},
      {"liquid window, thermal expansion",
       [&] {
         Form3* form3 = OpenForm3();
         Find<QRadioButton>(form3, QStringLiteral("Option6"))->click();
         return static_cast<QWidget*>(form3);
       },
       "Text1"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    QWidget* window = step.setUp();
    ASSERT_NE(window, nullptr);
    ExpectTabFollowsThePlaces(*window, *Find(window, QString::fromLatin1(step.first)));
  }
}

// Enter in an input box, a box of 泄放条件 included, computes as 计算 does.
TEST_F(KeyboardTest, EnterInAnyBoxComputes) {
  PickMedium(kAir);
  TypeAir("1.0", "20", "50", "15");
  for (const char* box : {"Text1", "Text4", "DischargeCoefficient", "SetPressure"}) {
    F2<QLineEdit>("Text6")->clear();
    QLineEdit* edit = F2<QLineEdit>(box);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(F2<QLineEdit>("Text6")->text(), QStringLiteral("1534.249")) << box;
  }
  // A result box is no input: Enter there computes nothing.
  F2<QLineEdit>("Text6")->clear();
  QTest::keyClick(F2<QLineEdit>("Text7"), Qt::Key_Return);
  EXPECT_TRUE(F2<QLineEdit>("Text6")->text().isEmpty());

  Form1* form1 = OpenForm1();
  ASSERT_NE(form1, nullptr);
  const char* const texts[][2] = {{"Text1", "1.6"}, {"Text2", "50"},  {"Text3", "10"},
                                  {"Text4", "2"},   {"Text5", "44"},  {"Text6", "1.13"},
                                  {"Text7", "0.9"}, {"Text8", "350"}, {"Text9", "1"}};
  for (const auto& [name, text] : texts) F1<QLineEdit>(name)->setText(QString::fromLatin1(text));
  QTest::keyClick(F1<QLineEdit>("Text9"), Qt::Key_Enter);
  EXPECT_EQ(F1<QLineEdit>("Text13")->text(), QStringLiteral("22779.797"));
}

// 计算(&J), 清除(&Q), the statement button (&R) and 介质库(&L), one letter each in a window; the
// messages name the statement button without its mark.
TEST_F(KeyboardTest, TheButtonsAnswerTheirMnemonics) {
  PickMedium(kOtherGas);
  const struct {
    const char* button;
    const char* caption;
  } kCaptions[] = {{"Command1", "计算(&J)"},
                   {"Command2", "清除(&Q)"},
                   {"Command3", "生成计算书(&R)"},
                   {"CommandMedium", "介质库(&L)"}};
  for (const auto& c : kCaptions) {
    EXPECT_EQ(F2<QPushButton>(c.button)->text(), QString::fromUtf8(c.caption)) << c.button;
    EXPECT_GE(F2<QPushButton>(c.button)->width(), CaptionWidth(*F2<QPushButton>(c.button)))
        << c.button;
  }
  PickMedium(kAir);
  TypeAir("1.0", "20", "50", "15");
  form2_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form2_.get()));
  PressMnemonic(Qt::Key_J);
  EXPECT_EQ(F2<QLineEdit>("Text6")->text(), QStringLiteral("1534.249"));
  PressMnemonic(Qt::Key_Q);
  EXPECT_TRUE(F2<QLineEdit>("Text1")->text().isEmpty());
  PressMnemonic(Qt::Key_R);
  ASSERT_EQ(Messages(), 1u);
  EXPECT_EQ(prompter_.prompts().back().text,
            QStringLiteral("尚未计算，没有可写入计算书的结果：请先按“计算”，再生成计算书。"));

  Form1* form1 = OpenForm1();
  ASSERT_NE(form1, nullptr);
  EXPECT_EQ(F1<QPushButton>("Command3")->text(), QStringLiteral("形成计算书(&R)"));
  QList<QKeySequence> seen;
  for (QAbstractButton* button : form1->findChildren<QAbstractButton*>()) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
    if (mnemonic.isEmpty()) continue;
    EXPECT_FALSE(seen.contains(mnemonic)) << button->text().toStdString();
    seen << mnemonic;
  }
  EXPECT_GE(seen.size(), 6);
}

// Esc closes the program's dialogs as 取消 does.
TEST_F(KeyboardTest, EscClosesTheDialogs) {
  ProjectDialog project(ProjectData{}, form2_.get());
  MediumPicker picker(false, form2_.get());
  for (QDialog* dialog : {static_cast<QDialog*>(&project), static_cast<QDialog*>(&picker)}) {
    dialog->open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible()) << dialog->windowTitle().toStdString();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
  }
}

}  // namespace
}  // namespace valdoria::app::testing
