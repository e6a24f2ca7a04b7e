// What outlives the windows the gas window's list switches to (the kinds of kSwitchedKinds:
// Form1 for a liquefied gas): the prompter, each window's module variables and its last
// calculation (they survive closing and re-opening the window) and the window itself, created
// on demand; and which window a case of each kind opens in.
//
// Switching: Form2's list creates those windows on its first pick, hidden, and shows the one of
// the entry picked; a confirmed close of one of them shows Form2 again and destroys the window,
// which the context then forgets so that the next pick creates a fresh one; a confirmed close of
// Form2 ends the program, closing the others without their question.
//
// The context knows the windows by their kinds only: a switched kind makes its window
// (Kind::MakeWindow, beside the window), the gas window registers itself, and a case is opened
// through the window's WindowForCase. The windows include the context, never the other way.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "app/forms/window_kinds.h"
#include "calc/relief/fire_exposure.h"
#include "calc/review/review.h"
#include "case/gas_case.h"
#include "case/liquefied_case.h"
#include "report/report_procedure.h"

namespace valdoria::app {

class Form2;
class Prompter;

// The windows the gas window's list switches to, by kind: each kind names its Window and its
// entry in the list (kListEntry).
using SwitchedKinds = std::tuple<LiquefiedWindowKind, LiquidWindowKind>;

class AppContext {
 public:
  using EndAction = std::function<void()>;

  // endProgram runs when the program is to end; by default it quits the application's event
  // loop. Tests pass their own to see the request.
  // The problems met with the settings (app/settings.h) are shown through the prompter, each
  // once the event loop runs, over the window then active.
  explicit AppContext(Prompter& prompter, EndAction endProgram = {});
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  Prompter& prompter() { return prompter_; }
  // What is kept of a window the context creates and destroys: its module variables, and what
  // its last finished calculation read and showed with its notes, which a statement made in a
  // re-opened window compares with.
  template <class Kind>
  struct Kept {
    typename Kind::Variables variables;
    LastCalculation<typename Kind::Case> last;
  };
  template <class Kind>
  Kept<Kind>& kept() {
    return std::get<Switched<Kind>>(switched_).kept;
  }

  // Replaces where the windows' statements are saved and how they are shown (tests: a
  // StatementStore on a temporary folder with a RecordingOpener); not owned, and it must
  // outlive its use. nullptr restores the default, the statement folder (statement_support.h).
  void SetStatementTarget(StatementTarget* target) { statementTarget_ = target; }
  // The target a test set, nullptr when statements go to the user's folder (StatementFolder()).
  StatementTarget* statementTargetSet() const { return statementTarget_; }

  // The gas window, shown again when a switched window closes; Form2 registers itself as the
  // window, the widget and the window a gas case opens in, with the pick of an entry in its
  // list as the user makes it.
  // `returned` runs when a switched window's close has shown it again.
  void SetGasWindow(Form2* form2, QWidget* widget, WindowForCase<GasCase>* cases,
                    std::function<void(int entry)> pickEntry, std::function<void()> returned = {});
  Form2* gasWindow() const { return gasWidget_ ? gasWindow_ : nullptr; }

  // The window of a switched kind if it exists, else nullptr.
  template <class Kind>
  typename Kind::Window* window() const {
    return static_cast<typename Kind::Window*>(std::get<Switched<Kind>>(switched_).window.data());
  }
  // The window of a switched kind, created in its initial state (hidden) if it does not exist.
  template <class Kind>
  typename Kind::Window& EnsureWindow() {
    return *static_cast<typename Kind::Window*>(&EnsureSwitched<Kind>());
  }

  // A pick of `entry` in the gas window's list: creates the switched windows that do not exist,
  // shows the one of the entry and hides the others. True when one was shown (the gas window
  // then goes).
  bool ShowListEntry(int entry);
  // Hides every switched window that exists.
  void HideSwitchedWindows();

  // The window a case of its kind is opened in, shown as a pick in the gas window's list shows
  // it: the gas window itself, or the switched window of the case's kind (created when
  // missing). The gas window must exist.
  WindowForCase<GasCase>& ShowWindowFor(const GasCase& c);
  template <class Case>
  WindowForCase<Case>& ShowWindowFor(const Case& c);

  // A switched window's confirmed close: shows the gas window as it was and forgets `closing`.
  void OnSwitchedWindowClosed(QWidget* closing);

  // Form2's confirmed close: closes the switched windows, shown or hidden, without their
  // question, then ends.
  void EndProgram();
  // True while EndProgram closes the switched windows: their close asks nothing then.
  bool endingProgram() const { return endingProgram_; }

 private:
  // Picks `entry` in the gas window's list as the user does.
  void PickListEntry(int entry);
  // The window of a switched kind, made by its kind when it does not exist.
  template <class Kind>
  QWidget& EnsureSwitched();

  // What the context holds of one switched kind.
  template <class Kind>
  struct Switched {
    using KindType = Kind;
    Kept<Kind> kept;
    QPointer<QWidget> window;
  };
  template <class... Kinds>
  static std::tuple<Switched<Kinds>...> SwitchedOf(std::tuple<Kinds...>*);
  // Calls f with every switched kind's Switched<Kind>.
  template <class F>
  void ForEachSwitched(F&& f) {
    std::apply([&](auto&... each) { (f(each), ...); }, switched_);
  }

  Prompter& prompter_;
  EndAction endProgram_;
  decltype(SwitchedOf(static_cast<SwitchedKinds*>(nullptr))) switched_;
  StatementTarget* statementTarget_ = nullptr;
  Form2* gasWindow_ = nullptr;
  QPointer<QWidget> gasWidget_;
  WindowForCase<GasCase>* gasCases_ = nullptr;
  std::function<void(int)> pickEntry_;
  std::function<void()> returned_;
  bool endingProgram_ = false;
  QObject settingsMessages_;  // the context of the settings' messages waiting to be shown
};

// The switched kind whose case is Case.
template <class Case, class Kinds = SwitchedKinds>
struct SwitchedKindOf;
template <class Case, class First, class... Rest>
struct SwitchedKindOf<Case, std::tuple<First, Rest...>>
    : std::conditional_t<std::is_same_v<typename First::Case, Case>, std::type_identity<First>,
                         SwitchedKindOf<Case, std::tuple<Rest...>>> {};

template <class Case>
WindowForCase<Case>& AppContext::ShowWindowFor(const Case&) {
  using Kind = typename SwitchedKindOf<Case>::type;
  PickListEntry(Kind::kListEntry);
  return dynamic_cast<WindowForCase<Case>&>(EnsureSwitched<Kind>());
}

}  // namespace valdoria::app
