#include "app/widgets/window_icon.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QResource>

// The resource lives in a static library: register it before its first use.
static void InitValdoriaResources() {
  Q_INIT_RESOURCE(valdoria);
}

namespace valdoria::app {

QIcon ValdoriaIcon() {
  static const bool registered = (InitValdoriaResources(), true);
  (void)registered;
  // The 64 × 64 picture as raw RGBA bytes: reading the PNG would load every image plug-in of
  // Qt's to ask whether it reads the file, a cost of its own at every start.
  constexpr int kSide = 64;
  const QResource pixels(QStringLiteral(":/icons/valdoria-64.rgba"));
  if (pixels.uncompressedSize() != kSide * kSide * 4)
    return QIcon(QStringLiteral(":/icons/valdoria-64.png"));
  const QByteArray bytes = pixels.uncompressedData();
  const QImage image(reinterpret_cast<const uchar*>(bytes.constData()), kSide, kSide,
                     QImage::Format_RGBA8888);
  // ARGB32, the format the PNG reads as, so that the pixmap is the one the PNG gave.
  return QIcon(QPixmap::fromImage(image.convertToFormat(QImage::Format_ARGB32)));
}

}  // namespace valdoria::app
