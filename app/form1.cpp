#include "app/form1.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "app/app_context.h"
#include "app/controls.h"
#include "app/fonts.h"
#include "app/prompter.h"
#include "app/statement_support.h"
#include "app/window_icon.h"
#include "calc/calc_value.h"
#include "calc/fire_exposure.h"
#include "report/liquefied_statement.h"

namespace valdoria::app {
namespace {

const QString kCaption = QStringLiteral("MorvaneV2.0");
const QString kFooter = QStringLiteral(
    "MorvaneV2.0 · 按GB150附录B计算液化气体压力容器火灾工况下的全启式安全阀 · 仅供工程设计参考");
constexpr TwipsRect kClientArea{0, 0, 13215, 9435};

}  // namespace

Form1::Form1(AppContext& context) : QWidget(nullptr), context_(context) {
  setObjectName(QStringLiteral("Form1"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(kCaption);
  setWindowIcon(ValdoriaIcon());
  setFont(WindowFont(kSongFamily, 9));  // used by the option buttons and the footer
  resize(TwipsToPixels(kClientArea, *this).size());

  CreateControls();
  ConnectControls();
  SetTabOrder();
  Text1->setFocus();
}

void Form1::CreateControls() {
  const QFont kai = ControlFont();
  const QFont windowFont = font();

  Frame1 = MakeFrame(this, QStringLiteral("Frame1"), QStringLiteral("参数数据"),
                     {240, 360, 7095, 8535}, kai);
  QWidget* in = Frame1;
  auto box = [&](const char* name, int top) {
    return MakeTextBox(in, QString::fromLatin1(name), {3120, top, 1935, 400}, kai);
  };
  auto label = [&](QWidget* parent, const char* name, const QString& text, TwipsRect rect) {
    return MakeLabel(parent, QString::fromLatin1(name), text, rect, kai);
  };

  label(in, "Label1", QStringLiteral("设计压力P"), {240, 480, 1455, 495});
  Text1 = box("Text1", 480);
  label(in, "Label14", QStringLiteral("MPa"), {5160, 480, 615, 255});
  label(in, "Label2", QStringLiteral("设计温度t"), {240, 1080, 1455, 495});
  Text2 = box("Text2", 1080);
  label(in, "Label15", QStringLiteral("℃"), {5160, 1080, 615, 375});
  label(in, "Label3", QStringLiteral("容器总长L"), {240, 1680, 2055, 495});
  Text3 = box("Text3", 1680);
  label(in, "Label16", QStringLiteral("m"), {5280, 1680, 495, 375});
  label(in, "Label4", QStringLiteral("容器外直径D0"), {240, 2280, 2055, 495});
  Text4 = box("Text4", 2280);
  label(in, "Label17", QStringLiteral("m"), {5280, 2280, 495, 375});
  label(in, "Label5", QStringLiteral("气体摩尔质量M"), {240, 2880, 2055, 495});
  Text5 = box("Text5", 2880);
  label(in, "Label18", QStringLiteral("kg/kmol"), {5280, 2880, 1095, 375});
  label(in, "Label7", QStringLiteral("气体绝热系数k"), {240, 3480, 2175, 495});
  Text6 = box("Text6", 3480);
  label(in, "Label8", QStringLiteral("气体压缩系数Z"), {240, 4080, 2295, 495});
  Text7 = box("Text7", 4080);
  label(in, "Label9", QStringLiteral("气体汽化潜热q"), {240, 4800, 2055, 615});
  Text8 = box("Text8", 4800);
  label(in, "Label19", QStringLiteral("kJ/kg"), {5280, 4800, 855, 375});
  Label10 = label(in, "Label10", QStringLiteral("系数F"), {240, 5400, 1815, 495});
  Text9 = box("Text9", 5400);
  Label11 = label(in, "Label11", QStringLiteral("容器最高液位h1"), {240, 6000, 2295, 375});
  Text10 = box("Text10", 6000);
  Label20 = label(in, "Label20", QStringLiteral("m"), {5280, 6000, 375, 375});
  Label12 = label(in, "Label12", QStringLiteral("保温层厚度δ"), {240, 6600, 2055, 495});
  Text11 = box("Text11", 6600);
  Label21 = label(in, "Label21", QStringLiteral("mm"), {5280, 6720, 615, 255});
  Label13 = label(in, "Label13", QStringLiteral("绝热材料导热系数λ"), {240, 7320, 2775, 375});
  Text12 = box("Text12", 7320);
  Label22 = label(in, "Label22", QStringLiteral("kJ/m·h·℃"), {5280, 7320, 1695, 255});
  ShowRow10(false);
  ShowRows11And12(false);

  // Each button shows only its circle: 255 twips are too narrow for its caption. The label to
  // its left is a separate control, so clicking the label selects nothing.
  Frame2 = MakeFrame(this, QStringLiteral("Frame2"), QStringLiteral("压力容器类型"),
                     {7560, 360, 5415, 2415}, kai);
  label(Frame2, "Label23", QStringLiteral("半球形封头卧式容器"), {240, 480, 2895, 375});
  Option1 = MakeOption(Frame2, QStringLiteral("Option1"), QStringLiteral("Option1"),
                       {3960, 480, 255, 375}, windowFont);
  label(Frame2, "Label24", QStringLiteral("椭圆形封头卧式容器"), {240, 960, 2895, 375});
  Option2 = MakeOption(Frame2, QStringLiteral("Option2"), QStringLiteral("Option2"),
                       {3960, 960, 255, 255}, windowFont);
  label(Frame2, "Label25", QStringLiteral("立式容器"), {240, 1440, 2895, 375});
  Option3 = MakeOption(Frame2, QStringLiteral("Option3"), QStringLiteral("Option3"),
                       {3960, 1440, 255, 255}, windowFont);
  label(Frame2, "Label26", QStringLiteral("球形容器"), {240, 1920, 2775, 375});
  Option4 = MakeOption(Frame2, QStringLiteral("Option4"), QStringLiteral("Option4"),
                       {3960, 1920, 255, 255}, windowFont);
  Option2->setChecked(true);

  Frame3 = MakeFrame(this, QStringLiteral("Frame3"), QStringLiteral("压力容器保温层"),
                     {7560, 2880, 5415, 1575}, kai);
  label(Frame3, "Label27", QStringLiteral("无完善绝热保温层"), {240, 480, 2895, 375});
  Option5 = MakeOption(Frame3, QStringLiteral("Option5"), QStringLiteral("Option5"),
                       {3960, 480, 255, 255}, windowFont);
  label(Frame3, "Label28", QStringLiteral("有完善绝热保温层"), {240, 960, 2535, 375});
  Option6 = MakeOption(Frame3, QStringLiteral("Option6"), QStringLiteral("Option6"),
                       {3960, 960, 255, 255}, windowFont);
  Option5->setChecked(true);

  Frame4 = MakeFrame(this, QStringLiteral("Frame4"), QStringLiteral("计算参数"),
                     {7560, 4560, 5415, 4335}, kai);
  QWidget* out = Frame4;
  label(out, "Label29", QStringLiteral("安全泄放量Ws"), {240, 480, 2055, 375});
  Text13 = MakeTextBox(out, QStringLiteral("Text13"), {2400, 480, 1935, 400}, kai);
  label(out, "Label30", QStringLiteral("最小排放面积A"), {240, 1200, 2055, 375});
  Text14 = MakeTextBox(out, QStringLiteral("Text14"), {2400, 1200, 1935, 400}, kai);
  label(out, "Label31", QStringLiteral("安全喉径dt"), {240, 1920, 1935, 375});
  Text15 = MakeTextBox(out, QStringLiteral("Text15"), {2400, 1920, 1935, 400}, kai);
  Command1 = MakeButton(out, QStringLiteral("Command1"), QStringLiteral("计算"),
                        {120, 3480, 1215, 495}, kai);
  Command2 = MakeButton(out, QStringLiteral("Command2"), QStringLiteral("清除"),
                        {1800, 3480, 1215, 495}, kai);
  Command3 = MakeButton(out, QStringLiteral("Command3"), QStringLiteral("形成计算书"),
                        {3480, 3480, 1695, 495}, kai);

  MakeLabel(this, QStringLiteral("Label32"), kFooter, {2760, 9120, 9255, 255}, windowFont);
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

void Form1::SetTabOrder() {
  QWidget* const order[] = {Text1,   Text2,   Text3,   Text4,    Text5,    Text6,
                            Text7,   Text8,   Text9,   Text10,   Text11,   Text12,
                            Option1, Option2, Option3, Option4,  Option5,  Option6,
                            Text13,  Text14,  Text15,  Command1, Command2, Command3};
  for (std::size_t n = 1; n < std::size(order); ++n) setTabOrder(order[n - 1], order[n]);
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

void Form1::onCommand1Clicked() {
  LiquefiedBoxes boxes;
  const QLineEdit* const inputs[] = {Text1, Text2, Text3, Text4,  Text5,  Text6,
                                     Text7, Text8, Text9, Text10, Text11, Text12};
  for (std::size_t n = 0; n < boxes.text.size(); ++n)
    boxes.text[n] = inputs[n]->text().toStdString();
  const LiquefiedOptions options{Option1->isChecked(), Option2->isChecked(), Option3->isChecked(),
                                 Option4->isChecked(), Option5->isChecked()};
  try {
    const LiquefiedResults results =
        CalculateFireExposure(boxes, options, context_.liquefiedVariables());
    Text13->setText(QString::fromStdString(results.text13));
    Text14->setText(QString::fromStdString(results.text14));
    Text15->setText(QString::fromStdString(results.text15));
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
  RunStatement(context_, *this, kLiquefiedStatementTitle,
               [&](ReportWriter& w, const std::function<void()>& takeFocus) {
                 WriteLiquefiedStatement(vars, options, w, takeFocus);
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
