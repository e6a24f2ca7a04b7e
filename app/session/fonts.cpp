#include "app/session/fonts.h"

#include <QApplication>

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

}  // namespace valdoria::app
