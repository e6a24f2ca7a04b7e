/*
 * Runs the liquid window on top of a WindowController, keeping for itself the two groups of option
 * buttons, the choice of boxes shown and the set pressure's grey text. Reading a case takes the
 * checked buttons first, then the controller adds the texts, the pick and the project data;
 * filling the window goes in the same order. The controller must exist before a case is read or a
 * signal connected.
 */
#include "app/forms/form3.h"

#include <cstddef>

#include "app/forms/app_context.h"
#include "app/forms/declared_rows.h"
#include "app/session/fonts.h"
#include "app/session/screen_fit.h"
#include "app/session/twips.h"
#include "app/widgets/window_icon.h"

namespace valdoria::app {
namespace {

// The client area's corner, in twips from the screen's top-left corner, where the screen has
// room for it: where the gas window starts, which this window stands in for while it is shown.
constexpr int kLeftTwips = 2355;
// At 96 dots per inch a pixel is 15 twips, so the corner is 157 pixels across and 163 down.
constexpr int kTopTwips = 2445;

// Buttons and choices pair by position, and the shared N keeps their lengths equal; with no button
// checked, otherwise comes back.
template <class Choice, std::size_t N>
Choice Checked(const std::array<QRadioButton*, N>& buttons, const Choice (&choices)[N],
               Choice otherwise) {
  for (std::size_t n = 0; n < N; ++n) {
    if (buttons[n]->isChecked()) return choices[n];
  }
  return otherwise;
}

// A value missing from choices clicks nothing, so the earlier choice stands.
template <class Choice, std::size_t N>
void Click(const std::array<QRadioButton*, N>& buttons, const Choice (&choices)[N], Choice c) {
  for (std::size_t n = 0; n < N; ++n) {
    if (choices[n] == c) buttons[n]->click();
  }
}

}  // namespace

QWidget* LiquidWindowKind::MakeWindow(AppContext& context) {
  return new Form3(context);
}

Form3::Form3(AppContext& context) : SwitchedWindow(context) {
  {
    const ControlFontAsDefault controlFont;
    setupUi(this);
  }
  setWindowIcon(ValdoriaIcon());
  LabelDeclaredBoxes<LiquidCase>(*this, kLiquidInputs);
  LabelDeclaredBoxes<LiquidCase>(*this, kLiquidResults);
  ScaleLayoutToScreen(*this);
  // The case's defaults are the buttons checked at the start.
  const LiquidCase initial;
  Click(OverpressureButtons(), kLiquidOverpressures, initial.overpressure);
  Click(SourceButtons(), kLiquidSources, initial.source);

  // The window owns the controller as its QObject parent. The lambda goes through controller_,
  // null until this assignment ends, so the case can be read only from then on, as Start does.
  controller_ = new WindowController<LiquidWindowKind>(
      context_,
      {*this, *Label33, *CommandMedium, *Frame4, *projectButton, *statementMenuButton, *valveLabel,
       *Command3},
      context_.kept<LiquidWindowKind>().variables, context_.kept<LiquidWindowKind>().last,
      [this] { return CaseOf(); });
  ConnectControls();
  // The clicks above came before the signals were connected, so the rows need this first pass.
  ShowSourceRows();
  ShowSetPressureDefault();
  controller_->Start(kLeftTwips, kTopTwips);
  Text1->setFocus();
}

void Form3::ConnectControls() {
  connect(Command1, &QPushButton::clicked, this, [this] { controller_->Calculate(); });
  connect(Command2, &QPushButton::clicked, this, [this] { controller_->Clear(); });
  connect(Command3, &QPushButton::clicked, this, [this] { controller_->WriteStatements(); });
  // A blank ps is P: the box shows P's text in grey.
  connect(&controller_->InputBox("designPressure"), &QLineEdit::textChanged, this,
          [this] { ShowSetPressureDefault(); });
  for (QRadioButton* option : SourceButtons()) {
    connect(option, &QRadioButton::toggled, this, [this] { ShowSourceRows(); });
  }
}

void Form3::ShowSourceRows() {
  const ReadMask source = SourceBit(Checked(SourceButtons(), kLiquidSources, LiquidCase{}.source));
  ShowDeclaredBoxes<LiquidCase>(*this, kLiquidInputs, [&](const InputRow<LiquidCase>& row) {
    // A row whose mask holds two sources' bits shows under either and hides under the third.
    return (row.readBy & source) != 0;
  });
}

void Form3::ShowSetPressureDefault() {
  const QString p = controller_->InputBox("designPressure").text().trimmed();
  // Only the placeholder changes: with P at 1.6 the box shows 1.6, yet its text, and so the case,
  // stays blank.
  controller_->InputBox("setPressure")
      .setPlaceholderText(p.isEmpty() ? QStringLiteral("同设计压力P") : p);
}

std::array<QRadioButton*, 3> Form3::OverpressureButtons() const {
  return {Option1, Option2, Option3};
}
std::array<QRadioButton*, 3> Form3::SourceButtons() const {
  return {Option4, Option5, Option6};
}

LiquidCase Form3::CaseOf() const {
  LiquidCase c;
  c.overpressure = Checked(OverpressureButtons(), kLiquidOverpressures, c.overpressure);
  c.source = Checked(SourceButtons(), kLiquidSources, c.source);
  controller_->ReadCase(c);
  return c;
}

void Form3::SetCase(const LiquidCase& c) {
  Click(OverpressureButtons(), kLiquidOverpressures, c.overpressure);
  Click(SourceButtons(), kLiquidSources, c.source);
  // A changed P fires textChanged here, which renews the set pressure's placeholder too.
  controller_->SetCase(c);
}

void Form3::Calculate() {
  Command1->click();
}

}  // namespace valdoria::app
