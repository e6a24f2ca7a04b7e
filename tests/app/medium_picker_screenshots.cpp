// Grabs the media library's picker in both windows, as PNGs for looking at by eye:
//   app_medium_picker_screenshots OUTDIR
// The gas window with 其他气体 and the picker open over it (filtered to 甲), the window after
// the pick; the liquefied-gas window with the picker (filtered to 丙) and after the pick.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "app/app_context.h"
#include "app/fonts.h"
#include "app/form1.h"
#include "app/form2.h"
#include "app/medium_picker.h"
#include "app/prompter.h"
#include "tests/app/screenshot_helpers.h"

using namespace valdoria;
using namespace valdoria::app;
using namespace valdoria::screenshots;

namespace {

// Presses the window's 介质库 button, types `filter` into the picker, grabs it into `file`
// and takes the first medium it lists.
bool GrabPicker(QWidget* window, const QDir& dir, const char* file, const char* filter) {
  bool ok = false;
  QTimer::singleShot(500, [&] {
    auto* picker = qobject_cast<MediumPicker*>(QApplication::activeModalWidget());
    if (!picker) qFatal("no picker for %s", file);
    picker->SetFilter(QString::fromUtf8(filter));
    ok = Save(picker, dir, file);
    picker->accept();
  });
  Find<QPushButton>(window, "CommandMedium")->click();
  return ok;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const std::optional<QDir> out = OutputFolder(argc, argv, "app_medium_picker_screenshots OUTDIR");
  if (!out) return 2;
  const QDir& dir = *out;

  MessageBoxPrompter prompter;
  AppContext context(prompter, [] {});
  Form2 form2(context);
  form2.show();
  auto* combo = Find<QComboBox>(&form2, "Combo1");
  combo->setCurrentIndex(2);
  combo->activated(2);
  Fill(&form2, {{"Text1", "1.6"}, {"Text2", "40"}, {"Text3", "100"}, {"Text4", "15"}});
  bool ok = Save(&form2, dir, "form2-other-gas.png");
  ok &= GrabPicker(&form2, dir, "form2-picker.png", "甲");
  Find<QPushButton>(&form2, "Command1")->click();
  ok &= Save(&form2, dir, "form2-picked.png");

  combo->setCurrentIndex(4);
  combo->activated(4);
  Form1* form1 = context.form1();
  Find<QWidget>(form1, "Option4")->setProperty("checked", true);
  Fill(form1,
       {{"Text1", "1.8"}, {"Text2", "50"}, {"Text3", "10"}, {"Text4", "10"}, {"Text9", "1"}});
  ok &= GrabPicker(form1, dir, "form1-picker.png", "丙");
  Find<QPushButton>(form1, "Command1")->click();
  ok &= Save(form1, dir, "form1-picked.png");
  return ok ? 0 : 1;
}
