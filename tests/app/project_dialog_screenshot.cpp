// Grabs the 项目信息 dialog, filled in, as a PNG for looking at it by eye (under xvfb-run or with
// QT_QPA_PLATFORM=offscreen; QT_SCALE_FACTOR=1.5 for 150 %):
//   app_project_dialog_screenshot OUTFILE.png
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <cstdio>

#include "app/fonts.h"
#include "app/project_dialog.h"
#include "tests/app/screenshot_helpers.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: app_project_dialog_screenshot OUTFILE.png\n");
    return 2;
  }
  valdoria::app::RegisterFontSubstitutions();
  const QFileInfo out(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(out.absolutePath());
  valdoria::app::ProjectDialog dialog(
      {"某石化乙烯改造工程", "丙烯储罐", "V-1201", "张三", "李四", "", ""});
  dialog.show();
  const bool ok =
      valdoria::screenshots::Save(&dialog, out.absoluteDir(), out.fileName().toUtf8().constData());
  return ok ? 0 : 1;
}
