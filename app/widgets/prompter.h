// The program's message boxes: the Yes/No close question, the Yes/No/Cancel question before a
// statement of results the window no longer matches, and OK-only messages. Windows ask
// through a Prompter so that tests can answer the questions and count the messages.
#pragma once

#include <QString>

class QWidget;

namespace valdoria::app {

class Prompter {
 public:
  virtual ~Prompter() = default;

  // A modal Yes/No question with the question icon; Yes is the default button.
  // True when the answer is Yes.
  virtual bool AskYesNo(QWidget* parent, const QString& title, const QString& text) = 0;

  // A modal Yes/No/Cancel question with the question icon; Yes is the default button, and
  // Escape or the close button answers Cancel.
  enum class Answer { Yes, No, Cancel };
  virtual Answer AskYesNoCancel(QWidget* parent, const QString& title, const QString& text) = 0;

  // A modal message with an OK button. An empty title shows the application's default caption.
  virtual void ShowMessage(QWidget* parent, const QString& title, const QString& text) = 0;
};

// The text of a message with every path in it (a “quoted” part holding "/" or "\\") kept in
// one piece except after its separators: a word joiner (U+2060, invisible) between the other
// characters, so that a message box wraps a long path only between its folders. A folder's or
// file's name may end a line after every 16 characters too (a zero-width space there), so that
// a name longer than the box's line wraps instead of being cut off.
QString KeepPathsWhole(const QString& text);

// The text of a message with every path in it (a “quoted” part holding "/" or "\\") longer
// than `columns` (a Chinese character is two) shortened in the middle: its start (the drive
// or root and the first folder) and as many of its last folders as fit, the file name always
// whole, "…" for the folders left out.
QString ShortenPaths(const QString& text, int columns = 60);

// The text of a message at most `limit` characters long: a longer one (a message quoting a box
// that holds thousands of characters) keeps its start and its end, "……" between them, so
// that the box stays the size of a screen.
QString BoundedMessage(const QString& text, int limit = 800);

// Real message boxes (QMessageBox), their texts bounded, their paths shortened and kept whole.
class MessageBoxPrompter final : public Prompter {
 public:
  bool AskYesNo(QWidget* parent, const QString& title, const QString& text) override;
  Answer AskYesNoCancel(QWidget* parent, const QString& title, const QString& text) override;
  void ShowMessage(QWidget* parent, const QString& title, const QString& text) override;
};

}  // namespace valdoria::app
