#include "app/widgets/relief_conditions_group.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <string_view>

#include "app/session/twips.h"
#include "app/widgets/etched_frame.h"
#include "case/kinds/input_tip.h"
#include "case/kinds/shared_inputs.h"

namespace valdoria::app {

namespace {

void PlaceAt(QWidget& control, const TwipsPlace& p) {
  const QWidget* window = control.window();
  const qreal dpiX = window->logicalDpiX();
  const qreal dpiY = window->logicalDpiY();
  control.setGeometry(TwipsToPixels(p.left, dpiX), TwipsToPixels(p.top, dpiY),
                      TwipsToPixels(p.width, dpiX), TwipsToPixels(p.height, dpiY));
}

QLabel* Caption(QWidget& parent, const char* text, const TwipsPlace& p, const QString& tip) {
  auto* label = new QLabel(QString::fromUtf8(text), &parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setAutoFillBackground(true);
  label->setToolTip(tip);
  PlaceAt(*label, p);
  return label;
}

QLabel* Caption(QWidget& parent, const PlacedCaption& caption, const QString& tip) {
  return Caption(parent, caption.text, caption.place, tip);
}

QString Utf8(const char* text) {
  return QString::fromUtf8(text);
}

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The declared row of a condition, by its id.
const InputRow<ReliefConditions>& Row(std::string_view id) {
  for (const InputRow<ReliefConditions>& row : kReliefInputs) {
    if (row.id == id) return row;
  }
  Q_UNREACHABLE();
}

// A box of the group as its row declares it: its name, the default it shows while blank and
// its tool tip.
QLineEdit* Box(QWidget& parent, const InputRow<ReliefConditions>& row, const TwipsPlace& p) {
  auto* box = new QLineEdit(&parent);
  box->setObjectName(Utf8(row.control));
  box->setPlaceholderText(Utf8(row.typical));
  box->setToolTip(QString::fromStdString(InputTip(row)));
  PlaceAt(*box, p);
  return box;
}

const InputRow<ReliefConditions>& kMassFlow = Row("knownReliefRate");
const InputRow<ReliefConditions>& kVolumeFlow = Row("knownVolumeFlow");
const InputRow<ReliefConditions>& kDischargeCoefficient = Row("dischargeCoefficient");
const InputRow<ReliefConditions>& kOutletPressure = Row("outletPressure");
const InputRow<ReliefConditions>& kSetPressure = Row("setPressure");
const QString kMassFlowTip = QString::fromStdString(InputTip(kMassFlow));
const QString kVolumeFlowTip = QString::fromStdString(InputTip(kVolumeFlow));
const QString kKTip = QString::fromStdString(InputTip(kDischargeCoefficient));
const QString kP0Tip = QString::fromStdString(InputTip(kOutletPressure));
const QString kPsTip = QString::fromStdString(InputTip(kSetPressure));

// The rate sources in the order of the lists.
constexpr ReliefRateSource kSources[] = {ReliefRateSource::Calculated, ReliefRateSource::MassFlow,
                                         ReliefRateSource::VolumeFlow};

constexpr const char* kGasSources[] = {"按进口管计算", "已知质量流量", "已知体积流量"};
constexpr const char* kFireSources[] = {"按火灾计算", "已知泄放量"};

}  // namespace

// 计算数据's lower part, under the valve line, in its caption, box and unit columns (360, 2640,
// 4800 twips).
const ReliefLayout kGasReliefLayout{
    .frameTitle = "泄放条件",
    .points = 0,
    .group = {120, 2655, 5775, 3480},
    .sources = kGasSources,
    .calculatedText = "按进口管计算",
    .sourceTip =
        "安全泄放量的来源：按进口管计算（默认）、已知质量流量Ws（kg/h）或已知体积流量Qv"
        "（Nm³/h，0℃、101.325kPa，按Ws=Qvρ'换算）",
    .sourceCaption = {"泄放量来源", {240, 480, 2055, 375}},
    .source = {2520, 480, 2895, 400},
    .rateCaption = TwipsPlace{240, 1080, 2055, 375},
    .rate = {2520, 1080, 1935, 400},
    .rateUnit = {4680, 1080, 975, 375},
    .dischargeCaption = {"额定泄放系数K", {240, 1680, 2175, 375}},
    .discharge = {2520, 1680, 1935, 400},
    .outletCaption = {"排放侧绝压P0", {240, 2280, 2175, 375}},
    .outlet = {2520, 2280, 1935, 400},
    .outletUnit = {4680, 2280, 615, 375},
    .setCaption = {"整定压力ps", {240, 2880, 2175, 375}},
    .set = {2520, 2880, 1935, 400},
    .setUnit = {4680, 2880, 615, 375},
};

// Two rows in 12 pt between the valve line (ends at 2670 twips) and the buttons (3480).
const ReliefLayout kLiquefiedReliefLayout{
    .frameTitle = nullptr,
    .points = 12,
    .group = {0, 2685, 5415, 780},
    .sources = kFireSources,
    .calculatedText = "按火灾计算",
    .sourceTip = "安全泄放量的来源：按火灾计算（默认）或已知质量流量Ws（kg/h）",
    .sourceCaption = {"泄放量", {120, 30, 735, 315}},
    .source = {840, 0, 1695, 375},
    .rateCaption = std::nullopt,
    .rate = {2640, 0, 1695, 375},
    .rateUnit = {4440, 30, 855, 315},
    .dischargeCaption = {"K", {120, 435, 255, 315}},
    .discharge = {360, 405, 855, 375},
    .outletCaption = {"P0", {1320, 435, 375, 315}},
    .outlet = {1680, 405, 855, 375},
    .outletUnit = {2580, 435, 495, 315},
    .setCaption = {"ps", {3120, 435, 300, 315}},
    .set = {3420, 405, 975, 375},
    .setUnit = {4440, 435, 495, 315},
};

ReliefConditionsGroup::ReliefConditionsGroup(QWidget& frame, const ReliefLayout& layout,
                                             QLineEdit& designPressure)
    : QObject(&frame), layout_(layout), designPressure_(designPressure) {
  QWidget* group = nullptr;
  if (layout.frameTitle != nullptr) {
    group = new EtchedFrame(Utf8(layout.frameTitle), &frame);
  } else {
    group = new QWidget(&frame);
  }
  group->setObjectName(QStringLiteral("ReliefConditions"));
  if (layout.points > 0) {
    QFont face = frame.font();
    face.setPointSize(layout.points);
    group->setFont(face);
  }
  PlaceAt(*group, layout.group);
  const QString sourceTip = Utf8(layout.sourceTip);
  Caption(*group, layout.sourceCaption, sourceTip);
  source_ = new QComboBox(group);
  for (const char* item : layout.sources) source_->addItem(Utf8(item));
  source_->setToolTip(sourceTip);
  PlaceAt(*source_, layout.source);
  if (layout.rateCaption) {
    rateCaption_ = Caption(*group, "安全泄放量Ws", *layout.rateCaption, kMassFlowTip);
  }
  rate_ = Box(*group, kMassFlow, layout.rate);
  rateUnit_ = Caption(*group, "kg/h", layout.rateUnit, kMassFlowTip);
  Caption(*group, layout.dischargeCaption, kKTip);
  dischargeCoefficient_ = Box(*group, kDischargeCoefficient, layout.discharge);
  Caption(*group, layout.outletCaption, kP0Tip);
  outletPressure_ = Box(*group, kOutletPressure, layout.outlet);
  Caption(*group, "MPa", layout.outletUnit, kP0Tip);
  Caption(*group, layout.setCaption, kPsTip);
  setPressure_ = Box(*group, kSetPressure, layout.set);
  Caption(*group, "MPa", layout.setUnit, kPsTip);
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
  rate_->setPlaceholderText(source == ReliefRateSource::Calculated ? Utf8(layout_.calculatedText)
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
