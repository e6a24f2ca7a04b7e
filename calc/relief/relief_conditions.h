// The relief conditions the engineer may state instead of the method's fixed values: where the
// relief rate comes from, the certified discharge coefficient K, the absolute pressure P0 on the
// valve's outlet side and the set pressure ps (Pd = 1.1ps + 0.1).
//
// Every condition is kept as typed, like a box. A blank text is the condition at its default,
// and with every condition at its default both calculations are exactly those without
// conditions. A stated text must be a number as a whole (blanks around it allowed); one that
// is not, or one outside what the method allows, stops the calculation with a message naming
// the condition.
//
// A known rate is given in the unit the engineer chooses (kg/h, t/h or kg/s; a volume flow in
// Nm³/h, Nm³/min or m³/h at the relief state), and P0 as an absolute or a gauge pressure: the
// calculation always works in kg/h and in MPa absolute, and a statement shows both.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/numbers/checked_math.h"

namespace valdoria {

enum class ReliefRateSource {
  Calculated,  // gas: the flow in the inlet pipe; liquefied gas: fire exposure
  MassFlow,    // a known mass flow Ws, kg/h
  VolumeFlow,  // gas only: a known volume flow at 0 ℃ and 101.325 kPa, Nm³/h, times ρ'
};

struct ReliefConditions {
  ReliefRateSource rateSource = ReliefRateSource::Calculated;
  std::string reliefRate;            // kg/h (MassFlow) or Nm³/h (VolumeFlow); unused otherwise
  std::string dischargeCoefficient;  // K; blank: 0.65
  std::string outletPressure;        // P0, MPa on its basis below; blank: 0.12 absolute
  std::string setPressure;           // ps, MPa; blank: the design pressure P
  // Gas window, saturated steam with the steam-density box blank and the relief rate from the
  // inlet pipe: true takes ρ″(Pd) from IAPWS-IF97 (three decimals) and reports it, false reads
  // the blank box as 0, as statements of earlier versions did. A typed density is always used
  // as typed. Not a condition: it adds no statement line.
  bool fillSteamDensity = false;
  // The unit of reliefRate, a key of kRateUnits; blank: kg/h, or Nm³/h for a volume flow.
  std::string rateUnit = {};
  // How a stated P0 is read: "absolute" or "gauge" (P0 + 0.1 MPa); blank: absolute. The
  // default P0, 0.12 MPa, is absolute whatever is chosen.
  std::string outletPressureBasis = {};

  bool operator==(const ReliefConditions&) const = default;
};

enum class ReliefCondition {
  ReliefRate,
  DischargeCoefficient,
  OutletPressure,
  SetPressure,
  RateUnit,
  OutletPressureBasis,
};

// The units a known rate may be given in. A mass flow converts to kg/h by its factor; a volume
// flow at standard conditions to Nm³/h by its factor; a volume flow at the relief state (m³/h)
// to kg/h by the gas's density there, ρ at Pd, T and Z, as the window computes it.
struct RateUnitLine {
  ReliefRateSource source;
  std::string_view key;    // as the case file, valdoria-calc and the batch give it
  std::string_view shown;  // as the window and the statement write it
  double factor;           // to kg/h (mass) or Nm³/h (standard volume); 1 at the relief state
  bool atRelief;           // a volume flow at the relief state
};
inline constexpr RateUnitLine kRateUnits[] = {
    {ReliefRateSource::MassFlow, "kg/h", "kg/h", 1, false},
    {ReliefRateSource::MassFlow, "t/h", "t/h", 1000, false},
    {ReliefRateSource::MassFlow, "kg/s", "kg/s", 3600, false},
    {ReliefRateSource::VolumeFlow, "Nm3/h", "Nm³/h", 1, false},
    {ReliefRateSource::VolumeFlow, "Nm3/min", "Nm³/min", 60, false},
    {ReliefRateSource::VolumeFlow, "m3/h", "m³/h", 1, true},
};
// The bases P0 may be read on, by their keys.
inline constexpr std::string_view kAbsoluteBasis = "absolute";
inline constexpr std::string_view kGaugeBasis = "gauge";
inline constexpr double kAtmosphericPressure = 0.1;  // MPa, as Pd = 1.1ps + 0.1 takes it

// The unit of a stated rate: the line whose key (or shown form) the text is, among the units
// of the chosen source; a blank text is the source's first. nullptr for a text that is no unit
// of the source (reading the conditions stops there).
const RateUnitLine* RateUnitOf(const ReliefConditions& conditions);
// Whether a stated P0 is a gauge pressure: the basis reads "gauge" or "表压".
bool OutletPressureIsGauge(const ReliefConditions& conditions);

inline constexpr double kDefaultDischargeCoefficient = 0.65;
inline constexpr double kDefaultOutletPressure = 0.12;  // MPa absolute

// A condition is at its default when it is blank (the relief rate: when it is calculated).
bool IsAtDefault(const ReliefConditions& conditions, ReliefCondition condition);
bool AllAtDefault(const ReliefConditions& conditions);

// Stores `text` under an option's key: "relief-rate" and "volume-flow" also choose the source.
// False for a key that is not in the table. Giving both rate keys is the front end's error to
// report; here the later one wins.
bool SetReliefCondition(ReliefConditions& conditions, std::string_view key, std::string text);

// The conditions read for a calculation. A CalcError names the condition whose text is not a
// number or whose value the method does not allow (K ≤ 0 or above 1, P0 negative, ps ≤ 0, a
// known rate ≤ 0, a volume flow for saturated steam or in the liquefied-gas window, a unit not
// of the rate's source, a basis of P0 that is neither).
struct ReadConditions {
  Checked K;
  Checked P0;                           // absolute
  std::optional<Checked> ps;            // nullopt: Pd from the design pressure
  std::optional<Checked> massFlow;      // kg/h
  std::optional<Checked> volumeFlow;    // Nm³/h
  std::optional<Checked> reliefVolume;  // m³/h at the relief state
};
enum class ReliefWindow { Gas, Steam, Liquefied };  // the gas window's steam branch: Steam
ReadConditions ReadReliefConditions(const ReliefConditions& conditions, ReliefWindow window);

// Whether P0 or ps is stated: only then does the calculation stop for P0 ≥ Pd (at the defaults
// the method's own limits apply, as before).
bool StatesPressure(const ReliefConditions& conditions);
// Stops when the outlet pressure is not below the relief pressure: the valve would not flow.
void RequireFlow(Checked P0, Checked Pd);

// Ws = Qv·ρ', a known volume flow at standard conditions as a mass flow in kg/h; ρ' must be
// positive (saturated steam has none: reading the conditions stops before).
Checked VolumeFlowRate(Checked volumeFlow, Checked ρ1);

}  // namespace valdoria
