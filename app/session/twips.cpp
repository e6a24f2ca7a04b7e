#include "app/session/twips.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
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

// A frame, or a plain widget that groups controls: its controls are placed relative to it.
bool HoldsControls(const QWidget& control) {
  return qobject_cast<const QGroupBox*>(&control) ||
         control.metaObject() == &QWidget::staticMetaObject;
}

int Scaled(int pixelsAt96Dpi, qreal dotsPerInch) {
  return TwipsToPixels(pixelsAt96Dpi * kTwipsPerPixelAt96Dpi, dotsPerInch);
}

// From the .ui's 96 DPI (fromUi) a text box's height comes from its twips; a fitted layout
// scales the present pixels. With a `grid` above 1 each control's top edge is moved onto a
// multiple of `grid` pixels from the window's top, by at most half of it, keeping its height
// unless that would take it past its parent's bottom: `top` is the parent's top in the window
// before that move, `placedTop` after it.
void ScaleControls(QWidget& parent, qreal dpiX, qreal dpiY, bool fromUi = true, int grid = 1,
                   int top = 0, int placedTop = 0) {
  for (QWidget* control : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (control->isWindow()) continue;  // a popup or dialog of the window's own
    const QRect r = control->geometry();
    const QVariant heightTwips = fromUi ? control->property("heightTwips") : QVariant();
    const int height =
        heightTwips.isValid() ? TwipsToPixels(heightTwips.toInt(), dpiY) : Scaled(r.height(), dpiY);
    const int scaledTop = top + Scaled(r.y(), dpiY);
    const int placed = static_cast<int>(std::lround(qreal(scaledTop) / grid)) * grid;
    // The same height, but no lower than the parent's bottom edge.
    const int y = placed - placedTop;
    control->setGeometry(Scaled(r.x(), dpiX), y, Scaled(r.width(), dpiX),
                         grid > 1 ? std::min(height, parent.height() - y) : height);
    // A frame's controls are placed relative to the frame.
    if (HoldsControls(*control)) {
      ScaleControls(*control, dpiX, dpiY, fromUi, grid, scaledTop, placed);
    }
  }
}

// The fewest pixels that make a whole number of device pixels: 4 at 1.25 and 1.75, 2 at 1.5.
// A control whose top edge falls between two device pixels can lose its frame's bottom line
// where Qt rounds the edges (a text box at 1.75); the .ui's layout lies on 8-pixel steps, so
// only a layout at a scale needs this.
int DevicePixelGrid(qreal ratio) {
  for (int pixels = 1; pixels <= 8; ++pixels) {
    if (std::abs(pixels * ratio - std::round(pixels * ratio)) < 1e-6) return pixels;
  }
  return 1;
}

// How far a label may grow from `r` along one side: up to the nearest control in its way
// (one it did not overlap already, as the labels that take turns at one place do) and no
// further than `limit`. `horizontal` grows the right (`far`) or left edge, else the bottom or
// top edge.
int RoomTo(const QWidget& label, const QRect& r, bool horizontal, bool far, int limit) {
  for (const QWidget* other :
       label.parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (other == &label || other->isWindow()) continue;
    const QRect o = other->geometry();
    if (o.intersects(label.geometry())) continue;
    if (horizontal) {
      if (o.bottom() < r.top() || o.top() > r.bottom()) continue;
      limit = far ? (o.left() > r.right() ? std::min(limit, o.left() - 1) : limit)
                  : (o.right() < r.left() ? std::max(limit, o.right() + 1) : limit);
    } else {
      if (o.right() < r.left() || o.left() > r.right()) continue;
      limit = far ? (o.top() > r.bottom() ? std::min(limit, o.top() - 1) : limit)
                  : (o.bottom() < r.top() ? std::max(limit, o.bottom() + 1) : limit);
    }
  }
  return limit;
}

// Grows a label that its text does not fit, from the side its alignment keeps, into the free
// space around it inside its parent (a frame's border stays clear).
void GrowToText(QLabel& label, int slack) {
  if (label.wordWrap()) return;
  const QSize needed = label.sizeHint() + QSize(slack, slack);
  QRect r = label.geometry();
  if (needed.width() <= r.width() && needed.height() <= r.height()) return;
  const QWidget& parent = *label.parentWidget();
  const int border = qobject_cast<const QGroupBox*>(&parent) ? 2 : 0;
  const QRect inside = parent.rect().adjusted(border, 0, -border, -border);
  const Qt::Alignment align = label.alignment();
  if (const int more = needed.width() - r.width(); more > 0) {
    const bool right = !(align & Qt::AlignRight);
    const bool left = (align & Qt::AlignRight) || (align & Qt::AlignHCenter);
    if (right) {
      r.setRight(std::min(r.right() + (left ? (more + 1) / 2 : more),
                          RoomTo(label, r, true, true, inside.right())));
    }
    if (left) {
      r.setLeft(std::max(r.left() - (right ? more / 2 : more),
                         RoomTo(label, r, true, false, inside.left())));
    }
  }
  if (const int more = needed.height() - r.height(); more > 0) {
    const bool down = !(align & Qt::AlignBottom);
    const bool up = (align & Qt::AlignBottom) || (align & Qt::AlignVCenter);
    if (down) {
      r.setBottom(std::min(r.bottom() + (up ? (more + 1) / 2 : more),
                           RoomTo(label, r, false, true, inside.bottom())));
    }
    if (up) {
      r.setTop(std::max(r.top() - (down ? more / 2 : more),
                        RoomTo(label, r, false, false, inside.top())));
    }
  }
  // Only ever larger: a label already past its room keeps its place.
  label.setGeometry(r.united(label.geometry()));
}

void GrowLabels(QWidget& parent, int slack) {
  for (QWidget* control : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (control->isWindow()) continue;
    if (auto* label = qobject_cast<QLabel*>(control)) GrowToText(*label, slack);
    if (HoldsControls(*control)) GrowLabels(*control, slack);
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
  ScaleControls(window, dpi, dpi, false, DevicePixelGrid(window.devicePixelRatioF()));
}

void FitLabelsToText(QWidget& window) {
  const qreal ratio = window.devicePixelRatioF();
  // Where a pixel is no whole number of device pixels, Qt's rounding of each edge can take
  // the last row or column of a glyph: one pixel to spare.
  GrowLabels(window, ratio == std::floor(ratio) ? 0 : 1);
}

}  // namespace valdoria::app
