// The windows' keyboard: Tab runs through the inputs in the order they stand on the screen (the
// left-hand frame top to bottom, then the right-hand frames), Enter in any box computes, and the
// buttons carry mnemonics as Chinese programs mark them ("计算(&J)", Alt+J).
#pragma once

#include <QString>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace valdoria::app {

// Whether `a` stands before `b` on the screen: by the column (the window's child that holds
// each, left to right), then top to bottom, then left to right.
bool StandsBefore(const QWidget& a, const QWidget& b);

// Puts every control of `window` that can take the focus into the tab chain in the order they
// stand (StandsBefore); which of them Tab stops at is still each control's focus policy.
void OrderTabsByPlace(QWidget& window);

// The width a button needs to show its whole caption (the mnemonic's marker not counted) inside
// its frame and margins, at its face.
int CaptionWidth(const QAbstractButton& button);

// A caption with its mnemonic, as Chinese programs mark them: "计算" and 'J' give "计算(&J)".
QString WithMnemonic(const QString& caption, char letter);
// The caption without it, as the messages name the button: "计算(&J)" gives "计算".
QString WithoutMnemonic(const QString& caption);

}  // namespace valdoria::app
