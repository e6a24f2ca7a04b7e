/*
 * Builds the relief conditions controls inside a window's frame from a ReliefLayout and carries
 * their contents to and from a ReliefConditions. The gas and liquefied layouts share this code and
 * differ in positions, source list and optional labels. The chosen rate source drives the rest: it
 * refills the unit list, enables or greys the rate, and then updates the converted rate.
 * Conditions reads the controls as they stand, and the converted rate is worked out from what it
 * returns. SetConditions must set the source before the unit, because a change of source rebuilds
 * the unit list.
 */
#include "app/widgets/relief_conditions_group.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/session/twips.h"
#include "app/widgets/etched_frame.h"
#include "calc/numbers/calc_value.h"
#include "case/kinds/input_tip.h"
#include "case/kinds/shared_inputs.h"

namespace valdoria::app {

namespace {

// Converts twips (1/1440 inch) with the window's own horizontal and vertical resolution: a left of
// 2520 at 96 dpi is 168 pixels. The control needs its parent before this call, since a widget
// without one is its own window. The place is relative to that parent.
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
  // A precondition rather than a check: Q_UNREACHABLE lets the compiler assume that the id was
  // found, so the ids used below must match rows of kReliefInputs exactly.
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
const InputRow<ReliefConditions>& kRateUnit = Row("reliefRateUnit");
const InputRow<ReliefConditions>& kOutletBasis = Row("outletPressureBasis");

// A list of a choice row: its object name and tip; the entries are added by the caller.
QComboBox* List(QWidget& parent, const InputRow<ReliefConditions>& row, const TwipsPlace& p) {
  auto* list = new QComboBox(&parent);
  list->setObjectName(Utf8(row.control));
  list->setToolTip(QString::fromStdString(InputTip(row)));
  PlaceAt(*list, p);
  return list;
}

// The key of a list's current entry; blank for the first, the default.
std::string KeyOf(const QComboBox& list) {
  // Covers -1, an empty list, as well as 0. A default choice is therefore stored as blank, even
  // though its entry carries a key of its own.
  if (list.currentIndex() <= 0) return {};
  return list.currentData().toString().toStdString();
}

// Chooses the entry of a key (the first for a blank one); a key the list lacks is added, so
// that a case's text comes back out of the window as it went in.
void ChooseKey(QComboBox& list, const std::string& key) {
  // A key of white space counts as blank and selects the default entry.
  if (key.find_first_not_of(" \t\n\r") == std::string::npos) {
    list.setCurrentIndex(0);
    return;
  }
  const QString wanted = QString::fromStdString(key);
  // The key is tried before the shown text, so a case that holds the shown wording still finds its
  // entry.
  int index = list.findData(wanted);
  if (index < 0) index = list.findText(wanted);
  if (index < 0) {
    // The text serves as both label and data, so KeyOf returns it unchanged. In the rate unit list
    // such an entry lasts until ShowRateSource next refills the list.
    list.addItem(wanted, wanted);
    index = list.count() - 1;
  }
  list.setCurrentIndex(index);
}
// These must stay below the row references: objects in one file are initialised in order of
// definition, and InputTip reads the rows through those references.
const QString kMassFlowTip = QString::fromStdString(InputTip(kMassFlow));
const QString kVolumeFlowTip = QString::fromStdString(InputTip(kVolumeFlow));
const QString kKTip = QString::fromStdString(InputTip(kDischargeCoefficient));
const QString kP0Tip = QString::fromStdString(InputTip(kOutletPressure));
const QString kPsTip = QString::fromStdString(InputTip(kSetPressure));

// The rate sources in the order of the lists.
constexpr ReliefRateSource kSources[] = {ReliefRateSource::Calculated, ReliefRateSource::MassFlow,
                                         ReliefRateSource::VolumeFlow};

// An entry's index here is its index in kSources, so entries can't be reordered in one place
// alone. Index 1 is MassFlow in both lists; kFireSources ends there, so a window using it offers
// no volume flow.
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
    .rate = {2520, 1080, 1455, 400},
    .rateUnit = {4080, 1080, 1335, 400},
    .converted = std::nullopt,
    .dischargeCaption = {"额定泄放系数K", {240, 1680, 2175, 375}},
    .discharge = {2520, 1680, 1935, 400},
    .outletCaption = {"排放侧压力P0", {240, 2280, 2175, 375}},
    .outlet = {2520, 2280, 1140, 400},
    .outletBasis = {3720, 2280, 1080, 400},
    .outletUnit = {4860, 2280, 615, 375},
    .setCaption = {"整定压力ps", {240, 2880, 2175, 375}},
    .set = {2520, 2880, 1935, 400},
    .setUnit = {4680, 2880, 1035, 375},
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
    .source = {840, 0, 1500, 375},
    .rateCaption = std::nullopt,
    .rate = {2385, 0, 870, 375},
    .rateUnit = {3300, 0, 1050, 375},
    .converted = TwipsPlace{4395, 30, 1020, 315},
    .dischargeCaption = {"K", {120, 435, 255, 315}},
    .discharge = {360, 405, 600, 375},
    .outletCaption = {"P0", {1005, 435, 300, 315}},
    .outlet = {1305, 405, 600, 375},
    .outletBasis = {1950, 405, 1035, 375},
    .outletUnit = {3015, 435, 450, 315},
    .setCaption = {"ps", {3480, 435, 300, 315}},
    .set = {3780, 405, 720, 375},
    .setUnit = {4530, 435, 885, 315},
};

// The frame is the QObject parent of this group and of the widget holding the controls, so it
// destroys both. Controls are made first, signals connected next, and the two Show methods run
// last to set the initial state.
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
  // Set before the children are made, so that the converted label below reads this font and
  // changes just its size. Zero points keeps the frame's font.
  if (layout.points > 0) {
    QFont face = frame.font();
    face.setPointSize(layout.points);
    group->setFont(face);
  }
  PlaceAt(*group, layout.group);
  const QString sourceTip = Utf8(layout.sourceTip);
  Caption(*group, layout.sourceCaption, sourceTip);
  source_ = new QComboBox(group);
  // The first entry added becomes the current one, so a new group starts with the calculated rate.
  for (const char* item : layout.sources) source_->addItem(Utf8(item));
  source_->setToolTip(sourceTip);
  PlaceAt(*source_, layout.source);
  // The gas layout has this caption and no converted label; the liquefied layout is the reverse.
  // ShowConvertedRate tests both pointers and writes to the one that exists.
  if (layout.rateCaption) {
    rateCaption_ = Caption(*group, "安全泄放量Ws", *layout.rateCaption, kMassFlowTip);
  }
  rate_ = Box(*group, kMassFlow, layout.rate);
  // Left without entries here, because they depend on the source; ShowRateSource at the end of the
  // constructor fills the list.
  rateUnit_ = List(*group, kRateUnit, layout.rateUnit);
  if (layout.converted) {
    converted_ =
        Caption(*group, "", *layout.converted, QString::fromStdString(InputTip(kRateUnit)));
    converted_->setObjectName(QStringLiteral("ReliefRateConverted"));
    QFont small = converted_->font();
    small.setPointSize(9);
    converted_->setFont(small);
  }
  Caption(*group, layout.dischargeCaption, kKTip);
  dischargeCoefficient_ = Box(*group, kDischargeCoefficient, layout.discharge);
  Caption(*group, layout.outletCaption, kP0Tip);
  outletPressure_ = Box(*group, kOutletPressure, layout.outlet);
  outletBasis_ = List(*group, kOutletBasis, layout.outletBasis);
  // The first choice is the default, which KeyOf reports as blank, so the order of these choices
  // matters.
  for (const InputChoice& basis : kOutletBasis.choices) {
    outletBasis_->addItem(Utf8(basis.shown), Utf8(basis.key));
  }
  Caption(*group, "MPa", layout.outletUnit, kP0Tip);
  Caption(*group, layout.setCaption, kPsTip);
  setPressure_ = Box(*group, kSetPressure, layout.set);
  // ps is a gauge pressure (G), as P is.
  Caption(*group, "MPa(G)", layout.setUnit, kPsTip);
  source_->setObjectName(QStringLiteral("ReliefRateSource"));
  // Connected once the controls exist: ShowRateSource and ShowConvertedRate go through Conditions,
  // which reads nearly the whole group.
  connect(source_, &QComboBox::currentIndexChanged, this, [this] { ShowRateSource(); });
  connect(rateUnit_, &QComboBox::currentIndexChanged, this, [this] { ShowConvertedRate(); });
  connect(rate_, &QLineEdit::textChanged, this, [this] { ShowConvertedRate(); });
  // P belongs to the window, not to this group. With this as context object, the connection ends
  // when the group is destroyed.
  connect(&designPressure_, &QLineEdit::textChanged, this, [this] { ShowSetPressureDefault(); });
  ShowRateSource();
  ShowSetPressureDefault();
}

// Brings the rate box, its tips and the unit list into line with the chosen source. It runs on a
// change of source, at construction and from SetConditions.
void ReliefConditionsGroup::ShowRateSource() {
  const ReliefRateSource source = kSources[std::max(0, source_->currentIndex())];
  // Disabling leaves the text in place, so a rate typed earlier is back when the source is
  // switched again, and Conditions still returns it meanwhile.
  rate_->setEnabled(source != ReliefRateSource::Calculated);
  const bool volume = source == ReliefRateSource::VolumeFlow;
  const QString tip = volume ? kVolumeFlowTip : kMassFlowTip;
  rate_->setToolTip(tip);
  // The units of the source: a calculated rate shows the mass flow's, greyed.
  const ReliefRateSource listed =
      volume ? ReliefRateSource::VolumeFlow : ReliefRateSource::MassFlow;
  // Read before the list is cleared. If the new source also has this key, it stays chosen;
  // otherwise findData gives -1 and std::max turns that into the first entry.
  const QString kept = rateUnit_->currentData().toString();
  // Clearing and refilling would emit currentIndexChanged and run ShowConvertedRate on a
  // half-built list. With the signals blocked, the direct call at the end does that once, on the
  // finished list.
  const QSignalBlocker quiet(rateUnit_);
  rateUnit_->clear();
  for (const RateUnitLine& unit : kRateUnits) {
    if (unit.source == listed) rateUnit_->addItem(Utf8(unit.shown), Utf8(unit.key));
  }
  rateUnit_->setCurrentIndex(std::max(0, rateUnit_->findData(kept)));
  rateUnit_->setEnabled(source != ReliefRateSource::Calculated);
  if (rateCaption_ != nullptr) rateCaption_->setToolTip(tip);
  rate_->setPlaceholderText(source == ReliefRateSource::Calculated ? Utf8(layout_.calculatedText)
                                                                   : QString());
  ShowConvertedRate();
}

// Shows what the typed rate amounts to in kg/h or Nm³/h. With a mass unit of factor 1000, a typed
// 2.5 becomes 2500 and is shown in kg/h. A factor of 1 shows no number, since the rate is already
// in that unit, and neither does a text without a finite number.
void ReliefConditionsGroup::ShowConvertedRate() {
  const ReliefConditions c = Conditions();
  const bool volume = c.rateSource == ReliefRateSource::VolumeFlow;
  const RateUnitLine* unit = RateUnitOf(c);
  const std::optional<double> value = StrictNumber(c.reliefRate);
  // The rate in the unit the calculation takes, while another is chosen; a volume at the relief
  // state becomes kg/h only with the density 计算 finds.
  QString converted;
  if (c.rateSource != ReliefRateSource::Calculated && unit != nullptr && value &&
      std::isfinite(*value) && unit->factor != 1) {
    converted = QString::fromStdString("=" + NumberTextForm(*value * unit->factor)) +
                (volume ? QStringLiteral("Nm³/h") : QStringLiteral("kg/h"));
  } else if (c.rateSource != ReliefRateSource::Calculated && unit != nullptr && unit->atRelief) {
    // Depends on the unit and not on the rate, so it appears even while the rate box is blank.
    converted = Utf8("×ρ(Pd,t,Z)");
  }
  if (converted_ != nullptr) converted_->setText(converted);
  if (rateCaption_ != nullptr) {
    const QString name = volume ? Utf8("体积流量Qv") : Utf8("安全泄放量Ws");
    // The converted text begins with "=" or "×", so the short symbol in front makes one
    // expression, such as Qv×ρ(Pd,t,Z). Without a conversion the full name returns.
    rateCaption_->setText(converted.isEmpty()
                              ? name
                              : (volume ? QStringLiteral("Qv") : QStringLiteral("Ws")) + converted);
  }
}

// Changes the placeholder and never the text: ps stays blank in Conditions, and the grey value
// follows P as it is edited.
void ReliefConditionsGroup::ShowSetPressureDefault() {
  // A blank ps is the design pressure: the box shows the P typed, in grey.
  const QString p = designPressure_.text().trimmed();
  setPressure_->setPlaceholderText(p.isEmpty() ? Utf8("同设计压力P") : p);
}

// Texts are taken as typed, neither trimmed nor parsed. A placeholder is not text, so a box
// showing its default gives a blank. The rate is included even when the source is Calculated.
ReliefConditions ReliefConditionsGroup::Conditions() const {
  ReliefConditions c;
  c.rateSource = kSources[std::max(0, source_->currentIndex())];
  c.reliefRate = rate_->text().toStdString();
  c.dischargeCoefficient = dischargeCoefficient_->text().toStdString();
  c.outletPressure = outletPressure_->text().toStdString();
  c.setPressure = setPressure_->text().toStdString();
  c.rateUnit = KeyOf(*rateUnit_);
  c.outletPressureBasis = KeyOf(*outletBasis_);
  return c;
}

void ReliefConditionsGroup::SetConditions(const ReliefConditions& c) {
  int index = 0;
  // The loop is bounded by the list, not by kSources. A source the window doesn't offer, such as
  // VolumeFlow with the two fire entries, leaves index at 0, the calculated rate.
  for (int n = 0; n < source_->count(); ++n) {
    if (kSources[n] == c.rateSource) index = n;
  }
  source_->setCurrentIndex(index);
  // Called directly because setCurrentIndex emits nothing when the index is unchanged. The refill
  // also drops a unit that ChooseKey added for an earlier case, and it has to come before the new
  // unit is chosen, or that choice could be lost.
  ShowRateSource();
  ChooseKey(*rateUnit_, c.rateUnit);
  ChooseKey(*outletBasis_, c.outletPressureBasis);
  // Set after the unit, so that the refresh set off by textChanged already converts with the
  // case's own unit.
  rate_->setText(QString::fromStdString(c.reliefRate));
  dischargeCoefficient_->setText(QString::fromStdString(c.dischargeCoefficient));
  outletPressure_->setText(QString::fromStdString(c.outletPressure));
  setPressure_->setText(QString::fromStdString(c.setPressure));
}

}  // namespace valdoria::app
