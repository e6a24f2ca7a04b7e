#include "app/widgets/keyboard.h"

#include <QAbstractButton>
#include <QRegularExpression>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <tuple>

namespace valdoria::app {

namespace {

// The window's child that holds `control`: its column.
const QWidget& ColumnOf(const QWidget& control) {
  const QWidget* column = &control;
  while (column->parentWidget() != nullptr && !column->parentWidget()->isWindow()) {
    column = column->parentWidget();
  }
  return *column;
}

std::tuple<int, int, int> PlaceKey(const QWidget& control) {
  const QPoint at = control.mapTo(control.window(), QPoint(0, 0));
  return {ColumnOf(control).x(), at.y(), at.x()};
}

// The caption as drawn: "计算(&J)" as "计算(J)", "&&" as "&".
QString WithoutMarker(const QString& caption) {
  QString drawn;
  for (qsizetype n = 0; n < caption.size(); ++n) {
    if (caption[n] == QLatin1Char('&') && n + 1 < caption.size()) ++n;
    drawn += caption[n];
  }
  return drawn;
}

}  // namespace

bool StandsBefore(const QWidget& a, const QWidget& b) {
  return PlaceKey(a) < PlaceKey(b);
}

void OrderTabsByPlace(QWidget& window) {
  std::vector<QWidget*> controls;
  for (QWidget* control : window.findChildren<QWidget*>()) {
    // Controls of this window that take the focus at all; a list's own text box goes with it.
    if (control->window() != &window || control->focusPolicy() == Qt::NoFocus ||
        control->focusProxy() != nullptr || control->isWindow()) {
      continue;
    }
    if (control->parentWidget() != nullptr && control->parentWidget()->focusProxy() == control) {
      continue;
    }
    controls.push_back(control);
  }
  std::stable_sort(controls.begin(), controls.end(),
                   [](const QWidget* a, const QWidget* b) { return StandsBefore(*a, *b); });
  for (std::size_t n = 1; n < controls.size(); ++n) {
    QWidget::setTabOrder(controls[n - 1], controls[n]);
  }
}

int CaptionWidth(const QAbstractButton& button) {
  const QStyle& style = *button.style();
  const int margins = 2 * (style.pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button) +
                           style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button));
  return button.fontMetrics().horizontalAdvance(WithoutMarker(button.text())) + margins;
}

QString WithMnemonic(const QString& caption, char letter) {
  return caption + QStringLiteral("(&") + QLatin1Char(letter) + QLatin1Char(')');
}

QString WithoutMnemonic(const QString& caption) {
  static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)"));
  QString plain = caption;
  return plain.remove(mnemonic);
}

}  // namespace valdoria::app
