#include "app/forms/switched_window.h"

#include <QCloseEvent>

#include "app/forms/app_context.h"
#include "app/widgets/prompter.h"

namespace valdoria::app {

SwitchedWindow::SwitchedWindow(AppContext& context) : QWidget(nullptr), context_(context) {
  setAttribute(Qt::WA_DeleteOnClose);
}

void SwitchedWindow::closeEvent(QCloseEvent* event) {
  if (context_.endingProgram()) {
    event->accept();
    return;
  }
  // Closing this window ends nothing: it goes back to the gas window, and what it holds goes.
  if (!context_.prompter().AskYesNo(
          this, QStringLiteral("返回气体窗口"),
          QStringLiteral("关闭本窗口，返回气体窗口吗？\n本窗口中填写的数据不保留。"))) {
    event->ignore();
    return;
  }
  event->accept();
  context_.OnSwitchedWindowClosed(this);
}

}  // namespace valdoria::app
