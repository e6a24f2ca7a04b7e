#include "app/widgets/prompter.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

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

namespace {

constexpr QChar kOpenQuote(0x201C), kCloseQuote(0x201D);

bool IsSeparator(QChar c) {
  return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// The width of a text in columns: two for a character of the East Asian scripts.
int Columns(const QString& text) {
  int columns = 0;
  for (const QChar c : text) {
    if (c.isLowSurrogate() || c == QChar(0x2060) || c == QChar(0x200B)) continue;  // invisible
    columns += c.unicode() >= 0x2E80 ? 2 : 1;
  }
  return columns;
}

QString ShortenPath(const QString& path, int columns) {
  if (Columns(path) <= columns) return path;
  // The path in pieces, each with the separator that ends it: "C:\\", "工程\\", "a.docx".
  QStringList pieces;
  qsizetype from = 0;
  for (qsizetype n = 0; n < path.size(); ++n) {
    if (IsSeparator(path[n])) {
      pieces << path.mid(from, n + 1 - from);
      from = n + 1;
    }
  }
  pieces << path.mid(from);
  // The root stays ("/", "C:\\", "\\\\server\\"), and the first folder after it while it fits.
  qsizetype root = 0;
  while (root + 1 < pieces.size() && pieces[root].size() == 1) ++root;
  if (root + 1 < pieces.size() && pieces[root].endsWith(QLatin1String(":\\"))) ++root;
  if (root == 2 && pieces.size() > 3) ++root;    // a share's server
  if (root == 0 && pieces.size() > 1) root = 1;  // a relative path keeps its first folder
  const QString ellipsis = QStringLiteral("…") + pieces.front().back();
  for (const qsizetype head : {root + 1, root}) {
    if (head >= pieces.size() - 1) continue;
    const QString front = pieces.mid(0, head).join(QString());
    QString tail = pieces.back();  // the file name, whole
    qsizetype first = pieces.size() - 1;
    while (first - 1 >= head && Columns(front + ellipsis + pieces[first - 1] + tail) <= columns) {
      tail = pieces[--first] + tail;
    }
    if (first == head) return path;  // nothing to leave out
    if (Columns(front + ellipsis + tail) <= columns || head == root) {
      return front + ellipsis + tail;
    }
  }
  return path;
}

}  // namespace

QString ShortenPaths(const QString& text, int columns) {
  QString out;
  qsizetype pos = 0;
  while (pos < text.size()) {
    const qsizetype open = text.indexOf(kOpenQuote, pos);
    const qsizetype close = open < 0 ? -1 : text.indexOf(kCloseQuote, open + 1);
    if (close < 0) {
      out += text.mid(pos);
      break;
    }
    out += text.mid(pos, open + 1 - pos);
    const QString quoted = text.mid(open + 1, close - open - 1);
    const bool path = quoted.contains(QLatin1Char('/')) || quoted.contains(QLatin1Char('\\'));
    out += path ? ShortenPath(quoted, columns) : quoted;
    out += kCloseQuote;
    pos = close + 1;
  }
  return out;
}

bool MessageBoxPrompter::AskYesNo(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Question, title, KeepPathsWhole(ShortenPaths(BoundedMessage(text))),
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
  box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

Prompter::Answer MessageBoxPrompter::AskYesNoCancel(QWidget* parent, const QString& title,
                                                    const QString& text) {
  QMessageBox box(QMessageBox::Question, title, KeepPathsWhole(ShortenPaths(BoundedMessage(text))),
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

QString BoundedMessage(const QString& text, int limit) {
  if (text.size() <= limit) return text;
  const QString gap = QStringLiteral("……");
  qsizetype head = (limit - gap.size()) * 4 / 5;
  qsizetype tail = limit - gap.size() - head;
  // Whole characters only: no half of a surrogate pair at either cut.
  if (text[head - 1].isHighSurrogate()) --head;
  if (text[text.size() - tail].isLowSurrogate()) --tail;
  return text.left(head) + gap + text.right(tail);
}

void MessageBoxPrompter::ShowMessage(QWidget* parent, const QString& title, const QString& text) {
  const QString caption = title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
  QMessageBox box(QMessageBox::NoIcon, caption, KeepPathsWhole(ShortenPaths(BoundedMessage(text))),
                  QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
  box.exec();
}

}  // namespace valdoria::app
