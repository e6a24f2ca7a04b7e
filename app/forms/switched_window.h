// A window the gas window's list switches to (Form1, Form3): created by the context on demand,
// hidden; it deletes itself once closed. Its close asks whether to go back to the gas window
// (返回气体窗口), and a confirmed close shows the gas window again; the end of the program
// (AppContext::EndProgram) closes it without the question.
#pragma once

#include <QWidget>

class QCloseEvent;

namespace valdoria::app {

class AppContext;

class SwitchedWindow : public QWidget {
  Q_OBJECT

 public:
  explicit SwitchedWindow(AppContext& context);

 protected:
  void closeEvent(QCloseEvent* event) override;  // Form_Unload

  AppContext& context_;
};

}  // namespace valdoria::app
