#include "app/widgets/etched_frame.h"

#include <QPainter>

namespace valdoria::app {

void EtchedFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  // The top edge runs through the middle of the caption.
  const int lineTop = metrics.height() / 2;
  const QRect border = rect().adjusted(0, lineTop, -1, -1);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(border.adjusted(0, 0, -1, -1));
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(border.adjusted(1, 1, 0, 0));
  if (title().isEmpty()) return;
  const int captionLeft = metrics.averageCharWidth();
  const QRect caption(captionLeft, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
  painter.fillRect(caption, palette().color(backgroundRole()));
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(caption.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   title());
}

}  // namespace valdoria::app
