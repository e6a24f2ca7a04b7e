// The app tests run with real widgets on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

#include "app/fonts.h"

namespace {

// The offscreen platform warns that it cannot raise windows or grab the keyboard; nothing
// here needs either.
void QuietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context,
                            const QString& text) {
  if (type == QtWarningMsg && (text.startsWith(QLatin1String("This plugin does not support")))) {
    return;
  }
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(QuietOffscreenWarnings);
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // What the program remembers goes to a folder of this run, never the user's own settings.
  QTemporaryDir settings;
  if (!settings.isValid()) return 1;
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  valdoria::app::RegisterFontSubstitutions();
  return RUN_ALL_TESTS();
}
