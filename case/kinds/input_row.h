// One input of a window, declared once: the row every front end and the case file take it
// from. A window kind declares its inputs as a constexpr table of rows (case/kinds/
// gas_inputs.h, case/kinds/liquefied_inputs.h); the relief conditions and the project data
// declare theirs for both kinds (case/kinds/relief_inputs.h, case/kinds/project_inputs.h).
//
// A row is typed on the part of the case that holds its text (the case itself, its relief
// conditions, its project data), so that rows shared by the kinds are declared once.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/review/plausibility.h"

namespace valdoria {

// Which media or choices of its window read an input: bits of the window's own choosing (the
// gas window: one a medium; the liquefied-gas window: one a vessel type, one an insulation;
// rows shared by the kinds: one a window).
using ReadMask = std::uint32_t;

// Where a row's text lives in its part: a text field, and for an input that also makes a
// choice (a known relief rate chooses its source) that choice and whether a part has made it.
template <class Part>
struct TextField {
  std::string Part::*text = nullptr;
  void (*choose)(Part&) = nullptr;        // what giving the text chooses; nullptr: nothing
  bool (*chosen)(const Part&) = nullptr;  // whether the text is this row's; nullptr: always
};

// One entry of a choice an input makes from a list: its key, as the case file and the options
// hold it, and what the window shows for it.
struct InputChoice {
  std::string_view key;
  std::string_view shown;
};

template <class Part>
struct InputRow {
  std::string_view control;  // the control's name in the window: "Text1", "ReliefRate"
  std::string_view record;   // the name the case file gives the text: "Text1", "relief-rate"
  std::string_view option;   // valdoria-calc's option without "--", the batch key: "pressure"
  std::string_view id;       // the engineering name notes and programs know it by
  std::string_view caption;  // as the window, the messages and the notes write it: "设计压力P"
  std::string_view unit;     // as the window shows it; empty for a pure number
  std::string_view typical;  // a typical value: the box's placeholder, what a stopped
                             // calculation tries in its place; empty: none
  std::string_view tip;      // the control's tool tip; empty: none
  std::optional<Plausible> plausible;  // the range a value of it is reviewed against
  ReadMask readBy;                     // the media or choices that read it
  TextField<Part> field;               // the text it fills
  // The keys it is chosen from, in the window a list; empty: a box typed into.
  std::span<const InputChoice> choices = {};
};

// A result box: what 计算 writes, in the case as it shows.
template <class Case>
struct ResultRow {
  std::string_view control;  // in the window and in the case file: "Text6"
  std::string_view id;       // "reliefRate"
  std::string_view caption;  // as verify names a difference in it: "安全泄放量Ws"
  std::string_view unit;
  std::string Case::*text;
};

// The text a row fills in a part; nullptr when the part's choice is not this row's (a mass
// flow stated, asked for the volume flow).
template <class Part>
const std::string* TextOf(const InputRow<Part>& row, const Part& part) {
  if (row.field.chosen != nullptr && !row.field.chosen(part)) return nullptr;
  return &(part.*row.field.text);
}

// Gives a row its text, making the row's choice with it.
template <class Part>
void SetText(const InputRow<Part>& row, Part& part, std::string text) {
  part.*row.field.text = std::move(text);
  if (row.field.choose != nullptr) row.field.choose(part);
}

// The row of a control or a record name in a table; nullptr for none.
template <class Part>
constexpr const InputRow<Part>* RowOfRecord(std::span<const InputRow<Part>> rows,
                                            std::string_view record) {
  for (const InputRow<Part>& row : rows) {
    if (row.record == record) return &row;
  }
  return nullptr;
}

}  // namespace valdoria
