// Help in every window: F1 and 帮助 → 用户指南 open the Chinese user guide installed with the
// program in the desktop's browser; 帮助 → 关于 shows the version, the licence and the notices
// of the parts of others the program ships with.
//
// The guide is one HTML file, docs/guide/index.html. It is installed next to the executables
// on Windows (guide\index.html) and under the data folder on Linux
// (share/valdoria/guide/index.html); a build tree holds it as an installed program does.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QPushButton;
class QToolButton;
class QWidget;

namespace valdoria::app {

class Prompter;

// Where the guide is looked for, in order, for a program in `programFolder`.
QStringList UserGuideCandidates(const QString& programFolder);
// The first candidate that is a file; empty when there is none.
QString FindUserGuide(const QString& programFolder);

// Opens the guide with the desktop's browser. A guide that is missing or that nothing can show
// is one message naming where it was looked for or where it is.
void OpenUserGuide(Prompter& prompter, QWidget& window, const QString& programFolder);
void OpenUserGuide(Prompter& prompter, QWidget& window);  // this program's folder

// 关于: the program, its version, its licence and the third-party notices.
class AboutDialog final : public QDialog {
 public:
  explicit AboutDialog(QWidget* parent);
  // The text the dialog shows above the licences (its name, version and purpose).
  static QString Heading();
  // The licence and the notices, as the dialog's text area holds them.
  static QString Notices();
};

// Gives a window F1 and a 帮助 button with 用户指南 and 关于. The button goes at the right-hand
// end of the row of `rowStart` (the window's 项目信息… button), inside `frame` (the window's
// 参数数据 frame), at the height of that row's buttons.
QToolButton& AddHelp(QWidget& window, Prompter& prompter, QWidget& frame,
                     const QPushButton& rowStart);

}  // namespace valdoria::app
