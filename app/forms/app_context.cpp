#include "app/forms/app_context.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "app/session/settings.h"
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

void AppContext::SetGasWindow(Form2* form2, QWidget* widget, WindowForCase<GasCase>* cases,
                              std::function<void(int entry)> pickEntry,
                              std::function<void()> returned) {
  gasWindow_ = form2;
  gasWidget_ = widget;
  gasCases_ = cases;
  pickEntry_ = std::move(pickEntry);
  returned_ = std::move(returned);
}

template <class Kind>
QWidget& AppContext::EnsureSwitched() {
  auto& window = std::get<Switched<Kind>>(switched_).window;
  if (!window) window = Kind::MakeWindow(*this);
  return *window;
}

template QWidget& AppContext::EnsureSwitched<LiquefiedWindowKind>();
template QWidget& AppContext::EnsureSwitched<LiquidWindowKind>();

bool AppContext::ShowListEntry(int entry) {
  bool shown = false;
  ForEachSwitched([&](auto& each) {
    using Kind = typename std::decay_t<decltype(each)>::KindType;
    QWidget& window = EnsureSwitched<Kind>();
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

WindowForCase<GasCase>& AppContext::ShowWindowFor(const GasCase&) {
  // The gas window's SetCase picks the case's medium in the list, which shows the window.
  return *gasCases_;
}

void AppContext::PickListEntry(int entry) {
  pickEntry_(entry);
}

void AppContext::OnSwitchedWindowClosed(QWidget* closing) {
  ForEachSwitched([&](auto& each) {
    if (each.window && each.window.data() == closing) each.window = nullptr;
  });
  if (gasWidget_) {
    gasWidget_->show();
    if (returned_) returned_();
  }
}

void AppContext::EndProgram() {
  // A switched window deletes itself once closed; if the program ends first, the destructor
  // deletes it.
  endingProgram_ = true;
  ForEachSwitched([](auto& each) {
    if (each.window) each.window->close();
  });
  endingProgram_ = false;
  endProgram_();
}

}  // namespace valdoria::app
