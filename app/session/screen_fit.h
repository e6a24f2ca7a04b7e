// Keeps a window within its screen's available area: the screen less the taskbar, panels and
// docks. A window goes where its layout puts it when the whole of it, frame included, fits
// there; otherwise it moves the least distance that shows all of it; and a window larger than
// the whole area at the screen's scaling is laid out smaller, fonts included, at the largest
// scale that fits.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace valdoria::app {

// The fraction, at most 1, of its size at `dpiX` × `dpiY` that a client area of `layoutTwips`
// is laid out at so that it and its `frame` fit into `available`. Lengths in pixels.
qreal FittingScale(QSize layoutTwips, qreal dpiX, qreal dpiY, QMargins frame, QSize available);

// The top-left corner of a client area of `client` wanted at `wanted` such that the window, its
// `frame` included, lies inside `available`: `wanted` when it does already, otherwise the
// nearest corner that does; the frame's top-left corner at the area's where it is too large.
QPoint PlaceWithin(QPoint wanted, QSize client, QMargins frame, QRect available);

// Lays out a window laid out for its screen (ScaleLayoutToScreen, every control in place) at the
// scale that fits its screen's available area, and places its client area at `leftTwips`,
// `topTwips` from the screen's top-left corner, or as near to it as keeps it all visible.
// Returns the scale (1 where the window fits as it is).
qreal FitToScreen(QWidget& window, int leftTwips, int topTwips);

// Every window placed `steps` title bars down and to the right of its place (a second program
// running beside the first: app/session/instance_slot.h); 0 by default.
void SetPlacementOffset(int steps);

// The window's frame as the window system reports it, on Windows with the borders it draws where
// it does not compose the windows; before the frame is known (on X11 until the window manager
// has framed the window), a title bar and borders as large as Windows draws.
QMargins FrameMarginsOf(QWidget& window);

}  // namespace valdoria::app
