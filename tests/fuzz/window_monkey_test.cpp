// A monkey at the real windows (offscreen): thousands of random actions — typing random text
// into random boxes, picking media, clicking options and the three buttons, closing either
// window and answering the question at random. Nothing may crash, no box may ever show NaN or
// an infinity, at most one window is visible at any time, and every statement asked for is
// saved (to a temporary folder, through a recording opener) and reads back with python-docx.
// The seed is printed; VALDORIA_MONKEY_SEED and VALDORIA_MONKEY_ACTIONS replay or lengthen a
// run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/forms/app_context.h"
#include "app/forms/form1.h"
#include "app/forms/form2.h"
#include "app/widgets/stale_results.h"
#include "platform/statement_store.h"
#include "tests/app/app_test_support.h"
#include "tests/support/read_docx.h"
#include "tests/support/recording_opener.h"

namespace valdoria::app::testing {
namespace {

unsigned long EnvironmentNumber(const char* name, unsigned long fallback) {
  const QByteArray value = qgetenv(name);
  bool ok = false;
  const unsigned long number = value.toULong(&ok);
  return ok ? number : fallback;
}

// Pieces of typed text. No letter of "nan" or "inf" is among them, so a box that shows either
// word got it from the program.
const char* const kPieces[] = {
    "0",       "1",     "2",      "5",     "9",
    ".",       "-",     "+",      "e",     "E",
    "D",       " ",     ",",      "x",     "<",
    "&",       "中",    "1.6",    "0.05",  "-273",
    "-0.0909", "1e308", "1e-320", "1e400", "99999999999999999999",
    "0.0182",  "22",    "1.4",    "1.13",
};

class Monkey {
 public:
  explicit Monkey(unsigned long seed)
      : random_(seed),
        prompter_([this](const ScriptedPrompter::Prompt& prompt) {
          ADD_FAILURE() << "unscripted question at action " << action_ << ": "
                        << prompt.text.toStdString();
        }),
        store_(folder_.path().toStdString(), &opener_) {
    StartProgram();
  }

  ~Monkey() {
    form2_.reset();
    context_.reset();
    ProcessDeferredDeletes();
  }

  void Act(int action) {
    action_ = action;
    QWidget* window = VisibleWindow();
    ASSERT_NE(window, nullptr) << "no window visible at action " << action;
    const bool inForm2 = window == form2_.get();
    const std::string where = inForm2 ? "Form2 " : "Form1 ";
    // A popup left open by typing (the list's completer) closes at the next click elsewhere.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    switch (Pick(10)) {
      case 0:
      case 1:
      case 2:
        TypeIntoABox(window);
        break;
      case 3:
        if (inForm2) {
          const int entry = Pick(5);
          Note(where + "picks entry " + std::to_string(entry));
          PickEntry(window->findChild<QComboBox*>(QStringLiteral("Combo1")), entry);
        } else {
          ClickAnOption(window);
        }
        break;
      case 4:
        if (inForm2) {
          TypeIntoTheList(window);
        } else {
          ClickAnOption(window);
        }
        break;
      case 5:
      case 6:
        Note(where + "Command1");
        Click(Find<QPushButton>(window, QStringLiteral("Command1")));
        break;
      case 7:
        Note(where + "Command2");
        Click(Find<QPushButton>(window, QStringLiteral("Command2")));
        break;
      case 8:
        PressStatementButton(window, where);
        break;
      case 9:
        CloseWindow(window);
        break;
    }
    CheckState();
    if (::testing::Test::HasFailure()) {
      std::printf("the last actions, up to action %d:\n", action_);
      for (const std::string& line : history_) std::printf("  %s\n", line.c_str());
    }
  }

  // Reads a few of the saved statements back with python-docx.
  void ReadSomeStatements() {
    EXPECT_LE(opener_.opened.size(), statementsAsked_);
    for (std::size_t n = 0; n < opener_.opened.size(); n += opener_.opened.size() / 5 + 1) {
      const nlohmann::json read = valdoria::test::ReadDocx(opener_.opened[n]);
      EXPECT_TRUE(read.contains("paragraphs")) << opener_.opened[n];
    }
  }

  std::size_t statements() const { return opener_.opened.size(); }
  std::size_t messages() const { return prompter_.CountOf(ScriptedPrompter::Kind::Message); }
  int restarts() const { return restarts_; }

 private:
  void Note(std::string line) {
    history_.push_back(std::to_string(action_) + ": " + std::move(line));
    if (history_.size() > 12) history_.pop_front();
  }

  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

  void StartProgram() {
    form2_.reset();
    context_.reset();
    ProcessDeferredDeletes();
    context_ = std::make_unique<AppContext>(prompter_, [this] { ended_ = true; });
    context_->SetStatementTarget(&store_);
    form2_ = std::make_unique<Form2>(*context_);
    form2_->show();
    ended_ = false;
  }

  QWidget* VisibleWindow() const {
    if (form2_ && form2_->isVisible()) return form2_.get();
    Form1* form1 = context_->window<LiquefiedWindowKind>();
    return form1 && form1->isVisible() ? form1 : nullptr;
  }

  QString RandomText() {
    QString text;
    const int pieces = Pick(6);
    for (int n = 0; n < pieces; ++n) text += QString::fromUtf8(kPieces[Pick(std::size(kPieces))]);
    return text;
  }

  void TypeIntoABox(QWidget* window) {
    QList<QLineEdit*> boxes;
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
      if (box->objectName().startsWith(QLatin1String("Text")) && box->isVisible()) boxes << box;
    }
    ASSERT_FALSE(boxes.isEmpty());
    QLineEdit* box = boxes[Pick(boxes.size())];
    const QString text = RandomText();
    Note(window->objectName().toStdString() + " types \"" + text.toStdString() + "\" into " +
         box->objectName().toStdString());
    TypeText(box, text);
  }

  // Replaces the box's text by typing it, as Type does; characters beyond ASCII arrive as an
  // input method delivers them, a key event carrying the text.
  static void TypeText(QLineEdit* box, const QString& text) {
    Type(box, QString());
    for (QChar ch : text) {
      if (ch.unicode() < 0x80) {
        QTest::keyClick(box, ch.toLatin1());
      } else {
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
      }
    }
  }

  void TypeIntoTheList(QWidget* window) {
    QComboBox* combo = window->findChild<QComboBox*>(QStringLiteral("Combo1"));
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(combo->lineEdit(), nullptr);
    const QString text = Pick(2) ? RandomText() : combo->itemText(Pick(combo->count()));
    Note("Form2 types \"" + text.toStdString() + "\" into Combo1, then Tab");
    TypeText(combo->lineEdit(), text);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
  }

  void ClickAnOption(QWidget* window) {
    QList<QRadioButton*> options = window->findChildren<QRadioButton*>();
    ASSERT_FALSE(options.isEmpty());
    QRadioButton* option = options[Pick(options.size())];
    Note("Form1 clicks " + option->objectName().toStdString());
    Click(option);
  }

  // The statement button: a window whose results are marked stale asks first (answered at
  // random), unless nothing calculated is left to state (清除, a stopped calculation), which
  // the button says instead of asking. A statement is saved unless a message said why not or
  // the answer was Cancel.
  void PressStatementButton(QWidget* window, const std::string& where) {
    using Answer = Prompter::Answer;
    const auto* form2 = qobject_cast<Form2*>(window);
    const QLineEdit* result = Find<QLineEdit>(window, form2 ? "Text6" : "Text13");
    const bool asks = result->toolTip() == StaleResults::Tip() &&
                      (form2 == nullptr || form2->MediumIndex() != kMediumNone);
    std::optional<Answer> answer;
    if (asks) {
      answer = std::array{Answer::Yes, Answer::No, Answer::Cancel}[Pick(3)];
      prompter_.QueueAnswer(*answer);
    }
    static const char* const kNames[] = {"Yes", "No", "Cancel"};
    Note(where + "Command3" +
         (answer ? std::string(", answering ") + kNames[static_cast<int>(*answer)] : ""));
    const std::size_t saved = opener_.opened.size();
    const std::size_t shown = messages();
    Click(Find<QPushButton>(window, QStringLiteral("Command3")));
    ++statementsAsked_;
    bool asked = answer.has_value();
    if (asked && prompter_.PendingAnswers() == 1) {
      const auto& prompts = prompter_.prompts();
      ASSERT_FALSE(prompts.empty());
      EXPECT_TRUE(
          prompts.back().text.startsWith(QStringLiteral("尚未计算，没有可写入计算书的结果")))
          << "the statement button asked no question: " << prompts.back().text.toStdString();
      prompter_.DropPendingAnswers();
      asked = false;
    }
    EXPECT_EQ(prompter_.PendingAnswers(), 0u) << "the statement button asked no question";
    if (asked && answer == Answer::Cancel) {
      EXPECT_EQ(opener_.opened.size(), saved) << "a cancelled statement was saved";
    } else if (opener_.opened.size() == saved) {
      EXPECT_GT(messages(), shown) << "a statement asked for was neither saved nor refused";
    }
  }

  void CloseWindow(QWidget* window) {
    const bool yes = Pick(2) == 0;
    Note(window->objectName().toStdString() + " closes, answering " + (yes ? "Yes" : "No"));
    prompter_.QueueAnswer(yes);
    const bool closed = window->close();
    ProcessDeferredDeletes();
    EXPECT_EQ(closed, yes) << "close answered " << (yes ? "Yes" : "No") << " at action " << action_;
    EXPECT_EQ(prompter_.PendingAnswers(), 0u) << "closing asked no question";
    if (ended_) {
      EXPECT_EQ(VisibleWindow(), nullptr)
          << "the program ended with " << VisibleWindow()->objectName().toStdString() << " shown";
      ++restarts_;
      StartProgram();
    }
  }

  void CheckState() {
    int visible = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible() && (qobject_cast<Form1*>(top) || qobject_cast<Form2*>(top))) ++visible;
    }
    EXPECT_LE(visible, 1) << "windows visible at action " << action_;
    QList<QWidget*> windows{form2_.get()};
    if (context_->window<LiquefiedWindowKind>()) windows << context_->window<LiquefiedWindowKind>();
    for (QWidget* window : windows) {
      for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        const QString text = box->text();
        if (text.contains(QLatin1String("nan"), Qt::CaseInsensitive) ||
            text.contains(QLatin1String("inf"), Qt::CaseInsensitive)) {
          ADD_FAILURE() << window->objectName().toStdString() << " "
                        << box->objectName().toStdString() << " shows \"" << text.toStdString()
                        << "\" at action " << action_;
        }
      }
    }
    const auto& prompts = prompter_.prompts();
    for (std::size_t n = checkedPrompts_; n < prompts.size(); ++n) {
      EXPECT_FALSE(prompts[n].text.contains(QLatin1String("nan"), Qt::CaseInsensitive) ||
                   prompts[n].text.contains(QLatin1String("inf"), Qt::CaseInsensitive))
          << prompts[n].text.toStdString();
    }
    checkedPrompts_ = prompts.size();
  }

  std::mt19937 random_;
  QTemporaryDir folder_;
  ScriptedPrompter prompter_;
  RecordingOpener opener_;
  StatementStore store_;
  std::unique_ptr<AppContext> context_;
  std::unique_ptr<Form2> form2_;
  bool ended_ = false;
  int action_ = 0;
  int restarts_ = 0;
  std::size_t statementsAsked_ = 0;
  std::size_t checkedPrompts_ = 0;
  std::deque<std::string> history_;
};

TEST(WindowMonkeyTest, RandomActionsNeverCrashOrShowNonFiniteNumbers) {
  const unsigned long seed = EnvironmentNumber("VALDORIA_MONKEY_SEED", 20240609);
  const int actions = static_cast<int>(EnvironmentNumber("VALDORIA_MONKEY_ACTIONS", 3000));
  std::printf("monkey seed %lu, %d actions (VALDORIA_MONKEY_SEED=%lu repeats this run)\n", seed,
              actions, seed);
  Monkey monkey(seed);
  for (int action = 0; action < actions && !::testing::Test::HasFailure(); ++action) {
    monkey.Act(action);
  }
  monkey.ReadSomeStatements();
  std::printf("%zu statements, %zu messages, %d program restarts\n", monkey.statements(),
              monkey.messages(), monkey.restarts());
}

}  // namespace
}  // namespace valdoria::app::testing

namespace valdoria::app::testing {
namespace {

// Found by the monkey: an entry's text typed into the list ran the list's Click handler as
// soon as the typing ended (Qt takes a matching text as an activation when the list's text
// loses the focus), so the windows switched without a pick, and closing Form2 with Yes put it
// back on the screen at once.
TEST_F(AppTest, TypingAnEntrysTextIntoTheListPicksNothing) {
  auto typeIntoTheList = [&](const char* text) {
    QLineEdit* listText = Combo1()->lineEdit();
    ASSERT_NE(listText, nullptr);
    Type(listText, QString());
    for (QChar ch : QString::fromUtf8(text)) {
      QTest::sendKeyEvent(QTest::Click, listText, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
  };
  form2_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form2_.get()));
  PickMedium(kAir);
  // Opening the list takes the focus from its text, which ends the typing.
  typeIntoTheList("液化气体");
  Combo1()->showPopup();
  Combo1()->hidePopup();
  EXPECT_TRUE(form2_->isVisible());
  EXPECT_FALSE(context_.window<LiquefiedWindowKind>() &&
               context_.window<LiquefiedWindowKind>()->isVisible());
  EXPECT_EQ(form2_->MediumIndex(), kMediumNone) << "the text is not the picked entry";

  typeIntoTheList("氮气");
  prompter_.QueueAnswer(true);
  EXPECT_TRUE(form2_->close());
  ProcessDeferredDeletes();
  EXPECT_EQ(endRequests_, 1);
  EXPECT_FALSE(form2_->isVisible()) << "closing with Yes left the gas window shown";
  EXPECT_FALSE(context_.window<LiquefiedWindowKind>() &&
               context_.window<LiquefiedWindowKind>()->isVisible());
}

}  // namespace
}  // namespace valdoria::app::testing
