// Twips, the unit the windows' layout is given in: 1440 twips an inch at the screen's logical DPI,
// so 15 twips a pixel at 96 DPI.
#pragma once

#include <QRect>

class QWidget;

namespace valdoria::app {

inline constexpr int kTwipsPerInch = 1440;

// left, top, width, height in twips; left and top relative to the parent's top-left corner.
struct TwipsRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Rounded to the nearest pixel.
int TwipsToPixels(int twips, qreal dotsPerInch);

// Each of the four numbers converted on its own (horizontal ones at dpiX, vertical at dpiY).
QRect TwipsToPixels(const TwipsRect& rect, qreal dpiX, qreal dpiY);

// The rect in pixels at the logical DPI of the widget's screen.
QRect TwipsToPixels(const TwipsRect& rect, const QWidget& widget);

// Sets the widget's geometry (relative to its parent) from twips.
void PlaceInTwips(QWidget& widget, const TwipsRect& rect);

}  // namespace valdoria::app
