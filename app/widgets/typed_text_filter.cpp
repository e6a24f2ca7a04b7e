#include "app/widgets/typed_text_filter.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QWidget>

#include "calc/numbers/typed_text.h"

namespace valdoria::app {

namespace {

QString Normalized(const QString& text) {
  return QString::fromStdString(NormalizeTypedText(text.toStdString()));
}

class TypedTextFilter final : public QObject {
 public:
  explicit TypedTextFilter(QWidget& window) : QObject(&window), window_(window) {
    WatchAll();
    window.installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &TypedTextFilter::OnFocusChanged);
  }

 protected:
  // Boxes added after the filter, before the window is shown or activated, are watched then.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ &&
        (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)) {
      WatchAll();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void WatchAll() {
    for (QLineEdit* box : window_.findChildren<QLineEdit*>()) Watch(box);
  }

  void Watch(QLineEdit* box) {
    connect(box, &QLineEdit::textEdited, this, &TypedTextFilter::OnTextEdited,
            Qt::UniqueConnection);
  }

  void OnFocusChanged(QWidget*, QWidget* now) {
    if (auto* box = qobject_cast<QLineEdit*>(now); box && box->window() == &window_) Watch(box);
  }

  void OnTextEdited(const QString& text) {
    auto* box = qobject_cast<QLineEdit*>(sender());
    if (box == nullptr) return;
    const QString normalized = Normalized(text);
    if (normalized == text) return;
    // Each character is mapped or dropped on its own, so the text before the cursor becomes
    // the text before the new cursor.
    const int cursor = static_cast<int>(Normalized(text.left(box->cursorPosition())).size());
    box->setText(normalized);  // emits textChanged, not textEdited
    box->setCursorPosition(cursor);
  }

  QWidget& window_;
};

}  // namespace

void FilterTypedText(QWidget& window) {
  new TypedTextFilter(window);
}

}  // namespace valdoria::app
