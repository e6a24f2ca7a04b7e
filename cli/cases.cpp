/*
 * Turns the option texts of one case into a calculation and packs what comes back as JSON plus
 * readable text. Both run functions follow one path: refuse unknown options, translate the
 * choices, copy the remaining texts into numbered boxes, calculate, then read the variables the
 * calculation filled in. Bad usage leaves as a UsageError for the caller to handle, while a
 * CalcError is caught here and becomes an ordinary outcome holding its message.
 */
#include "cli/cases.h"

#include <algorithm>
#include <utility>

#include "calc/fire_exposure.h"
#include "calc/gas_relief.h"
#include "report/valve_sizes.h"

namespace valdoria::cli {

namespace {

using Json = nlohmann::ordered_json;

// A missing option and one given with no text both come back as an empty string; callers that must
// tell them apart have to look in the map themselves.
std::string Get(const OptionMap& options, const std::string& name) {
  auto it = options.find(name);
  return it == options.end() ? std::string() : it->second;
}

// Has to run before the values are read: Get turns a missing name into an empty string, so a
// misspelt option would otherwise pass silently as a blank box. The first stranger found ends the
// search.
void RejectUnknown(const OptionMap& options, const std::vector<std::string>& allowed) {
  for (const auto& [name, value] : options) {
    if (name == "report") continue;
    if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
      throw UsageError("unknown option --" + name);
    }
  }
}

// The match is exact and case-sensitive, so "steam" and "饱和水蒸气" give the same index but "Steam"
// throws.
int MediumIndexOf(const std::string& medium) {
  static const std::pair<const char*, int> kMedia[] = {{"air", kMediumAir},
                                                       {"空气", kMediumAir},
                                                       {"nitrogen", kMediumNitrogen},
                                                       {"氮气", kMediumNitrogen},
                                                       {"other", kMediumOtherGas},
                                                       {"其他气体", kMediumOtherGas},
                                                       {"steam", kMediumSteam},
                                                       {"饱和水蒸气", kMediumSteam},
                                                       {"liquefied", kMediumLiquefied},
                                                       {"液化气体", kMediumLiquefied},
                                                       {"none", kMediumNone}};
  for (const auto& [name, index] : kMedia) {
    if (medium == name) return index;
  }
  throw UsageError(
      "--medium must be air, nitrogen, other, steam, liquefied or none (or 空气, "
      "氮气, 其他气体, 饱和水蒸气, 液化气体), not \"" +
      medium + "\"");
}

// Values go out as their text forms, not as JSON numbers, and an Empty variable becomes null so
// that it stays distinct from a text. The pointers are only read during the call.
Json Variables(const std::vector<std::pair<std::string_view, const CalcValue*>>& named) {
  Json out = Json::object();
  for (const auto& [name, value] : named) {
    out[std::string(name)] = value->IsEmpty() ? Json(nullptr) : Json(value->TextForm());
  }
  return out;
}

// The recommendation the statement would close with, for the dt shown.
Json Valve(const CalcValue& dt) {
  // A dt with no numeric reading ends up the same as one for which no standard size is found: both
  // report outOfRange.
  std::optional<double> value = dt.TryNumeric();
  std::optional<StandardValveSize> size;
  if (value) size = FindStandardValveSize(*value);
  if (!size) return Json{{"outOfRange", true}};
  return Json{{"do", size->throatDiameter}, {"DN", size->nominalSize}};
}

// dtForValve is separate from the dt text because the callers differ: the gas case passes the
// displayed text wrapped as a value, the liquefied case its dt variable. Keys keep the order in
// which they are set here, since ordered_json preserves insertion order.
CaseOutcome Outcome(const std::string& ws, const std::string& a, const std::string& dt,
                    Json variables, const CalcValue& dtForValve) {
  CaseOutcome outcome;
  outcome.computed = true;
  outcome.json = Json{{"Ws", ws}, {"A", a}, {"dt", dt}};
  outcome.json["variables"] = std::move(variables);
  outcome.json["valve"] = Valve(dtForValve);
  outcome.human =
      "安全泄放量Ws = " + ws + " kg/h\n最小排放面积A = " + a + " mm²\n安全喉径dt = " + dt + " mm\n";
  return outcome;
}

// computed keeps its default of false, which is how a caller tells a stopped calculation from a
// finished one.
CaseOutcome Stopped(const CalcError& error) {
  CaseOutcome outcome;
  outcome.error = error.message();
  outcome.json = Json{{"error", error.message()}};
  return outcome;
}

}  // namespace

// This list must agree with the names RunGasCase reads: a name missing here is refused before it
// is read, and an extra one would be accepted and then ignored.
const std::vector<std::string>& GasOptionNames() {
  static const std::vector<std::string> kNames = {
      "medium",        "pressure",        "temperature", "pipe-diameter",      "velocity",
      "steam-density", "compressibility", "molar-mass",  "adiabatic-exponent", "standard-density"};
  return kNames;
}

const std::vector<std::string>& LiquefiedOptionNames() {
  static const std::vector<std::string> kNames = {"vessel",
                                                  "insulation",
                                                  "pressure",
                                                  "temperature",
                                                  "length",
                                                  "outer-diameter",
                                                  "molar-mass",
                                                  "adiabatic-exponent",
                                                  "compressibility",
                                                  "latent-heat",
                                                  "environment-factor",
                                                  "liquid-level",
                                                  "insulation-thickness",
                                                  "conductivity"};
  return kNames;
}

CaseOutcome RunGasCase(const OptionMap& options) {
  RejectUnknown(options, GasOptionNames());
  // Checked apart from the lookup so that an absent option gets its own message; a medium given as
  // empty text fails in MediumIndexOf instead.
  if (!options.count("medium")) throw UsageError("gas needs --medium");
  const int medium = MediumIndexOf(Get(options, "medium"));
  GasBoxes boxes;
  boxes.text1 = Get(options, "pressure");
  boxes.text2 = Get(options, "temperature");
  boxes.text3 = Get(options, "pipe-diameter");
  boxes.text4 = Get(options, "velocity");
  boxes.text5 = Get(options, "steam-density");
  boxes.text9 = Get(options, "compressibility");
  boxes.text10 = Get(options, "molar-mass");
  boxes.text11 = Get(options, "adiabatic-exponent");
  boxes.text12 = Get(options, "standard-density");
  GasVariables vars;
  try {
    GasResults results = CalculateGasRelief(medium, boxes, vars);
    // The result boxes start empty; a branch that does not reach a box leaves it so.
    std::string dt = results.text8.value_or("");
    // Must follow the calculation, which fills vars through its reference parameter.
    Json variables = Variables(NamedVariables(vars));
    variables["Xz"] = NumberTextForm(vars.Xz);
    return Outcome(results.text6.value_or(""), results.text7.value_or(""), dt, std::move(variables),
                   CalcValue::Text(dt));
  } catch (const CalcError& error) {
    return Stopped(error);
  }
}

CaseOutcome RunLiquefiedCase(const OptionMap& options) {
  RejectUnknown(options, LiquefiedOptionNames());
  LiquefiedOptions choice;
  const std::string vessel = Get(options, "vessel");
  // Cleared first so that the selection depends only on the branches below and not on the default
  // LiquefiedOptions gives this member.
  choice.option2 = false;
  if (vessel == "hemispherical") {
    choice.option1 = true;
  } else if (vessel == "elliptical") {
    choice.option2 = true;
  } else if (vessel == "vertical") {
    choice.option3 = true;
  } else if (vessel == "spherical") {
    choice.option4 = true;
  } else {
    // An absent --vessel also ends here, as its text is empty; there is no default shape.
    throw UsageError("--vessel must be hemispherical, elliptical, vertical or spherical");
  }
  const std::string insulation = Get(options, "insulation");
  if (insulation != "none" && insulation != "adequate") {
    throw UsageError("--insulation must be none or adequate");
  }
  choice.option5 = insulation == "none";

  // Position is meaning here: entry i feeds boxes.text[i]. Environment-factor is entry 8, the
  // index cleared below, so reordering the names would both misplace inputs and clear the wrong
  // box.
  static const char* kBoxes[12] = {"pressure",        "temperature",          "length",
                                   "outer-diameter",  "molar-mass",           "adiabatic-exponent",
                                   "compressibility", "latent-heat",          "environment-factor",
                                   "liquid-level",    "insulation-thickness", "conductivity"};
  LiquefiedBoxes boxes;
  for (int index = 0; index < 12; ++index) boxes.text[index] = Get(options, kBoxes[index]);
  // Choosing adequate insulation empties the F box, as in the window.
  if (!choice.option5) boxes.text[8].clear();

  LiquefiedVariables vars;
  try {
    LiquefiedResults results = CalculateFireExposure(boxes, choice, vars);
    return Outcome(results.text13, results.text14, results.text15, Variables(NamedVariables(vars)),
                   vars.dt);
  } catch (const CalcError& error) {
    return Stopped(error);
  }
}

}  // namespace valdoria::cli
