#include "app/window_icon.h"

// The resource lives in a static library: register it before its first use.
static void InitValdoriaResources() {
  Q_INIT_RESOURCE(valdoria);
}

namespace valdoria::app {

QIcon ValdoriaIcon() {
  static const bool registered = (InitValdoriaResources(), true);
  (void)registered;
  return QIcon(QStringLiteral(":/icons/valdoria-64.png"));
}

}  // namespace valdoria::app
