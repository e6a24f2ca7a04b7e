#include "case/typed_boxes.h"

#include <span>

#include "calc/typed_text.h"

namespace valdoria {

namespace {

template <class Case>
void NormalizeBoxes(Case& c, std::span<const BoxField<Case>> boxes) {
  for (const auto& [control, text] : boxes) c.*text = NormalizeTypedText(c.*text);
}

}  // namespace

void NormalizeTypedBoxes(GasCase& c) {
  c.mediumText = NormalizeTypedText(c.mediumText);
  NormalizeBoxes<GasCase>(c, kGasInputBoxes);
  NormalizeBoxes<GasCase>(c, kGasResultBoxes);
}

void NormalizeTypedBoxes(LiquefiedCase& c) {
  NormalizeBoxes<LiquefiedCase>(c, kLiquefiedInputBoxes);
  NormalizeBoxes<LiquefiedCase>(c, kLiquefiedResultBoxes);
}

}  // namespace valdoria
