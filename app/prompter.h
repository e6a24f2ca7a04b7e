// The program's message boxes: the Yes/No close question and OK-only messages. Windows ask
// through a Prompter so that tests answer the questions and count the messages.
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace valdoria::app {

class Prompter {
 public:
  virtual ~Prompter() = default;

  // A modal Yes/No question with the question icon; Yes is the default button.
  // True when the answer is Yes.
  virtual bool AskYesNo(QWidget* parent, const QString& title, const QString& text) = 0;

  // A modal message with an OK button. An empty title shows the application's default caption.
  virtual void ShowMessage(QWidget* parent, const QString& title, const QString& text) = 0;
};

// Real message boxes (QMessageBox).
class MessageBoxPrompter final : public Prompter {
 public:
  bool AskYesNo(QWidget* parent, const QString& title, const QString& text) override;
  void ShowMessage(QWidget* parent, const QString& title, const QString& text) override;
};

// For tests: answers questions from a queue and records every question and message.
// A question without a scripted answer calls the unscripted-question handler, then answers No;
// the default handler stops the program with a fatal error, so a forgotten answer fails loudly
// instead of blocking.
class ScriptedPrompter final : public Prompter {
 public:
  enum class Kind { Question, Message };
  struct Prompt {
    Kind kind;
    QString title;
    QString text;
  };
  using UnscriptedHandler = std::function<void(const Prompt&)>;

  ScriptedPrompter();
  explicit ScriptedPrompter(UnscriptedHandler onUnscripted);

  void QueueAnswer(bool yes) { answers_.push_back(yes); }
  // Answers still waiting for a question.
  std::size_t PendingAnswers() const { return answers_.size(); }

  const std::vector<Prompt>& prompts() const { return prompts_; }
  std::size_t CountOf(Kind kind) const;
  void ClearRecord() { prompts_.clear(); }

  bool AskYesNo(QWidget* parent, const QString& title, const QString& text) override;
  void ShowMessage(QWidget* parent, const QString& title, const QString& text) override;

 private:
  std::deque<bool> answers_;
  std::vector<Prompt> prompts_;
  UnscriptedHandler onUnscripted_;
};

}  // namespace valdoria::app
