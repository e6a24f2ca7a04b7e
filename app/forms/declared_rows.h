// The rows of a window that come and go with its choices (the gas window's medium, the
// liquefied-gas window's vessel type and insulation): a box is shown while its declaration says
// the choices made read it, a label beside it while one of the boxes it stands beside is.
#pragma once

#include <QLabel>
#include <QLatin1String>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "case/kinds/input_row.h"

namespace valdoria::app {

// A box that comes and goes, and the labels beside it (its caption, its unit).
struct ChoiceRow {
  const char* box;
  std::array<const char*, 3> labels;
};

// Whether the declaration of `control` in `inputs` says it is read under every one of `choices`
// (a bit each: the medium; the vessel type and the insulation).
template <class Case>
bool DeclaredAsRead(std::span<const InputRow<Case>> inputs, std::string_view control,
                    std::span<const ReadMask> choices) {
  for (const InputRow<Case>& row : inputs) {
    if (row.control != control) continue;
    for (ReadMask choice : choices) {
      if ((row.readBy & choice) == 0) return false;
    }
    return true;
  }
  return false;
}

// Shows the rows, top to bottom, as `reads(box)` says.
template <class Reads>
void ShowChoiceRows(QWidget& window, std::span<const ChoiceRow> rows, Reads reads) {
  const auto labelShown = [&](const char* label) {
    for (const ChoiceRow& row : rows) {
      for (const char* beside : row.labels) {
        if (beside != nullptr && std::strcmp(beside, label) == 0 && reads(row.box)) return true;
      }
    }
    return false;
  };
  for (const ChoiceRow& row : rows) {
    for (const char* label : row.labels) {
      if (label != nullptr) {
        window.findChild<QLabel*>(QLatin1String(label))->setVisible(labelShown(label));
      }
    }
    window.findChild<QLineEdit*>(QLatin1String(row.box))->setVisible(reads(row.box));
  }
}

// The labels that stand beside `box`: those whose buddy it is, left to right (its caption, then
// its unit). A window whose .ui gives each label the box it names as its buddy needs no table of
// which label stands beside which box.
inline std::vector<QLabel*> LabelsBeside(const QWidget& window, const QLineEdit& box) {
  std::vector<QLabel*> beside;
  for (QLabel* label : window.findChildren<QLabel*>()) {
    if (label->buddy() == &box) beside.push_back(label);
  }
  std::sort(beside.begin(), beside.end(),
            [](const QLabel* a, const QLabel* b) { return a->x() < b->x(); });
  return beside;
}

// Each declared box of `rows` as its declaration says: its caption and its unit in the labels
// beside it, its typical value as the grey text of a blank box.
template <class Case>
void LabelDeclaredBoxes(QWidget& window, std::span<const InputRow<Case>> rows) {
  const auto utf8 = [](std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  };
  for (const InputRow<Case>& row : rows) {
    auto* box = window.findChild<QLineEdit*>(utf8(row.control));
    if (box == nullptr) continue;  // a row another window shows (the group 泄放条件)
    box->setPlaceholderText(utf8(row.typical));
    const std::vector<QLabel*> beside = LabelsBeside(window, *box);
    if (!beside.empty()) beside.front()->setText(utf8(row.caption));
    if (beside.size() > 1) beside.back()->setText(utf8(row.unit));
  }
}

// Each declared result box of `rows` with its caption and its unit in the labels beside it.
template <class Case>
void LabelDeclaredBoxes(QWidget& window, std::span<const ResultRow<Case>> rows) {
  const auto utf8 = [](std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  };
  for (const ResultRow<Case>& row : rows) {
    auto* box = window.findChild<QLineEdit*>(utf8(row.control));
    if (box == nullptr) continue;
    const std::vector<QLabel*> beside = LabelsBeside(window, *box);
    if (!beside.empty()) beside.front()->setText(utf8(row.caption));
    if (beside.size() > 1) beside.back()->setText(utf8(row.unit));
  }
}

// Shows the declared boxes of `rows` as `reads(box)` says, each with the labels beside it.
template <class Case, class Reads>
void ShowDeclaredBoxes(QWidget& window, std::span<const InputRow<Case>> rows, Reads reads) {
  for (const InputRow<Case>& row : rows) {
    auto* box = window.findChild<QLineEdit*>(
        QString::fromUtf8(row.control.data(), static_cast<qsizetype>(row.control.size())));
    if (box == nullptr) continue;
    const bool shown = reads(row);
    box->setVisible(shown);
    for (QLabel* label : LabelsBeside(window, *box)) label->setVisible(shown);
  }
}

}  // namespace valdoria::app
