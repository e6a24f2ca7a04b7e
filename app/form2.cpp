#include "app/form2.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <memory>

#include "app/app_context.h"
#include "app/case_opening.h"
#include "app/fonts.h"
#include "app/form1.h"
#include "app/prompter.h"
#include "app/result_box.h"
#include "app/review_footer.h"
#include "app/statement_support.h"
#include "app/twips.h"
#include "app/window_icon.h"
#include "calc/calc_value.h"
#include "case/statement_case.h"
#include "statements/gas_statement.h"

namespace valdoria::app {
namespace {

// The window's client area starts here, in twips from the screen's top-left corner.
constexpr int kLeftTwips = 2355;
constexpr int kTopTwips = 2445;

QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}
std::string ToUtf8(const QLineEdit* box) {
  return box->text().toStdString();
}

}  // namespace

Form2::Form2(AppContext& context, QWidget* parent) : QWidget(parent), context_(context) {
  {
    const ControlFontAsDefault controlFont;
    setupUi(this);
    // The list's entries, then its editable text part: an editable list lays out the text of
    // its selected entry, which inserting the first entry would select only to be cleared.
    Combo1->addItems({QStringLiteral("空气"), QStringLiteral("氮气"), QStringLiteral("其他气体"),
                      QStringLiteral("饱和水蒸气"), QStringLiteral("液化气体")});
    Combo1->setCurrentIndex(-1);
    Combo1->setEditable(true);
  }
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setWindowIcon(ValdoriaIcon());
  // P and t are typed in a slightly larger face; a .ui font holds whole points only.
  QFont larger = Text1->font();
  larger.setPointSizeF(15.75);
  Text1->setFont(larger);
  Text2->setFont(larger);
  ScaleLayoutToScreen(*this);

  // The client area's corner (move() would place the frame's).
  QPoint topLeft(TwipsToPixels(kLeftTwips, logicalDpiX()), TwipsToPixels(kTopTwips, logicalDpiY()));
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    topLeft += screen->geometry().topLeft();
  setGeometry(QRect(topLeft, size()));

  footer_ = new ReviewFooter(*Label14, *this, context_.prompter());
  ConnectControls();
  AcceptStatements(context_, *this);
  Combo1->setFocus();
  context_.SetGasWindow(this);
}

const std::vector<ReviewNote>& Form2::notes() const {
  return footer_->notes();
}

void Form2::ConnectControls() {
  connect(Combo1, &QComboBox::activated, this, &Form2::onCombo1Clicked);
  // Only a pick from the list is a Click: Qt's combo box also takes an entry's text typed into
  // the list as an activation once the text loses the focus.
  disconnect(Combo1->lineEdit(), &QLineEdit::editingFinished, Combo1, nullptr);
  connect(Command1, &QPushButton::clicked, this, &Form2::onCommand1Clicked);
  connect(Command2, &QPushButton::clicked, this, &Form2::onCommand2Clicked);
  connect(Command3, &QPushButton::clicked, this, &Form2::onCommand3Clicked);
}

int Form2::MediumIndex() const {
  const int index = Combo1->currentIndex();
  if (index < 0 || Combo1->currentText() != Combo1->itemText(index)) return kMediumNone;
  return index;
}

void Form2::ShowMediumRows(int mediumIndex) {
  if (mediumIndex < kMediumAir || mediumIndex > kMediumLiquefied) return;
  const bool steam = mediumIndex == kMediumSteam;
  const bool otherGas = mediumIndex == kMediumOtherGas || mediumIndex == kMediumLiquefied;
  Label6->setVisible(steam);
  Text5->setVisible(steam);
  Label13->setVisible(otherGas);
  Text12->setVisible(otherGas);
  Label19->setVisible(steam || otherGas);
  Label26->setVisible(steam || otherGas);
  Label10->setVisible(otherGas);
  Text9->setVisible(otherGas);
  Label11->setVisible(otherGas);
  Text10->setVisible(otherGas);
  Label20->setVisible(otherGas);
  Label12->setVisible(otherGas);
  Text11->setVisible(otherGas);
}

void Form2::onCombo1Clicked() {
  vars_.Xz = static_cast<float>(MediumIndex());
  const int mediumIndex = static_cast<int>(vars_.Xz);
  Form1& form1 = context_.EnsureForm1();
  if (mediumIndex == kMediumLiquefied) {
    form1.show();
    hide();
  } else {
    form1.hide();
    show();
  }
  ShowMediumRows(mediumIndex);
}

GasBoxes Form2::ReadBoxes() const {
  return {ToUtf8(Text1), ToUtf8(Text2),  ToUtf8(Text3),  ToUtf8(Text4), ToUtf8(Text5),
          ToUtf8(Text9), ToUtf8(Text10), ToUtf8(Text11), ToUtf8(Text12)};
}

GasResults Form2::ShownResults() const {
  return {ToUtf8(Text6), ToUtf8(Text7), ToUtf8(Text8)};
}

void Form2::onCommand1Clicked() {
  const int mediumIndex = MediumIndex();
  const GasBoxes boxes = ReadBoxes();
  try {
    const GasResults results = CalculateGasRelief(mediumIndex, boxes, vars_);
    if (results.text6) ShowResult(*Text6, *results.text6);
    if (results.text7) ShowResult(*Text7, *results.text7);
    if (results.text8) ShowResult(*Text8, *results.text8);
    footer_->Show(ReviewGasCalculation(mediumIndex, boxes, vars_, results));
    calculated_ = GasStatementCase{mediumIndex, boxes, ShownResults()};
  } catch (const CalcError& error) {
    context_.prompter().ShowMessage(this, windowTitle(), FromUtf8(error.message()));
  }
}

void Form2::onCommand2Clicked() {
  for (QLineEdit* box :
       {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text10, Text11, Text12}) {
    box->setText(QString());
  }
}

void Form2::onCommand3Clicked() {
  const int mediumIndex = MediumIndex();
  GasStatementSources sources;
  sources.mediumIndex = mediumIndex;
  sources.comboItemText =
      mediumIndex == kMediumNone ? std::string() : Combo1->itemText(mediumIndex).toStdString();
  sources.text1 = ToUtf8(Text1);
  sources.text2 = ToUtf8(Text2);
  sources.text3 = ToUtf8(Text3);
  sources.text4 = ToUtf8(Text4);
  sources.text6 = ToUtf8(Text6);
  sources.text7 = ToUtf8(Text7);
  sources.text8 = ToUtf8(Text8);
  // The last calculation's notes, and what has changed since it.
  std::vector<ReviewNote> notes = footer_->notes();
  for (ReviewNote& note :
       ReviewGasStatement(calculated_, {mediumIndex, ReadBoxes(), ShownResults()})) {
    notes.push_back(std::move(note));
  }
  auto statementCase = std::make_shared<StatementCase>(
      MakeGasCase(mediumIndex, ToUtf8(Combo1->lineEdit()), ReadBoxes(), sources.text6,
                  sources.text7, sources.text8, vars_, notes));
  RunStatement(context_, *this, kGasStatementTitle,
               [&](ReportWriter& w, const std::function<void()>& takeFocus) {
                 w.SetCase(statementCase);
                 WriteGasStatement(sources, vars_, w, takeFocus, notes);
               });
}

void Form2::closeEvent(QCloseEvent* event) {
  if (!context_.prompter().AskYesNo(this, QStringLiteral("退出程序"),
                                    QStringLiteral("确实要退出程序吗？"))) {
    event->ignore();
    return;
  }
  event->accept();
  context_.EndProgram();
}

}  // namespace valdoria::app
