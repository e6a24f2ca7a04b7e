// The media library's picker: a searchable list of the library's media (Chinese name, formula
// or English name), opened from the button beside the boxes a pick fills. MediumPickerButton
// ties the button to those boxes: a pick fills them, each stays editable, and the window's
// case learns what was picked, what was filled and what was typed over since.
#pragma once

#include <QDialog>
#include <QObject>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/properties/media_library.h"
#include "case/substance_case.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace valdoria::app {

class Prompter;

// The media a window's picker lists for a filter as typed, in the list's order.
using MediaSearch = std::function<std::vector<const Substance*>(std::string_view text)>;

class MediumPicker : public QDialog {
  Q_OBJECT

 public:
  // liquefiedOnly: the liquefied window lists the media stored as liquids only.
  MediumPicker(bool liquefiedOnly, QWidget* parent = nullptr);
  // The media `search` finds.
  explicit MediumPicker(MediaSearch search, QWidget* parent = nullptr);

  // The filter as typed; the list shows the media any of whose names contains it.
  void SetFilter(const QString& text);
  // The media the list shows, in its order.
  std::vector<const Substance*> Shown() const { return shown_; }
  // The medium of the list's current row; nullptr when none.
  const Substance* Current() const;
  void SetCurrent(int row);

 private:
  void Refill();

  MediaSearch search_;
  QLineEdit* filter_;
  QListWidget* list_;
  QPushButton* ok_;
  std::vector<const Substance*> shown_;
};

// What a pick of a medium does to the window's case, as the case layer applies it: the pick as
// the case then carries it (an empty key when nothing could be filled), the boxes' new texts by
// control name, and the sentence on what could not be filled and why.
struct AppliedToWindow {
  SubstancePick pick;
  std::vector<NamedText> boxes;
  std::string message;
};

class MediumPickerButton : public QObject {
  Q_OBJECT

 public:
  using Apply = std::function<AppliedToWindow(const Substance&)>;
  using Fill = std::function<SubstanceFill(const Substance&)>;
  // boxes: the boxes a pick can fill, by control name; apply: what a pick does to the window's
  // case as it stands; fill: what the medium fills for the window's boxes as they stand;
  // state: the boxes the fill depends on (P, t). When one of those is edited after a pick, the
  // filled boxes not typed over since are filled again for the new state.
  MediumPickerButton(QPushButton& button, std::vector<std::pair<std::string, QLineEdit*>> boxes,
                     std::vector<QLineEdit*> state, MediaSearch media, Prompter& prompter,
                     Apply apply, Fill fill);

  // Fills the boxes from a medium as a pick from the list does; a message box says what could
  // not be filled (P or t missing, no gas at the relief state, …). Nothing is picked when
  // nothing could be filled.
  void Pick(const Substance& substance);
  // The pick as the case carries it.
  SubstancePick pick() const { return pick_; }
  // A case's pick, after its boxes have been set.
  void SetPick(const SubstancePick& pick) {
    pick_ = pick;
    ShowName();
  }
  // Forgets the pick (the boxes were cleared).
  void Forget() {
    pick_ = {};
    ShowName();
  }
  // The label that names the medium picked (beside the gas window's list): empty without a pick,
  // shown while the button is.
  void NameIn(QLabel& label) {
    name_ = &label;
    ShowName();
  }

 private:
  void onButtonClicked();
  void onBoxEdited(const std::string& name);
  void onStateEdited();
  // The medium of the pick; nullptr when none.
  const Substance* Picked() const;
  void ShowName();

  QPushButton& button_;
  std::vector<std::pair<std::string, QLineEdit*>> boxes_;
  MediaSearch media_;
  Prompter& prompter_;
  Apply apply_;
  Fill fill_;
  SubstancePick pick_;
  QLabel* name_ = nullptr;
};

}  // namespace valdoria::app
