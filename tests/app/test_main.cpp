// The app tests run with real widgets on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "app/session/fonts.h"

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

// The offscreen platform's screen: VALDORIA_TEST_SCREEN, "WIDTHxHEIGHT@PERCENT" in device
// pixels at a scaling as Windows offers it (default 1920x1080@100, on which both windows have
// room at their places). Written to a file that the platform reads while the application starts.
QString OffscreenScreenFile() {
  QString screen = qEnvironmentVariable("VALDORIA_TEST_SCREEN", QStringLiteral("1920x1080@100"));
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)@(\\d+)$")).match(screen);
  if (!m.hasMatch()) {
    std::fprintf(stderr, "VALDORIA_TEST_SCREEN=%s is not WIDTHxHEIGHT@PERCENT\n",
                 qPrintable(screen));
    std::exit(2);
  }
  // Windows reports a scaling as the screen's DPI over 96; Qt turns it into device pixels per
  // pixel and keeps 96 DPI.
  const QString config =
      QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1, "height": %2,)"
                     R"( "logicalDpi": %3, "logicalBaseDpi": 96, "dpr": 1}]})")
          .arg(m.captured(1), m.captured(2))
          .arg(96 * m.captured(3).toInt() / 100.0);
  // A name without a drive or folder: the platform's arguments are split at colons.
  const QString name =
      QStringLiteral("offscreen-screen-%1.json").arg(QCoreApplication::applicationPid());
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0 || !file.flush()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
    std::exit(2);
  }
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(QuietOffscreenWarnings);
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QString screenFile;
  if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen")) {
    screenFile = OffscreenScreenFile();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screenFile).toUtf8());
  }
  QApplication application(argc, argv);
  // What the program remembers goes to a folder of this run, never the user's own settings.
  QTemporaryDir settings;
  if (!settings.isValid()) return 1;
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  if (!screenFile.isEmpty()) QFile::remove(screenFile);
  valdoria::app::RegisterFontSubstitutions();
  return RUN_ALL_TESTS();
}
