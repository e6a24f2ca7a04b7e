#include "app/twips.h"

#include <QFont>
#include <QGroupBox>
#include <QList>
#include <QRect>
#include <QSize>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace valdoria::app {
namespace {

constexpr qreal kLayoutDpi = 96;

int Scaled(int pixelsAt96Dpi, qreal dotsPerInch) {
  return TwipsToPixels(pixelsAt96Dpi * kTwipsPerPixelAt96Dpi, dotsPerInch);
}

// From the .ui's 96 DPI (fromUi) a text box's height comes from its twips; a fitted layout
// scales the present pixels.
void ScaleControls(QWidget& parent, qreal dpiX, qreal dpiY, bool fromUi = true) {
  for (QWidget* control : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (control->isWindow()) continue;  // a popup or dialog of the window's own
    const QRect r = control->geometry();
    const QVariant heightTwips = fromUi ? control->property("heightTwips") : QVariant();
    const int height =
        heightTwips.isValid() ? TwipsToPixels(heightTwips.toInt(), dpiY) : Scaled(r.height(), dpiY);
    control->setGeometry(Scaled(r.x(), dpiX), Scaled(r.y(), dpiY), Scaled(r.width(), dpiX), height);
    // A frame's controls are placed relative to the frame.
    if (qobject_cast<QGroupBox*>(control)) ScaleControls(*control, dpiX, dpiY, fromUi);
  }
}

// Every widget's font, read before any is changed: a font set on a window passes on to the
// children that take theirs from it, and each of them is then set to its own scaled size.
void ScaleFonts(QWidget& window, qreal scale) {
  QList<QWidget*> widgets = window.findChildren<QWidget*>();
  widgets.prepend(&window);
  QList<QFont> fonts;
  for (const QWidget* widget : widgets) fonts << widget->font();
  for (qsizetype n = 0; n < widgets.size(); ++n) {
    QFont font = fonts.at(n);
    if (font.pointSizeF() > 0) {
      font.setPointSizeF(font.pointSizeF() * scale);
    } else if (font.pixelSize() > 0) {
      font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * scale))));
    }
    widgets.at(n)->setFont(font);
  }
}

}  // namespace

int TwipsToPixels(int twips, qreal dotsPerInch) {
  return static_cast<int>(std::lround(twips * dotsPerInch / kTwipsPerInch));
}

void ScaleLayoutToScreen(QWidget& window) {
  const qreal dpiX = window.logicalDpiX();
  const qreal dpiY = window.logicalDpiY();
  if (dpiX == kLayoutDpi && dpiY == kLayoutDpi) return;
  window.resize(Scaled(window.width(), dpiX), Scaled(window.height(), dpiY));
  ScaleControls(window, dpiX, dpiY);
}

void ScaleLayoutBy(QWidget& window, QSize laidOut, qreal scale) {
  // The pixels taken as if at 96 DPI, converted to 96 × scale.
  const qreal dpi = kLayoutDpi * scale;
  window.resize(Scaled(laidOut.width(), dpi), Scaled(laidOut.height(), dpi));
  if (scale == 1) return;
  ScaleFonts(window, scale);
  ScaleControls(window, dpi, dpi, false);
}

}  // namespace valdoria::app
