#include "app/forms/form1.h"

#include <QLabel>
#include <algorithm>
#include <array>

#include "app/forms/app_context.h"
#include "app/forms/declared_rows.h"
#include "app/session/fonts.h"
#include "app/session/screen_fit.h"
#include "app/session/twips.h"
#include "app/widgets/window_icon.h"
#include "calc/relief/fire_exposure.h"

namespace valdoria::app {
namespace {

// The client area's corner, in twips from the screen's top-left corner, where the screen has
// room for it.
constexpr int kLeftTwips = 2355;
constexpr int kTopTwips = 2445;

// The rows the option buttons show and hide, top to bottom: a box and the labels beside it.
constexpr ChoiceRow kOptionRows[] = {
    {"Text9", {"Label10"}},
    {"Text10", {"Label11", "Label20"}},
    {"Text11", {"Label12", "Label21"}},
    {"Text12", {"Label13", "Label22"}},
};

}  // namespace

// Each option button shows only its circle: 255 twips are too narrow for its caption. The
// label to its left is a separate control, so clicking the label selects nothing.
QWidget* LiquefiedWindowKind::MakeWindow(AppContext& context) {
  return new Form1(context);
}

Form1::Form1(AppContext& context) : SwitchedWindow(context) {
  {
    const ControlFontAsDefault controlFont;
    setupUi(this);
  }
  setWindowIcon(ValdoriaIcon());
  ScaleLayoutToScreen(*this);
  ShowResultUnits();
  ShowOptionRows();

  controller_ = new WindowController<LiquefiedWindowKind>(
      context_,
      {*this, *Label32, *CommandMedium, *Frame4, *projectButton, *statementMenuButton, *valveLabel,
       *Command3},
      context_.kept<LiquefiedWindowKind>().variables, context_.kept<LiquefiedWindowKind>().last,
      [this] { return CaseOf(); });
  ConnectControls();
  SetOptionTabStops();
  // Where the gas window starts, which this window stands in for while it is shown.
  controller_->Start(kLeftTwips, kTopTwips);
  Text1->setFocus();
}

void Form1::ConnectControls() {
  connect(Command1, &QPushButton::clicked, this, &Form1::onCommand1Clicked);
  connect(Command2, &QPushButton::clicked, this, &Form1::onCommand2Clicked);
  connect(Command3, &QPushButton::clicked, this, &Form1::onCommand3Clicked);
  connect(Option1, &QRadioButton::clicked, this, &Form1::onOption1Clicked);
  connect(Option2, &QRadioButton::clicked, this, &Form1::onOption2Clicked);
  connect(Option3, &QRadioButton::clicked, this, &Form1::onOption3Clicked);
  connect(Option4, &QRadioButton::clicked, this, &Form1::onOption4Clicked);
  connect(Option5, &QRadioButton::clicked, this, &Form1::onOption5Clicked);
  connect(Option6, &QRadioButton::clicked, this, &Form1::onOption6Clicked);
}

void Form1::SetOptionTabStops() {
  // An option group is one tab stop, at its selected button; Qt moves the stop with the focus
  // when another button of the group is chosen.
  for (QRadioButton* option : {Option1, Option2, Option3, Option4, Option5, Option6}) {
    option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

void Form1::ShowResultUnits() {
  // Each result's unit beside its box, as in the gas window.
  const struct {
    QLineEdit* box;
    const char* unit;
  } kUnits[] = {{Text13, "kg/h"}, {Text14, "mm²"}, {Text15, "mm"}};
  for (const auto& [box, unit] : kUnits) {
    auto* label = new QLabel(QString::fromUtf8(unit), box->parentWidget());
    label->setObjectName(box->objectName() + QStringLiteral("Unit"));
    label->setTextFormat(Qt::PlainText);
    const QSize needed = label->sizeHint();
    label->setGeometry(box->geometry().right() + 8, box->y(), needed.width(),
                       std::max(needed.height(), box->height()));
  }
}

void Form1::ShowOptionRows() {
  const auto options = OptionButtons();
  VesselType vessel = LiquefiedCase{}.vessel;
  for (const VesselTypeLine& line : kVesselTypes) {
    if (options[static_cast<std::size_t>(line.option - 1)]->isChecked()) vessel = line.type;
  }
  const Insulation insulation = Option5->isChecked() ? Insulation::None : Insulation::Adequate;
  const ReadMask choices[] = {VesselBit(vessel), InsulationBit(insulation)};
  ShowChoiceRows(*this, kOptionRows, [&](std::string_view box) {
    return DeclaredAsRead<LiquefiedCase>(kLiquefiedInputs, box, choices);
  });
  // A sphere has no length: its wetted area is 1.57·D0² (the box keeps its text, unread).
  const bool sphere = vessel == VesselType::Spherical;
  for (QWidget* row : {static_cast<QWidget*>(Text3), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(Label16)}) {
    row->setVisible(!sphere);
  }
}

void Form1::onOption1Clicked() {
  ShowOptionRows();
}
void Form1::onOption2Clicked() {
  ShowOptionRows();
}
void Form1::onOption3Clicked() {
  ShowOptionRows();
}
void Form1::onOption4Clicked() {
  ShowOptionRows();
}
void Form1::onOption5Clicked() {
  ShowOptionRows();
}

void Form1::onOption6Clicked() {
  ShowOptionRows();
  Text9->setText(QString());
}

std::array<QRadioButton*, 6> Form1::OptionButtons() const {
  return {Option1, Option2, Option3, Option4, Option5, Option6};
}

LiquefiedCase Form1::CaseOf() const {
  LiquefiedCase c;
  const auto options = OptionButtons();
  for (const VesselTypeLine& vessel : kVesselTypes) {
    if (options[static_cast<std::size_t>(vessel.option - 1)]->isChecked()) c.vessel = vessel.type;
  }
  c.insulation = Option5->isChecked() ? Insulation::None : Insulation::Adequate;
  controller_->ReadCase(c);
  return c;
}

void Form1::SetCase(const LiquefiedCase& c) {
  // The option buttons first: choosing adequate insulation empties the F box, which is then
  // filled with what the case holds.
  const std::array<bool, 6> states = OptionStates(c);
  const auto options = OptionButtons();
  for (std::size_t n = 0; n < states.size(); ++n) {
    if (states[n]) options[n]->click();
  }
  controller_->SetCase(c);
}

void Form1::Calculate() {
  Command1->click();
}

void Form1::onCommand1Clicked() {
  controller_->Calculate();
}

void Form1::onCommand2Clicked() {
  controller_->Clear();
}

void Form1::onCommand3Clicked() {
  controller_->WriteStatements();
}

}  // namespace valdoria::app
