#include "app/form1.h"

#include <QCloseEvent>
#include <array>
#include <functional>
#include <memory>

#include "app/app_context.h"
#include "app/case_opening.h"
#include "app/fonts.h"
#include "app/prompter.h"
#include "app/result_box.h"
#include "app/review_footer.h"
#include "app/statement_support.h"
#include "app/twips.h"
#include "app/window_icon.h"
#include "calc/calc_value.h"
#include "calc/fire_exposure.h"
#include "case/statement_case.h"
#include "statements/liquefied_statement.h"

namespace valdoria::app {

// Each option button shows only its circle: 255 twips are too narrow for its caption. The
// label to its left is a separate control, so clicking the label selects nothing.
Form1::Form1(AppContext& context) : QWidget(nullptr), context_(context) {
  {
    const ControlFontAsDefault controlFont;
    setupUi(this);
  }
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowIcon(ValdoriaIcon());
  ScaleLayoutToScreen(*this);
  ShowRow10(false);
  ShowRows11And12(false);

  footer_ = new ReviewFooter(*Label32, *this, context_.prompter());
  ConnectControls();
  SetOptionTabStops();
  AcceptStatements(context_, *this);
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

void Form1::ShowRow9(bool shown) {
  Label10->setVisible(shown);
  Text9->setVisible(shown);
}

void Form1::ShowRow10(bool shown) {
  Label11->setVisible(shown);
  Text10->setVisible(shown);
  Label20->setVisible(shown);
}

void Form1::ShowRows11And12(bool shown) {
  for (QWidget* control : {static_cast<QWidget*>(Label12), static_cast<QWidget*>(Text11),
                           static_cast<QWidget*>(Label21), static_cast<QWidget*>(Label13),
                           static_cast<QWidget*>(Text12), static_cast<QWidget*>(Label22)}) {
    control->setVisible(shown);
  }
}

void Form1::onOption1Clicked() {
  ShowRow10(false);
}
void Form1::onOption2Clicked() {
  ShowRow10(false);
}
void Form1::onOption3Clicked() {
  ShowRow10(true);
}
void Form1::onOption4Clicked() {
  ShowRow10(false);
}

void Form1::onOption5Clicked() {
  ShowRow9(true);
  ShowRows11And12(false);
}

void Form1::onOption6Clicked() {
  ShowRow9(false);
  ShowRows11And12(true);
  Text9->setText(QString());
}

LiquefiedBoxes Form1::ReadBoxes() const {
  LiquefiedBoxes boxes;
  const QLineEdit* const inputs[] = {Text1, Text2, Text3, Text4,  Text5,  Text6,
                                     Text7, Text8, Text9, Text10, Text11, Text12};
  for (std::size_t n = 0; n < boxes.text.size(); ++n)
    boxes.text[n] = inputs[n]->text().toStdString();
  return boxes;
}

LiquefiedChoices Form1::ReadChoices() const {
  const QRadioButton* const vesselOptions[] = {Option1, Option2, Option3, Option4};
  LiquefiedChoices choices;
  for (const VesselTypeLine& vessel : kVesselTypes) {
    if (vesselOptions[vessel.option - 1]->isChecked()) choices.vessel = vessel.type;
  }
  choices.insulation = Option5->isChecked() ? Insulation::None : Insulation::Adequate;
  return choices;
}

LiquefiedResults Form1::ShownResults() const {
  return {Text13->text().toStdString(), Text14->text().toStdString(), Text15->text().toStdString()};
}

void Form1::onCommand1Clicked() {
  const LiquefiedBoxes boxes = ReadBoxes();
  const LiquefiedChoices choices = ReadChoices();
  try {
    LiquefiedVariables& vars = context_.liquefiedVariables();
    const LiquefiedResults results = CalculateFireExposure(boxes, choices, vars);
    ShowResult(*Text13, results.text13);
    ShowResult(*Text14, results.text14);
    ShowResult(*Text15, results.text15);
    context_.liquefiedNotes() = ReviewFireExposure(boxes, choices, vars, results);
    context_.liquefiedCalculated() = LiquefiedStatementCase{boxes, choices, results};
    footer_->Show(context_.liquefiedNotes());
  } catch (const CalcError& error) {
    context_.prompter().ShowMessage(this, windowTitle(), QString::fromStdString(error.message()));
  }
}

void Form1::onCommand2Clicked() {
  for (QLineEdit* box : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text10,
                         Text11, Text12, Text13, Text14, Text15}) {
    box->setText(QString());
  }
}

void Form1::onCommand3Clicked() {
  // The option buttons as they stand now, the values of the last calculation (which may have
  // been made in an earlier Form1).
  const LiquefiedStatementOptions options{Option3->isChecked(), Option5->isChecked(),
                                          Option6->isChecked()};
  const LiquefiedVariables& vars = context_.liquefiedVariables();
  // The last calculation's notes, and what has changed since it.
  std::vector<ReviewNote> notes = context_.liquefiedNotes();
  for (ReviewNote& note : ReviewLiquefiedStatement(context_.liquefiedCalculated(),
                                                   {ReadBoxes(), ReadChoices(), ShownResults()})) {
    notes.push_back(std::move(note));
  }
  const std::array<bool, 6> states{Option1->isChecked(), Option2->isChecked(),
                                   Option3->isChecked(), Option4->isChecked(),
                                   Option5->isChecked(), Option6->isChecked()};
  auto statementCase = std::make_shared<StatementCase>(
      MakeLiquefiedCase(states, ReadBoxes(), Text13->text().toStdString(),
                        Text14->text().toStdString(), Text15->text().toStdString(), vars, notes));
  RunStatement(context_, *this, kLiquefiedStatementTitle,
               [&](ReportWriter& w, const std::function<void()>& takeFocus) {
                 w.SetCase(statementCase);
                 WriteLiquefiedStatement(vars, options, w, takeFocus, notes);
               });
}

void Form1::CloseWithoutAsking() {
  closingWithProgram_ = true;
  close();
}

void Form1::closeEvent(QCloseEvent* event) {
  if (closingWithProgram_) {
    event->accept();
    return;
  }
  if (!context_.prompter().AskYesNo(this, QStringLiteral("退出程序"),
                                    QStringLiteral("确实要退出程序吗？"))) {
    event->ignore();
    return;
  }
  event->accept();
  context_.OnForm1Closed(this);
}

}  // namespace valdoria::app
