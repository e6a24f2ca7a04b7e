#include "app/twips.h"

#include <QWidget>
#include <cmath>

namespace valdoria::app {

int TwipsToPixels(int twips, qreal dotsPerInch) {
  return static_cast<int>(std::lround(twips * dotsPerInch / kTwipsPerInch));
}

QRect TwipsToPixels(const TwipsRect& rect, qreal dpiX, qreal dpiY) {
  return QRect(TwipsToPixels(rect.left, dpiX), TwipsToPixels(rect.top, dpiY),
               TwipsToPixels(rect.width, dpiX), TwipsToPixels(rect.height, dpiY));
}

QRect TwipsToPixels(const TwipsRect& rect, const QWidget& widget) {
  return TwipsToPixels(rect, widget.logicalDpiX(), widget.logicalDpiY());
}

void PlaceInTwips(QWidget& widget, const TwipsRect& rect) {
  widget.setGeometry(TwipsToPixels(rect, widget));
}

}  // namespace valdoria::app
