#include "app/fonts.h"

#include <QStringList>

namespace valdoria::app {

void RegisterFontSubstitutions() {
  QFont::insertSubstitutions(
      kKaiFamily, {QStringLiteral("KaiTi"), QStringLiteral("STKaiti"),
                   QStringLiteral("AR PL UKai CN"), QStringLiteral("Noto Serif CJK SC")});
  QFont::insertSubstitutions(kSongFamily,
                             {QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                              QStringLiteral("Noto Serif CJK SC")});
}

QFont WindowFont(const QString& family, qreal pointSize) {
  QFont font(family);
  font.setPointSizeF(pointSize);
  font.setWeight(QFont::Normal);  // 400
  font.setItalic(false);
  return font;
}

QFont ControlFont() {
  return WindowFont(kKaiFamily, 15);
}

}  // namespace valdoria::app
