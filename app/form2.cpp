#include "app/form2.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "app/app_context.h"
#include "app/controls.h"
#include "app/fonts.h"
#include "app/form1.h"
#include "app/prompter.h"
#include "app/statement_support.h"
#include "app/window_icon.h"
#include "calc/calc_value.h"
#include "report/gas_statement.h"

namespace valdoria::app {
namespace {

const QString kCaption = QStringLiteral("Valdoria软件V2.0");
const QString kFooter =
    QStringLiteral("Valdoria软件V2.0 · 按GB150附录B计算全启式安全阀 · 仅供工程设计参考");
constexpr TwipsRect kClientArea{2355, 2445, 12990, 9540};  // from the screen's top-left corner

QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}
std::string ToUtf8(const QLineEdit* box) {
  return box->text().toStdString();
}

}  // namespace

Form2::Form2(AppContext& context, QWidget* parent) : QWidget(parent), context_(context) {
  setObjectName(QStringLiteral("Form2"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setWindowTitle(kCaption);
  setWindowIcon(ValdoriaIcon());
  setFont(WindowFont(kSongFamily, 12));

  QRect client = TwipsToPixels(kClientArea, *this);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    client.translate(screen->geometry().topLeft());
  }
  setGeometry(client);

  CreateControls();
  ConnectControls();
  SetTabOrder();
  Combo1->setFocus();
  context_.SetGasWindow(this);
}

void Form2::CreateControls() {
  const QFont kai = ControlFont();
  const QFont kaiBox = WindowFont(kKaiFamily, 15.75);

  参数数据 = MakeFrame(this, QStringLiteral("参数数据"), QStringLiteral("参数数据"),
                       {240, 360, 6015, 8535}, kai);
  QWidget* in = 参数数据;
  MakeLabel(in, QStringLiteral("Label1"), QStringLiteral("介    质"), {120, 480, 1335, 375}, kai);
  Combo1 = new QComboBox(in);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setFont(font());  // sets no font of its own: the window's default font
  Combo1->setEditable(true);
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  Combo1->addItems({QStringLiteral("空气"), QStringLiteral("氮气"), QStringLiteral("其他气体"),
                    QStringLiteral("饱和水蒸气"), QStringLiteral("液化气体")});
  Combo1->setCurrentIndex(-1);
  Combo1->setEditText(QString());
  PlaceInTwips(*Combo1, {2640, 480, 1935, 360});

  MakeLabel(in, QStringLiteral("Label2"), QStringLiteral("设计压力P"), {120, 1080, 1455, 495}, kai);
  Text1 = MakeTextBox(in, QStringLiteral("Text1"), {2640, 1080, 1935, 400}, kaiBox);
  MakeLabel(in, QStringLiteral("Label15"), QStringLiteral("MPa"), {4800, 1200, 615, 255}, kai);

  MakeLabel(in, QStringLiteral("Label3"), QStringLiteral("设计温度t"), {120, 1800, 1695, 375}, kai);
  Text2 = MakeTextBox(in, QStringLiteral("Text2"), {2640, 1800, 1935, 400}, kaiBox);
  MakeLabel(in, QStringLiteral("Label16"), QStringLiteral("℃"), {4800, 1800, 255, 255}, kai);

  MakeLabel(in, QStringLiteral("Label4"), QStringLiteral("进口管内径d"), {120, 2520, 1695, 375},
            kai);
  Text3 = MakeTextBox(in, QStringLiteral("Text3"), {2640, 2520, 1935, 400}, kai);
  MakeLabel(in, QStringLiteral("Label17"), QStringLiteral("mm"), {4800, 2520, 375, 255}, kai);

  MakeLabel(in, QStringLiteral("Label5"), QStringLiteral("进口管流速v"), {120, 3240, 1815, 375},
            kai);
  Text4 = MakeTextBox(in, QStringLiteral("Text4"), {2640, 3240, 1935, 400}, kai);
  MakeLabel(in, QStringLiteral("Label18"), QStringLiteral("m/s"), {4800, 3240, 495, 255}, kai);

  // The two density rows share one place; Label13 and Text12 are made later, so they lie on top.
  Label6 = MakeLabel(in, QStringLiteral("Label6"), QStringLiteral("饱和水蒸气密度"),
                     {120, 3960, 2175, 375}, kai);
  Text5 = MakeTextBox(in, QStringLiteral("Text5"), {2640, 3960, 1935, 400}, kai);
  Label13 = MakeLabel(in, QStringLiteral("Label13"), QStringLiteral("气体标况下密度ρ"),
                      {120, 3960, 2415, 375}, kai);
  Text12 = MakeTextBox(in, QStringLiteral("Text12"), {2640, 3960, 1935, 400}, kai);
  Label19 =
      MakeLabel(in, QStringLiteral("Label19"), QStringLiteral("kg/m"), {4800, 3960, 615, 375}, kai);
  Label26 =
      MakeLabel(in, QStringLiteral("Label26"), QStringLiteral("3"), {5400, 3840, 255, 255}, kai);

  Label10 = MakeLabel(in, QStringLiteral("Label10"), QStringLiteral("气体压缩系数Z"),
                      {120, 4680, 2055, 375}, kai);
  Text9 = MakeTextBox(in, QStringLiteral("Text9"), {2640, 4680, 1935, 400}, kai);

  Label11 = MakeLabel(in, QStringLiteral("Label11"), QStringLiteral("气体摩尔质量M"),
                      {120, 5400, 2175, 375}, kai);
  Text10 = MakeTextBox(in, QStringLiteral("Text10"), {2640, 5400, 1935, 400}, kai);
  Label20 = MakeLabel(in, QStringLiteral("Label20"), QStringLiteral("kg/kmol"),
                      {4800, 5400, 1095, 375}, kai);

  Label12 = MakeLabel(in, QStringLiteral("Label12"), QStringLiteral("气体绝热系数k"),
                      {120, 6120, 2175, 375}, kai);
  Text11 = MakeTextBox(in, QStringLiteral("Text11"), {2640, 6120, 1935, 400}, kai);

  Frame1 = MakeFrame(this, QStringLiteral("Frame1"), QStringLiteral("计算数据"),
                     {6600, 360, 6015, 8535}, kai);
  QWidget* out = Frame1;
  MakeLabel(out, QStringLiteral("Label7"), QStringLiteral("安全泄放量Ws"), {360, 480, 2055, 375},
            kai);
  Text6 = MakeTextBox(out, QStringLiteral("Text6"), {2640, 480, 1935, 400}, kai);
  MakeLabel(out, QStringLiteral("Label21"), QStringLiteral("kg/h"), {4800, 480, 735, 375}, kai);
  MakeLabel(out, QStringLiteral("Label8"), QStringLiteral("最小排放面积A"), {360, 1080, 2055, 375},
            kai);
  Text7 = MakeTextBox(out, QStringLiteral("Text7"), {2640, 1080, 1935, 400}, kai);
  MakeLabel(out, QStringLiteral("Label22"), QStringLiteral("mm"), {4800, 1080, 375, 255}, kai);
  MakeLabel(out, QStringLiteral("Label23"), QStringLiteral("2"), {5160, 960, 255, 255},
            WindowFont(kKaiFamily, 12));
  MakeLabel(out, QStringLiteral("Label9"), QStringLiteral("安全的喉径dt"), {360, 1680, 1815, 375},
            kai);
  Text8 = MakeTextBox(out, QStringLiteral("Text8"), {2640, 1680, 1935, 400}, kai);
  MakeLabel(out, QStringLiteral("Label24"), QStringLiteral("mm"), {4800, 1680, 375, 255}, kai);
  Command1 = MakeButton(out, QStringLiteral("Command1"), QStringLiteral("计算"),
                        {120, 7560, 1215, 495}, kai);
  Command2 = MakeButton(out, QStringLiteral("Command2"), QStringLiteral("清除"),
                        {2160, 7560, 1095, 495}, kai);
  Command3 = MakeButton(out, QStringLiteral("Command3"), QStringLiteral("生成计算书"),
                        {3720, 7560, 1815, 495}, kai);

  MakeLabel(this, QStringLiteral("Label14"), kFooter, {2760, 9120, 9255, 255},
            WindowFont(kSongFamily, 9));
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

void Form2::SetTabOrder() {
  QWidget* const order[] = {Combo1, Text1,    Text2,    Text3,    Text4, Text5,  Text6,  Text7,
                            Text8,  Command1, Command2, Command3, Text9, Text10, Text11, Text12};
  for (std::size_t n = 1; n < std::size(order); ++n) setTabOrder(order[n - 1], order[n]);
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

void Form2::onCommand1Clicked() {
  const GasBoxes boxes{ToUtf8(Text1), ToUtf8(Text2),  ToUtf8(Text3),  ToUtf8(Text4), ToUtf8(Text5),
                       ToUtf8(Text9), ToUtf8(Text10), ToUtf8(Text11), ToUtf8(Text12)};
  try {
    const GasResults results = CalculateGasRelief(MediumIndex(), boxes, vars_);
    if (results.text6) Text6->setText(FromUtf8(*results.text6));
    if (results.text7) Text7->setText(FromUtf8(*results.text7));
    if (results.text8) Text8->setText(FromUtf8(*results.text8));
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
  RunStatement(context_, *this, kGasStatementTitle,
               [&](ReportWriter& w, const std::function<void()>& takeFocus) {
                 WriteGasStatement(sources, vars_, w, takeFocus);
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
