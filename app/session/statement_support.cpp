#include "app/session/statement_support.h"

#include <QDesktopServices>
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

void RunStatementTo(AppContext& context, QWidget& window, const std::string& title,
                    StatementTarget& target, const StatementFormat& format,
                    const StatementBody& write) {
  CollectedMessages messages;
  ReportWriter w(messages, &target, title, format);
  write(w, [&window] { TakeFocus(window); });
  if (!messages.shown.empty()) {
    context.prompter().ShowMessage(&window, window.windowTitle(),
                                   StatementFailuresMessage(messages.shown));
  }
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

void DesktopOpener::Open(const std::string& path) {
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)))) {
    throw ReportError("计算书已保存为“" + NativePath(path) +
                      "”，但无法打开它：没有找到打开.docx文件的程序。");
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
                   const ProjectData& project, const StatementBody& write) {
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
    RunStatementTo(context, window, title, target ? *target : own, *format, write);
  }
}

void RunStatementAs(AppContext& context, QWidget& window, const std::string& title,
                    const std::string& path, const StatementBody& write) {
  StatementFile file(path);
  RunStatementTo(context, window, title, file, IsPdfFileName(path) ? PdfFormat() : DocxFormat(),
                 write);
}

}  // namespace valdoria::app
