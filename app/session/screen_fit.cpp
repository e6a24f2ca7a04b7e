#include "app/session/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "app/session/twips.h"

#ifdef _WIN32
#include <dwmapi.h>
#include <windows.h>
#endif

namespace valdoria::app {
namespace {

// Windows 10 and 11 at any scaling, in device-independent pixels: a 31-pixel title bar and
// 8-pixel borders, of which 7 are the invisible resize margin.
constexpr QMargins kTypicalFrame(8, 31, 8, 8);

// Below this the text could no longer be read; a screen that small gets the window cut off.
constexpr qreal kSmallestScale = 0.25;

bool Fits(QSize layoutTwips, qreal dpiX, qreal dpiY, qreal scale, QSize room) {
  return TwipsToPixels(layoutTwips.width(), dpiX * scale) <= room.width() &&
         TwipsToPixels(layoutTwips.height(), dpiY * scale) <= room.height();
}

#ifdef _WIN32
// Qt leaves a top-level window's side and bottom borders out of its frame: on Windows 10 and
// 11 they are the invisible resize margins. Invisible they are only where the desktop window
// manager composes the windows; without it (the basic theme, Wine) the borders are drawn and
// have to be on the screen as well. Device pixels to the window's pixels, rounded up.
QMargins WithDrawnBorders(QWidget& window, QMargins frame) {
  BOOL composed = TRUE;
  if (FAILED(DwmIsCompositionEnabled(&composed)) || composed) return frame;
  const HWND hwnd = reinterpret_cast<HWND>(window.winId());
  RECT outer;
  RECT client;
  POINT origin{0, 0};
  if (!GetWindowRect(hwnd, &outer) || !GetClientRect(hwnd, &client) ||
      !ClientToScreen(hwnd, &origin)) {
    return frame;
  }
  const qreal ratio = window.devicePixelRatioF();
  const auto pixels = [ratio](LONG devicePixels) {
    return static_cast<int>(std::ceil(devicePixels / ratio));
  };
  const QMargins drawn(pixels(origin.x - outer.left), pixels(origin.y - outer.top),
                       pixels(outer.right - origin.x - client.right),
                       pixels(outer.bottom - origin.y - client.bottom));
  return QMargins(std::max(frame.left(), drawn.left()), std::max(frame.top(), drawn.top()),
                  std::max(frame.right(), drawn.right()), std::max(frame.bottom(), drawn.bottom()));
}
#endif

}  // namespace

qreal FittingScale(QSize layoutTwips, qreal dpiX, qreal dpiY, QMargins frame, QSize available) {
  const QSize room = available.shrunkBy(frame);
  if (Fits(layoutTwips, dpiX, dpiY, 1, room)) return 1;
  const qreal natural =
      std::min(room.width() * qreal(kTwipsPerInch) / (layoutTwips.width() * dpiX),
               room.height() * qreal(kTwipsPerInch) / (layoutTwips.height() * dpiY));
  // Rounding each length to whole pixels can add half a pixel: step down until it fits.
  qreal scale = std::min<qreal>(natural, 1);
  while (scale > kSmallestScale && !Fits(layoutTwips, dpiX, dpiY, scale, room)) scale -= 0.001;
  return std::max(scale, kSmallestScale);
}

QPoint PlaceWithin(QPoint wanted, QSize client, QMargins frame, QRect available) {
  const QRect window = QRect(wanted, client).marginsAdded(frame);
  // The far edge first, then the near one, so that a window too large keeps its title bar and
  // left edge on the screen.
  int left = std::min(window.left(), available.left() + available.width() - window.width());
  int top = std::min(window.top(), available.top() + available.height() - window.height());
  left = std::max(left, available.left());
  top = std::max(top, available.top());
  return QPoint(left + frame.left(), top + frame.top());
}

QMargins FrameMarginsOf(QWidget& window) {
  // The native window, made now, knows its frame on Windows before it is shown.
  window.winId();
  const QWindow* handle = window.windowHandle();
  QMargins frame = handle ? handle->frameMargins() : QMargins();
#ifdef _WIN32
  frame = WithDrawnBorders(window, frame);
#endif
  return frame.isNull() ? kTypicalFrame : frame;
}

namespace {
int placementOffset = 0;
}  // namespace

void SetPlacementOffset(int steps) {
  placementOffset = steps;
}

qreal FitToScreen(QWidget& window, int leftTwips, int topTwips) {
  if (!window.isWindow()) return 1;  // a window put inside another stays where it is put
  // The size the controls are laid out for, read before the native window is made: Windows
  // makes a window larger than the screen no larger than its largest tracking size (about the
  // screen's) when it creates it, and leaves the controls where they are.
  const QSize laidOut = window.size();
  const QMargins frame = FrameMarginsOf(window);
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  const qreal dpiX = window.logicalDpiX();
  const qreal dpiY = window.logicalDpiY();
  const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(), laidOut);
  // The laid-out size in pixels, taken as twips at 96 DPI: the scale then applies to pixels.
  const qreal scale =
      FittingScale(laidOut * kTwipsPerPixelAt96Dpi, 96, 96, frame, available.size());
  ScaleLayoutBy(window, laidOut, scale);
  // The layout as designed, at 100 %, stays as it is.
  if (scale != 1 || window.devicePixelRatioF() != 1) FitLabelsToText(window);

  // The client area's corner (move() would place the frame's).
  QPoint wanted(TwipsToPixels(leftTwips, dpiX), TwipsToPixels(topTwips, dpiY));
  if (screen) wanted += screen->geometry().topLeft();
  // Another program's window stands at the same place: one title bar further per program.
  const int step = std::max(frame.top(), 24);
  wanted += QPoint(step, step) * placementOffset;
  window.setGeometry(QRect(PlaceWithin(wanted, window.size(), frame, available), window.size()));
  return scale;
}

}  // namespace valdoria::app
