// What a window's statement button needs around a statement writer (report/): failures shown
// as OK boxes through the window's prompter, the finished file saved and shown through the
// context's statement target, and the window taking the focus back once the document is open.
//
//   void Form2::onCommand3Clicked() {
//     RunStatement(context_, *this, kGasStatementTitle,
//                  [&](ReportWriter& w, const std::function<void()>& takeFocus) {
//                    WriteGasStatement(sources, vars_, w, takeFocus);
//                  });
//   }
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "report/report_procedure.h"
#include "report/statement_store.h"

class QWidget;

namespace valdoria::app {

class AppContext;
class Prompter;

// Each failed step of a statement as a modal OK box over the window, with the application's
// default caption (an empty title).
class PrompterMessages final : public ReportMessages {
 public:
  PrompterMessages(Prompter& prompter, QWidget* parent) : prompter_(prompter), parent_(parent) {}
  void ShowFailure(const std::string& description) override;

 private:
  Prompter& prompter_;
  QWidget* parent_;
};

// Opens a saved statement with the desktop's default application for .docx.
class DesktopOpener final : public StatementOpener {
 public:
  // ReportError naming the path when the desktop cannot open it.
  void Open(const std::string& path) override;
};

// The windows' default target: StatementStore on DefaultStatementFolder(), opened on the
// desktop.
std::unique_ptr<StatementTarget> MakeDesktopStatementTarget();

// The window takes the keyboard focus back (SetFocus of the form that owns the
// pressed button).
void TakeFocus(QWidget& window);

using StatementBody = std::function<void(ReportWriter& w, const std::function<void()>& takeFocus)>;

// Runs one statement of `window`: a writer whose failures go to the context's prompter and
// whose finished document goes to the context's statement target, titled `title`
// ("气体计算书", "液化气体计算书"); `write` runs the statement from OpenReport to CloseReport.
void RunStatement(AppContext& context, QWidget& window, const std::string& title,
                  const StatementBody& write);

}  // namespace valdoria::app
