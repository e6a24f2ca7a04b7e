#include "app/forms/window_controller.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cstddef>

#include "app/forms/app_context.h"
#include "app/forms/declared_rows.h"
#include "app/session/case_opening.h"
#include "app/session/screen_fit.h"
#include "app/session/statement_support.h"
#include "app/widgets/help.h"
#include "app/widgets/keyboard.h"
#include "app/widgets/medium_picker.h"
#include "app/widgets/prompter.h"
#include "app/widgets/result_box.h"
#include "app/widgets/review_footer.h"
#include "app/widgets/stale_results.h"
#include "app/widgets/statement_controls.h"
#include "app/widgets/typed_text_filter.h"
#include "case/apply_pick.h"
#include "case/kinds/input_tip.h"
#include "case/notes/note_messages.h"

namespace valdoria::app {

namespace {

QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The 泄放条件 group's set-pressure box: a pick's relief state reads it.
constexpr std::string_view kSetPressureControl = "SetPressure";
// What the safety net's messages call 另存为…: "请先按“计算”，再另存计算书。"
const QString kSaveAsAction = QStringLiteral("另存计算书");

// The box of a declared control, found in the window by its name.
QLineEdit& BoxNamed(const QWidget& window, std::string_view control) {
  QLineEdit* box = window.findChild<QLineEdit*>(Utf8(control));
  // A declared box without its control is a window built wrong, not a user's mistake.
  Q_ASSERT(box != nullptr);
  return *box;
}

QPushButton& ButtonNamed(const QWidget& window, const char* name) {
  QPushButton* button = window.findChild<QPushButton*>(QLatin1String(name));
  Q_ASSERT(button != nullptr);
  return *button;
}

// A button made as wide as its caption needs (a caption with its mnemonic is longer than the one
// the layout was drawn for): about its centre, within its frame and clear of the controls beside
// it; where even that room is too narrow, its face steps down half a point at a time.
void WidenToCaption(QAbstractButton& button) {
  if (button.width() >= CaptionWidth(button)) return;
  const QRect drawn = button.geometry();
  QRect place = drawn;
  place.setLeft(drawn.left() - (CaptionWidth(button) - drawn.width()) / 2);
  place.setWidth(CaptionWidth(button));
  const QWidget& frame = *button.parentWidget();
  int left = 3, right = frame.width() - 4;  // inside the frame's border
  for (const QWidget* beside : frame.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QRect other = beside->geometry();
    if (beside == &button || beside->isHidden() || other.intersects(drawn) ||
        other.bottom() < drawn.top() || other.top() > drawn.bottom()) {
      continue;
    }
    if (other.right() < drawn.left()) left = std::max(left, other.right() + 4);
    if (other.left() > drawn.right()) right = std::min(right, other.left() - 4);
  }
  if (place.right() > right) place.moveRight(right);
  if (place.left() < left) place.moveLeft(left);
  place.setRight(std::min(place.right(), right));
  button.setGeometry(place);
  QFont face = button.font();
  while (CaptionWidth(button) > place.width() && face.pointSizeF() > 8) {
    face.setPointSizeF(face.pointSizeF() - 0.5);
    button.setFont(face);
  }
}

// What an option button needs to be drawn whole: its circle where it shows only that (its caption
// is its name), else its circle and caption.
QSize IndicatorOrCaption(const QAbstractButton& button) {
  if (button.text() != button.objectName()) return QSize(0, button.sizeHint().height());
  const QStyle& style = *button.style();
  return {style.pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &button),
          style.pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, &button)};
}

// The boxes of declared rows, in their order; an input and the labels beside it show the tool
// tip its row makes (`filled`: the boxes the media library fills).
template <class Case>
std::vector<QLineEdit*> BoxesOf(const QWidget& window, std::span<const InputRow<Case>> rows,
                                std::span<const std::string_view> filled) {
  std::vector<QLineEdit*> boxes;
  for (const InputRow<Case>& row : rows) {
    QLineEdit& box = BoxNamed(window, row.control);
    const QString tip = FromUtf8(InputTip(row, filled));
    box.setToolTip(tip);
    for (QLabel* label : LabelsBeside(window, box)) label->setToolTip(tip);
    boxes.push_back(&box);
  }
  return boxes;
}
template <class Case>
std::vector<QLineEdit*> BoxesOf(const QWidget& window, std::span<const ResultRow<Case>> rows) {
  std::vector<QLineEdit*> boxes;
  for (const ResultRow<Case>& row : rows) boxes.push_back(&BoxNamed(window, row.control));
  return boxes;
}

}  // namespace

template <class Kind>
WindowController<Kind>::WindowController(AppContext& context, const WindowParts& parts,
                                         Variables& vars, LastCalculation<Case>& last,
                                         std::function<Case()> caseOf)
    : QObject(&parts.window),
      context_(context),
      window_(parts.window),
      statementButton_(parts.statementButton),
      mediumButton_(parts.mediumButton),
      vars_(vars),
      last_(last),
      caseOf_(std::move(caseOf)),
      inputs_(BoxesOf(parts.window, Kind::kInputs, Kind::kFilledBoxes)),
      results_(BoxesOf(parts.window, Kind::kResults)) {
  footer_ = new ReviewFooter(parts.footer, window_, context_.prompter());
  // 泄放条件, where the kind has the group: its blank set pressure shows P.
  if constexpr (HasReliefGroup<Kind>) {
    relief_ =
        new ReliefConditionsGroup(parts.reliefFrame, Kind::Relief(), InputBox("designPressure"));
  }
  // Media library: the button fills its boxes from a pick, at the relief state the window's
  // boxes give (Pd from the set pressure when it is stated), and fills them again when that
  // state is edited.
  std::vector<std::pair<std::string, QLineEdit*>> filled;
  for (std::string_view control : Kind::kFilledBoxes) {
    filled.emplace_back(std::string(control), &BoxNamed(window_, control));
  }
  std::vector<QLineEdit*> state;
  for (std::string_view id : Kind::kPickState) state.push_back(&InputBox(id));
  if constexpr (HasReliefGroup<Kind>) state.push_back(&BoxNamed(window_, kSetPressureControl));
  picker_ = new MediumPickerButton(
      parts.mediumButton, std::move(filled), std::move(state), &Kind::Media, context_.prompter(),
      [this](const Substance& s) { return ApplyPick(s); },
      [this](const Substance& s) { return Kind::Fill(s, caseOf_()); });
  // Project data and statement files.
  statementControls_ = new StatementControls(window_, Kind::kStatementTitle, parts.projectButton,
                                             parts.statementMenu, parts.valveLabel);
  statementControls_->SetSaveAs([this](const std::string& path) { SaveStatementAs(path); },
                                [this] { return StatementMayBeWritten(kSaveAsAction); });
  // F1 and 帮助, at the end of the project button's row in the frame of the inputs.
  AddHelp(window_, context_.prompter(), *InputBox("designPressure").parentWidget(),
          parts.projectButton);
}

template <class Kind>
void WindowController<Kind>::Start(int leftTwips, int topTwips) {
  // Safety net: typed text normalised in every box; results marked stale after a change. A
  // window opened again does not show the last calculation it would print.
  FilterTypedText(window_);
  stale_ = new StaleResults(window_, results_, last_.calculated && *last_.calculated != caseOf_());
  AcceptStatements(context_, window_);
  // Every control is there by now.
  SetUpKeyboard();
  footer_->Rescale(FitToScreen(window_, leftTwips, topTwips));
  // Laid out at the screen's size, every button as wide as its caption there (a face does not
  // shrink exactly as the lengths do, and a button's margins not at all).
  for (QAbstractButton* button : window_.findChildren<QAbstractButton*>()) {
    if (button->window() == &window_ && !button->text().isEmpty() &&
        (qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button))) {
      WidenToCaption(*button);
    }
    // An option button as high as its caption (one that shows only its circle: as its circle),
    // about its middle.
    if (qobject_cast<QRadioButton*>(button)) {
      const QSize needed = IndicatorOrCaption(*button);
      QRect place = button->geometry();
      const int grow = std::max(0, needed.height() - place.height());
      place.adjust(0, -grow / 2, std::max(0, needed.width() - place.width()), grow - grow / 2);
      button->setGeometry(place);
    }
  }
}

template <class Kind>
void WindowController<Kind>::SetUpKeyboard() {
  // The result boxes stay selectable and copyable with the mouse; Tab keeps to the inputs.
  for (QLineEdit* box : results_) box->setFocusPolicy(Qt::ClickFocus);
  OrderTabsByPlace(window_);
  // Enter in any box computes, as the 计算 button does (the window's handler runs).
  QPushButton& compute = ButtonNamed(window_, "Command1");
  for (QLineEdit* box : window_.findChildren<QLineEdit*>()) {
    if (box->window() != &window_ || qobject_cast<QComboBox*>(box->parentWidget()) != nullptr ||
        std::find(results_.begin(), results_.end(), box) != results_.end()) {
      continue;
    }
    connect(box, &QLineEdit::returnPressed, &compute, &QPushButton::click);
  }
  // Mnemonics, as Chinese programs mark them: Alt+J 计算, Alt+Q 清除, Alt+R the statement, Alt+L
  // the media library (also Ctrl+L); 项目信息 and 计算书设置 have theirs in the window's layout.
  const std::pair<QPushButton*, char> mnemonics[] = {{&compute, 'J'},
                                                     {&ButtonNamed(window_, "Command2"), 'Q'},
                                                     {&statementButton_, 'R'},
                                                     {&mediumButton_, 'L'}};
  for (const auto& [button, letter] : mnemonics)
    button->setText(WithMnemonic(button->text(), letter));
}

template <class Kind>
QLineEdit& WindowController<Kind>::InputBox(std::string_view id) const {
  for (std::size_t n = 0; n < Kind::kInputs.size(); ++n) {
    if (Kind::kInputs[n].id == id) return *inputs_[n];
  }
  // An id the kind does not declare is a window built wrong: it stops here, not further on.
  qFatal("no declared input %.*s", static_cast<int>(id.size()), id.data());
}

template <class Kind>
void WindowController<Kind>::ReadCase(Case& c) const {
  for (std::size_t n = 0; n < inputs_.size(); ++n) {
    c.*Kind::kInputs[n].field.text = inputs_[n]->text().toStdString();
  }
  for (std::size_t n = 0; n < results_.size(); ++n) {
    c.*Kind::kResults[n].text = results_[n]->text().toStdString();
  }
  c.substance = picker_->pick();  // what the media library filled
  if constexpr (HasReliefGroup<Kind>) c.conditions = relief_->Conditions();  // 泄放条件
  c.project = statementControls_->project();                                 // 项目信息
}

template <class Kind>
void WindowController<Kind>::SetCase(const Case& c) {
  for (std::size_t n = 0; n < inputs_.size(); ++n) {
    inputs_[n]->setText(FromUtf8(c.*Kind::kInputs[n].field.text));
  }
  for (std::size_t n = 0; n < results_.size(); ++n) {
    results_[n]->setText(FromUtf8(c.*Kind::kResults[n].text));
  }
  picker_->SetPick(c.substance);
  if constexpr (HasReliefGroup<Kind>) relief_->SetConditions(c.conditions);
  statementControls_->SetProject(c.project);
  // A tag comes with the inputs it was written for.
  if (!TrimmedField(c.project.tag).empty()) {
    tagged_ = c;
  } else {
    tagged_.reset();
  }
}

template <class Kind>
typename Kind::Case WindowController<Kind>::InputsOf(Case c) {
  c.project = {};
  for (const ResultRow<Case>& row : Kind::kResults) (c.*row.text).clear();
  return c;
}

template <class Kind>
bool WindowController<Kind>::TagMayBeWritten(const Case& now) {
  const std::string_view tag = TrimmedField(now.project.tag);
  if (tag.empty() || !tagged_ || TrimmedField(tagged_->project.tag) != tag ||
      InputsOf(*tagged_) == InputsOf(now)) {
    return true;
  }
  const QString shown = QString::fromUtf8(tag.data(), static_cast<qsizetype>(tag.size()));
  return context_.prompter().AskYesNo(
      &window_, window_.windowTitle(),
      QStringLiteral("设备位号“%1”来自另一个工况：带这个位号的上一份计算书的输入与现在的不同。\n\n"
                     "仍以设备位号“%1”生成计算书吗？\n"
                     "“是”：生成计算书；\n"
                     "“否”：不生成，可在“项目信息”中改正设备名称和设备位号。")
          .arg(shown));
}

template <class Kind>
AppliedToWindow WindowController<Kind>::ApplyPick(const Substance& s) const {
  // The case layer applies the pick, to the window's case as it stands: the fill and its words
  // are those of valdoria-calc's --substance.
  Case c = caseOf_();
  const AppliedPick applied = valdoria::ApplyPick<Kind>(c, s, PickOver::EveryBox);
  AppliedToWindow done{{}, {}, applied.message};
  if (!applied.applied) return done;
  done.pick = c.substance;
  for (const std::string& filled : done.pick.filled) {
    for (const InputRow<Case>& row : Kind::kInputs) {
      if (row.control == filled) done.boxes.push_back({filled, c.*row.field.text});
    }
  }
  return done;
}

template <class Kind>
void WindowController<Kind>::Calculate() {
  const Computation done = Kind::Compute(caseOf_(), vars_);
  if (done.stopped) {
    // No old result stays beside the inputs that stopped the calculation.
    for (QLineEdit* box : results_) box->clear();
    last_.calculated.reset();  // nothing calculated to state until 计算 finishes again
    context_.prompter().ShowMessage(&window_, window_.windowTitle(),
                                    FromUtf8(StopMessage(*done.stopped, Kind::kWindow)));
    return;
  }
  for (std::size_t n = 0; n < results_.size(); ++n) {
    if (Kind::Wrote(done, n)) ShowResult(*results_[n], done.shown.*Kind::kResults[n].text);
  }
  if (onCalculated_) onCalculated_(done);
  last_.notes = done.notes;
  last_.calculated = caseOf_();
  footer_->Show(last_.notes);
  statementControls_->ShowValve(done.valveCount);  // the valve beside the results
  stale_->MarkFresh();
}

template <class Kind>
void WindowController<Kind>::Clear() {
  // Nothing of the last vessel stays unseen for the next: every box, the 泄放条件 at their
  // defaults, the pick, the notes, the valve and the project data of one vessel (its name and
  // tag, the statement's number and revision) go; the project, the people and the date stay.
  for (QLineEdit* box : inputs_) box->setText(QString());
  for (QLineEdit* box : results_) box->setText(QString());
  picker_->Forget();  // the boxes a pick filled are empty now
  if constexpr (HasReliefGroup<Kind>) relief_->SetConditions(ReliefConditions{});
  statementControls_->ShowValve(std::nullopt);  // the valve goes with the results
  statementControls_->ForgetEquipment();
  tagged_.reset();
  // Nothing calculated is left to state: the statement button says so, whatever stale
  // results would have asked.
  last_.calculated.reset();
  last_.notes.clear();
  footer_->Show({});
  stale_->Disarm();
}

template <class Kind>
bool WindowController<Kind>::StatementMayBeWritten(const QString& action) {
  // Safety net: results that match the window, or the user's word to write them as they stand.
  switch (AskBeforeStatement(context_.prompter(), window_, action, Kind::MediumPicked(caseOf_()),
                             last_.calculated.has_value(), stale_->stale())) {
    case StatementStep::None:
      return false;
    case StatementStep::CalculateThenWrite:
      Calculate();
      return !stale_->stale();  // when it stopped, it said why
    case StatementStep::Write:
      return true;
  }
  return false;
}

template <class Kind>
void WindowController<Kind>::WriteStatements() {
  if (!StatementMayBeWritten(WithoutMnemonic(statementButton_.text()))) return;
  // The window as it stands now, the module variables of the last calculation (which may have
  // been made in an earlier window of the kind); its notes, and what has changed since it.
  const Case now = caseOf_();
  if (!TagMayBeWritten(now)) return;
  const std::vector<CaseNote> notes = Kind::StatementNotes(last_.notes, last_.calculated, now);
  RunStatements(
      context_, window_, Kind::kStatementTitle, now.project,
      [&](ReportWriter& w, const std::function<void()>& takeFocus) {
        Kind::WriteStatement(now, vars_, notes, w, takeFocus);
      },
      [this] { statementControls_->saveAsAction()->trigger(); });
  if (!TrimmedField(now.project.tag).empty()) tagged_ = now;
}

template <class Kind>
void WindowController<Kind>::SaveStatementAs(const std::string& path) {
  // The statement button's statement, to one file the user chose.
  const Case now = caseOf_();
  if (!TagMayBeWritten(now)) return;
  const std::vector<CaseNote> notes = Kind::StatementNotes(last_.notes, last_.calculated, now);
  RunStatementAs(context_, window_, Kind::kStatementTitle, path,
                 [&](ReportWriter& w, const std::function<void()>& takeFocus) {
                   Kind::WriteStatement(now, vars_, notes, w, takeFocus);
                 });
  if (!TrimmedField(now.project.tag).empty()) tagged_ = now;
}

template class WindowController<GasWindowKind>;
template class WindowController<LiquefiedWindowKind>;
template class WindowController<LiquidWindowKind>;

}  // namespace valdoria::app
