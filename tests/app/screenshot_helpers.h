#pragma once

// What the screenshot programs share: their output folder, finding a window's controls by
// name, typing into its boxes and grabbing a widget into a PNG.

#include <QDir>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <utility>

#include "app/fonts.h"

namespace valdoria::screenshots {

// The folder given first on the command line, made when missing, with the windows' faces
// registered; nullopt after printing the usage when the program was not given `arguments`.
inline std::optional<QDir> OutputFolder(int argc, char* argv[], const char* usage,
                                        int arguments = 1) {
  if (argc != arguments + 1) {
    std::fprintf(stderr, "usage: %s\n", usage);
    return std::nullopt;
  }
  valdoria::app::RegisterFontSubstitutions();
  QDir dir(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(dir.path());
  return dir;
}

// The control called `name`; stops the program when the window has none.
template <typename Control = QWidget>
Control* Find(QWidget* window, const char* name) {
  auto* control = window->findChild<Control*>(QString::fromUtf8(name));
  if (!control) qFatal("no control %s", name);
  return control;
}

inline void Fill(QWidget* window,
                 std::initializer_list<std::pair<const char*, const char*>> texts) {
  for (const auto& [name, text] : texts)
    Find<QLineEdit>(window, name)->setText(QString::fromUtf8(text));
}

// Grabs `widget` into `file` in `dir` once it has been painted; says which file it wrote.
inline bool Save(QWidget* widget, const QDir& dir, const char* file) {
  QTest::qWait(200);
  const QString path = dir.filePath(QString::fromUtf8(file));
  const bool saved = widget->grab().save(path);
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
  return saved;
}

}  // namespace valdoria::screenshots
