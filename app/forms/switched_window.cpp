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
  if (!context_.prompter().AskYesNo(this, QStringLiteral("退出程序"),
                                    QStringLiteral("确实要退出程序吗？"))) {
    event->ignore();
    return;
  }
  event->accept();
  context_.OnSwitchedWindowClosed(this);
}

}  // namespace valdoria::app
