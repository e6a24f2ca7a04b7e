// A medium picked from the media library applied to a case, once for every front end: the
// window's 介质库 button and valdoria-calc's --substance give the same fill and the same words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/numbers/calc_value.h"
#include "calc/properties/media_library.h"
#include "case/kinds/window_traits.h"

namespace valdoria {

// Which boxes a pick writes.
enum class PickOver {
  EveryBox,    // the window's button: every box the pick fills takes the library's text
  BlankBoxes,  // --substance: a box that holds a text keeps it, and counts as typed over
};

struct AppliedPick {
  bool applied = false;  // the pick filled boxes, and the case holds it (c.substance)
  // The fill's sentence on what it could not fill and why (the window shows it); empty when it
  // filled every box it is for.
  std::string message;
  // The ids of the boxes the pick is for that are left blank, filled neither by the pick nor
  // typed ("compressibility"): `message` says why.
  std::vector<std::string_view> blank;
  // The fill's waitsFor: the relief state it still waits for, as a sentence (empty when none).
  std::string waitsFor;
};

// Why a calculation after a pick stopped: the pick's own sentence when the calculation stopped
// at a box the pick left blank (where the window has said why already), else the calculation's
// in the words of the window.
std::string StopReason(const AppliedPick& pick, const CalcError& stopped, CaseWindow window);

// Applies a pick of `s` to `c`, filled for the case's own state (P, t). Without that state (P or
// t not a number) it fills what needs none (M, k, ρ′) and `waitsFor` asks for the rest; nothing
// changes when it can fill nothing.
template <class Kind>
AppliedPick ApplyPick(typename Kind::Case& c, const Substance& s, PickOver over) {
  const SubstanceFill fill = Kind::Fill(s, c);
  AppliedPick done;
  done.message = fill.message;
  done.waitsFor = fill.waitsFor;
  if (fill.boxes.empty()) return done;
  SubstancePick pick{std::string(s.key), {}, {}};
  for (const NamedText& filled : fill.boxes) {
    for (const auto& row : Kind::kInputs) {
      if (row.control != filled.name) continue;
      std::string& text = c.*row.field.text;
      pick.filled.push_back(filled.name);
      if (over == PickOver::BlankBoxes && !text.empty()) {
        pick.typedOver.push_back(filled.name);
      } else {
        text = filled.text;
      }
    }
  }
  c.substance = std::move(pick);
  done.applied = true;
  for (const std::string_view box : Kind::kFilledBoxes) {
    for (const auto& row : Kind::kInputs) {
      if (row.control == box && (c.*row.field.text).empty()) done.blank.push_back(row.id);
    }
  }
  return done;
}

}  // namespace valdoria
