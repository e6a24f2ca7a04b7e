// What a window of each kind is to the desktop program: the case layer's kind (its case, its
// declaration, its compute, its statement, what a pick fills) and what the window adds — how its
// own 计算 computes the case, which result boxes a calculation reached, whether a statement needs
// a medium picked, the boxes a pick depends on, the list of picks it offers and where its
// 泄放条件 group goes. The windows' shared controller (window_controller.h) is written once
// against these; a new window is a new kind here, not a copy of a window.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/widgets/relief_conditions_group.h"
#include "case/kinds/window_traits.h"
#include "report/report_procedure.h"
#include "statements/case_note.h"

class QWidget;

namespace valdoria::app {

class AppContext;
class Form1;
class Form3;

// A window a case of its kind is opened in: filled as a user would fill it, then computed.
template <class Case>
class WindowForCase {
 public:
  // Fills the window with the case, every box typed as it stands. Computes nothing.
  virtual void SetCase(const Case& c) = 0;
  // Presses 计算.
  virtual void Calculate() = 0;
  virtual QWidget& widget() = 0;

 protected:
  ~WindowForCase() = default;
};

// What the window's last finished calculation read and showed, and its notes: a statement of
// the window compares with them.
template <class Case>
struct LastCalculation {
  std::optional<Case> calculated;
  std::vector<CaseNote> notes;
};

// Whether a window has the group 泄放条件 (its kind says where it goes); a window without it
// declares the conditions it reads among its own boxes.
template <class Kind>
concept HasReliefGroup = requires {
  Kind::Relief();
};

// The gas window (Form2).
struct GasWindowKind : GasKind {
  // The inputs a pick is filled for (P, t: the relief state).
  static constexpr std::array<std::string_view, 2> kPickState{"designPressure",
                                                              "designTemperature"};
  // The media its picker lists: the whole library.
  static std::vector<const Substance*> Media(std::string_view text) {
    return SearchSubstances(text);
  }
  // Where the group 泄放条件 goes.
  static const ReliefLayout& Relief() { return kGasReliefLayout; }

  // 计算 in the window: a blank steam density is filled from IAPWS-IF97.
  static Computation Compute(Case c, Variables& vars) {
    c.conditions.fillSteamDensity = true;
    return ComputeGasCase(c, vars);
  }
  // Whether a finished calculation wrote the result box `n` (of kResults); the branch of a
  // medium leaves alone the boxes it does not reach.
  static bool Wrote(const Computation& done, std::size_t n) {
    const std::optional<std::string>* written[] = {
        &done.results.reliefRate, &done.results.dischargeArea, &done.results.throatDiameter};
    return written[n]->has_value();
  }
  // A statement needs a medium of this window picked in the list (an entry that switches to
  // another window after 液化气体 is none: the case file has no such medium).
  static bool MediumPicked(const Case& c) { return MediumOfIndex(c.mediumIndex).has_value(); }
  static std::vector<CaseNote> StatementNotes(std::vector<CaseNote> calculationNotes,
                                              const std::optional<Case>& calculated,
                                              const Case& now) {
    return GasStatementNotes(std::move(calculationNotes), calculated, now);
  }
  // The statement, the window taking the focus back once the document is open.
  static void WriteStatement(const Case& c, Variables& vars, std::span<const CaseNote> notes,
                             ReportWriter& w, const std::function<void()>& takeFocus) {
    WriteGasCaseStatement(c, vars, notes, w, takeFocus);
  }
};

// The liquefied-gas window (Form1).
struct LiquefiedWindowKind : LiquefiedKind {
  // The window, which the gas window's list switches to at its entry 液化气体.
  using Window = Form1;
  // Makes the window in its initial state, hidden (form1.cpp).
  static QWidget* MakeWindow(AppContext& context);
  static constexpr int kListEntry = kMediumLiquefied;
  static constexpr std::array<std::string_view, 1> kPickState{"designPressure"};
  // The media its picker lists: those stored as liquids.
  static std::vector<const Substance*> Media(std::string_view text) {
    return SearchSubstances(text, true);
  }
  static const ReliefLayout& Relief() { return kLiquefiedReliefLayout; }

  // A finished calculation writes all three results.
  static bool Wrote(const Computation&, std::size_t) { return true; }
  static bool MediumPicked(const Case&) { return true; }
  static std::vector<CaseNote> StatementNotes(std::vector<CaseNote> calculationNotes,
                                              const std::optional<Case>& calculated,
                                              const Case& now) {
    return LiquefiedStatementNotes(std::move(calculationNotes), calculated, now);
  }
  static void WriteStatement(const Case& c, Variables& vars, std::span<const CaseNote> notes,
                             ReportWriter& w, const std::function<void()>& takeFocus) {
    WriteLiquefiedCaseStatement(c, vars, notes, w, takeFocus);
  }
};

// The liquid window (Form3).
struct LiquidWindowKind : LiquidKind {
  // The window, which the gas window's list switches to at its last entry 液体.
  using Window = Form3;
  // Makes the window in its initial state, hidden (form3.cpp).
  static QWidget* MakeWindow(AppContext& context);
  static constexpr int kListEntry = kMediumLiquefied + 1;
  // The inputs a pick is filled for (P or ps, t: the relief state).
  static constexpr std::array<std::string_view, 3> kPickState{"designPressure", "setPressure",
                                                              "reliefTemperature"};
  // The media its picker lists: 水, while the filter is blank or one of its names holds it.
  static std::vector<const Substance*> Media(std::string_view text) {
    const Substance& water = LibraryWater();
    const std::string shown = PickerText(water);
    if (text.empty() || shown.find(text) != std::string::npos || FindLiquid(text) != nullptr) {
      return {&water};
    }
    return {};
  }

  // A finished calculation writes all three results.
  static bool Wrote(const Computation&, std::size_t) { return true; }
  static bool MediumPicked(const Case&) { return true; }
  static std::vector<CaseNote> StatementNotes(std::vector<CaseNote> calculationNotes,
                                              const std::optional<Case>& calculated,
                                              const Case& now) {
    return LiquidStatementNotes(std::move(calculationNotes), calculated, now);
  }
  static void WriteStatement(const Case& c, Variables& vars, std::span<const CaseNote> notes,
                             ReportWriter& w, const std::function<void()>& takeFocus) {
    WriteLiquidCaseStatement(c, vars, notes, w, takeFocus);
  }
};

}  // namespace valdoria::app
