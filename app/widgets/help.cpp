#include "app/widgets/help.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/session/fonts.h"
#include "app/widgets/prompter.h"
#include "valdoria/version.h"

namespace valdoria::app {

namespace {

const QString kProgramName = QStringLiteral("Valdoria软件V2.0");

QString ReadResource(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// Where this system's installation puts the guide.
QString InstalledGuide(const QString& programFolder) {
#ifdef _WIN32
  return UserGuideCandidates(programFolder).front();
#else
  return UserGuideCandidates(programFolder).back();
#endif
}

}  // namespace

QStringList UserGuideCandidates(const QString& programFolder) {
  const QDir folder(programFolder);
  return {QDir::cleanPath(folder.filePath(QStringLiteral("guide/index.html"))),
          QDir::cleanPath(folder.filePath(QStringLiteral("../share/valdoria/guide/index.html")))};
}

QString FindUserGuide(const QString& programFolder) {
  for (const QString& candidate : UserGuideCandidates(programFolder)) {
    if (QFileInfo(candidate).isFile()) return candidate;
  }
  return {};
}

void OpenUserGuide(Prompter& prompter, QWidget& window, const QString& programFolder) {
  const QString title = QStringLiteral("用户指南");
  const QString guide = FindUserGuide(programFolder);
  if (guide.isEmpty()) {
    prompter.ShowMessage(
        &window, title,
        QStringLiteral("找不到用户指南。它应随程序安装在“%1”。请重新安装 %2。")
            .arg(QDir::toNativeSeparators(InstalledGuide(programFolder)), kProgramName));
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(guide))) {
    const QFileInfo file(guide);
    prompter.ShowMessage(&window, title,
                         QStringLiteral("没有找到能打开网页的程序。用户指南是文件夹"
                                        "“%1”中的“%2”，请用浏览器打开它。")
                             .arg(QDir::toNativeSeparators(file.absolutePath()), file.fileName()));
  }
}

void OpenUserGuide(Prompter& prompter, QWidget& window) {
  OpenUserGuide(prompter, window, QCoreApplication::applicationDirPath());
}

QString AboutDialog::Heading() {
  return QStringLiteral(
             "%1\n版本 %2\n按GB150附录B计算压力容器的全启式安全阀，并生成计算书。"
             "\n计算结果须由使用者校核，仅供工程设计参考。")
      .arg(kProgramName, QString::fromLatin1(kProgramVersion));
}

QString AboutDialog::Notices() {
  QString notices = ReadResource(QStringLiteral(":/about/license-preface.txt")).trimmed();
#ifndef _WIN32
  notices += QStringLiteral(
      "\n在 Linux 上，程序使用系统安装的 Qt、libzip 与 zlib，各按其许可证使用，版权声明见 "
      "/usr/share/doc/<软件包名>/copyright。");
#endif
  // The licence a paragraph a line, wrapped by the text area alone.
  QString licence = ReadResource(QStringLiteral(":/about/LICENSE")).trimmed();
  licence.replace(QRegularExpression(QStringLiteral("(?<=\\S)\n(?=\\S)")), QStringLiteral(" "));
  notices += QStringLiteral("\n\n") + licence;
  return notices;
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutDialog"));
  setWindowTitle(QStringLiteral("关于 %1").arg(kProgramName));
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(Heading(), this);
  heading->setObjectName(QStringLiteral("AboutHeading"));
  heading->setTextFormat(Qt::PlainText);
  heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(heading);
  auto* notices = new QPlainTextEdit(Notices(), this);
  notices->setObjectName(QStringLiteral("AboutNotices"));
  notices->setReadOnly(true);
  notices->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  const QFontMetrics metrics(notices->font());
  // About 48 Chinese characters a line and 16 lines, whatever face the system gives.
  notices->setMinimumSize(metrics.horizontalAdvance(QChar(0x4E2D)) * 48,
                          metrics.lineSpacing() * 16);
  layout->addWidget(notices, 1);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
  close->setDefault(true);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QToolButton& AddHelp(QWidget& window, Prompter& prompter, QWidget& frame,
                     const QPushButton& rowStart) {
  auto* guide = new QAction(QStringLiteral("用户指南(&G)"), &window);
  guide->setObjectName(QStringLiteral("userGuideAction"));
  guide->setShortcut(QKeySequence::HelpContents);
  guide->setShortcutContext(Qt::WindowShortcut);
  guide->setToolTip(QStringLiteral("在浏览器中打开用户指南（F1）"));
  QObject::connect(guide, &QAction::triggered, &window,
                   [&prompter, &window] { OpenUserGuide(prompter, window); });
  window.addAction(guide);  // F1 anywhere in the window
  auto* about = new QAction(QStringLiteral("关于 %1(&A)…").arg(kProgramName), &window);
  about->setObjectName(QStringLiteral("aboutAction"));
  QObject::connect(about, &QAction::triggered, &window, [&window] {
    auto* dialog = new AboutDialog(&window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
  });

  auto* menu = new QMenu(&window);
  menu->setFont(LabelSizedFont(window));  // as large as the window's labels, as its other menu
  menu->addAction(guide);
  menu->addAction(about);
  menu->setToolTipsVisible(true);
  auto* button = new QToolButton(&frame);
  button->setObjectName(QStringLiteral("helpButton"));
  button->setText(QStringLiteral("帮助(&H)"));
  button->setToolTip(QStringLiteral("用户指南（F1）与关于本程序"));
  button->setFont(rowStart.font());
  button->setMenu(menu);
  button->setPopupMode(QToolButton::InstantPopup);
  // Reached by F1 and Alt+H; Tab keeps to the inputs and the buttons of the calculation.
  button->setFocusPolicy(Qt::NoFocus);
  // At the right-hand end of the row, as far in from the frame's edge as the row starts.
  const QPoint rowAt = frame.mapFrom(&window, rowStart.mapTo(&window, QPoint(0, 0)));
  const int width = std::max(button->sizeHint().width(), rowStart.height() * 2);
  button->setGeometry(frame.width() - rowStart.x() - width, rowAt.y(), width, rowStart.height());
  return *button;
}

}  // namespace valdoria::app
