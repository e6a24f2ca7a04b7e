#include "app/widgets/prompter.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace valdoria::app {

QString KeepPathsWhole(const QString& text) {
  constexpr QChar kOpen(0x201C), kClose(0x201D), kJoiner(0x2060);
  constexpr QChar kBreak(0x200B);  // a zero-width space: where a line may end
  constexpr int kRun = 16;
  QString out;
  out.reserve(text.size() * 2);
  qsizetype pos = 0;
  while (pos < text.size()) {
    const qsizetype open = text.indexOf(kOpen, pos);
    const qsizetype close = open < 0 ? -1 : text.indexOf(kClose, open + 1);
    if (close < 0) {
      out += text.mid(pos);
      break;
    }
    out += text.mid(pos, open + 1 - pos);
    const QString quoted = text.mid(open + 1, close - open - 1);
    if (quoted.contains(QLatin1Char('/')) || quoted.contains(QLatin1Char('\\'))) {
      int run = 0;  // characters joined since the last place a line may end
      for (qsizetype n = 0; n < quoted.size(); ++n) {
        out += quoted[n];
        const bool separator = quoted[n] == QLatin1Char('/') || quoted[n] == QLatin1Char('\\');
        if (quoted[n].isHighSurrogate()) continue;  // no joiner inside a surrogate pair
        if (n + 1 == quoted.size()) break;
        if (separator) {  // a line may end there
          run = 0;
        } else if (++run == kRun) {
          // A name too long for one line of the box may end one after every kRun characters.
          out += kBreak;
          run = 0;
        } else {
          out += kJoiner;
        }
      }
    } else {
      out += quoted;
    }
    out += kClose;
    pos = close + 1;
  }
  return out;
}

bool MessageBoxPrompter::AskYesNo(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
  box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

Prompter::Answer MessageBoxPrompter::AskYesNoCancel(QWidget* parent, const QString& title,
                                                    const QString& text) {
  QMessageBox box(QMessageBox::Question, title, text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
  box.setTextFormat(Qt::PlainText);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
  box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      return Answer::Cancel;
  }
}

void MessageBoxPrompter::ShowMessage(QWidget* parent, const QString& title, const QString& text) {
  const QString caption = title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
  QMessageBox box(QMessageBox::NoIcon, caption, KeepPathsWhole(text), QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
  box.exec();
}

}  // namespace valdoria::app
