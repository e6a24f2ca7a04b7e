// Twips, the unit the windows' layout is given in: 1440 twips an inch at the screen's logical
// DPI, so 15 twips a pixel at 96 DPI.
//
// The windows' .ui files hold the layout in pixels at 96 DPI, each the layout's twips divided
// by 15. A window built from its .ui calls ScaleLayoutToScreen, which on a screen of another
// logical DPI converts every control's twips to that screen's pixels, each of the four
// numbers rounded on its own, as if the layout had been placed from the twips directly.
#pragma once

#include <QSize>
#include <QtGlobal>

class QWidget;

namespace valdoria::app {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kTwipsPerPixelAt96Dpi = 15;

// Rounded to the nearest pixel.
int TwipsToPixels(int twips, qreal dotsPerInch);

// Converts the window's size and the geometry of its controls (its children and the children of
// its frames) from 96 DPI to the logical DPI of the window's screen; nothing to do at 96 DPI.
// A length of the layout that is not a whole number of pixels at 96 DPI is kept in twips in the
// control's dynamic property "heightTwips" (the text boxes' 400 twips).
void ScaleLayoutToScreen(QWidget& window);

// Lays a window whose controls are laid out for a window of `laidOut` out at `scale` (at most
// 1) of that size: the window, its controls and the controls of its frames, each length
// rounded on its own, and every font by the same fraction (a window too large for its screen).
// At 1 the window gets back `laidOut` where the window system has changed its size.
void ScaleLayoutBy(QWidget& window, QSize laidOut, qreal scale);

// Grows every label of the window (and of its frames) that is narrower or lower than its text
// needs at its font, into the free space beside it, never over another control or a frame's
// border. For a layout at a scale other than its own: fonts do not shrink or grow in proportion
// to the lengths.
void FitLabelsToText(QWidget& window);

}  // namespace valdoria::app
