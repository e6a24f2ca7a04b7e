// Careless inputs on the relief conditions and the media library, as a design office makes them —
// a rate in t/h or kg/s typed as kg/h, a volume at the relief state typed as Nm³/h, a gauge P0
// read as absolute at a high back pressure, ps typed absolute or as Pd, a vessel size slipped by
// a decimal place, a latent heat in kcal/kg — each run through valdoria-calc's case core (the
// windows' too) beside the input it slipped from. Every row names the notes (or the stop) it may
// get and must get one of them; and no slip that moves A by 5 % or more, or recommends a smaller
// standard valve, goes without a new note or a stop.
//
// VALDORIA_CARELESS_TABLE=1 prints the rows as a markdown table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "cli/cases/cases.h"

namespace valdoria {
namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

struct Outcome {
  bool computed = false;
  std::string error;
  double area = 0;
  int valveDo = 0;
  std::set<std::string> codes;
};

Outcome Calculate(const std::string& window, const Options& given) {
  cli::OptionMap options;
  for (const auto& [name, text] : given) options.Set(name, text);
  const cli::CaseOutcome out =
      cli::RunCase(window == "gas" ? CaseWindow::Gas : CaseWindow::Liquefied, options);
  Outcome o{out.computed, out.error, 0, out.valveDo, {}};
  if (out.computed) o.area = std::strtod(out.a.c_str(), nullptr);
  for (const CaseNote& note : out.notes) o.codes.insert(note.code);
  return o;
}

Options With(Options base, const Options& changes) {
  for (const auto& [name, text] : changes) {
    bool replaced = false;
    for (auto& [n, t] : base) {
      if (n == name) {
        t = text;
        replaced = true;
      }
    }
    if (!replaced) base.emplace_back(name, text);
  }
  return base;
}

Options Without(Options base, const std::string& name) {
  std::erase_if(base, [&](const auto& entry) { return entry.first == name; });
  return base;
}

// The inputs the slips start from: real vessels, each calculating without a note.
const Options kAir = {{"medium", "air"},        {"pressure", "1.0"}, {"temperature", "20"},
                      {"pipe-diameter", "150"}, {"velocity", "15"},  {"relief-rate", "12000"}};
const Options kNitrogen = {{"medium", "nitrogen"},  {"pressure", "2.5"}, {"temperature", "30"},
                           {"pipe-diameter", "80"}, {"velocity", "20"},  {"relief-rate", "9000"}};
const Options kCo2 = {{"medium", "other"},
                      {"pressure", "1.6"},
                      {"temperature", "50"},
                      {"pipe-diameter", "50"},
                      {"velocity", "15"},
                      {"compressibility", "0.9"},
                      {"molar-mass", "44.01"},
                      {"adiabatic-exponent", "1.3"},
                      {"standard-density", "1.977"},
                      {"volume-flow", "1500"}};
const Options kCo2Mass = With(Without(kCo2, "volume-flow"), {{"relief-rate", "3000"}});
const Options kPropane = {{"vessel", "elliptical"},   {"insulation", "none"},
                          {"pressure", "1.6"},        {"temperature", "50"},
                          {"length", "10"},           {"outer-diameter", "2"},
                          {"molar-mass", "44.1"},     {"adiabatic-exponent", "1.13"},
                          {"compressibility", "0.8"}, {"latent-heat", "340"},
                          {"environment-factor", "1"}};
const Options kButaneSphere = {{"vessel", "spherical"},       {"insulation", "none"},
                               {"pressure", "0.8"},           {"temperature", "50"},
                               {"outer-diameter", "12"},      {"molar-mass", "58.12"},
                               {"adiabatic-exponent", "1.1"}, {"compressibility", "0.85"},
                               {"latent-heat", "360"},        {"environment-factor", "1"}};
const Options kAmmonia = {{"vessel", "hemispherical"},
                          {"insulation", "none"},
                          {"pressure", "2.2"},
                          {"temperature", "50"},
                          {"length", "12"},
                          {"outer-diameter", "2.4"},
                          {"molar-mass", "17.03"},
                          {"adiabatic-exponent", "1.31"},
                          {"compressibility", "0.85"},
                          {"latent-heat", "1050"},
                          {"environment-factor", "1"}};

struct Row {
  std::string name;
  std::string window;
  Options right;                      // what the engineer meant
  Options careless;                   // what was typed
  std::vector<std::string> expected;  // note codes, one of which must come; "stop" for a stop
  // Why a slip no check can tell from a real input may go without a note; empty: it may not.
  std::string real = {};
};

// A liquefied case with its fire-exposure rate stated as the known rate, in kg/h.
Options StatedFire(const Options& base) {
  cli::OptionMap options;
  for (const auto& [name, text] : base) options.Set(name, text);
  const cli::CaseOutcome out = cli::RunCase(CaseWindow::Liquefied, options);
  return With(base, {{"relief-rate", out.ws}});
}

std::string Scaled(const std::string& text, double factor) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6g", std::strtod(text.c_str(), nullptr) * factor);
  return buffer;
}

std::string TextOf(const Options& options, const std::string& name) {
  for (const auto& [n, t] : options) {
    if (n == name) return t;
  }
  return {};
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  const auto add = [&](std::string name, std::string window, const Options& right,
                       const Options& careless, std::vector<std::string> expected,
                       std::string real = {}) {
    rows.push_back({std::move(name), std::move(window), right, careless, std::move(expected),
                    std::move(real)});
  };
  // A known mass flow in the gas window, each slip of its unit, on three gases.
  for (const auto& [gas, base] :
       {std::pair{"air", kAir}, std::pair{"nitrogen", kNitrogen}, std::pair{"CO2", kCo2Mass}}) {
    const std::string ws = TextOf(base, "relief-rate");
    const std::string g = gas;
    add(g + ": t/h typed as kg/h", "gas", base, With(base, {{"relief-rate", Scaled(ws, 0.001)}}),
        {"relief-rate-pipe", "relief-rate-small-throat"});
    add(g + ": kg/s typed as kg/h", "gas", base,
        With(base, {{"relief-rate", Scaled(ws, 1 / 3600.0)}}),
        {"relief-rate-pipe", "relief-rate-small-throat"});
    add(g + ": kg/h with the unit t/h", "gas", base, With(base, {{"relief-rate-unit", "t/h"}}),
        {"relief-rate-pipe", "valve-out-of-range"});
    add(g + ": kg/h with the unit kg/s", "gas", base, With(base, {{"relief-rate-unit", "kg/s"}}),
        {"relief-rate-pipe", "valve-out-of-range"});
    add(g + ": t/h meant, unit left at kg/h", "gas",
        With(base, {{"relief-rate", Scaled(ws, 0.001)}, {"relief-rate-unit", "t/h"}}),
        With(base, {{"relief-rate", Scaled(ws, 0.001)}}),
        {"relief-rate-pipe", "relief-rate-small-throat"});
    add(g + ": ps typed as P + 0.1", "gas",
        With(base, {{"set-pressure", TextOf(base, "pressure")}}),
        With(base,
             {{"set-pressure",
               Scaled(std::to_string(std::strtod(TextOf(base, "pressure").c_str(), nullptr) + 0.1),
                      1)}}),
        {"set-pressure-absolute"});
    add(g + ": ps typed as Pd", "gas", With(base, {{"set-pressure", TextOf(base, "pressure")}}),
        With(base, {{"set-pressure",
                     Scaled(std::to_string(
                                1.1 * std::strtod(TextOf(base, "pressure").c_str(), nullptr) + 0.1),
                            1)}}),
        {"set-pressure-relief"});
    add(g + ": ps in bar", "gas", With(base, {{"set-pressure", TextOf(base, "pressure")}}),
        With(base, {{"set-pressure", Scaled(TextOf(base, "pressure"), 10)}}),
        {"set-pressure-above-design"});
    add(g + ": P and ps both in bar", "gas",
        With(base, {{"set-pressure", TextOf(base, "pressure")}}),
        With(base, {{"pressure", Scaled(TextOf(base, "pressure"), 10)},
                    {"set-pressure", Scaled(TextOf(base, "pressure"), 10)}}),
        {"relief-rate-pipe", "pressure-range"});
    add(g + ": P0 in kPa", "gas", With(base, {{"outlet-pressure", "0.12"}}),
        With(base, {{"outlet-pressure", "120"}}), {"stop"});
    add(g + ": P0 typed with a decimal comma", "gas", With(base, {{"outlet-pressure", "0.35"}}),
        With(base, {{"outlet-pressure", "0,35"}}), {"stop"});
  }
  // A known volume flow: its unit slips.
  for (const auto& [gas, base] :
       {std::pair{"CO2", kCo2},
        std::pair{"air", With(Without(kAir, "relief-rate"), {{"volume-flow", "9000"}})}}) {
    const std::string q = TextOf(base, "volume-flow");
    const std::string g = gas;
    add(g + ": Nm3/min typed as Nm3/h", "gas",
        With(base, {{"volume-flow", Scaled(q, 1 / 60.0)}, {"relief-rate-unit", "Nm3/min"}}),
        With(base, {{"volume-flow", Scaled(q, 1 / 60.0)}}),
        {"relief-rate-pipe", "relief-rate-small-throat"});
    add(g + ": Nm3/h with the unit Nm3/min", "gas", base,
        With(base, {{"relief-rate-unit", "Nm3/min"}}), {"relief-rate-pipe", "valve-out-of-range"});
    add(g + ": Nm3/h with the unit m3/h at the relief state", "gas", base,
        With(base, {{"relief-rate-unit", "m3/h"}}), {"relief-rate-pipe", "valve-out-of-range"});
    add(g + ": a mass unit chosen for the volume", "gas", base,
        With(base, {{"relief-rate-unit", "t/h"}}), {"stop"});
    // Nm³/h typed into the mass flow: A times 1/ρ'. Only the inlet pipe can tell, and for air
    // (ρ' 1.293) the rate stays within its factor of the pipe's flow.
    add(g + ": the volume in Nm3/h typed as kg/h", "gas", base,
        With(Without(base, "volume-flow"), {{"relief-rate", q}}), {"relief-rate-pipe"},
        g == "air" ? "ρ' 1.293 keeps the rate within a factor 2 of the inlet pipe's flow" : "");
  }
  // P0 at a high back pressure read on the wrong basis.
  const Options co2High = With(kCo2Mass, {{"outlet-pressure", "1.4"}});
  add("CO2: P0 gauge read as absolute", "gas", With(co2High, {{"outlet-pressure-basis", "gauge"}}),
      co2High, {"outlet-pressure-basis"});
  add("air: P0 gauge read as absolute", "gas",
      With(kAir, {{"outlet-pressure", "0.95"}, {"outlet-pressure-basis", "gauge"}}),
      With(kAir, {{"outlet-pressure", "0.95"}}), {"outlet-pressure-basis"});
  add("air: P0 in bar", "gas", With(kAir, {{"outlet-pressure", "0.3"}}),
      With(kAir, {{"outlet-pressure", "3"}}), {"stop"});
  add("air: P0 below atmosphere as a gauge reading", "gas",
      With(kAir, {{"outlet-pressure", "0.05"}, {"outlet-pressure-basis", "gauge"}}),
      With(kAir, {{"outlet-pressure", "0.05"}}), {"outlet-pressure-gauge", "stop"});
  add("air: a basis that is neither", "gas", With(kAir, {{"outlet-pressure", "0.3"}}),
      With(kAir, {{"outlet-pressure", "0.3"}, {"outlet-pressure-basis", "bar"}}), {"stop"});
  // The liquefied-gas window: a stated rate against the fire exposure, the boxes of the vessel.
  for (const auto& [gas, base] :
       {std::pair{"propane", kPropane}, std::pair{"butane sphere", kButaneSphere},
        std::pair{"ammonia", kAmmonia}}) {
    const Options stated = StatedFire(base);
    const std::string ws = TextOf(stated, "relief-rate");
    const std::string g = gas;
    add(g + ": t/h typed as kg/h", "liquefied", stated,
        With(stated, {{"relief-rate", Scaled(ws, 0.001)}}), {"relief-rate-fire"});
    add(g + ": kg/s typed as kg/h", "liquefied", stated,
        With(stated, {{"relief-rate", Scaled(ws, 1 / 3600.0)}}), {"relief-rate-fire"});
    add(g + ": kg/h with the unit t/h", "liquefied", stated,
        With(stated, {{"relief-rate-unit", "t/h"}}), {"relief-rate-fire", "valve-out-of-range"});
    add(g + ": kg/h with the unit kg/s", "liquefied", stated,
        With(stated, {{"relief-rate-unit", "kg/s"}}), {"relief-rate-fire", "valve-out-of-range"});
    add(g + ": ps typed as P + 0.1", "liquefied",
        With(stated, {{"set-pressure", TextOf(base, "pressure")}}),
        With(stated,
             {{"set-pressure",
               Scaled(std::to_string(std::strtod(TextOf(base, "pressure").c_str(), nullptr) + 0.1),
                      1)}}),
        {"set-pressure-absolute"});
    add(g + ": ps typed as Pd", "liquefied",
        With(stated, {{"set-pressure", TextOf(base, "pressure")}}),
        With(stated,
             {{"set-pressure",
               Scaled(std::to_string(1.1 * std::strtod(TextOf(base, "pressure").c_str(), nullptr) +
                                     0.1),
                      1)}}),
        {"set-pressure-relief"});
    add(g + ": latent heat in kcal/kg", "liquefied", base,
        With(base, {{"latent-heat", Scaled(TextOf(base, "latent-heat"), 1 / 4.1868)}}),
        {"latent-heat-range"},
        "q in kcal/kg raises Ws and A (on the safe side); without a pick no range tells it");
    add(g + ": molar mass slipped a decimal place", "liquefied", base,
        With(base, {{"molar-mass", Scaled(TextOf(base, "molar-mass"), 0.1)}}),
        {"liquefied-molar-mass-low", "molar-mass-range"});
    add(g + ": D0 with a decimal comma", "liquefied", base, With(base, {{"outer-diameter", "2,4"}}),
        {"not-a-number", "stop"});
  }
  // The vessels' sizes slipped by a decimal place.
  add("propane: D0 a tenth", "liquefied", kPropane, With(kPropane, {{"outer-diameter", "0.2"}}),
      {"vessel-slender"});
  add("propane: D0 ten times", "liquefied", kPropane, With(kPropane, {{"outer-diameter", "20"}}),
      {"vessel-shorter-than-diameter"});
  add("propane: L a tenth", "liquefied", kPropane, With(kPropane, {{"length", "1"}}),
      {"vessel-shorter-than-diameter"});
  add("ammonia: D0 a tenth", "liquefied", kAmmonia, With(kAmmonia, {{"outer-diameter", "0.24"}}),
      {"vessel-slender"});
  add("ammonia: L ten times", "liquefied", kAmmonia, With(kAmmonia, {{"length", "120"}}),
      {"length-range", "vessel-slender"});
  add("propane: P0 gauge read as absolute", "liquefied",
      With(kPropane, {{"outlet-pressure", "1.4"}, {"outlet-pressure-basis", "gauge"}}),
      With(kPropane, {{"outlet-pressure", "1.4"}}), {"outlet-pressure-basis"});
  // The media library: a pick, then a box typed over it or a condition slipped.
  const Options propanePick = {
      {"vessel", "elliptical"},    {"insulation", "none"},  {"pressure", "1.6"},
      {"temperature", "50"},       {"length", "10"},        {"outer-diameter", "2"},
      {"environment-factor", "1"}, {"substance", "propane"}};
  add("propane pick: q typed in kcal/kg", "liquefied", propanePick,
      With(propanePick, {{"latent-heat", "81"}}), {"substance-latent-heat"});
  add("propane pick: M typed a tenth", "liquefied", propanePick,
      With(propanePick, {{"molar-mass", "4.41"}}),
      {"substance-molar-mass", "liquefied-molar-mass-low"});
  add("propane pick: ps typed as P + 0.1", "liquefied",
      With(propanePick, {{"set-pressure", "1.6"}}), With(propanePick, {{"set-pressure", "1.7"}}),
      {"set-pressure-absolute"});
  add("propane pick: P in bar", "liquefied", propanePick, With(propanePick, {{"pressure", "16"}}),
      {"pressure-range", "substance-supercritical", "stop"});
  add("propane pick: t above the critical temperature", "liquefied", propanePick,
      With(propanePick, {{"temperature", "120"}}), {"substance-supercritical", "stop"});
  const Options co2Pick = {{"medium", "other"},     {"pressure", "6"},    {"temperature", "50"},
                           {"pipe-diameter", "50"}, {"velocity", "16.5"}, {"substance", "CO2"}};
  add("CO2 pick: ps typed as P + 0.1", "gas", With(co2Pick, {{"set-pressure", "6"}}),
      With(co2Pick, {{"set-pressure", "6.1"}}), {"set-pressure-absolute"});
  add("CO2 pick: ps in bar", "gas", With(co2Pick, {{"set-pressure", "6"}}),
      With(co2Pick, {{"set-pressure", "60"}}), {"set-pressure-above-design", "stop"});
  return rows;
}

TEST(CarelessConditions, EverySlipThatMovesTheValveIsNotedOrStopped) {
  const bool print = std::getenv("VALDORIA_CARELESS_TABLE") != nullptr;
  const std::vector<Row> rows = Rows();
  EXPECT_GE(rows.size(), 60u);
  if (print)
    std::cout << "| slip | A right | A typed | change | valve | noted or stopped "
                 "|\n|---|---|---|---|---|---|\n";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Outcome right = Calculate(row.window, row.right);
    const Outcome careless = Calculate(row.window, row.careless);
    ASSERT_TRUE(right.computed) << "the right input stops: " << right.error;
    std::set<std::string> added;
    for (const std::string& code : careless.codes) {
      if (!right.codes.count(code)) added.insert(code);
    }
    bool expected = false;
    for (const std::string& code : row.expected) {
      expected |= code == "stop" ? !careless.computed : added.count(code) > 0;
    }
    std::string got = careless.computed ? "" : "stop: " + careless.error;
    for (const std::string& code : added) got += (got.empty() ? "" : ", ") + code;
    EXPECT_TRUE(expected || !row.real.empty()) << "got: " << (got.empty() ? "nothing" : got);
    if (careless.computed) {
      const double change = right.area > 0 ? careless.area / right.area - 1 : 0;
      const bool moved = std::fabs(change) >= 0.05 || careless.valveDo < right.valveDo;
      if (!row.real.empty()) got += (got.empty() ? "" : "; ") + ("silent: " + row.real);
      EXPECT_TRUE(!moved || !added.empty() || !row.real.empty())
          << "A " << right.area << " → " << careless.area << " silently";
      if (print) {
        std::cout << "| " << row.name << " | " << right.area << " | " << careless.area << " | "
                  << std::lround(change * 100) << " % | do" << right.valveDo << " → do"
                  << careless.valveDo << " | " << got << " |\n";
      }
    } else if (print) {
      std::cout << "| " << row.name << " | " << right.area << " | — | — | do" << right.valveDo
                << " | " << got << " |\n";
    }
  }
}

}  // namespace
}  // namespace valdoria
