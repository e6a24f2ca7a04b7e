// What the windows do alike, written once for every window kind (window_kinds.h): 计算 (the
// window's case computed, the results written, the notes in the footer, the results fresh until
// the next change), 清除, the statement button (the question before a stale statement, Word
// and/or PDF), 另存为…, and the parts every window has: the footer of review notes, the safety
// net, the 泄放条件 group, the media library's button, the project data and the valve label.
// A window keeps its handlers, named after its controls, and hands each to its controller:
//
//   void Form2::onCommand1Clicked() { controller_->Calculate(); }
//
// The boxes are the declared ones, found in the window by their control names; the window adds
// to its case only what is its own (Combo1, the option buttons).
#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/forms/window_kinds.h"
#include "app/widgets/medium_picker.h"
#include "app/widgets/relief_conditions_group.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace valdoria::app {

class AppContext;
class ReviewFooter;
class StaleResults;
class StatementControls;

// The controls of a window the controller works with besides its boxes.
struct WindowParts {
  QWidget& window;
  QLabel& footer;              // the credit line, or the notes
  QPushButton& mediumButton;   // 介质库
  QWidget& reliefFrame;        // the frame the 泄放条件 group goes in, where the kind has it
  QPushButton& projectButton;  // 项目信息…
  QToolButton& statementMenu;  // 计算书设置
  QLabel& valveLabel;
  QPushButton& statementButton;  // its caption names it in the messages
};

template <class Kind>
class WindowController final : public QObject {
 public:
  using Case = typename Kind::Case;
  using Variables = typename Kind::Variables;
  using Computation = typename Kind::Computation;

  // `caseOf` is the window's whole case as it stands (its own controls, then ReadCase);
  // `vars` the module variables and `last` the last calculation, both kept where the window's
  // kind keeps them. Builds the footer, the media library's button, the 泄放条件 group and the
  // project and statement-file controls.
  WindowController(AppContext& context, const WindowParts& parts, Variables& vars,
                   LastCalculation<Case>& last, std::function<Case()> caseOf);

  // Once the window's own controls are connected: the safety net (typed text normalised,
  // results marked stale after a change; stale from the start when the last calculation differs
  // from the window), statement files dropped or opened with Ctrl+O, and the window fitted to
  // the screen at its place in twips.
  void Start(int leftTwips, int topTwips);

  // The declared boxes: into a case from the window, and from a case into the window.
  void ReadCase(Case& c) const;
  void SetCase(const Case& c);

  // What a finished calculation does besides writing the result boxes (the gas window's steam
  // density filled in); runs before the results are taken as the last calculation.
  void SetOnCalculated(std::function<void(const Computation&)> onCalculated) {
    onCalculated_ = std::move(onCalculated);
  }

  void Calculate();        // 计算
  void Clear();            // 清除
  void WriteStatements();  // the statement button
  void SaveStatementAs(const std::string& path);

  // The box of a declared input, by its id ("designPressure").
  QLineEdit& InputBox(std::string_view id) const;
  const std::vector<QLineEdit*>& inputBoxes() const { return inputs_; }
  const std::vector<QLineEdit*>& resultBoxes() const { return results_; }
  const std::vector<CaseNote>& notes() const { return last_.notes; }
  MediumPickerButton& mediumPicker() const { return *picker_; }

 private:
  // action: what the messages name ("生成计算书", "另存计算书").
  bool StatementMayBeWritten(const QString& action);
  // Tab in the order the controls stand, Enter computes, the buttons' mnemonics.
  void SetUpKeyboard();
  // Whether the tag the statement is to carry may be written for the window's case as it stands:
  // a tag last written (or reopened) with other inputs asks first.
  bool TagMayBeWritten(const Case& now);
  // The case without what names it or what it showed: the inputs a tag is written for.
  static Case InputsOf(Case c);
  // A pick of the media library applied to the window's case.
  AppliedToWindow ApplyPick(const Substance& s) const;

  AppContext& context_;
  QWidget& window_;
  QPushButton& statementButton_;
  QPushButton& mediumButton_;
  Variables& vars_;
  LastCalculation<Case>& last_;
  std::function<Case()> caseOf_;
  std::function<void(const Computation&)> onCalculated_;
  std::vector<QLineEdit*> inputs_;   // in the order of Kind::kInputs
  std::vector<QLineEdit*> results_;  // in the order of Kind::kResults
  ReviewFooter* footer_ = nullptr;
  StaleResults* stale_ = nullptr;
  ReliefConditionsGroup* relief_ = nullptr;
  StatementControls* statementControls_ = nullptr;
  MediumPickerButton* picker_ = nullptr;
  // The inputs of the last statement written with a tag, or of the statement reopened with one.
  std::optional<Case> tagged_;
};

extern template class WindowController<GasWindowKind>;
extern template class WindowController<LiquefiedWindowKind>;
extern template class WindowController<LiquidWindowKind>;

}  // namespace valdoria::app
