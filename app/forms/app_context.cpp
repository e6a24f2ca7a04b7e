#include "app/forms/app_context.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "app/forms/form1.h"
#include "app/forms/form2.h"
#include "app/forms/form3.h"
#include "app/session/settings.h"
#include "app/session/statement_support.h"
#include "app/widgets/prompter.h"

namespace valdoria::app {

AppContext::AppContext(Prompter& prompter, EndAction endProgram)
    : prompter_(prompter), endProgram_(std::move(endProgram)) {
  if (!endProgram_) endProgram_ = [] { QCoreApplication::quit(); };
  SetSettingsProblemHandler([this](const std::string& text) {
    QTimer::singleShot(0, &settingsMessages_, [this, message = QString::fromStdString(text)] {
      prompter_.ShowMessage(QApplication::activeWindow(), QString(), message);
    });
  });
}

AppContext::~AppContext() {
  SetSettingsProblemHandler({});
  ForEachSwitched([](auto& each) { delete each.window.data(); });
}

void AppContext::SetGasWindow(Form2* form2) {
  gasWindow_ = form2;
}

Form2* AppContext::gasWindow() const {
  return gasWindow_.data();
}

template <class Kind>
typename Kind::Window* AppContext::window() const {
  return std::get<Switched<Kind>>(switched_).window.data();
}

template <class Kind>
typename Kind::Window& AppContext::EnsureWindow() {
  auto& window = std::get<Switched<Kind>>(switched_).window;
  if (!window) window = new typename Kind::Window(*this);
  return *window;
}

template LiquefiedWindowKind::Window* AppContext::window<LiquefiedWindowKind>() const;
template LiquefiedWindowKind::Window& AppContext::EnsureWindow<LiquefiedWindowKind>();
template LiquidWindowKind::Window* AppContext::window<LiquidWindowKind>() const;
template LiquidWindowKind::Window& AppContext::EnsureWindow<LiquidWindowKind>();

Form1* AppContext::form1() const {
  return window<LiquefiedWindowKind>();
}

bool AppContext::ShowListEntry(int entry) {
  bool shown = false;
  ForEachSwitched([&](auto& each) {
    using Kind = typename std::decay_t<decltype(each)>::KindType;
    auto& window = EnsureWindow<Kind>();
    if (entry == Kind::kListEntry) {
      window.show();
      shown = true;
    } else {
      window.hide();
    }
  });
  return shown;
}

void AppContext::HideSwitchedWindows() {
  ForEachSwitched([](auto& each) {
    if (each.window) each.window->hide();
  });
}

Form2& AppContext::ShowWindowFor(const GasCase&) {
  // The gas window's SetCase picks the case's medium in the list, which shows the window.
  return *gasWindow_;
}

void AppContext::PickListEntry(int entry) {
  gasWindow_->PickMedium(entry);
}

StatementTarget& AppContext::statementTarget() {
  if (statementTarget_ != nullptr) return *statementTarget_;
  if (!desktopStatements_) desktopStatements_ = MakeDesktopStatementTarget();
  return *desktopStatements_;
}

void AppContext::OnSwitchedWindowClosed(SwitchedWindow* closing) {
  ForEachSwitched([&](auto& each) {
    if (each.window && static_cast<SwitchedWindow*>(each.window.data()) == closing) {
      each.window = nullptr;
    }
  });
  if (gasWindow_) gasWindow_->show();
}

void AppContext::EndProgram() {
  // A switched window deletes itself once closed; if the program ends first, the destructor
  // deletes it.
  ForEachSwitched([](auto& each) {
    if (each.window) each.window->CloseWithoutAsking();
  });
  endProgram_();
}

}  // namespace valdoria::app
