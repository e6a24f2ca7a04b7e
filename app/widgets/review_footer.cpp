#include "app/widgets/review_footer.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "app/widgets/prompter.h"

namespace valdoria::app {

ReviewFooter::ReviewFooter(QLabel& label, QWidget& window, Prompter& prompter)
    : QObject(&label),
      label_(label),
      window_(window),
      prompter_(prompter),
      credit_(label.text()),
      creditGeometry_(label.geometry()),
      creditFont_(label.font()) {
  // A note quotes what was typed: never read it as markup.
  label_.setTextFormat(Qt::PlainText);
  label_.installEventFilter(this);
  window_.installEventFilter(this);
}

QString ReviewFooter::Headline(const std::vector<CaseNote>& notes) {
  if (notes.empty()) return {};
  return QStringLiteral("校核提示%1条：").arg(notes.size()) +
         QString::fromStdString(notes.front().text);
}

QString ReviewFooter::List(const std::vector<CaseNote>& notes) {
  QStringList lines;
  for (std::size_t n = 0; n < notes.size(); ++n) {
    lines << QStringLiteral("%1. ").arg(n + 1) + QString::fromStdString(notes[n].text);
  }
  return lines.join(QLatin1Char('\n'));
}

void ReviewFooter::Show(std::vector<CaseNote> notes) {
  notes_ = std::move(notes);
  QPalette palette = label_.palette();
  palette.setColor(QPalette::WindowText, notes_.empty()
                                             ? window_.palette().color(QPalette::WindowText)
                                             : QColor(0xFF, 0x00, 0x00));
  label_.setPalette(palette);
  // Rich text, escaped: the tooltip wraps long notes instead of running off the screen.
  label_.setToolTip(notes_.empty() ? QString()
                                   : QStringLiteral("<p>") +
                                         List(notes_).toHtmlEscaped().replace(
                                             QLatin1Char('\n'), QStringLiteral("<br>")) +
                                         QStringLiteral("</p>"));
  label_.setCursor(notes_.empty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
  Relayout();
}

void ReviewFooter::Rescale(qreal scale) {
  if (scale == 1) return;
  const auto scaled = [scale](int length) { return static_cast<int>(std::lround(length * scale)); };
  creditGeometry_ = QRect(scaled(creditGeometry_.x()), scaled(creditGeometry_.y()),
                          scaled(creditGeometry_.width()), scaled(creditGeometry_.height()));
  creditFont_.setPointSizeF(creditFont_.pointSizeF() * scale);
  Relayout();
}

QRect ReviewFooter::NoteArea() const {
  int top = 0;
  int left = creditGeometry_.left();
  int right = creditGeometry_.right();
  for (QObject* child : window_.children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (control == nullptr || control == &label_ || control->isWindow() || control->isHidden())
      continue;
    const QRect place = control->geometry();
    if (place.top() >= creditGeometry_.top()) continue;
    top = std::max(top, place.bottom() + 1);
    left = std::min(left, place.left());
    right = std::max(right, place.right());
  }
  // A quarter line clear of the frames and of the window's edge.
  const int gap = QFontMetrics(creditFont_).height() / 4;
  top = std::min(top + gap, creditGeometry_.top());
  const int bottom = std::max(window_.height() - gap, creditGeometry_.bottom() + 1);
  return QRect(QPoint(left, top), QPoint(right, bottom - 1));
}

// The whole first note: on the footer's line when it fits there, else wrapped over the strip
// below the frames; the face steps down half a point at a time (to 7.5 pt at least) when even
// the strip cannot hold it at the footer's size.
void ReviewFooter::Relayout() {
  if (relayingOut_) return;
  relayingOut_ = true;
  const QString headline = Headline(notes_);
  if (notes_.empty() ||
      QFontMetrics(creditFont_).horizontalAdvance(headline) <= creditGeometry_.width()) {
    // The credit line, or a note that fits its one line, in the footer's own place.
    label_.setWordWrap(false);
    label_.setFont(creditFont_);
    label_.setGeometry(creditGeometry_);
    label_.setText(notes_.empty() ? credit_ : headline);
  } else {
    const QRect area = NoteArea();
    const QString& text = headline;
    QFont font = creditFont_;
    const auto fits = [&](qreal points) {
      font.setPointSizeF(points);
      return QFontMetrics(font)
                 .boundingRect(QRect(0, 0, area.width(), 1 << 20), Qt::AlignLeft | Qt::TextWordWrap,
                               text)
                 .height() <= area.height();
    };
    qreal points = creditFont_.pointSizeF();
    while (points > 7.5 && !fits(points)) points -= 0.5;
    font.setPointSizeF(points);
    label_.setFont(font);
    label_.setWordWrap(true);
    label_.setGeometry(area);
    label_.setText(text);
  }
  relayingOut_ = false;
}

bool ReviewFooter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::Resize) Relayout();
  if (watched == &label_) {
    if (event->type() == QEvent::MouseButtonRelease && !notes_.empty() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      prompter_.ShowMessage(&window_, window_.windowTitle(),
                            QStringLiteral("校核提示%1条：\n").arg(notes_.size()) + List(notes_));
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace valdoria::app
