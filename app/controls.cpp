#include "app/controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace valdoria::app {
namespace {

// A frame drawn as an etched rectangle whose top edge runs through the middle of the caption,
// with the window's own background inside, so that an opaque label looks the same on a frame
// as on the window.
class EtchedFrame final : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int lineTop = metrics.height() / 2;
    const QRect border = rect().adjusted(0, lineTop, -1, -1);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(border.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(border.adjusted(1, 1, 0, 0));
    if (title().isEmpty()) return;
    const int captionLeft = metrics.averageCharWidth();
    const QRect caption(captionLeft, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
    painter.fillRect(caption, palette().color(backgroundRole()));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption.adjusted(2, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
  }
};

template <typename Control>
Control* Place(Control* control, const QString& name, const TwipsRect& rect, const QFont& font) {
  control->setObjectName(name);
  control->setFont(font);
  PlaceInTwips(*control, rect);
  return control;
}

}  // namespace

QGroupBox* MakeFrame(QWidget* parent, const QString& name, const QString& caption,
                     const TwipsRect& rect, const QFont& font) {
  return Place(new EtchedFrame(caption, parent), name, rect, font);
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const TwipsRect& rect,
                  const QFont& font) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(false);
  label->setAutoFillBackground(true);  // opaque: of two labels in one place, the top one shows
  return Place(label, name, rect, font);
}

QLineEdit* MakeTextBox(QWidget* parent, const QString& name, const TwipsRect& rect,
                       const QFont& font) {
  return Place(new QLineEdit(parent), name, rect, font);
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const TwipsRect& rect, const QFont& font) {
  auto* button = new QPushButton(caption, parent);
  button->setAutoDefault(false);
  return Place(button, name, rect, font);
}

QRadioButton* MakeOption(QWidget* parent, const QString& name, const QString& caption,
                         const TwipsRect& rect, const QFont& font) {
  auto* option = new QRadioButton(caption, parent);
  option->setAutoExclusive(true);
  return Place(option, name, rect, font);
}

}  // namespace valdoria::app
