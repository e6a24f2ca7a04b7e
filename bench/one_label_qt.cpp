// The floor for a Qt Widgets program's start-up: one label, shown as the top-level window. Its
// text is Chinese, so the font database and the fallback to a CJK face are paid here too, as
// in any window of the program; nothing asks for its size before it is shown.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QLabel label(QStringLiteral("安全阀计算"));
  label.show();
  return application.exec();
}
