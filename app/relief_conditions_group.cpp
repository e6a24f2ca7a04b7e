#include "app/relief_conditions_group.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>

#include "app/etched_frame.h"
#include "app/twips.h"

namespace valdoria::app {

namespace {

// Twips, like the windows' own layout: left, top, width, height.
struct Place {
  int left, top, width, height;
};

void PlaceAt(QWidget& control, const Place& p) {
  const QWidget* window = control.window();
  const qreal dpiX = window->logicalDpiX();
  const qreal dpiY = window->logicalDpiY();
  control.setGeometry(TwipsToPixels(p.left, dpiX), TwipsToPixels(p.top, dpiY),
                      TwipsToPixels(p.width, dpiX), TwipsToPixels(p.height, dpiY));
}

QLabel* Caption(QWidget& parent, const char* text, const Place& p, const QString& tip) {
  auto* label = new QLabel(QString::fromUtf8(text), &parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setAutoFillBackground(true);
  label->setToolTip(tip);
  PlaceAt(*label, p);
  return label;
}

QLineEdit* Box(QWidget& parent, const char* name, const char* placeholder, const Place& p,
               const QString& tip) {
  auto* box = new QLineEdit(&parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setPlaceholderText(QString::fromUtf8(placeholder));
  box->setToolTip(tip);
  PlaceAt(*box, p);
  return box;
}

QString Utf8(const char* text) {
  return QString::fromUtf8(text);
}

const QString kSourceTip = Utf8(
    "安全泄放量的来源：按进口管计算（默认）、已知质量流量Ws（kg/h）或已知体积流量Qv"
    "（Nm³/h，0℃、101.325kPa，按Ws=Qvρ'换算）");
const QString kFireSourceTip = Utf8("安全泄放量的来源：按火灾计算（默认）或已知质量流量Ws（kg/h）");
const QString kMassFlowTip = Utf8("已知安全泄放量Ws，kg/h");
const QString kVolumeFlowTip = Utf8("已知体积流量Qv，Nm³/h（0℃、101.325kPa），按Ws=Qvρ'换算");
const QString kKTip = Utf8("按安全阀制造厂提供的额定泄放系数");
const QString kP0Tip = Utf8("安全阀排放侧（出口侧）的绝对压力P0，MPa；空白为0.12MPa");
const QString kPsTip = Utf8("安全阀的整定压力ps，MPa；泄放压力Pd=1.1ps+0.1；空白为设计压力P");

// The rate sources in the order of the list.
constexpr ReliefRateSource kSources[] = {ReliefRateSource::Calculated, ReliefRateSource::MassFlow,
                                         ReliefRateSource::VolumeFlow};

}  // namespace

ReliefConditionsGroup::ReliefConditionsGroup(QWidget& frame, Window window,
                                             QLineEdit& designPressure)
    : QObject(&frame), window_(window), designPressure_(designPressure) {
  const bool gas = window == Window::Gas;
  if (gas) {
    // 计算数据's lower part, in its caption, box and unit columns (360, 2640, 4800 twips).
    auto* group = new EtchedFrame(Utf8("泄放条件"), &frame);
    group->setObjectName(QStringLiteral("ReliefConditions"));
    PlaceAt(*group, {120, 2655, 5775, 3480});  // under the valve line
    Caption(*group, "泄放量来源", {240, 480, 2055, 375}, kSourceTip);
    source_ = new QComboBox(group);
    source_->addItems({Utf8("按进口管计算"), Utf8("已知质量流量"), Utf8("已知体积流量")});
    source_->setToolTip(kSourceTip);
    PlaceAt(*source_, {2520, 480, 2895, 400});
    rateCaption_ = Caption(*group, "安全泄放量Ws", {240, 1080, 2055, 375}, kMassFlowTip);
    rate_ = Box(*group, "ReliefRate", "", {2520, 1080, 1935, 400}, kMassFlowTip);
    rateUnit_ = Caption(*group, "kg/h", {4680, 1080, 975, 375}, kMassFlowTip);
    Caption(*group, "额定泄放系数K", {240, 1680, 2175, 375}, kKTip);
    dischargeCoefficient_ =
        Box(*group, "DischargeCoefficient", "0.65", {2520, 1680, 1935, 400}, kKTip);
    Caption(*group, "排放侧绝压P0", {240, 2280, 2175, 375}, kP0Tip);
    outletPressure_ = Box(*group, "OutletPressure", "0.12", {2520, 2280, 1935, 400}, kP0Tip);
    Caption(*group, "MPa", {4680, 2280, 615, 375}, kP0Tip);
    Caption(*group, "整定压力ps", {240, 2880, 2175, 375}, kPsTip);
    setPressure_ = Box(*group, "SetPressure", "", {2520, 2880, 1935, 400}, kPsTip);
    Caption(*group, "MPa", {4680, 2880, 615, 375}, kPsTip);
  } else {
    // Two rows in 12 pt between the valve line (ends at 2670 twips) and the buttons (3480).
    QFont small = frame.font();
    small.setPointSize(12);
    auto* group = new QWidget(&frame);
    group->setObjectName(QStringLiteral("ReliefConditions"));
    group->setFont(small);
    PlaceAt(*group, {0, 2685, 5415, 780});
    Caption(*group, "泄放量", {120, 30, 735, 315}, kFireSourceTip);
    source_ = new QComboBox(group);
    source_->addItems({Utf8("按火灾计算"), Utf8("已知泄放量")});
    source_->setToolTip(kFireSourceTip);
    PlaceAt(*source_, {840, 0, 1695, 375});
    rate_ = Box(*group, "ReliefRate", "", {2640, 0, 1695, 375}, kMassFlowTip);
    rateUnit_ = Caption(*group, "kg/h", {4440, 30, 855, 315}, kMassFlowTip);
    Caption(*group, "K", {120, 435, 255, 315}, kKTip);
    dischargeCoefficient_ =
        Box(*group, "DischargeCoefficient", "0.65", {360, 405, 855, 375}, kKTip);
    Caption(*group, "P0", {1320, 435, 375, 315}, kP0Tip);
    outletPressure_ = Box(*group, "OutletPressure", "0.12", {1680, 405, 855, 375}, kP0Tip);
    Caption(*group, "MPa", {2580, 435, 495, 315}, kP0Tip);
    Caption(*group, "ps", {3120, 435, 300, 315}, kPsTip);
    setPressure_ = Box(*group, "SetPressure", "", {3420, 405, 975, 375}, kPsTip);
    Caption(*group, "MPa", {4440, 435, 495, 315}, kPsTip);
  }
  source_->setObjectName(QStringLiteral("ReliefRateSource"));
  connect(source_, &QComboBox::currentIndexChanged, this, [this] { ShowRateSource(); });
  connect(&designPressure_, &QLineEdit::textChanged, this, [this] { ShowSetPressureDefault(); });
  ShowRateSource();
  ShowSetPressureDefault();
}

void ReliefConditionsGroup::ShowRateSource() {
  const ReliefRateSource source = kSources[std::max(0, source_->currentIndex())];
  rate_->setEnabled(source != ReliefRateSource::Calculated);
  const bool volume = source == ReliefRateSource::VolumeFlow;
  const QString tip = volume ? kVolumeFlowTip : kMassFlowTip;
  rate_->setToolTip(tip);
  rateUnit_->setText(volume ? QStringLiteral("Nm³/h") : QStringLiteral("kg/h"));
  rateUnit_->setToolTip(tip);
  if (rateCaption_ != nullptr) {
    rateCaption_->setText(volume ? Utf8("体积流量Qv") : Utf8("安全泄放量Ws"));
    rateCaption_->setToolTip(tip);
  }
  rate_->setPlaceholderText(
      source == ReliefRateSource::Calculated
          ? (window_ == Window::Gas ? Utf8("按进口管计算") : Utf8("按火灾计算"))
          : QString());
}

void ReliefConditionsGroup::ShowSetPressureDefault() {
  // A blank ps is the design pressure: the box shows the P typed, in grey.
  const QString p = designPressure_.text().trimmed();
  setPressure_->setPlaceholderText(p.isEmpty() ? Utf8("同设计压力P") : p);
}

ReliefConditions ReliefConditionsGroup::Conditions() const {
  ReliefConditions c;
  c.rateSource = kSources[std::max(0, source_->currentIndex())];
  c.reliefRate = rate_->text().toStdString();
  c.dischargeCoefficient = dischargeCoefficient_->text().toStdString();
  c.outletPressure = outletPressure_->text().toStdString();
  c.setPressure = setPressure_->text().toStdString();
  return c;
}

void ReliefConditionsGroup::SetConditions(const ReliefConditions& c) {
  int index = 0;
  for (int n = 0; n < source_->count(); ++n) {
    if (kSources[n] == c.rateSource) index = n;
  }
  source_->setCurrentIndex(index);
  rate_->setText(QString::fromStdString(c.reliefRate));
  dischargeCoefficient_->setText(QString::fromStdString(c.dischargeCoefficient));
  outletPressure_->setText(QString::fromStdString(c.outletPressure));
  setPressure_->setText(QString::fromStdString(c.setPressure));
}

}  // namespace valdoria::app
