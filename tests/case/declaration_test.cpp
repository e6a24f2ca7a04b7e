// Every declared input of every window kind, walked end to end: its command-line option and
// its batch key reach the field the row declares (and no other), the field goes into the case
// file and back, and it has a caption, a unit where its plausible range has one, and its line
// in valdoria-calc's usage. A row wired half way fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/relief/fire_exposure.h"
#include "case/kinds/shared_inputs.h"
#include "case/kinds/window_traits.h"
#include "case/notes/note_messages.h"
#include "case/project_data.h"
#include "case/statement_case.h"
#include "cli/batch/case_reader.h"
#include "cli/cases/cases.h"
#include "run_calc.h"

namespace valdoria {
namespace {

// The choices of a window that read a row of the mask: the first medium, vessel type and
// insulation the mask names (a box the choices empty, as adequate insulation does F, would
// not hold its option's text).
std::vector<std::pair<std::string, std::string>> ChoicesReading(GasKind, ReadMask mask) {
  static const char* const kMedia[] = {"air", "nitrogen", "other", "steam", "liquefied"};
  for (int m = 0; m < 5; ++m) {
    if (mask & MediumBit(static_cast<Medium>(m))) return {{"medium", kMedia[m]}};
  }
  return {{"medium", "other"}};
}
std::vector<std::pair<std::string, std::string>> ChoicesReading(LiquefiedKind, ReadMask mask) {
  static const char* const kVessels[] = {"hemispherical", "elliptical", "vertical", "spherical"};
  std::string vessel = "elliptical";
  for (int v = 3; v >= 0; --v) {
    if (mask & VesselBit(static_cast<VesselType>(v))) vessel = kVessels[v];
  }
  const bool none = (mask & InsulationBit(Insulation::None)) != 0 || (mask & kEveryInsulation) == 0;
  return {{"vessel", vessel}, {"insulation", none ? "none" : "adequate"}};
}

// The liquid window's relief source is chosen by the rate given; its overpressure by its option.
std::vector<std::pair<std::string, std::string>> ChoicesReading(LiquidKind, ReadMask) {
  return {{"overpressure", "25"}};
}

// The case of the options, read once as command-line options and once as a batch line; both
// must give the same case.
template <class Kind>
typename Kind::Case CaseOf(const std::vector<std::pair<std::string, std::string>>& given) {
  cli::OptionMap options;
  std::string line = "{\"window\":\"" + std::string(WindowName(Kind::kWindow)) + "\"";
  for (const auto& [name, text] : given) {
    options.Set(name, text);
    line += ",\"" + name + "\":\"" + text + "\"";
  }
  line += "}";
  const typename Kind::Case fromOptions = cli::KindCaseOfOptions(Kind{}, options).c;
  const cli::CaseFields fields = cli::ReadCaseLine(line);
  EXPECT_TRUE(fields.syntax.empty() && fields.problem.empty()) << line;
  const AnyKindCase fromLine = cli::CaseOfOptions(Kind::kWindow, fields.options);
  const auto* same = std::get_if<KindCase<Kind>>(&fromLine);
  EXPECT_NE(same, nullptr) << line;
  if (same != nullptr) {
    EXPECT_EQ(same->c, fromOptions) << line;
  }
  return fromOptions;
}

// The case through its record in a statement file and back.
template <class Kind>
typename Kind::Case ThroughTheCaseFile(const typename Kind::Case& c) {
  const typename Kind::Variables vars{};
  return Kind::CaseOf(ParseCaseXml(CaseXml(Kind::Record(c, vars, {}))));
}

// Every text a part's rows hold, except the row's own: none may hold the marker.
template <class Part, class Rows>
void ExpectOnlyRowHolds(const Rows& rows, const InputRow<Part>& own, const Part& part,
                        const std::string& marker) {
  for (const InputRow<Part>& row : rows) {
    if (&row == &own) continue;
    const std::string* text = TextOf(row, part);
    if (text != nullptr && row.field.text != own.field.text) {
      EXPECT_NE(*text, marker) << own.option << " also reached " << row.option;
    }
  }
}

template <class Part>
void ExpectWords(const InputRow<Part>& row) {
  EXPECT_FALSE(row.caption.empty()) << row.option;
  EXPECT_FALSE(row.id.empty()) << row.option;
  EXPECT_FALSE(row.control.empty()) << row.option;
  if (row.plausible) {
    EXPECT_EQ(RangeOf(*row.plausible).unit.empty(), row.unit.empty())
        << row.option << ": the box asks for a unit exactly when its range has one";
  }
}

// Each of a kind's own boxes, then each shared row the kind has (`part` picks the shared part
// out of the case).
template <class Kind>
void WalkKind() {
  using Case = typename Kind::Case;
  int n = 0;
  for (const InputRow<Case>& row : Kind::kInputs) {
    SCOPED_TRACE(std::string(WindowName(Kind::kWindow)) + " " + std::string(row.option));
    const std::string marker = std::to_string(++n) + ".25";
    auto given = ChoicesReading(Kind{}, row.readBy);
    given.emplace_back(row.option, marker);
    const Case c = CaseOf<Kind>(given);
    ASSERT_NE(TextOf(row, c), nullptr);
    EXPECT_EQ(*TextOf(row, c), marker);
    ExpectOnlyRowHolds(Kind::kInputs, row, c, marker);
    EXPECT_EQ(*TextOf(row, ThroughTheCaseFile<Kind>(c)), marker);
    ExpectWords(row);
  }
  for (const ResultRow<Case>& row : Kind::kResults) {
    Case c;
    c.*row.text = "9.75";
    EXPECT_EQ(ThroughTheCaseFile<Kind>(c).*row.text, "9.75") << row.control;
    EXPECT_FALSE(row.caption.empty()) << row.control;
  }
  const auto walkShared = [&](const auto& rows, auto part) {
    for (const auto& row : rows) {
      if ((row.readBy & WindowBit(Kind::kWindow)) == 0) continue;
      SCOPED_TRACE(std::string(WindowName(Kind::kWindow)) + " " + std::string(row.option));
      const std::string marker = std::to_string(++n) + ".5";
      auto given = ChoicesReading(Kind{}, ~ReadMask{0});
      given.emplace_back(row.option, marker);
      const Case c = CaseOf<Kind>(given);
      ASSERT_NE(TextOf(row, part(c)), nullptr);
      EXPECT_EQ(*TextOf(row, part(c)), marker);
      ExpectOnlyRowHolds(rows, row, part(c), marker);
      const Case back = ThroughTheCaseFile<Kind>(c);
      ASSERT_NE(TextOf(row, part(back)), nullptr);
      EXPECT_EQ(*TextOf(row, part(back)), marker);
      ExpectWords(row);
    }
  };
  if constexpr (requires(const Case& c) { c.conditions; }) {
    walkShared(kReliefInputs,
               [](const Case& c) -> const ReliefConditions& { return c.conditions; });
  }
  walkShared(kProjectInputs, [](const Case& c) -> const ProjectData& { return c.project; });
}

TEST(Declarations, EveryRowOfTheGasWindowIsWiredThrough) {
  WalkKind<GasKind>();
}

TEST(Declarations, EveryRowOfTheLiquefiedWindowIsWiredThrough) {
  WalkKind<LiquefiedKind>();
}

TEST(Declarations, EveryRowOfTheLiquidWindowIsWiredThrough) {
  WalkKind<LiquidKind>();
}

// The kinds are listed once each in CaseWindow order, each with its record in the case file,
// and the dispatch on a window reaches that window's kind.
TEST(Declarations, EveryWindowHasOneKindAndOneRecord) {
  std::vector<CaseWindow> listed;
  ForEachKind([&](auto kind) { listed.push_back(decltype(kind)::kWindow); });
  ASSERT_EQ(listed.size(), std::size(kWindowRecords));
  for (std::size_t n = 0; n < listed.size(); ++n) {
    EXPECT_EQ(static_cast<std::size_t>(listed[n]), n);
    EXPECT_EQ(WithKind(listed[n], [](auto kind) { return decltype(kind)::kWindow; }), listed[n]);
    EXPECT_EQ(WindowNamed(WindowName(listed[n])), listed[n]);
  }
  EXPECT_EQ(WindowNamed("liquid relief"), std::nullopt);
}

// Names a front end looks a row up by are unique within a kind: two rows with one option or
// one control of the case file would read each other's text.
TEST(Declarations, NamesAreUniqueWithinAKind) {
  ForEachKind([](auto kind) {
    using Kind = decltype(kind);
    std::vector<std::string_view> options, records, ids;
    const auto add = [&](const auto& row) {
      options.push_back(row.option);
      ids.push_back(row.id);
    };
    for (const auto& row : Kind::kInputs) {
      add(row);
      records.push_back(row.record);
    }
    for (const auto& row : Kind::kResults) records.push_back(row.control);
    for (const auto& row : kReliefInputs) {
      if (row.readBy & WindowBit(Kind::kWindow)) add(row);
    }
    for (const auto& row : kProjectInputs) add(row);
    for (auto* names : {&options, &records, &ids}) {
      std::sort(names->begin(), names->end());
      EXPECT_EQ(std::adjacent_find(names->begin(), names->end()), names->end())
          << WindowName(Kind::kWindow) << ": " << *std::adjacent_find(names->begin(), names->end());
    }
  });
}

// The calculation names a liquefied-gas box by its own table of ids, in its own box order: the
// declaration's rows must be that order with those ids, or a stopped calculation and the box it
// names would disagree with the window.
TEST(Declarations, TheLiquefiedRowsAreTheCalculationsBoxesInItsOrder) {
  ASSERT_EQ(std::size(kLiquefiedInputs), std::size(kLiquefiedBoxIds));
  for (std::size_t n = 0; n < std::size(kLiquefiedInputs); ++n) {
    EXPECT_EQ(kLiquefiedInputs[n].id, kLiquefiedBoxIds[n]) << kLiquefiedInputs[n].option;
  }
}

// Every box at its typical value calculates; a box that is no number stops the calculation or
// (a temperature, read as far as it is a number) gets a note, either naming it by the row's
// caption. So the typical values are values the method takes, and the calculation's names for
// the boxes are the declaration's.
TEST(Declarations, TypicalValuesCalculateAndAStopNamesTheRowsCaption) {
  ForEachKind([](auto kind) {
    using Kind = decltype(kind);
    for (const auto& row : Kind::kInputs) {
      SCOPED_TRACE(std::string(WindowName(Kind::kWindow)) + " " + std::string(row.option));
      auto given = ChoicesReading(Kind{}, row.readBy);
      // The typical value of every box read with the first choice that reads the row (the
      // choices ChoicesReading makes; the liquid window takes the boxes of one relief source).
      const ReadMask first = row.readBy & (~row.readBy + 1);
      for (const auto& other : Kind::kInputs) {
        if ((other.readBy & first) != 0) given.emplace_back(other.option, other.typical);
      }
      typename Kind::Case c = CaseOf<Kind>(given);
      typename Kind::Variables vars;
      const auto typical = Kind::Compute(c, vars);
      EXPECT_FALSE(typical.stopped) << StopMessage(*typical.stopped, Kind::kWindow);
      c.*row.field.text = "x";
      typename Kind::Variables more;
      const auto stopped = Kind::Compute(c, more);
      if (stopped.stopped) {
        const std::string message = StopMessage(*stopped.stopped, Kind::kWindow);
        EXPECT_EQ(stopped.stopped->input(), row.id) << message;
        EXPECT_NE(message.find(row.caption), std::string::npos) << message;
        continue;
      }
      const auto named =
          std::find_if(stopped.notes.begin(), stopped.notes.end(),
                       [](const CaseNote& note) { return note.code == "not-a-number"; });
      ASSERT_NE(named, stopped.notes.end());
      EXPECT_EQ(named->input, row.caption) << named->text;
    }
  });
}

// valdoria-calc's usage, in both languages, names every option of each window's rows.
TEST(Declarations, TheUsageNamesEveryOption) {
  for (const char* locale : {"C", "zh_CN.UTF-8"}) {
    const CalcRun help = RunCalc({"--help"}, CalcOptions().Locale(locale));
    ASSERT_EQ(help.status, 0) << help.err;
    ForEachKind([&](auto kind) {
      for (const auto& row : decltype(kind)::kInputs) {
        EXPECT_NE(help.out.find("[--" + std::string(row.option) + " "), std::string::npos)
            << locale << ": " << row.option;
      }
    });
    for (const auto& row : kProjectInputs) {
      EXPECT_NE(help.out.find("[--" + std::string(row.option) + " "), std::string::npos)
          << locale << ": " << row.option;
    }
  }
}

// Every project field counts for whether a case has project data at all (the statement then
// gets its signing table): a field set alone is some, blanks in it (an ideographic space
// included) are none.
TEST(Declarations, EachProjectFieldAloneIsProjectData) {
  EXPECT_FALSE(AnyProjectField(ProjectData{}));
  for (const ProjectField& field : kProjectFields) {
    ProjectData data;
    data.*field.member = "\xE3\x80\x80 ";
    EXPECT_FALSE(AnyProjectField(data)) << field.key;
    data.*field.member = "x";
    EXPECT_TRUE(AnyProjectField(data)) << field.key;
  }
}

}  // namespace
}  // namespace valdoria
