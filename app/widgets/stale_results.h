// Results a window no longer matches are never taken for current ones. After a finished 计算
// any change in the window — a box typed into or filled, the list, an option button — marks
// the result boxes stale: grey text and the tooltip "输入已改动，请重新计算". Every control of
// the window is watched, whoever added it (QLineEdit, QComboBox, checkable buttons), so new
// inputs are covered without telling this class about them.
//
// Before a statement, AskBeforeStatement decides what the statement button does: nothing
// calculated yet (or no medium picked) is one message and no statement; stale results ask
// once whether to calculate again first.
#pragma once

#include <QObject>
#include <QPalette>
#include <QString>
#include <vector>

class QLineEdit;
class QWidget;

namespace valdoria::app {

class Prompter;

class StaleResults final : public QObject {
 public:
  // The tooltip of a stale result box.
  static QString Tip();

  // `resultBoxes` are the boxes 计算 writes; `staleAtStart`: the window opens with results of
  // an earlier calculation it does not show (a Form1 opened again).
  StaleResults(QWidget& window, std::vector<QLineEdit*> resultBoxes, bool staleAtStart = false);

  bool stale() const { return stale_; }
  // After a finished 计算: the results match the window. Watches every control the window has
  // now, so controls created since are covered too.
  void MarkFresh();
  // Back to the state before any calculation: nothing to mark until the next 计算.
  void Disarm();

 private:
  struct Box {
    QLineEdit* box;
    QPalette palette;
    QString toolTip;
  };
  void Watch();
  void MarkStale();
  void ShowState();

  QWidget& window_;
  std::vector<Box> boxes_;
  bool armed_ = false;  // results of a calculation to mark: none before the first 计算
  bool stale_ = false;
};

// What the statement button does now.
enum class StatementStep {
  None,               // a message was shown, or the user cancelled: no statement
  Write,              // the results match the window, or the user wants the boxes as they stand
  CalculateThenWrite  // press 计算 first; write only if it finishes
};

// `button`: the statement button's caption ("生成计算书", "形成计算书"), for the messages.
StatementStep AskBeforeStatement(Prompter& prompter, QWidget& window, const QString& button,
                                 bool mediumPicked, bool calculated, bool stale);

}  // namespace valdoria::app
