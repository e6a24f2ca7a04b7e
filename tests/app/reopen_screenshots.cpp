// Grabs what reopening a statement looks like, as PNGs for looking at by eye:
//   app_reopen_screenshots OUTDIR FILE
// FILE is opened as `valdoria FILE` opens it: the message a statement that no longer matches
// its case gets (reopen-message.png, when there is one) and the window the case is opened in
// (reopen-window.png).
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "app/app_context.h"
#include "app/case_opening.h"
#include "app/fonts.h"
#include "app/form1.h"
#include "app/form2.h"
#include "app/prompter.h"
#include "tests/app/screenshot_helpers.h"

using namespace valdoria;
using namespace valdoria::app;
using namespace valdoria::screenshots;

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const std::optional<QDir> out = OutputFolder(argc, argv, "app_reopen_screenshots OUTDIR FILE", 2);
  if (!out) return 2;
  const QDir& dir = *out;
  MessageBoxPrompter prompter;
  AppContext context(prompter, [] {});
  Form2 form2(context);
  form2.show();

  bool ok = true;
  // A message, if one comes, is grabbed while it waits, then closed with OK.
  QTimer::singleShot(800, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ok &= Save(box, dir, "reopen-message.png");
      std::printf("  message: %s\n", qPrintable(box->text()));
      box->button(QMessageBox::Ok)->click();
    }
  });
  if (!OpenStatementCase(context, QString::fromLocal8Bit(argv[2]), &form2)) return 1;
  QWidget* window = context.form1() && context.form1()->isVisible()
                        ? static_cast<QWidget*>(context.form1())
                        : static_cast<QWidget*>(&form2);
  ok &= Save(window, dir, "reopen-window.png");
  return ok ? 0 : 1;
}
