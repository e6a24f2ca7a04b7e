// Grabs what the review notes look like, as PNGs for looking at by eye:
//   app_review_screenshots OUTDIR
// The gas and liquefied-gas windows with notes in their footers, the box a click on the footer
// shows, the one box listing a statement's failed steps, and a message holding a long path.
// The real message boxes (MessageBoxPrompter) are grabbed while they wait, then closed.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "app/app_context.h"
#include "app/fonts.h"
#include "app/form1.h"
#include "app/form2.h"
#include "app/prompter.h"
#include "platform/statement_store.h"
#include "tests/app/screenshot_helpers.h"
#include "tests/support/recording_opener.h"

using namespace valdoria;
using namespace valdoria::app;
using namespace valdoria::screenshots;

namespace {

// Runs `open`, which shows a modal box, grabs the box into `file` and closes it with OK.
bool GrabModal(const QDir& dir, const char* file, const std::function<void()>& open) {
  bool ok = false;
  QTimer::singleShot(500, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) qFatal("no message box for %s", file);
    ok = Save(box, dir, file);
    std::printf("  title: %s\n", qPrintable(box->windowTitle()));
    box->button(QMessageBox::Ok)->click();
  });
  open();
  return ok;
}

void ClickLabel(QLabel* label) {
  QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const std::optional<QDir> out = OutputFolder(argc, argv, "app_review_screenshots OUTDIR");
  if (!out) return 2;
  const QDir& dir = *out;
  QTemporaryDir folder;
  RecordingOpener opener;
  StatementStore store(folder.path().toStdString(), &opener);

  MessageBoxPrompter prompter;
  AppContext context(prompter, [] {});
  context.SetStatementTarget(&store);
  Form2 form2(context);
  form2.show();
  auto* combo = Find<QComboBox>(&form2, "Combo1");
  combo->setCurrentIndex(0);
  combo->activated(0);

  // A statement of boxes cleared after 计算, written as they stand (否 to the question before
  // it): one box listing every failed step.
  Fill(&form2, {{"Text1", "1.0"}, {"Text2", "20"}, {"Text3", "50"}, {"Text4", "15"}});
  Find<QPushButton>(&form2, "Command1")->click();
  Find<QPushButton>(&form2, "Command2")->click();
  QTimer::singleShot(300, [] {
    auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!question) qFatal("no question before the statement");
    question->button(QMessageBox::No)->click();
  });
  bool ok = GrabModal(dir, "statement-failures.png",
                      [&] { Find<QPushButton>(&form2, "Command3")->click(); });

  Fill(&form2, {{"Text1", "1,6"}, {"Text2", "20"}, {"Text3", "50"}, {"Text4", ""}});
  Find<QPushButton>(&form2, "Command1")->click();
  ok &= Save(&form2, dir, "form2-notes.png");
  ok &=
      GrabModal(dir, "form2-notes-list.png", [&] { ClickLabel(Find<QLabel>(&form2, "Label14")); });

  ok &= GrabModal(dir, "message-long-path.png", [&] {
    prompter.ShowMessage(
        &form2, form2.windowTitle(),
        QStringLiteral(
            "计算书已保存为“/home/engineer/文档/计算书/项目2026-北区储罐/"
            "气体计算书-20261222-041500.docx”，但无法打开它：没有找到打开.docx文件的程序。"));
  });

  combo->setCurrentIndex(4);
  combo->activated(4);
  Form1* form1 = context.form1();
  Fill(form1, {{"Text1", "1.6"},
               {"Text2", "50"},
               {"Text3", "10"},
               {"Text4", "2"},
               {"Text5", "44"},
               {"Text6", "1.8"},
               {"Text7", "0.9"},
               {"Text8", "350"},
               {"Text9", "0.04"}});
  Find<QPushButton>(form1, "Command1")->click();
  ok &= Save(form1, dir, "form1-notes.png");
  context.SetStatementTarget(nullptr);
  return ok ? 0 : 1;
}
