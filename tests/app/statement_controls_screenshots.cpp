// Grabs the controls around a window's statement, as PNGs for looking at by eye:
//   app_statement_controls_screenshots OUTDIR
// Both windows after 计算 with the valve label (the gas window above the largest standard
// throat, n×do), the 计算书设置 menu open, the open dialog with tagged statement names in the
// folder, and the 项目信息 dialog over the gas window.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

#include "app/app_context.h"
#include "app/fonts.h"
#include "app/form1.h"
#include "app/form2.h"
#include "app/project_dialog.h"
#include "app/prompter.h"
#include "app/settings.h"
#include "app/statement_controls.h"
#include "tests/app/screenshot_helpers.h"

using namespace valdoria;
using namespace valdoria::app;
using namespace valdoria::screenshots;

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const std::optional<QDir> out =
      OutputFolder(argc, argv, "app_statement_controls_screenshots OUTDIR");
  if (!out) return 2;
  const QDir& dir = *out;
  // What the program remembers goes to a folder of this run.
  QTemporaryDir settings;
  QSettings::setPath(QSettings::defaultFormat(), QSettings::UserScope, settings.path());
  QTemporaryDir folder;
  SetStatementFolder(folder.path().toStdString());

  MessageBoxPrompter prompter;
  AppContext context(prompter, [] {});
  Form2 form2(context);
  form2.show();
  auto* combo = Find<QComboBox>(&form2, "Combo1");
  combo->setCurrentIndex(0);
  combo->activated(0);
  Fill(&form2, {{"Text1", "1.6"}, {"Text2", "50"}, {"Text3", "600"}, {"Text4", "20"}});
  Find<QPushButton>(&form2, "Command1")->click();
  bool ok = Save(&form2, dir, "form2-valve-count.png");
  std::printf("  valve: %s\n", qPrintable(Find<QLabel>(&form2, "valveLabel")->text()));

  // The menu, open.
  auto* menuButton = Find<QToolButton>(&form2, "statementMenuButton");
  QTimer::singleShot(400, [&] {
    QMenu* menu = menuButton->menu();
    ok &= Save(menu, dir, "form2-statement-menu.png");
    menu->close();
  });
  menuButton->click();

  // The 项目信息 dialog over the window, with a few fields filled.
  ProjectData data;
  data.project = "北区储罐改造";
  data.tag = "V-1201";
  data.designer = "张工";
  ProjectDialog dialog(data, &form2);
  dialog.show();
  ok &= Save(&dialog, dir, "project-dialog.png");
  dialog.close();

  // The open dialog over a folder of tagged statements.
  for (const char* name :
       {"V-1201-液化气体计算书-20261222-120000-2.docx", "V-1201-气体计算书-20261222-120000.docx",
        "气体计算书-20261222-103306.docx"}) {
    QFile file(QDir(folder.path()).filePath(QString::fromUtf8(name)));
    file.open(QIODevice::WriteOnly);
  }
  const std::unique_ptr<QFileDialog> open = NewStatementOpenDialog(&form2);
  open->show();
  QTest::qWait(600);
  ok &= Save(open.get(), dir, "open-dialog.png");
  open->close();

  combo->setCurrentIndex(4);
  combo->activated(4);
  Form1* form1 = context.form1();
  Fill(form1, {{"Text1", "1.6"},
               {"Text2", "50"},
               {"Text3", "10"},
               {"Text4", "2"},
               {"Text5", "44"},
               {"Text6", "1.13"},
               {"Text7", "0.9"},
               {"Text8", "300"},
               {"Text9", "1"}});
  Find<QPushButton>(form1, "Command1")->click();
  ok &= Save(form1, dir, "form1-valve.png");
  std::printf("  valve: %s\n", qPrintable(Find<QLabel>(form1, "valveLabel")->text()));
  form1->CloseWithoutAsking();
  return ok ? 0 : 1;
}
