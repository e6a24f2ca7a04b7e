// The program's icon, a safety-valve symbol, from the Qt resource (icons/valdoria-64.png).
#pragma once

#include <QIcon>

namespace valdoria::app {

QIcon ValdoriaIcon();

}  // namespace valdoria::app
