#include "app/session/case_opening.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <variant>

#include "app/forms/app_context.h"
#include "app/widgets/prompter.h"
#include "app/widgets/statement_controls.h"
#include "case/read_case.h"
#include "case/verify.h"
#include "formats/pdf/pdf_writer.h"
#include "platform/statement_store.h"

namespace valdoria::app {

namespace {

StatementChooser& Chooser() {
  static StatementChooser chooser = [](QWidget* parent) {
    // In the statement folder, with whole file names shown.
    const std::unique_ptr<QFileDialog> dialog = NewStatementOpenDialog(parent);
    return dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()
               ? dialog->selectedFiles().front()
               : QString();
  };
  return chooser;
}

// The case typed into its window, which comes to the front, and 计算 pressed.
template <class Case>
void FillAndCalculate(WindowForCase<Case>& window, const Case& c) {
  window.SetCase(c);
  window.widget().raise();
  window.widget().activateWindow();
  window.Calculate();
}

QString Sentence(const char* reason) {
  QString text = QString::fromUtf8(reason);
  if (text.endsWith(QStringLiteral("。"))) text.chop(1);
  return text;
}

// Drops of files and Ctrl+O on one window. Installed on the window and every control in it,
// so that a box does not take a dropped file as text, and Ctrl+O works whichever control has
// the focus.
class StatementDrops : public QObject {
 public:
  StatementDrops(AppContext& context, QWidget& window)
      : QObject(&window), context_(context), window_(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (LocalFile(drag->mimeData()).isEmpty()) break;
        drag->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = LocalFile(drop->mimeData());
        if (path.isEmpty()) break;
        drop->acceptProposedAction();
        OpenStatementCase(context_, path, &window_);
        return true;
      }
      case QEvent::KeyPress:
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Open)) break;
        if (const QString path = Chooser()(&window_); !path.isEmpty()) {
          OpenStatementCase(context_, path, &window_);
        }
        return true;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static QString LocalFile(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls()) return {};
    for (const QUrl& url : mime->urls()) {
      if (url.isLocalFile()) return url.toLocalFile();
    }
    return {};
  }

  AppContext& context_;
  QWidget& window_;
};

}  // namespace

bool OpenStatementCase(AppContext& context, const QString& path, QWidget* parent) {
  const QString title = parent ? parent->window()->windowTitle() : QString();
  const QString name = QFileInfo(path).fileName();
  Form2* form2 = context.gasWindow();
  OpenedCase read;
  VerifyReport report;
  QString problem;
  try {
    const StatementFileContents contents = ReadStatementFile(path.toStdString());
    read = OpenCase(contents);
    report = VerifyStatement(contents,
                             [](const ReportDocument& document, const StatementMetadata& metadata) {
                               return PdfBytes(document, metadata);
                             });
  } catch (const StatementReadError& error) {
    problem = Sentence(error.what());
  } catch (const CaseFormatError& error) {
    problem = Sentence(error.what());
  }
  if (problem.isEmpty() && form2 == nullptr) problem = QStringLiteral("气体窗口不存在");
  if (!problem.isEmpty()) {
    context.prompter().ShowMessage(parent, title,
                                   QStringLiteral("无法打开“%1”：%2。").arg(name, problem));
    return false;
  }
  // A statement that no longer says what its case computes: the user learns it before the
  // case is computed again.
  if (report.verdict == Verdict::Inconsistent) {
    context.prompter().ShowMessage(
        parent, title,
        QStringLiteral("“%1”与其中的案例不一致，下面按案例重新计算：\n").arg(name) +
            QString::fromStdString(VerdictText(report)));
  }
  // The window of the case's kind.
  std::visit(
      [&](const auto& opened) { FillAndCalculate(context.ShowWindowFor(opened.c), opened.c); },
      read.opened);
  return true;
}

void AcceptStatements(AppContext& context, QWidget& window) {
  auto* drops = new StatementDrops(context, window);
  window.setAcceptDrops(true);
  window.installEventFilter(drops);
  for (QWidget* control : window.findChildren<QWidget*>()) control->installEventFilter(drops);
}

void SetStatementChooser(StatementChooser chooser) {
  Chooser() = std::move(chooser);
}

}  // namespace valdoria::app
