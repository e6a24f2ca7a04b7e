// A result written into its box, shown from its first character: a number wider than the box
// shows its leading digits, not its tail.
#pragma once

#include <QLineEdit>
#include <QString>
#include <string>

namespace valdoria::app {

inline void ShowResult(QLineEdit& box, const std::string& utf8) {
  box.setText(QString::fromStdString(utf8));
  box.setCursorPosition(0);
}

}  // namespace valdoria::app
