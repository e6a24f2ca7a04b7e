#include "app/session/statement_support.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QUrl>
#include <QWidget>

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

void RunStatementTo(AppContext& context, QWidget& window, const std::string& title,
                    StatementTarget& target, const StatementFormat& format,
                    const StatementBody& write, const std::function<void()>& saveElsewhere = {}) {
  CollectedMessages messages;
  SaveWatch watched(target);
  ReportWriter w(messages, &watched, title, format);
  write(w, [&window] { TakeFocus(window); });
  if (messages.shown.empty()) return;
  const QString failures = StatementFailuresMessage(messages.shown);
  if (watched.failed() && saveElsewhere) {
    if (context.prompter().AskYesNo(
            &window, window.windowTitle(),
            failures + QStringLiteral("\n\n要把计算书另存到其他位置吗？"))) {
      saveElsewhere();
    }
    return;
  }
  context.prompter().ShowMessage(&window, window.windowTitle(), failures);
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
  std::vector<std::pair<std::string, const StatementFormat*>> files;
  if (formats != StatementFormats::Pdf) files.emplace_back(".docx", &DocxFormat());
  if (formats != StatementFormats::Word) files.emplace_back(".pdf", &PdfFormat());
  for (const auto& [extension, format] : files) {
    DesktopOpener desktop;
    StatementStore own(StatementFolder(), OpenerSet() ? OpenerSet() : &desktop);
    StatementTarget* target = context.statementTargetSet();
    StatementStore* store = target ? dynamic_cast<StatementStore*>(target) : &own;
    if (store) {
      store->SetNamePrefix(project.tag);
      store->SetExtension(extension);
    }
    RunStatementTo(context, window, title, target ? *target : own, *format, write, saveElsewhere);
  }
}

void RunStatementAs(AppContext& context, QWidget& window, const std::string& title,
                    const std::string& path, const StatementBody& write) {
  StatementFile file(path);
  RunStatementTo(context, window, title, file, IsPdfFileName(path) ? PdfFormat() : DocxFormat(),
                 write);
}

}  // namespace valdoria::app
