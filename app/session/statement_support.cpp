#include "app/session/statement_support.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <chrono>
#include <optional>
#include <utility>

#include "app/forms/app_context.h"
#include "app/session/settings.h"
#include "app/widgets/prompter.h"
#include "formats/docx/docx_writer.h"
#include "formats/pdf/pdf_writer.h"
#include "platform/atomic_save.h"

namespace valdoria::app {

namespace {

// A target that notes whether saving failed: the folder refused the file (no permission, a
// read-only or full disk, a folder that cannot be made), so another place may take it.
class SaveWatch final : public StatementTarget {
 public:
  explicit SaveWatch(StatementTarget& target) : target_(target) {}
  std::string Save(const std::string& title, const std::string& bytes) override {
    try {
      return target_.Save(title, bytes);
    } catch (...) {
      failed_ = true;
      throw;
    }
  }
  void Open(const std::string& path) override { target_.Open(path); }
  bool failed() const { return failed_; }

 private:
  StatementTarget& target_;
  bool failed_ = false;
};

// One statement written and saved: the file's path when it was saved, the failed steps, and
// whether the failure was the folder's refusal to take the file.
struct StatementRun {
  std::optional<std::string> saved;
  std::vector<std::string> failures;
  bool saveFailed = false;
};

StatementRun WriteStatementTo(QWidget& window, const std::string& title, StatementTarget& target,
                              const StatementFormat& format, const StatementBody& write) {
  CollectedMessages messages;
  SaveWatch watched(target);
  ReportWriter w(messages, &watched, title, format);
  write(w, [&window] { TakeFocus(window); });
  return {w.savedPath(), std::move(messages.shown), watched.failed()};
}

// The failures said once: a question whether to save elsewhere when the folder refused a file
// and another place can be chosen, else an OK box.
void ShowStatementFailures(AppContext& context, QWidget& window, const QString& failures,
                           bool saveFailed, const std::function<void()>& saveElsewhere) {
  if (saveFailed && saveElsewhere) {
    if (context.prompter().AskYesNo(
            &window, window.windowTitle(),
            failures + QStringLiteral("\n\n要把计算书另存到其他位置吗？"))) {
      saveElsewhere();
    }
    return;
  }
  context.prompter().ShowMessage(&window, window.windowTitle(), failures);
}

void RunStatementTo(AppContext& context, QWidget& window, const std::string& title,
                    StatementTarget& target, const StatementFormat& format,
                    const StatementBody& write, const std::function<void()>& saveElsewhere = {}) {
  const StatementRun run = WriteStatementTo(window, title, target, format, write);
  if (run.failures.empty()) return;
  ShowStatementFailures(context, window, StatementFailuresMessage(run.failures), run.saveFailed,
                        saveElsewhere);
}

// The one message of a click that wrote both formats: each file's outcome on its own line.
QString StatementsMessage(const std::vector<std::pair<QString, StatementRun>>& runs) {
  QStringList parts;
  for (const auto& [kind, run] : runs) {
    if (run.failures.empty() && run.saved) {
      parts << kind + QStringLiteral("：已保存为“") +
                   QString::fromStdString(NativePath(*run.saved)) + QStringLiteral("”。");
    } else if (run.failures.empty()) {
      parts << kind + QStringLiteral("：没有保存。");
    } else {
      parts << kind + QStringLiteral("：") + StatementFailuresMessage(run.failures);
    }
  }
  return parts.join(QLatin1Char('\n'));
}

StatementOpener*& OpenerSet() {
  static StatementOpener* opener = nullptr;
  return opener;
}

}  // namespace

QString StatementFailuresMessage(const std::vector<std::string>& failures) {
  if (failures.empty()) return {};
  if (failures.size() == 1) return QString::fromStdString(failures.front());
  QStringList lines{QStringLiteral("计算书有%1步未能完成：").arg(failures.size())};
  for (std::size_t n = 0; n < failures.size(); ++n) {
    lines << QStringLiteral("%1. ").arg(n + 1) + QString::fromStdString(failures[n]);
  }
  return lines.join(QLatin1Char('\n'));
}

QString NoOpenerMessage(const QString& path, bool xdgOpenMissing) {
  const QFileInfo file(path);
  const QString extension = file.suffix().isEmpty() ? QString() : "." + file.suffix().toLower();
  QString text = QStringLiteral("计算书已保存：文件“%1”在文件夹“%2”中。没有找到打开%3文件的程序")
                     .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()),
                          extension.isEmpty() ? QStringLiteral("该") : extension);
  if (xdgOpenMissing) text += QStringLiteral("（系统中没有xdg-open，可安装xdg-utils）");
  return text + QStringLiteral("：请到该文件夹中用Word、WPS或LibreOffice打开它。");
}

void DesktopOpener::Open(const std::string& path) {
  const QString file = QString::fromStdString(path);
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file))) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const bool xdgOpenMissing =
        QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
#else
    const bool xdgOpenMissing = false;
#endif
    throw ReportError(NoOpenerMessage(file, xdgOpenMissing).toStdString());
  }
}

void TakeFocus(QWidget& window) {
  // Activating the window gives the keyboard back to the control that had it (the pressed
  // button), as a form's SetFocus does.
  window.activateWindow();
}

void SetStatementOpener(StatementOpener* opener) {
  OpenerSet() = opener;
}

void RunStatements(AppContext& context, QWidget& window, const std::string& title,
                   const ProjectData& project, const StatementBody& write,
                   const std::function<void()>& saveElsewhere) {
  const StatementFormats formats = LoadStatementFormats();
  struct File {
    const char* extension;
    const StatementFormat* format;
    const char* kind;
  };
  std::vector<File> files;
  if (formats != StatementFormats::Pdf) files.push_back({".docx", &DocxFormat(), "Word计算书"});
  if (formats != StatementFormats::Word) files.push_back({".pdf", &PdfFormat(), "PDF计算书"});
  // One click, one name: both files are named at the moment of the click, and any failure of
  // either is said once, after both were tried.
  const auto clicked = std::chrono::system_clock::now();
  std::vector<std::pair<QString, StatementRun>> runs;
  bool failed = false;
  bool saveFailed = false;
  for (const File& file : files) {
    DesktopOpener desktop;
    StatementStore own(StatementFolder(), OpenerSet() ? OpenerSet() : &desktop);
    StatementTarget* target = context.statementTargetSet();
    StatementStore* store = target ? dynamic_cast<StatementStore*>(target) : &own;
    if (store) {
      store->SetNamePrefix(project.tag);
      store->SetExtension(file.extension);
      store->SetClock([clicked] { return clicked; });
    }
    StatementRun run = WriteStatementTo(window, title, target ? *target : own, *file.format, write);
    failed |= !run.failures.empty();
    saveFailed |= run.saveFailed;
    runs.emplace_back(QString::fromUtf8(file.kind), std::move(run));
  }
  if (!failed) return;
  ShowStatementFailures(context, window,
                        runs.size() == 1 ? StatementFailuresMessage(runs[0].second.failures)
                                         : StatementsMessage(runs),
                        saveFailed, saveElsewhere);
}

void RunStatementAs(AppContext& context, QWidget& window, const std::string& title,
                    const std::string& path, const StatementBody& write) {
  StatementFile file(path);
  RunStatementTo(context, window, title, file, IsPdfFileName(path) ? PdfFormat() : DocxFormat(),
                 write);
}

}  // namespace valdoria::app
