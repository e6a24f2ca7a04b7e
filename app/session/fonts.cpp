#include "app/session/fonts.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "formats/pdf/pdf_writer.h"

#if VALDORIA_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace valdoria::app {

FontConfigurationPreload::FontConfigurationPreload() {
#if VALDORIA_HAVE_FONTCONFIG
  thread_ = std::thread([] { FcInit(); });
#endif
}

FontConfigurationPreload::~FontConfigurationPreload() {
  Wait();
}

void FontConfigurationPreload::Wait() {
  if (thread_.joinable()) thread_.join();
}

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

QFont LabelSizedFont(const QWidget& window) {
  const QLabel* label = window.findChild<QLabel*>(QStringLiteral("Label1"));
  QFont font(QStringLiteral("宋体"));
  font.setPointSizeF(label != nullptr ? label->font().pointSizeF() : ControlFont().pointSizeF());
  return font;
}

}  // namespace valdoria::app
