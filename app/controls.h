// Makers of the windows' controls: each control gets its object name (its form name, as
// "Text1"), its font and its absolute geometry in twips. The windows use no layouts, so controls
// keep their places and sizes when a window is resized.
#pragma once

#include <QFont>
#include <QString>

#include "app/twips.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace valdoria::app {

// A frame in the manner of a classic dialog: an etched rectangle with its caption on the top edge.
QGroupBox* MakeFrame(QWidget* parent, const QString& name, const QString& caption,
                     const TwipsRect& rect, const QFont& font);

// Text drawn from the top-left corner, one line, clipped at the label's edges, on an opaque
// background (a label on top of another hides it).
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const TwipsRect& rect,
                  const QFont& font);

// An empty, editable text box.
QLineEdit* MakeTextBox(QWidget* parent, const QString& name, const TwipsRect& rect,
                       const QFont& font);

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const TwipsRect& rect, const QFont& font);

// An option button, exclusive within its parent frame; a caption wider than the button is cut.
QRadioButton* MakeOption(QWidget* parent, const QString& name, const QString& caption,
                         const TwipsRect& rect, const QFont& font);

}  // namespace valdoria::app
