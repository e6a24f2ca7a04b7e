// The command-line front end's cases: one calculation of either window from option texts,
// shared by the single-case commands and the batch.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/numbers/calc_value.h"
#include "case/kinds/gas_inputs.h"
#include "case/kinds/liquefied_inputs.h"
#include "case/kinds/liquid_inputs.h"
#include "case/kinds/shared_inputs.h"
#include "case/kinds/window_traits.h"
#include "statements/case_note.h"

namespace valdoria {
class StatementTarget;  // platform/statement_store.h
}  // namespace valdoria

namespace valdoria::cli {

// The options of both windows, and "report": the fields a case is read into. Every option is
// made from the windows' declarations, in one order: the windows' choices, the boxes of the gas
// window, those of the liquefied-gas window not named already, the project data, "report",
// "substance", the relief conditions.
enum class Option : int {};

namespace detail {

struct OptionList {
  std::array<std::string_view, 64> names{};  // an OptionSet holds one bit an option
  std::size_t count = 0;

  constexpr void Add(std::string_view name) {
    for (std::size_t n = 0; n < count; ++n) {
      if (names[n] == name) return;
    }
    if (count == names.size()) throw "more options than an OptionSet holds";
    names[count++] = name;
  }
  template <class Rows>
  constexpr void AddRows(const Rows& rows) {
    for (const auto& row : rows) Add(row.option);
  }
};

constexpr OptionList EveryOption() {
  OptionList list;
  list.Add("medium");      // the gas window's list
  list.Add("vessel");      // the liquefied-gas window's vessel type
  list.Add("insulation");  // … and its insulation
  list.AddRows(kGasInputs);
  list.AddRows(kLiquefiedInputs);
  list.AddRows(kLiquidInputs);
  list.AddRows(kProjectInputs);
  list.Add("report");
  list.Add("substance");  // a medium of the media library
  list.AddRows(kReliefInputs);
  list.Add("overpressure");  // the liquid window's allowed overpressure
  return list;
}

}  // namespace detail

inline constexpr std::size_t kOptionCount = detail::EveryOption().count;

// The options' names without "--", in Option order.
inline constexpr auto kOptionNames = [] {
  std::array<std::string_view, kOptionCount> names{};
  const detail::OptionList list = detail::EveryOption();
  for (std::size_t n = 0; n < kOptionCount; ++n) names[n] = list.names[n];
  return names;
}();

// The option of a name, for tables made at compile time (where a name no window has does
// not compile).
constexpr Option OptionNamed(std::string_view name) {
  for (std::size_t n = 0; n < kOptionCount; ++n) {
    if (kOptionNames[n] == name) return static_cast<Option>(n);
  }
  throw "no window has this option";
}

inline constexpr Option kMediumOption = OptionNamed("medium");
inline constexpr Option kVesselOption = OptionNamed("vessel");
inline constexpr Option kInsulationOption = OptionNamed("insulation");
inline constexpr Option kReportOption = OptionNamed("report");
inline constexpr Option kSubstanceOption = OptionNamed("substance");
inline constexpr Option kReliefRateOption = OptionNamed("relief-rate");
inline constexpr Option kVolumeFlowOption = OptionNamed("volume-flow");
inline constexpr Option kOverpressureOption = OptionNamed("overpressure");

// The option's name without "--"; the option of a name, −1 for a name no window knows.
std::string_view OptionName(Option option);
int OptionOf(std::string_view name);

// A set of options (Option bits).
using OptionSet = std::uint64_t;  // room for every option of both windows
constexpr OptionSet Bit(Option option) {
  return OptionSet{1} << static_cast<int>(option);
}

// Option name without "--" → its text, exactly as if typed into the box: each known option in
// a field of its own, any other name kept aside (the window refuses it, naming it). An option
// not given is an empty box.
class OptionMap {
 public:
  bool Given(Option option) const { return (given_ & Bit(option)) != 0; }
  // Its text, empty when it was not given.
  const std::string& Text(Option option) const { return texts_[Index(option)]; }
  void Set(Option option, std::string text) {
    texts_[Index(option)] = std::move(text);
    given_ |= Bit(option);
  }
  void Assign(Option option, std::string_view text) {
    texts_[Index(option)].assign(text.data(), text.size());
    given_ |= Bit(option);
  }
  void Clear(Option option) {
    texts_[Index(option)].clear();
    given_ &= ~Bit(option);
  }

  // By name, for any name.
  bool Given(std::string_view name) const;
  void Set(std::string_view name, std::string text);

  // The first given name (in byte order) that is neither "report" nor in `allowed`.
  std::optional<std::string> FirstNotIn(OptionSet allowed) const;
  bool operator==(const OptionMap& other) const = default;

 private:
  static std::size_t Index(Option option) { return static_cast<std::size_t>(option); }

  std::array<std::string, kOptionCount> texts_;
  OptionSet given_ = 0;
  std::vector<std::pair<std::string, std::string>> others_;  // names no window knows
};

// A command line or a batch case outside the usage valdoria-calc prints: an unknown option, a
// missing value, an unknown medium or vessel.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The module variables' text forms, in order, kept in one buffer.
class VariableTexts {
 public:
  struct Entry {
    std::string_view name;
    bool empty;      // the variable is Empty: no text
    bool plain;      // the text is printable ASCII without a quote or a backslash: nothing to
                     // escape (a Number's and an Integer's always are)
    std::size_t at;  // the text in texts_
    std::size_t length;
  };

  // Room for `count` variables of the usual length.
  void Reserve(std::size_t count) {
    entries_.reserve(count);
    texts_.reserve(count * 12);
  }
  // Each value's text form (CalcValue::TextForm) under its name.
  void Add(std::string_view name, const CalcValue& value);
  void AddNumber(std::string_view name, double value);  // a Number's

  const std::vector<Entry>& entries() const { return entries_; }
  std::string_view Text(const Entry& entry) const {
    return std::string_view(texts_).substr(entry.at, entry.length);
  }

 private:
  std::string texts_;
  std::vector<Entry> entries_;
};

struct CaseOutcome {
  bool computed = false;  // false: the calculation stopped
  std::string ws;         // the result boxes' texts, as the window shows them
  std::string a;
  std::string dt;
  // The result boxes' captions and units as the window labels them (the liquid window's rate
  // is W, the others' Ws), for the plain output.
  std::array<std::string_view, 3> captions{"安全泄放量Ws", "最小排放面积A", "安全喉径dt"};
  std::array<std::string_view, 3> units{"kg/h", "mm²", "mm"};
  VariableTexts variables;
  // Relief conditions given as options, option name → text as typed (empty: all default).
  std::vector<std::pair<std::string, std::string>> conditions;
  bool valveOutOfRange = false;  // else the recommended standard valve:
  int valveDo = 0;               //   throat diameter do, mm
  int valveDn = 0;               //   nominal size DN
  // Valve count: how many valves of size valveDo/valveDn (1 within range); 0 when dt gives
  // none (out of range and no count: no size either).
  int valveCount = 0;
  std::vector<CaseNote> notes;              // what to check before trusting the results
  std::string error;                        // the message of a stopped calculation
  std::vector<std::string> reportFailures;  // error-policy messages of a written statement
  bool reportRequested = false;             // a statement was asked for …
  bool reportSaved = false;                 // … and its file was written
  // Media library: the key of the medium --substance named (empty: none), and the boxes
  // whose texts came from it (control name, text).
  std::string substance;
  std::vector<std::pair<std::string, std::string>> substanceFilled;
};

// The results as a person reads them, one a line, with units, then each note as a line
// "校核提示：…".
std::string HumanText(const CaseOutcome& outcome);
// Appends the --json object of the outcome (with "line" first when line > 0), or
// {"error": …} for a stopped calculation; "reportFailures": […] when steps of a requested
// statement failed (its file was not written when the save is among them). Texts that are not
// valid UTF-8 are repaired.
void AppendJson(std::string& out, const CaseOutcome& outcome, long line = 0);
// Appends {"line": N, "error": "…"}.
void AppendErrorJson(std::string& out, long line, std::string_view message);

// One case of a window ("gas", "liquefied") from its options; each kind's command defines
// its own RunKindCase. A statement "report" asks for is saved to its file, or, with
// `statement`, handed to it (its Save gets the finished file's bytes and returns the path
// the outcome then counts as saved: the batch saves them later, in order).
CaseOutcome RunCase(CaseWindow window, const OptionMap& options,
                    StatementTarget* statement = nullptr);
CaseOutcome RunKindCase(GasKind, const OptionMap& options, StatementTarget* statement);
CaseOutcome RunKindCase(LiquefiedKind, const OptionMap& options, StatementTarget* statement);
CaseOutcome RunKindCase(LiquidKind, const OptionMap& options, StatementTarget* statement);
// The case the options give, as the window would hold it before 计算 (UsageError as RunCase).
AnyKindCase CaseOfOptions(CaseWindow window, const OptionMap& options);
KindCase<GasKind> KindCaseOfOptions(GasKind, const OptionMap& options);
KindCase<LiquefiedKind> KindCaseOfOptions(LiquefiedKind, const OptionMap& options);
KindCase<LiquidKind> KindCaseOfOptions(LiquidKind, const OptionMap& options);

// The option of each row of a declaration, in the rows' order.
template <class Part, std::size_t N>
consteval std::array<Option, N> RowOptions(const InputRow<Part> (&rows)[N]) {
  std::array<Option, N> options{};
  for (std::size_t n = 0; n < N; ++n) options[n] = OptionNamed(rows[n].option);
  return options;
}
template <class Part, std::size_t N>
consteval std::array<Option, N> RowOptions(const std::array<InputRow<Part>, N>& rows) {
  std::array<Option, N> options{};
  for (std::size_t n = 0; n < N; ++n) options[n] = OptionNamed(rows[n].option);
  return options;
}

// The options of the rows a window has (a shared row's mask names its windows).
template <class Rows>
consteval OptionSet OptionSetOf(const Rows& rows, ReadMask windows = ~ReadMask{0}) {
  OptionSet set = 0;
  for (const auto& row : rows) {
    if ((row.readBy & windows) != 0) set |= Bit(OptionNamed(row.option));
  }
  return set;
}

// Project data: the options of kProjectInputs, in its order.
inline constexpr auto kProjectOptions = RowOptions(kProjectInputs);
inline constexpr OptionSet kProjectOptionSet = OptionSetOf(kProjectInputs);

// The options each window accepts (besides "json" and "report").
inline constexpr OptionSet kGasOptions =
    Bit(kMediumOption) | OptionSetOf(kGasInputs) | Bit(kSubstanceOption) |
    OptionSetOf(kReliefInputs, WindowBit(CaseWindow::Gas)) | kProjectOptionSet;
inline constexpr OptionSet kLiquefiedOptions =
    Bit(kVesselOption) | Bit(kInsulationOption) | OptionSetOf(kLiquefiedInputs) |
    Bit(kSubstanceOption) | OptionSetOf(kReliefInputs, WindowBit(CaseWindow::Liquefied)) |
    kProjectOptionSet;
// The liquid window's boxes are its own (ps, K and the rates included): it has no 泄放条件 group.
inline constexpr OptionSet kLiquidOptions = Bit(kOverpressureOption) | OptionSetOf(kLiquidInputs) |
                                            Bit(kSubstanceOption) | kProjectOptionSet;

}  // namespace valdoria::cli
