// Cases that between them give every review note in each of its forms, through the case layer
// as the windows and the command line compute them: each with the notes it shows.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calc/review/relief_review.h"
#include "calc/review/review.h"
#include "case/gas_case.h"
#include "case/liquefied_case.h"
#include "case/liquid_case.h"
#include "case/relief_conditions_notes.h"
#include "case/substance_case.h"

namespace valdoria::note_cases {

// A copy of three strings of a note. The note types of the gas, liquefied and liquid computations
// can thus be handed back as one type, and the copy stays valid after the computation that held
// the note is gone.
struct ShownNote {
  std::string code;
  std::string input;
  std::string text;
};

// What a case reviews: a calculation of a window, or a statement after a calculation (none:
// before any).
struct GasCalculation {
  GasCase c;
};
struct LiquefiedCalculation {
  LiquefiedCase c;
};
struct LiquidCalculation {
  LiquidCase c;
};
// An empty then stands for a window in which nothing has been calculated yet. It is a different
// subject from a then that holds a default case, because only a filled then leads to the
// comparison of relief conditions in FoundNotes.
struct GasStatement {
  std::optional<GasCase> then;
  GasCase now;
};
struct LiquefiedStatement {
  std::optional<LiquefiedCase> then;
  LiquefiedCase now;
};
using Subject = std::variant<GasCalculation, LiquefiedCalculation, LiquidCalculation, GasStatement,
                             LiquefiedStatement>;

// The name is a label for the reader of a result. Nothing here selects or computes by it, so the
// subject alone decides which notes come out.
struct NamedCase {
  std::string name;
  Subject subject;
};

// Works for any range whose elements have code, input and text members that convert to strings.
// The order of the notes is kept, and an empty range gives an empty vector. The strings are
// copied, so callers may pass the notes of a temporary result, which lives until the full
// expression ends.
template <typename Notes>
std::vector<ShownNote> Shown(const Notes& notes) {
  std::vector<ShownNote> shown;
  for (const auto& note : notes) shown.push_back({note.code, note.input, note.text});
  return shown;
}

// The notes the case layer shows for a subject, as the windows and the command line get them.
inline std::vector<ShownNote> ShownNotes(const Subject& subject) {
  // A local class can't have member templates, so each alternative of Subject has its own
  // overload. An alternative added to Subject without an overload here and in FoundNotes fails to
  // compile, and each overload must return the same type for std::visit.
  struct {
    std::vector<ShownNote> operator()(const GasCalculation& s) const {
      // The computation needs a variables object to work on. Here it is dropped with the call,
      // while FoundNotes keeps its own and passes it on to the reviews.
      GasVariables vars;
      return Shown(ComputeGasCase(s.c, vars).notes);
    }
    std::vector<ShownNote> operator()(const LiquefiedCalculation& s) const {
      LiquefiedVariables vars;
      return Shown(ComputeLiquefiedCase(s.c, vars).notes);
    }
    std::vector<ShownNote> operator()(const LiquidCalculation& s) const {
      LiquidVariables vars;
      return Shown(ComputeLiquidCase(s.c, vars).notes);
    }
    std::vector<ShownNote> operator()(const GasStatement& s) const {
      return Shown(GasStatementNotes({}, s.then, s.now));
    }
    std::vector<ShownNote> operator()(const LiquefiedStatement& s) const {
      return Shown(LiquefiedStatementNotes({}, s.then, s.now));
    }
  } visit;
  return std::visit(visit, subject);
}

// The same notes as calc/ finds them, before the case layer words them, with the window that
// words them.
struct Found {
  // Notes in the order in which the reviews were run, not sorted or merged: two reviews that find
  // the same thing leave two entries.
  std::vector<ReviewNote> notes;
  // Set even when notes is empty, so a caller can read it without first checking for notes.
  CaseWindow window;
};
// Follows the same dispatch as ShownNotes, but calls the review functions one by one and joins
// their lists. A review that the case layer gains has to be added here by hand, or the two
// functions stop describing the same notes.
inline Found FoundNotes(const Subject& subject) {
  struct {
    Found operator()(const GasCalculation& s) const {
      GasVariables vars;
      // This has to run before the reviews, which take both vars and done.results. The name done
      // also keeps the results alive for the second review.
      const GasComputation done = ComputeGasCase(s.c, vars);
      // The gas boxes are taken from what the computation shows, done.shown, whereas the liquefied
      // overload reads them from the case itself. Swapping one source for the other would review
      // different text wherever the computation changes what is shown.
      const GasBoxes boxes = GasBoxesOf(done.shown);
      // The results are passed on unchecked, unlike in the other two calculation overloads, so a
      // gas case is reviewed whether or not it calculated. The case's own gasRules go along, so a
      // case under GasRules::Release2_0 is reviewed by the rules it was computed with.
      Found found{ReviewGasCalculation(s.c.mediumIndex, boxes, vars, done.results, s.c.gasRules,
                                       s.c.conditions),
                  CaseWindow::Gas};
      // The second review gets the same boxes, vars and results as the first, so both judge one
      // computation. The returned list is a temporary that lasts for the whole loop, and this is
      // why its notes can be moved out rather than copied.
      for (ReviewNote& note : ReviewGasReliefConditions(s.c.mediumIndex, boxes, s.c.conditions,
                                                        vars, done.results, s.c.gasRules)) {
        found.notes.push_back(std::move(note));
      }
      // Takes only the case, as it depends on the picked substance and the inputs, and comes last:
      // the joined order is calculation, relief conditions, substance.
      for (ReviewNote& note : GasSubstanceNotes(s.c)) found.notes.push_back(std::move(note));
      return found;
    }
    Found operator()(const LiquefiedCalculation& s) const {
      LiquefiedVariables vars;
      const LiquefiedComputation done = ComputeLiquefiedCase(s.c, vars);
      // Without results there is nothing to review, and the dereferences of done.results below
      // would be undefined. The early return gives no notes but still names the window; the
      // substance notes are skipped as well.
      if (!done.results) return {{}, CaseWindow::Liquefied};
      const LiquefiedBoxes boxes = LiquefiedBoxesOf(s.c);
      Found found{
          ReviewFireExposure(boxes, LiquefiedChoicesOf(s.c), vars, *done.results, s.c.conditions),
          CaseWindow::Liquefied};
      // The last two arguments are plain flags: whether a library substance is picked, and whether
      // the case has the current wording. For "propane above its critical temperature" the wording
      // is Release2_0, so the last flag is false.
      for (ReviewNote& note :
           ReviewFireExposureConditions(boxes, LiquefiedChoicesOf(s.c), s.c.conditions,
                                        *done.results, PickedSubstance(s.c.substance) != nullptr,
                                        s.c.wording == StatementWording::Current)) {
        found.notes.push_back(std::move(note));
      }
      for (ReviewNote& note : LiquefiedSubstanceNotes(s.c)) found.notes.push_back(std::move(note));
      return found;
    }
    Found operator()(const LiquidCalculation& s) const {
      LiquidVariables vars;
      const LiquidComputation done = ComputeLiquidCase(s.c, vars);
      // The same guard as for liquefied gas: *done.result may be read only when the case
      // calculated.
      if (!done.result) return {{}, CaseWindow::Liquid};
      // One review covers the liquid window, so no further lists are appended here.
      return {ReviewLiquidCase(s.c, *done.result), CaseWindow::Liquid};
    }
    Found operator()(const GasStatement& s) const {
      // Stays empty when there was no calculation, and the review receives it in that state.
      // Converting *s.then without the check would read an empty optional.
      std::optional<GasStatementCase> then;
      if (s.then) then = GasStatementCaseOf(*s.then);
      Found found{ReviewGasStatement(then, GasStatementCaseOf(s.now)), CaseWindow::Gas};
      // Conditions can only have changed against an earlier calculation, so this step is skipped
      // when then is empty. The notes it adds follow those of the statement review.
      if (s.then) AddChangedConditionNotes(s.then->conditions, s.now.conditions, found.notes);
      return found;
    }
    Found operator()(const LiquefiedStatement& s) const {
      // As for gas, an absent calculation is passed on as an empty optional rather than as a
      // default case, which would compare as a set of edited boxes.
      std::optional<LiquefiedStatementCase> then;
      if (s.then) then = LiquefiedStatementCaseOf(*s.then);
      Found found{ReviewLiquefiedStatement(then, LiquefiedStatementCaseOf(s.now)),
                  CaseWindow::Liquefied};
      if (s.then) AddChangedConditionNotes(s.then->conditions, s.now.conditions, found.notes);
      return found;
    }
  } visit;
  return std::visit(visit, subject);
}

// The arguments are pressure, temperature, pipe diameter and velocity, in that order. They are all
// strings, so two swapped values still compile. They hold what is typed in a box, which lets a
// case pass "" for a blank, "1,6" for a decimal comma or "-50". Air("1.0", "20", "10", "0.5")
// changes only the last two defaults.
inline GasCase Air(std::string p = "1.0", std::string t = "20", std::string d = "50",
                   std::string v = "15") {
  GasCase c;
  c.mediumIndex = kMediumAir;
  // Index and text name the same medium and are set as a pair. A helper that changes one has to
  // change the other, as Steam and Other do.
  c.mediumText = GasMediumItemText(kMediumAir);
  c.designPressure = std::move(p);
  c.designTemperature = std::move(t);
  c.pipeInnerDiameter = std::move(d);
  c.inletVelocity = std::move(v);
  return c;
}

// Starts from Air with the temperature blank and gives the density instead. The pipe stays at
// diameter 50 and velocity 15, so steam cases differ only in pressure and density, unless an edit
// changes more.
inline GasCase Steam(std::string p, std::string density) {
  GasCase c = Air(std::move(p), "", "50", "15");
  c.mediumIndex = kMediumSteam;
  c.mediumText = GasMediumItemText(kMediumSteam);
  c.steamDensity = std::move(density);
  return c;
}

// The arguments are pressure, compressibility, molar mass, adiabatic exponent and standard
// density. Temperature, diameter and velocity keep the defaults of Air: 20, 50 and 15.
inline GasCase Other(std::string p, std::string z, std::string m, std::string k,
                     std::string standard) {
  GasCase c = Air(std::move(p));
  c.mediumIndex = kMediumOtherGas;
  c.mediumText = GasMediumItemText(kMediumOtherGas);
  c.compressibility = std::move(z);
  c.molarMass = std::move(m);
  c.adiabaticExponent = std::move(k);
  c.standardDensity = std::move(standard);
  return c;
}

// The worked case of the fire-exposure tests: an elliptical-head vessel without insulation.
inline LiquefiedCase Typical() {
  // Fields not set below keep the defaults of LiquefiedCase, among them the relief conditions, the
  // wording and the substance. Many cases change just one field of this one, so a changed value
  // here can alter the notes of all of those.
  LiquefiedCase c;
  c.vessel = VesselType::EllipticalHeads;
  c.designPressure = "1.6";
  c.designTemperature = "50";
  c.vesselLength = "10";
  c.outerDiameter = "2";
  c.molarMass = "44";
  c.adiabaticExponent = "1.13";
  c.compressibility = "0.9";
  c.latentHeat = "350";
  c.environmentFactor = "1";
  // Given although the heads are elliptical. Cases that switch the vessel to Vertical start from
  // this level, which lies below the length of 10.
  c.liquidLevel = "3";
  return c;
}

inline LiquefiedCase Insulated() {
  LiquefiedCase c = Typical();
  c.insulation = Insulation::Adequate;
  // The environment factor is cleared because this case describes the insulation by its thickness
  // and conductivity instead. Left at "1" from Typical, it would be a second, conflicting input.
  c.environmentFactor = "";
  c.insulationThickness = "50";
  c.conductivity = "0.2";
  return c;
}

// Edits its own copy and returns it, so the case passed in stays as it was. The edit has to take
// its parameter by reference: a lambda taking GasCase by value would compile and change nothing.
template <typename Edit>
GasCase Gas(GasCase c, Edit edit) {
  edit(c);
  return c;
}
// The counterpart of Gas for liquefied cases, with the same need for an edit that takes a
// reference.
template <typename Edit>
LiquefiedCase Liquefied(LiquefiedCase c, Edit edit) {
  edit(c);
  return c;
}

// The type of the case picks the overload and with it the alternative of Subject. This lets the
// table write Computed(...) for each window.
inline Subject Computed(const GasCase& c) {
  return GasCalculation{c};
}
inline Subject Computed(const LiquefiedCase& c) {
  return LiquefiedCalculation{c};
}
// A liquid case that calculates: water at 20 ℃ from a pump, 20 m³/h at ps 1.6 MPa.
inline LiquidCase Pumped() {
  LiquidCase c;
  c.designPressure = "1.6";
  c.backPressure = "0";
  c.density = "998.2";
  c.viscosity = "1.0";
  c.volumeFlow = "20";
  c.reliefTemperature = "20";
  return c;
}
template <typename Edit>
LiquidCase Liquid(LiquidCase c, Edit edit) {
  edit(c);
  return c;
}
inline Subject Computed(const LiquidCase& c) {
  return LiquidCalculation{c};
}
// A plain case passed as then converts to a filled optional. With std::nullopt the first argument
// fits both overloads, and the type of now decides between them.
inline Subject Statement(const std::optional<GasCase>& then, const GasCase& now) {
  return GasStatement{then, now};
}
inline Subject Statement(const std::optional<LiquefiedCase>& then, const LiquefiedCase& now) {
  return LiquefiedStatement{then, now};
}

// Fills the key alone and leaves the other two members empty. The water cases need the second
// member too, so they write out the whole pick.
inline SubstancePick Picked(std::string key) {
  return {std::move(key), {}, {}};
}

// Builds the whole table anew on each call, so a caller may change or move from the result.
// Nothing is computed until a subject is passed to ShownNotes or FoundNotes.
inline std::vector<NamedCase> Cases() {
  using G = GasCase;
  using L = LiquefiedCase;
  return {
      {"blank velocity", Computed(Air("1.0", "20", "50", ""))},
      {"zero diameter", Computed(Air("1.0", "20", "0"))},
      {"blank standard density", Computed(Other("1.0", "1", "28.96", "1.4", ""))},
      {"blank length, hemispherical heads", Computed(Liquefied(Typical(),
                                                               [](L& c) {
                                                                 // The vessel type is the only difference from the
                                                                 // next case, which leaves the same box blank with
                                                                 // elliptical heads.
                                                                 c.vessel =
                                                                     VesselType::HemisphericalHeads;
                                                                 c.vesselLength = "";
                                                               }))},
      {"blank length, elliptical heads",
       Computed(Liquefied(Typical(), [](L& c) { c.vesselLength = ""; }))},
      {"zero length, elliptical heads",
       Computed(Liquefied(Typical(), [](L& c) { c.vesselLength = "0"; }))},
      {"blank conductivity", Computed(Liquefied(Insulated(), [](L& c) { c.conductivity = ""; }))},
      {"results too small, an input out of range", Computed(Air("1.0", "20", "0.1", "0.1"))},
      {"results too small, every input in range", Computed(Air("1.0", "20", "10", "0.5"))},
      {"known rate too small to show", Computed(Gas(Air(),
                                                    [](G& c) {
                                                      c.conditions.rateSource =
                                                          ReliefRateSource::MassFlow;
                                                      c.conditions.reliefRate = "0.0001";
                                                    }))},
      {"known volume flow too small to show", Computed(Gas(Air(),
                                                           [](G& c) {
                                                             // The same digits as in the case above, read as a
                                                             // volume flow instead of a mass flow; the source is
                                                             // the only difference.
                                                             c.conditions.rateSource =
                                                                 ReliefRateSource::VolumeFlow;
                                                             c.conditions.reliefRate = "0.0001";
                                                           }))},
      {"known rate too small, the pipe's boxes blank",
       Computed(Gas(Air("1.0", "20", "", ""),
                    [](G& c) {
                      // The diameter and velocity are blank in this case, so the stated rate is
                      // the only flow given.
                      c.conditions.rateSource = ReliefRateSource::MassFlow;
                      c.conditions.reliefRate = "0.0004";
                    }))},
      {"liquefied known rate too small to show",
       Computed(Liquefied(Typical(),
                          [](L& c) {
                            c.conditions.rateSource = ReliefRateSource::MassFlow;
                            c.conditions.reliefRate = "0.0001";
                          }))},
      {"comma as decimal point", Computed(Air("1,6"))},
      {"letters", Computed(Liquefied(Typical(), [](L& c) { c.designTemperature = "abc"; }))},
      {"negative pipe diameter", Computed(Air("1.0", "20", "-50"))},
      {"negative insulation", Computed(Liquefied(Insulated(),
                                                 [](L& c) {
                                                   // Both values are negative, so their quotient is
                                                   // positive: -50 / -0.2 is 250, as for 50 / 0.2. Only
                                                   // a look at each sign by itself can tell this case
                                                   // from Insulated.
                                                   c.insulationThickness = "-50";
                                                   c.conductivity = "-0.2";
                                                 }))},
      {"k above its range", Computed(Other("1.0", "1", "28.96", "1.8", "1.293"))},
      {"k not above 1", Computed(Liquefied(Typical(), [](L& c) { c.adiabaticExponent = "0.9"; }))},
      {"Z above its range", Computed(Other("1.0", "1.5", "28.96", "1.4", "1.293"))},
      {"pressure in bar", Computed(Liquefied(Typical(), [](L& c) { c.designPressure = "17.7"; }))},
      {"pressure in kPa", Computed(Liquefied(Typical(), [](L& c) { c.designPressure = "1770"; }))},
      {"temperature in K", Computed(Air("1.0", "873"))},
      {"diameter in metres and inches", Computed(Air("1.0", "20", "6"))},
      {"velocity in m/min", Computed(Air("1.0", "20", "50", "300"))},
      {"molar mass in kg/mol", Computed(Other("1.0", "1", "0.029", "1.4", "1.293"))},
      {"standard density in g/cm³", Computed(Other("1.0", "1", "28.96", "1.4", "0.001293"))},
      {"length and diameter in millimetres", Computed(Liquefied(Typical(),
                                                                [](L& c) {
                                                                  // Both dimensions are those of Typical times 1000,
                                                                  // so the ratio of length to diameter stays 5. The
                                                                  // liquid level keeps its value of 3.
                                                                  c.vesselLength = "10000";
                                                                  c.outerDiameter = "2000";
                                                                }))},
      {"latent heat in J/kg and per mole",
       Computed(Liquefied(Typical(), [](L& c) { c.latentHeat = "15.4"; }))},
      {"latent heat in J/kg",
       Computed(Liquefied(Typical(), [](L& c) { c.latentHeat = "350000"; }))},
      {"F as a percentage",
       Computed(Liquefied(Typical(), [](L& c) { c.environmentFactor = "60"; }))},
      {"liquid level above the length", Computed(Liquefied(Typical(),
                                                           [](L& c) {
                                                             // A level of 12 exceeds the length of 10 that
                                                             // Typical gives, so level and length contradict each
                                                             // other.
                                                             c.vessel = VesselType::Vertical;
                                                             c.liquidLevel = "12";
                                                           }))},
      {"liquid level in millimetres", Computed(Liquefied(Typical(),
                                                         [](L& c) {
                                                           c.vessel = VesselType::Vertical;
                                                           // The length is raised to 4000 along with the level,
                                                           // so 3000 stays below it. The case is thus not a
                                                           // second "level above the length".
                                                           c.liquidLevel = "3000";
                                                           c.vesselLength = "4000";
                                                         }))},
      {"insulation in metres and conductivity in W/(m·K)",
       Computed(Liquefied(Insulated(),
                          [](L& c) {
                            // 0.05 is the 50 of Insulated moved from millimetres to metres. The
                            // conductivity changes too, so both boxes are off in one case.
                            c.insulationThickness = "0.05";
                            c.conductivity = "0.05";
                          }))},
      {"conductivity in kcal",
       Computed(Liquefied(Insulated(), [](L& c) { c.conductivity = "3"; }))},
      // A case of a statement of 2.0.0 or before: its density was the ideal gas's.
      {"Z left out of the density", Computed(Gas(Other("1.0", "0.7", "28.96", "1.4", "1.293"),
                                                 [](G& c) { c.gasRules = GasRules::Release2_0; }))},
      {"standard density far from M/22.414", Computed(Other("1.0", "1", "44", "1.3", "1.293"))},
      {"steam density of the design pressure", Computed(Steam("12", "70.1"))},
      {"steam density a specific volume", Computed(Steam("1", "0.164"))},
      {"steam density at gauge pressure", Computed(Steam("1", "5.64"))},
      {"steam density of the wrong pressure", Computed(Steam("12", "1.2"))},
      {"steam density too high", Computed(Steam("1", "9"))},
      {"steam density of superheated steam", Computed(Steam("5", "9"))},
      {"steam density off the saturation line", Computed(Steam("1", "1E20"))},
      // A case of a statement of 2.0.0 or before: this version stops there.
      {"steam no longer critical",
       Computed(Gas(Steam("0.05", "0.8"), [](G& c) { c.gasRules = GasRules::Release2_0; }))},
      {"F rounded to zero",
       Computed(Liquefied(Typical(), [](L& c) { c.environmentFactor = "0.04"; }))},
      {"F rounded down by more than 10 %",
       Computed(Liquefied(Typical(), [](L& c) { c.environmentFactor = "0.14"; }))},
      {"F rounded up by more than 10 %",
       Computed(Liquefied(Typical(), [](L& c) { c.environmentFactor = "0.05"; }))},
      {"insulated vessel at 650",
       Computed(Liquefied(Insulated(), [](L& c) { c.designTemperature = "650"; }))},
      {"throat below 1 mm", Computed(Air("1.0", "20", "10", "1"))},
      {"gas throat beyond the largest valve", Computed(Air("1.0", "20", "300", "30"))},
      {"throat beyond the largest valve, an input out of range",
       Computed(Air("1.0", "20", "2000", "30"))},
      {"liquefied throat beyond the largest valve", Computed(Liquefied(Typical(),
                                                                       [](L& c) {
                                                                         // Length and diameter are both four times those of
                                                                         // Typical, so the shell area, which goes with their
                                                                         // product, grows from 20π to 320π, sixteen times.
                                                                         c.vesselLength = "40";
                                                                         c.outerDiameter = "8";
                                                                       }))},
      // The stated relief conditions.
      {"K of a low-lift valve",
       Computed(Gas(Air(), [](G& c) { c.conditions.dischargeCoefficient = "0.4"; }))},
      {"P0 as gauge",
       Computed(Liquefied(Typical(), [](L& c) { c.conditions.outletPressure = "0.05"; }))},
      {"ps above P", Computed(Gas(Air(), [](G& c) { c.conditions.setPressure = "1.3"; }))},
      {"known rate far above the pipe", Computed(Gas(Air(),
                                                     [](G& c) {
                                                       // The pipe boxes keep 50 and 15 from Air, so there
                                                       // is a pipe flow to hold the stated rate against.
                                                       // The same is true of the volume flow case below.
                                                       c.conditions.rateSource =
                                                           ReliefRateSource::MassFlow;
                                                       c.conditions.reliefRate = "50000";
                                                     }))},
      {"volume flow far below the pipe", Computed(Gas(Air(),
                                                      [](G& c) {
                                                        c.conditions.rateSource =
                                                            ReliefRateSource::VolumeFlow;
                                                        c.conditions.reliefRate = "10";
                                                      }))},
      {"ps typed absolute", Computed(Gas(Air(), [](G& c) { c.conditions.setPressure = "1.1"; }))},
      {"ps typed as Pd", Computed(Gas(Air(), [](G& c) { c.conditions.setPressure = "1.2"; }))},
      {"gauge P0 read as absolute",
       Computed(Gas(Air(), [](G& c) { c.conditions.outletPressure = "0.95"; }))},
      {"known rate below the smallest throat", Computed(Gas(Air(),
                                                            [](G& c) {
                                                              c.conditions.rateSource =
                                                                  ReliefRateSource::MassFlow;
                                                              c.conditions.reliefRate = "1200";
                                                              // The pipe boxes are emptied so that the rate of
                                                              // 1200 stands alone, with no pipe flow to compare it
                                                              // with.
                                                              c.pipeInnerDiameter = "";
                                                              c.inletVelocity = "";
                                                            }))},
      {"known rate far above the fire exposure",
       Computed(Liquefied(Typical(),
                          [](L& c) {
                            c.conditions.rateSource = ReliefRateSource::MassFlow;
                            c.conditions.reliefRate = "500000";
                          }))},
      {"liquefied gas lighter than methane",
       Computed(Liquefied(Typical(), [](L& c) { c.molarMass = "4.4"; }))},
      {"vessel diameter a tenth",
       Computed(Liquefied(Typical(), [](L& c) { c.outerDiameter = "0.2"; }))},
      {"vessel length a tenth", Computed(Liquefied(Typical(), [](L& c) { c.vesselLength = "1"; }))},
      // A medium picked from the library.
      {"propane liquid at the relief state",
       Computed(Gas(Other("1.0", "0.9", "44.1", "1.13", "1.97"),
                    [](G& c) { c.substance = Picked("propane"); }))},
      {"methane with the k of air", Computed(Gas(Other("1.0", "1", "16.04", "1.4", "0.716"),
                                                 [](G& c) { c.substance = Picked("methane"); }))},
      {"propane below its vapour pressure", Computed(Liquefied(Typical(),
                                                               [](L& c) {
                                                                 // The pressure is lowered from 1.6 while the
                                                                 // temperature stays at 50. The molar mass becomes
                                                                 // propane's 44.1, so it agrees with the picked
                                                                 // substance and the pressure is what stands out.
                                                                 c.designPressure = "1.0";
                                                                 c.molarMass = "44.1";
                                                                 c.substance = Picked("propane");
                                                               }))},
      // This version stops there; a case of 2.0.0 is recomputed with its note.
      {"propane above its critical temperature",
       Computed(Liquefied(Typical(),
                          [](L& c) {
                            // This makes the comparison with StatementWording::Current in
                            // FoundNotes false.
                            c.wording = StatementWording::Release2_0;
                            c.designPressure = "1.8";
                            // Propane's critical temperature is near 97 °C, so 100 is just above
                            // it.
                            c.designTemperature = "100";
                            c.substance = Picked("propane");
                          }))},
      {"propane above its critical pressure", Computed(Liquefied(Typical(),
                                                                 [](L& c) {
                                                                   // 4.0 is itself a little under propane's critical
                                                                   // pressure of about 4.25 MPa, so the case relies on
                                                                   // a relief pressure that lies above the design
                                                                   // pressure. At 20 °C the temperature is well below
                                                                   // critical and plays no part.
                                                                   c.designPressure = "4.0";
                                                                   c.designTemperature = "20";
                                                                   c.substance = Picked("propane");
                                                                 }))},
      {"propane with the M of air and a far latent heat",
       Computed(Liquefied(Typical(),
                          [](L& c) {
                            c.designPressure = "1.8";
                            // 28.96 is the molar mass of air, while the picked propane has about
                            // 44.1. With the changed latent heat below, one case holds two
                            // disagreements with the substance.
                            c.molarMass = "28.96";
                            c.latentHeat = "431.8";
                            c.substance = Picked("propane");
                          }))},
      // A statement made from other inputs than the last calculation.
      {"gas statement before any calculation", Statement(std::nullopt, Air())},
      {"gas statement after editing P and the medium",
       Statement(Air(), Gas(Air("1.6"), [](G& c) { c.mediumIndex = kMediumNitrogen; }))},
      {"gas statement after editing three boxes",
       Statement(Gas(Air(), [](G& c) { c.reliefRate = "1"; }),
                 Gas(Air("1.6", "30", "60"), [](G& c) { c.reliefRate = "2"; }))},
      {"liquefied statement after a vessel and a level",
       Statement(Typical(), Liquefied(Typical(),
                                      [](L& c) {
                                        // Three fields differ from the calculated Typical: the
                                        // vessel, the level (3 to 4) and the insulation. The
                                        // thickness and conductivity are not filled in, so they
                                        // are equal on both sides.
                                        c.vessel = VesselType::Vertical;
                                        c.liquidLevel = "4";
                                        c.insulation = Insulation::Adequate;
                                      }))},
      {"liquefied statement of a re-opened window", Statement(Typical(), LiquefiedCase{})},
      {"statement after changing the conditions",
       Statement(Air(), Gas(Air(),
                            [](G& c) {
                              // Five fields of the conditions change and the boxes stay equal, so
                              // the differences between then and now lie in the conditions alone.
                              c.conditions.rateSource = ReliefRateSource::VolumeFlow;
                              c.conditions.reliefRate = "500";
                              c.conditions.dischargeCoefficient = "0.7";
                              c.conditions.outletPressure = "0.2";
                              c.conditions.setPressure = "0.9";
                            }))},
      {"liquid density in g/cm3",
       Computed(Liquid(Pumped(), [](LiquidCase& c) { c.density = "1"; }))},
      {"liquid viscosity in Pa·s",
       Computed(Liquid(Pumped(), [](LiquidCase& c) { c.viscosity = "0.001"; }))},
      {"water above its boiling point at the outlet",
       Computed(Liquid(Pumped(),
                       [](LiquidCase& c) {
                         // At 150 °C water boils at about 0.48 MPa absolute. A back pressure of
                         // 0.2 is below that whether read as gauge or absolute, so the water can
                         // flash at the outlet. Density and viscosity are changed to suit hot
                         // water, since the values of Pumped belong to 20 °C.
                         c.reliefTemperature = "150";
                         c.density = "917.0";
                         c.viscosity = "0.1830";
                         c.backPressure = "0.2";
                         c.substance = {"water", {"Text4", "Text5"}, {}};
                       }))},
      {"water below its boiling point at the outlet",
       Computed(Liquid(Pumped(),
                       [](LiquidCase& c) {
                         c.reliefTemperature = "150";
                         c.density = "917.0";
                         c.viscosity = "0.1830";
                         // The one value that differs from the case above. 0.5 lies above the
                         // boiling pressure of about 0.48 MPa at 150 °C, and so the pair brackets
                         // the limit.
                         c.backPressure = "0.5";
                         c.substance = {"water", {"Text4", "Text5"}, {}};
                       }))},
      {"typed liquid above water's boiling point",
       Computed(Liquid(Pumped(), [](LiquidCase& c) { c.reliefTemperature = "150"; }))},
      {"liquefied statement after a known rate",
       Statement(Typical(), Liquefied(Typical(),
                                      [](L& c) {
                                        // The earlier calculation had no stated rate of its own,
                                        // so source and rate are the only edits between then and
                                        // now.
                                        c.conditions.rateSource = ReliefRateSource::MassFlow;
                                        c.conditions.reliefRate = "500";
                                      }))},
  };
}

}  // namespace valdoria::note_cases
