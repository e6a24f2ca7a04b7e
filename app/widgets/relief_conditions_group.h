// The windows' group 泄放条件: the relief conditions an engineer may state in place of the
// method's fixed values — where the relief rate comes from (and the known rate in the unit
// chosen), the certified discharge coefficient K, the outlet pressure P0 (absolute or gauge)
// and the set pressure ps. A blank box is the condition at its default, which the box shows as
// grey placeholder text; the lists' first entries are the defaults.
//
// The gas window has room for a frame of its own in the lower part of 计算数据; the
// liquefied-gas window gets two compact rows between the result rows and the buttons of
// 计算参数. One function lays the group out from a window's ReliefLayout; the controls are
// placed in twips, like the windows' own controls, so that they scale with the screen.
#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <span>

#include "calc/relief/relief_conditions.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace valdoria::app {

// Twips, like the windows' own layout: left, top, width, height.
struct TwipsPlace {
  int left, top, width, height;
};

// A caption and where it stands.
struct PlacedCaption {
  const char* text;
  TwipsPlace place;
};

// Where a window puts the group's controls, in the group's own twips.
struct ReliefLayout {
  const char* frameTitle;  // the group's etched frame and its title; nullptr: a plain strip
  int points;              // the strip's face size; 0: the frame's face
  TwipsPlace group;        // in the window's frame
  // The rate sources the list offers, in order, from ReliefRateSource::Calculated on; the
  // placeholder of the rate box while the rate is calculated; the list's tooltip.
  std::span<const char* const> sources;
  const char* calculatedText;
  const char* sourceTip;
  PlacedCaption sourceCaption;
  TwipsPlace source;
  // The caption that names the rate (Ws or Qv, with the source); nullopt where the source's
  // caption stands for it.
  std::optional<TwipsPlace> rateCaption;
  TwipsPlace rate, rateUnit;
  // Where the rate in the unit the calculation takes ("=60000kg/h") is shown while the unit
  // chosen is another; nullopt: the rate's caption says it ("Ws=60000kg/h").
  std::optional<TwipsPlace> converted;
  PlacedCaption dischargeCaption;
  TwipsPlace discharge;
  PlacedCaption outletCaption;
  TwipsPlace outlet, outletBasis, outletUnit;
  PlacedCaption setCaption;
  TwipsPlace set, setUnit;
};

// The gas window's frame in the lower part of 计算数据, and the liquefied-gas window's rows.
extern const ReliefLayout kGasReliefLayout;
extern const ReliefLayout kLiquefiedReliefLayout;

class ReliefConditionsGroup : public QObject {
 public:
  // Builds the group in `frame` (计算数据 of the gas window, 计算参数 of the liquefied-gas
  // window) as `layout` places it; `designPressure` is the window's P box, whose text the blank
  // ps box shows.
  ReliefConditionsGroup(QWidget& frame, const ReliefLayout& layout, QLineEdit& designPressure);

  // The conditions as typed (fillSteamDensity off: the window decides).
  ReliefConditions Conditions() const;
  // Types a case's conditions into the group.
  void SetConditions(const ReliefConditions& conditions);

 private:
  void ShowRateSource();
  void ShowConvertedRate();
  void ShowSetPressureDefault();

  const ReliefLayout& layout_;
  QLineEdit& designPressure_;
  QComboBox* source_ = nullptr;  // ReliefRateSource
  QLabel* rateCaption_ = nullptr;
  QLineEdit* rate_ = nullptr;         // ReliefRate
  QComboBox* rateUnit_ = nullptr;     // ReliefRateUnit: the units of the source
  QLabel* converted_ = nullptr;       // the rate in kg/h (Nm³/h), where the layout has room
  QComboBox* outletBasis_ = nullptr;  // OutletPressureBasis
  QLineEdit* dischargeCoefficient_ = nullptr;
  QLineEdit* outletPressure_ = nullptr;
  QLineEdit* setPressure_ = nullptr;
};

// The gas window's steam density as 计算 filled it from IAPWS-IF97: the box is said to hold
// ρ″(Pd) only while it shows exactly the text filled in.
class FilledSteamDensity {
 public:
  void Filled(const QString& text) { text_ = text; }
  void Forget() { text_.reset(); }
  bool Holds(const QString& boxText) const { return text_ && *text_ == boxText; }

 private:
  std::optional<QString> text_;
};

}  // namespace valdoria::app
