// The footer label of a window as the place of its review notes: after a calculation with
// notes it reads "校核提示N条：" and the whole first note in red, wrapped over the strip between
// the window's frames and its bottom edge, every note in its tooltip, and a click lists them
// all in one OK box titled with the window's caption; without notes it shows the credit line
// it was made with, in the place it was made with.
#pragma once

#include <QFont>
#include <QObject>
#include <QRect>
#include <QString>
#include <vector>

#include "statements/case_note.h"

class QLabel;
class QWidget;

namespace valdoria::app {

class Prompter;

class ReviewFooter final : public QObject {
 public:
  // Takes the label's current text as the credit line.
  ReviewFooter(QLabel& label, QWidget& window, Prompter& prompter);

  void Show(std::vector<CaseNote> notes);
  const std::vector<CaseNote>& notes() const { return notes_; }
  // The window was laid out at `scale` of its size (FitToScreen): the footer's place and face
  // follow.
  void Rescale(qreal scale);

  // "校核提示N条：" + the first note; the whole list, one note a line, numbered.
  static QString Headline(const std::vector<CaseNote>& notes);
  static QString List(const std::vector<CaseNote>& notes);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Relayout();
  // The strip a note is wrapped over: below every other control of the window that lies above
  // the footer, from the leftmost to the rightmost of them, down to the window's bottom edge.
  QRect NoteArea() const;

  QLabel& label_;
  QWidget& window_;
  Prompter& prompter_;
  QString credit_;
  QRect creditGeometry_;
  QFont creditFont_;
  bool relayingOut_ = false;
  std::vector<CaseNote> notes_;
};

}  // namespace valdoria::app
