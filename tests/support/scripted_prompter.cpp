#include "scripted_prompter.h"

#include <QGuiApplication>
#include <algorithm>
#include <utility>

namespace valdoria::app {

ScriptedPrompter::ScriptedPrompter()
    : ScriptedPrompter([](const Prompt& prompt) {
        qFatal("ScriptedPrompter: no scripted answer for the question \"%s\" (title \"%s\")",
               qPrintable(prompt.text), qPrintable(prompt.title));
      }) {}

ScriptedPrompter::ScriptedPrompter(UnscriptedHandler onUnscripted)
    : onUnscripted_(std::move(onUnscripted)) {}

std::size_t ScriptedPrompter::CountOf(Kind kind) const {
  return static_cast<std::size_t>(std::count_if(
      prompts_.begin(), prompts_.end(), [kind](const Prompt& p) { return p.kind == kind; }));
}

bool ScriptedPrompter::AskYesNo(QWidget*, const QString& title, const QString& text) {
  prompts_.push_back({Kind::Question, title, text});
  if (answers_.empty()) {
    onUnscripted_(prompts_.back());
    return false;
  }
  const Answer answer = answers_.front();
  answers_.pop_front();
  return answer == Answer::Yes;
}

Prompter::Answer ScriptedPrompter::AskYesNoCancel(QWidget*, const QString& title,
                                                  const QString& text) {
  prompts_.push_back({Kind::Question, title, text});
  if (answers_.empty()) {
    onUnscripted_(prompts_.back());
    return Answer::Cancel;
  }
  const Answer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

// An empty title shows the application's default caption, as the message box does.
void ScriptedPrompter::ShowMessage(QWidget*, const QString& title, const QString& text) {
  const QString caption = title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
  prompts_.push_back({Kind::Message, caption, text});
  if (onMessage_) onMessage_(prompts_.back());
}

}  // namespace valdoria::app
