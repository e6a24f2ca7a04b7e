// The two typefaces of the windows. The windows ask for "楷体_GB2312" and "宋体" by these exact
// names (character set 134, GB2312); RegisterFontSubstitutions, called once at start, maps
// them to the Kai and Song faces a Linux or Windows machine actually has.
#pragma once

#include <QFont>
#include <QString>

namespace valdoria::app {

inline const QString kKaiFamily = QStringLiteral("楷体_GB2312");
inline const QString kSongFamily = QStringLiteral("宋体");

void RegisterFontSubstitutions();

// A regular (weight 400) font of the family at the point size.
QFont WindowFont(const QString& family, qreal pointSize);

// "楷体_GB2312" 15 pt: frames, labels, boxes and buttons unless the layout says otherwise.
QFont ControlFont();

}  // namespace valdoria::app
