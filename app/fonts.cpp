#include "app/fonts.h"

#include <QApplication>

#include "formats/pdf_writer.h"

namespace valdoria::app {

void RegisterFontSubstitutions() {
  // The same faces the PDF statements resolve to.
  RegisterFaceSubstitutions();
}

QFont ControlFont() {
  QFont font(QStringLiteral("楷体_GB2312"));
  font.setPointSize(15);
  return font;
}

ControlFontAsDefault::ControlFontAsDefault() : saved_(QApplication::font()) {
  QApplication::setFont(ControlFont());
}

ControlFontAsDefault::~ControlFontAsDefault() {
  QApplication::setFont(saved_);
}

}  // namespace valdoria::app
