// Drives the real windows as a user would: picks in Combo1 through its list, clicks, typing.
// Questions are answered by a ScriptedPrompter; one without an answer fails the test.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "app/forms/app_context.h"
#include "app/forms/form1.h"
#include "app/forms/form2.h"
#include "app/forms/form3.h"
#include "tests/support/scripted_prompter.h"

namespace valdoria::app::testing {

template <typename Control = QWidget>
Control* Find(QWidget* window, const QString& name) {
  Control* control = window->findChild<Control*>(name);
  EXPECT_NE(control, nullptr) << "no control " << name.toStdString();
  return control;
}

// Opens the list, moves to the entry with the arrow keys and presses Enter, as a user does.
inline void PickEntry(QComboBox* combo, int index) {
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  ASSERT_TRUE(view->isVisible()) << "the list did not open";
  for (int step = 0; step < 10 && view->currentIndex().row() != index; ++step) {
    QTest::keyClick(view, view->currentIndex().row() < index ? Qt::Key_Down : Qt::Key_Up);
  }
  ASSERT_EQ(view->currentIndex().row(), index);
  QTest::keyClick(view, Qt::Key_Return);
  ASSERT_FALSE(view->isVisible()) << "the list stayed open";
}

inline void Click(QWidget* control) {
  ASSERT_NE(control, nullptr);
  QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

// Replaces the box's text by typing, as a user who selects all first.
inline void Type(QLineEdit* box, const QString& text) {
  ASSERT_NE(box, nullptr);
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, text);
}

// The window's controls: the widgets named as controls are (Label1, Text1, Combo1, …, and the
// frame 参数数据); internal widgets of Qt's controls, such as the line edit inside a combo box,
// are left out.
inline QList<QWidget*> ControlsOf(QWidget* window) {
  static const QRegularExpression kControlName(
      QStringLiteral("^(Label|Text|Combo|Command|Option|Frame)\\d+$|^参数数据$"));
  QList<QWidget*> controls;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (kControlName.match(widget->objectName()).hasMatch()) controls << widget;
  }
  return controls;
}

// The control a focused widget belongs to (Combo1 for the line edit inside it).
inline QWidget* ControlOf(QWidget* widget) {
  while (widget && !ControlsOf(widget->window()).contains(widget)) widget = widget->parentWidget();
  return widget;
}

// Presses Tab `presses` times from the focused control of the active window and lists the
// controls that had the focus, the first one included.
inline std::string TabOrder(int presses) {
  QStringList visited;
  for (int n = 0; n < presses; ++n) {
    QWidget* focus = ControlOf(QApplication::focusWidget());
    visited << (focus ? focus->objectName() : QStringLiteral("(none)"));
    if (!QApplication::focusWidget()) break;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  return visited.join(' ').toStdString();
}

inline bool Shown(const QWidget* control) {
  return control && !control->isHidden();
}

inline void ProcessDeferredDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

constexpr int kAir = 0, kNitrogen = 1, kOtherGas = 2, kSteam = 3, kLiquefied = 4, kLiquid = 5;

// A program as main() builds it: the context and a shown Form2.
class AppTest : public ::testing::Test {
 protected:
  AppTest()
      : prompter_([](const ScriptedPrompter::Prompt& prompt) {
          ADD_FAILURE() << "unscripted question: " << prompt.text.toStdString();
        }),
        context_(prompter_, [this] { ++endRequests_; }) {
    form2_ = std::make_unique<Form2>(context_);
    form2_->show();
  }

  ~AppTest() override {
    EXPECT_EQ(prompter_.PendingAnswers(), 0u) << "scripted answers left unused";
    form2_.reset();
    ProcessDeferredDeletes();
  }

  template <typename Control = QWidget>
  Control* F2(const char* name) {
    return Find<Control>(form2_.get(), QString::fromUtf8(name));
  }
  template <typename Control = QWidget>
  Control* F1(const char* name) {
    Form1* form1 = context_.window<LiquefiedWindowKind>();
    EXPECT_NE(form1, nullptr) << "Form1 does not exist";
    return form1 ? Find<Control>(form1, QString::fromUtf8(name)) : nullptr;
  }
  QComboBox* Combo1() { return F2<QComboBox>("Combo1"); }
  void PickMedium(int index) { PickEntry(Combo1(), index); }

  // Picks 液化气体 and returns the window it shows.
  Form1* OpenForm1() {
    PickMedium(kLiquefied);
    return context_.window<LiquefiedWindowKind>();
  }
  // Picks 液体 and returns the window it shows.
  Form3* OpenForm3() {
    PickMedium(kLiquid);
    return context_.window<LiquidWindowKind>();
  }

  std::size_t Questions() const { return prompter_.CountOf(ScriptedPrompter::Kind::Question); }
  std::size_t Messages() const { return prompter_.CountOf(ScriptedPrompter::Kind::Message); }

  ScriptedPrompter prompter_;
  int endRequests_ = 0;
  AppContext context_;
  std::unique_ptr<Form2> form2_;
};

}  // namespace valdoria::app::testing
