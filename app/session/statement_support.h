// What a window's statement button needs around a statement writer (report/): the failed
// steps collected and shown at the end in one OK box titled with the window's caption, the
// finished file saved and shown through the context's statement target, and the window taking
// the focus back once the document is open.
//
//   RunStatements(context, window, kGasStatementTitle, now.project,
//                 [&](ReportWriter& w, const std::function<void()>& takeFocus) {
//                   WriteGasCaseStatement(now, vars, notes, w, takeFocus);
//                 });
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "case/project_data.h"
#include "platform/statement_store.h"
#include "report/report_procedure.h"

class QWidget;

namespace valdoria::app {

class AppContext;
class Prompter;

// The one message of a statement whose steps failed: the failure itself when there is one,
// else "计算书有N步未能完成：" and every failure, numbered, one a line. Empty when none failed.
QString StatementFailuresMessage(const std::vector<std::string>& failures);

// What a statement saved at `path` that nothing on the desktop opens says: the file and its
// folder, and what to do; without xdg-open (`xdgOpenMissing`, Linux) the package it comes in.
QString NoOpenerMessage(const QString& path, bool xdgOpenMissing);

// Opens a saved statement with the desktop's default application for its type.
class DesktopOpener final : public StatementOpener {
 public:
  // ReportError naming the path when the desktop cannot open it.
  void Open(const std::string& path) override;
};

// The window takes the keyboard focus back (SetFocus of the form that owns the
// pressed button).
void TakeFocus(QWidget& window);

using StatementBody = std::function<void(ReportWriter& w, const std::function<void()>& takeFocus)>;

// What shows a statement the button wrote into the statement folder: the desktop's default
// application unless set (tests); nullptr restores it.
void SetStatementOpener(StatementOpener* opener);

// The statement button: a writer titled `title` ("气体计算书", "液化气体计算书") whose `write`
// runs the statement from OpenReport to CloseReport, then, if steps failed, one OK box over the
// window lists them; the statement in each format the user chose (settings.h: Word, PDF or
// both, the same case each time) in the statement folder, named "<tag>-<title>-…" when the
// project data carry a tag. A target a test set gets the same names when it is a store. Both
// formats: both files are named at the time of the click (one stem, two extensions), and what
// failed is said in one message after both were tried, each file's outcome on its own line
// ("Word计算书：已保存为…", "PDF计算书：…" with its failures).
// A statement the folder did not take (no permission, a read-only or full disk, …) asks instead
// whether to save it elsewhere; yes runs `saveElsewhere` (另存为…).
void RunStatements(AppContext& context, QWidget& window, const std::string& title,
                   const ProjectData& project, const StatementBody& write,
                   const std::function<void()>& saveElsewhere = {});

// 另存为…: one statement at the path the user chose, PDF when it ends ".pdf" (any case), Word
// otherwise; never over an existing file (the message says so and nothing is written).
void RunStatementAs(AppContext& context, QWidget& window, const std::string& title,
                    const std::string& path, const StatementBody& write);

}  // namespace valdoria::app
