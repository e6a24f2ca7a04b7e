// A prompter for tests: answers the windows' questions from a queue and records every
// question and message, so that a test can script a session and count what it was shown.
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "app/widgets/prompter.h"

namespace valdoria::app {

// A question without a scripted answer calls the unscripted-question handler, then answers No
// (Cancel for a Yes/No/Cancel question);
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

  // The next question's answer: Yes or No (a Yes/No/Cancel question takes them as they are);
  // Cancel answers a Yes/No question No.
  void QueueAnswer(bool yes) { answers_.push_back(yes ? Answer::Yes : Answer::No); }
  void QueueAnswer(Answer answer) { answers_.push_back(answer); }
  // Called with each message as it is shown, while the window waits for it to be closed.
  void OnMessage(std::function<void(const Prompt&)> seen) { onMessage_ = std::move(seen); }
  // Answers still waiting for a question.
  std::size_t PendingAnswers() const { return answers_.size(); }
  // Answers queued for a question that was not asked.
  void DropPendingAnswers() { answers_.clear(); }

  const std::vector<Prompt>& prompts() const { return prompts_; }
  std::size_t CountOf(Kind kind) const;
  void ClearRecord() { prompts_.clear(); }

  bool AskYesNo(QWidget* parent, const QString& title, const QString& text) override;
  Answer AskYesNoCancel(QWidget* parent, const QString& title, const QString& text) override;
  void ShowMessage(QWidget* parent, const QString& title, const QString& text) override;

 private:
  std::deque<Answer> answers_;
  std::vector<Prompt> prompts_;
  UnscriptedHandler onUnscripted_;
  std::function<void(const Prompt&)> onMessage_;
};

}  // namespace valdoria::app
