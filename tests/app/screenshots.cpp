// Grabs both windows in a few states as PNGs, for looking at the layout by eye:
//   app_screenshots OUTDIR
// It drives the real windows (a scripted prompter answers nothing; no question is asked).
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "app/app_context.h"
#include "app/fonts.h"
#include "app/form1.h"
#include "app/form2.h"
#include "app/prompter.h"
#include "tests/app/screenshot_helpers.h"
#include "tests/support/scripted_prompter.h"

using namespace valdoria::app;
using namespace valdoria::screenshots;

namespace {

void Pick(QComboBox* combo, int index) {
  combo->showPopup();
  combo->view()->setCurrentIndex(combo->model()->index(index, 0));
  QTest::keyClick(combo->view(), Qt::Key_Return);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const std::optional<QDir> out = OutputFolder(argc, argv, "app_screenshots OUTDIR");
  if (!out) return 2;
  const QDir& dir = *out;

  ScriptedPrompter prompter;
  AppContext context(prompter, [] {});
  Form2 form2(context);
  form2.show();
  bool ok = Save(&form2, dir, "form2-fresh.png");

  auto* combo = Find<QComboBox>(&form2, "Combo1");
  Pick(combo, 0);
  Fill(&form2, {{"Text1", "1.0"}, {"Text2", "20"}, {"Text3", "50"}, {"Text4", "15"}});
  Find<QPushButton>(&form2, "Command1")->click();
  Pick(combo, 2);
  Fill(&form2, {{"Text9", "1"}, {"Text10", "28.96"}, {"Text11", "1.4"}, {"Text12", "1.293"}});
  ok &= Save(&form2, dir, "form2-other-gas-air-results.png");
  Pick(combo, 3);
  Fill(&form2, {{"Text5", "5.147"}});
  ok &= Save(&form2, dir, "form2-steam.png");

  // The real exit question (MessageBoxPrompter), grabbed while it waits, then answered No.
  MessageBoxPrompter boxes;
  QTimer::singleShot(500, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) qFatal("the exit question did not show");
    ok &= Save(box, dir, "exit-question.png");
    std::printf("question default button: %s\n", qPrintable(box->defaultButton()->text()));
    box->button(QMessageBox::No)->click();
  });
  if (boxes.AskYesNo(&form2, QStringLiteral("退出程序"), QStringLiteral("确实要退出程序吗？"))) {
    qFatal("No was answered, Yes came back");
  }

  Pick(combo, 4);
  Form1* form1 = context.form1();
  ok &= Save(form1, dir, "form1-fresh.png");
  Fill(form1, {{"Text1", "1.6"},
               {"Text2", "50"},
               {"Text3", "10"},
               {"Text4", "2"},
               {"Text5", "44"},
               {"Text6", "1.13"},
               {"Text7", "0.9"},
               {"Text8", "350"},
               {"Text9", "1"}});
  Find<QPushButton>(form1, "Command1")->click();
  ok &= Save(form1, dir, "form1-computed.png");
  Find<QRadioButton>(form1, "Option3")->click();
  Find<QRadioButton>(form1, "Option6")->click();
  Fill(form1, {{"Text10", "1.8"}, {"Text11", "50"}, {"Text12", "0.2"}});
  ok &= Save(form1, dir, "form1-vertical-insulated.png");
  return ok ? 0 : 1;
}
