/*
 * Greys a window's result boxes when an input changes after a calculation, and decides what the
 * statement button does with such results. The constructor saves the look of each box and connects
 * the window's controls to MarkStale. Two flags carry the state: armed_ says there are results to
 * mark, stale_ that they are marked. MarkFresh belongs after the results are written, because a
 * watched box that is written to counts as a change too. AskBeforeStatement shares none of this
 * state: it takes its flags as arguments.
 */
#include "app/widgets/stale_results.h"

#include <QAbstractButton>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <utility>

#include "app/widgets/prompter.h"

namespace valdoria::app {

namespace {
const QColor kStaleText(0x80, 0x80, 0x80);
}  // namespace

QString StaleResults::Tip() {
  return QStringLiteral("输入已改动，请重新计算");
}

StaleResults::StaleResults(QWidget& window, std::vector<QLineEdit*> resultBoxes, bool staleAtStart)
    : QObject(&window), window_(window) {
  // Saved before ShowState can grey a box, so these are the looks to return to.
  for (QLineEdit* box : resultBoxes) boxes_.push_back({box, box->palette(), box->toolTip()});
  Watch();
  armed_ = stale_ = staleAtStart;
  ShowState();
}

// Runs again at each MarkFresh. Qt::UniqueConnection refuses a pair already connected, so one
// change does not call MarkStale several times.
void StaleResults::Watch() {
  // Controls of this window only: a dialog made with the window as its parent is not an input.
  for (QWidget* control : window_.findChildren<QWidget*>()) {
    if (control->window() != &window_) continue;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      connect(edit, &QLineEdit::textChanged, this, &StaleResults::MarkStale, Qt::UniqueConnection);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
      // An editable list's text is its line edit's, watched above.
      connect(combo, &QComboBox::currentIndexChanged, this, &StaleResults::MarkStale,
              Qt::UniqueConnection);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control);
               button && button->isCheckable()) {
      connect(button, &QAbstractButton::toggled, this, &StaleResults::MarkStale,
              Qt::UniqueConnection);
    }
  }
}

void StaleResults::MarkFresh() {
  Watch();
  armed_ = true;
  stale_ = false;
  ShowState();
}

void StaleResults::Disarm() {
  armed_ = false;
  stale_ = false;
  ShowState();
}

void StaleResults::MarkStale() {
  // Only the first change after MarkFresh gets through; further keystrokes return here without
  // setting the palettes again.
  if (stale_ || !armed_) return;
  stale_ = true;
  ShowState();
}

void StaleResults::ShowState() {
  for (const Box& box : boxes_) {
    if (!stale_) {
      box.box->setPalette(box.palette);
      box.box->setToolTip(box.toolTip);
      continue;
    }
    // Mid grey: plainly not the black of a current result, still readable on white.
    QPalette grey = box.palette;
    // The Disabled group keeps its saved colour.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      grey.setColor(group, QPalette::Text, kStaleText);
    }
    box.box->setPalette(grey);
    box.box->setToolTip(Tip());
  }
}

// A later flag is looked at only when the earlier ones pass: `stale` does not matter until
// something is calculated. Nothing is calculated or written here; the caller carries out the step
// returned.
StatementStep AskBeforeStatement(Prompter& prompter, QWidget& window, const QString& button,
                                 bool mediumPicked, bool calculated, bool stale) {
  const QString title = window.windowTitle();
  if (!mediumPicked) {
    prompter.ShowMessage(&window, title,
                         QStringLiteral("尚未选择介质，没有可写入计算书的结果：请先在“介质”中选择"
                                        "介质并按“计算”，再%1。")
                             .arg(button));
    return StatementStep::None;
  }
  if (!calculated) {
    prompter.ShowMessage(
        &window, title,
        QStringLiteral("尚未计算，没有可写入计算书的结果：请先按“计算”，再%1。").arg(button));
    return StatementStep::None;
  }
  if (!stale) return StatementStep::Write;
  // One arg call fills all four %1 marks with the caption.
  const QString question = QStringLiteral(
                               "上次计算后输入已改动，结果框中的数值不是按现在的输入算出的。\n\n"
                               "是否先重新计算，再%1？\n"
                               "“是”：重新计算后%1；\n"
                               "“否”：按结果框现有的数值%1，计算书中注明改动之处；\n"
                               "“取消”：不%1。")
                               .arg(button);
  switch (prompter.AskYesNoCancel(&window, title, question)) {
    case Prompter::Answer::Yes:
      return StatementStep::CalculateThenWrite;
    case Prompter::Answer::No:
      return StatementStep::Write;
    case Prompter::Answer::Cancel:
      break;
  }
  return StatementStep::None;
}

}  // namespace valdoria::app
