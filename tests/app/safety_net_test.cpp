// The windows' safety net as a user meets it: full-width digits and invisible characters typed
// or pasted into a box, results marked stale once the window changes after 计算, the question
// before a statement of such results, the refusal of a statement with nothing calculated, and
// the footer that shows the whole first note.
#include <QClipboard>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QPalette>
#include <QTemporaryDir>

#include "app/widgets/prompter.h"
#include "app/widgets/review_footer.h"
#include "app/widgets/stale_results.h"
#include "app/widgets/statement_controls.h"
#include "platform/statement_store.h"
#include "tests/app/app_test_support.h"
#include "tests/support/read_docx.h"
#include "tests/support/recording_opener.h"

namespace valdoria::app::testing {
namespace {

using Answer = Prompter::Answer;

// Types text through the input method, one character at a time, as a Chinese input method
// commits what it composed (QTest's key clicks know ASCII only).
void Commit(QLineEdit* box, const QString& text) {
  box->setFocus();
  for (const QChar c : text) {
    QInputMethodEvent event;
    event.setCommitString(QString(c));
    QApplication::sendEvent(box, &event);
  }
}

// Replaces the box's text through the input method.
void TypeIme(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  Commit(box, text);
}

class SafetyNetTest : public AppTest {
 protected:
  SafetyNetTest() : store_(folder_.path().toStdString(), &opener_) {
    context_.SetStatementTarget(&store_);
  }
  ~SafetyNetTest() override { context_.SetStatementTarget(nullptr); }

  void TypeAir(const char* p) {
    PickMedium(kAir);
    Type(F2<QLineEdit>("Text1"), QString::fromUtf8(p));
    Type(F2<QLineEdit>("Text2"), QStringLiteral("20"));
    Type(F2<QLineEdit>("Text3"), QStringLiteral("50"));
    Type(F2<QLineEdit>("Text4"), QStringLiteral("15"));
  }
  int Statements() const {
    return static_cast<int>(
        QDir(folder_.path()).entryList({QStringLiteral("*.docx")}, QDir::Files).size());
  }
  std::vector<std::string> LastStatementTexts() const {
    std::vector<std::string> texts;
    if (opener_.opened.empty()) return texts;
    const nlohmann::json read = test::ReadDocx(opener_.opened.back());  // kept for the loop
    for (const auto& paragraph : read["paragraphs"]) {
      texts.push_back(paragraph["text"]);
    }
    return texts;
  }
  static bool LooksStale(const QLineEdit* box) {
    return box->toolTip() == StaleResults::Tip() &&
           box->palette().color(QPalette::Active, QPalette::Text) != QColor(Qt::black);
  }

  QTemporaryDir folder_;
  RecordingOpener opener_;
  StatementStore store_;
};

TEST_F(SafetyNetTest, FullWidthDigitsAndInvisibleCharactersBecomeWhatTheBoxShows) {
  PickMedium(kAir);
  QLineEdit* p = F2<QLineEdit>("Text1");
  TypeIme(p, QStringLiteral("１．６"));
  EXPECT_EQ(p->text(), QStringLiteral("1.6"));
  EXPECT_EQ(p->cursorPosition(), 3);

  // A zero-width space typed in the middle: the cursor stays after what was typed before it.
  QLineEdit* t = F2<QLineEdit>("Text2");
  Type(t, QStringLiteral("25"));
  t->setCursorPosition(1);
  Commit(t, QString(QChar(0x200B)) + QStringLiteral("０"));
  EXPECT_EQ(t->text(), QStringLiteral("205"));
  EXPECT_EQ(t->cursorPosition(), 2);

  // Pasted from a document: a byte-order mark, a soft hyphen and a word processor's minus.
  QLineEdit* d = F2<QLineEdit>("Text3");
  d->setFocus();
  QGuiApplication::clipboard()->setText(QStringLiteral("\uFEFF５\u00AD０"));
  QTest::keyClick(d, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(d->text(), QStringLiteral("50"));
  QLineEdit* v = F2<QLineEdit>("Text4");
  TypeIme(v, QStringLiteral("１５"));

  const GasCase c = form2_->CaseOf();
  EXPECT_EQ(c.designPressure, "1.6");
  EXPECT_EQ(c.designTemperature, "205");
  EXPECT_EQ(c.pipeInnerDiameter, "50");
  EXPECT_EQ(c.inletVelocity, "15");
  Click(F2("Command1"));
  EXPECT_EQ(Messages(), 0u);
  EXPECT_TRUE(form2_->notes().empty());

  // The list's edit field, and Form1's boxes.
  QLineEdit* list = Combo1()->lineEdit();
  list->setFocus();
  list->selectAll();
  Commit(list, QStringLiteral("空\u200D气"));
  EXPECT_EQ(form2_->CaseOf().mediumText, "空气");
  Form1* form1 = OpenForm1();
  ASSERT_NE(form1, nullptr);
  TypeIme(F1<QLineEdit>("Text7"), QStringLiteral("０．９\u2060"));
  EXPECT_EQ(form1->CaseOf().compressibility, "0.9");
}

// A box added to the window after it was built (as further inputs are) is filtered too.
TEST_F(SafetyNetTest, ABoxAddedLaterIsFilteredOnceItHasTheFocus) {
  form2_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form2_.get()));
  auto* added = new QLineEdit(F2("Frame1"));
  added->show();
  TypeIme(added, QStringLiteral("－１２"));
  EXPECT_EQ(added->text(), QStringLiteral("-12"));
}

TEST_F(SafetyNetTest, AnyChangeAfterCalculatingMarksTheResultsStaleUntilTheNext) {
  QLineEdit* ws = F2<QLineEdit>("Text6");
  TypeAir("1.0");
  EXPECT_FALSE(LooksStale(ws)) << "marked before any calculation";
  Click(F2("Command1"));
  const QPalette fresh = ws->palette();
  EXPECT_FALSE(LooksStale(ws));

  // A box, the list, and controls the window did not have when it was built.
  auto* addedBox = new QLineEdit(F2("Frame1"));
  auto* addedOption = new QRadioButton(F2("Frame1"));
  auto* addedList = new QComboBox(F2("Frame1"));
  addedList->addItems({QStringLiteral("a"), QStringLiteral("b")});
  const std::vector<std::function<void()>> changes = {
      [&] { Type(F2<QLineEdit>("Text1"), QStringLiteral("1.6")); },
      [&] { PickMedium(kNitrogen); },
      [&] { addedBox->setText(QStringLiteral("x")); },
      [&] { addedOption->click(); },
      [&] { addedList->setCurrentIndex(1); },
  };
  for (std::size_t n = 0; n < changes.size(); ++n) {
    TypeAir("1.0");
    Click(F2("Command1"));
    ASSERT_FALSE(LooksStale(ws)) << n;
    changes[n]();
    EXPECT_TRUE(LooksStale(ws)) << "change " << n;
    EXPECT_TRUE(LooksStale(F2<QLineEdit>("Text8"))) << "change " << n;
  }
  TypeAir("1.0");
  Click(F2("Command1"));
  EXPECT_FALSE(LooksStale(ws));
  EXPECT_EQ(ws->palette(), fresh);
  EXPECT_TRUE(ws->toolTip().isEmpty());

  // 清除 leaves nothing calculated to mark: the empty results are not grey, and stay so while
  // the next vessel is typed, until its 计算.
  Click(F2("Command2"));
  EXPECT_FALSE(LooksStale(ws));
  EXPECT_TRUE(ws->toolTip().isEmpty());
  Type(F2<QLineEdit>("Text1"), QStringLiteral("1.6"));
  EXPECT_FALSE(LooksStale(ws));
  TypeAir("1.0");
  Click(F2("Command1"));
  Type(F2<QLineEdit>("Text1"), QStringLiteral("1.6"));
  EXPECT_TRUE(LooksStale(ws)) << "the next calculation is marked again";

  // Form1: an option button.
  OpenForm1();
  const char* const texts[] = {"1.6", "50", "10", "2", "44", "1.13", "0.9", "350", "1"};
  for (int n = 0; n < 9; ++n) {
    Type(F1<QLineEdit>(("Text" + std::to_string(n + 1)).c_str()), QString::fromUtf8(texts[n]));
  }
  Click(F1("Command1"));
  EXPECT_FALSE(LooksStale(F1<QLineEdit>("Text14")));
  Click(F1("Option3"));
  EXPECT_TRUE(LooksStale(F1<QLineEdit>("Text14")));
}

// 是 calculates again and writes a statement without a change note; 否 writes the boxes as they
// stand with the note (see the statement tests); 取消 writes nothing. One question each time.
TEST_F(SafetyNetTest, StaleResultsAskOnceBeforeAStatement) {
  TypeAir("1.0");
  Click(F2("Command1"));
  const QString before = F2<QLineEdit>("Text6")->text();
  Type(F2<QLineEdit>("Text1"), QStringLiteral("1.6"));

  prompter_.QueueAnswer(Answer::Cancel);
  Click(F2("Command3"));
  EXPECT_EQ(Questions(), 1u);
  EXPECT_EQ(Statements(), 0);
  EXPECT_EQ(F2<QLineEdit>("Text6")->text(), before);

  prompter_.QueueAnswer(Answer::Yes);
  Click(F2("Command3"));
  EXPECT_EQ(Questions(), 2u);
  EXPECT_EQ(Messages(), 0u);
  EXPECT_NE(F2<QLineEdit>("Text6")->text(), before);
  EXPECT_FALSE(LooksStale(F2<QLineEdit>("Text8")));
  ASSERT_EQ(Statements(), 1);
  for (const std::string& text : LastStatementTexts()) {
    EXPECT_EQ(text.find("上次计算"), std::string::npos) << text;
  }
  const ScriptedPrompter::Prompt& question = prompter_.prompts()[0];
  EXPECT_EQ(question.title, QStringLiteral("Valdoria软件V2.0"));
  EXPECT_TRUE(question.text.contains(QStringLiteral("是否先重新计算，再生成计算书？")));

  // Fresh results: no question.
  Click(F2("Command3"));
  EXPECT_EQ(Questions(), 2u);
  EXPECT_EQ(Statements(), 2);

  // 是 with inputs that stop the calculation: its message, no statement.
  Type(F2<QLineEdit>("Text1"), QString());
  prompter_.QueueAnswer(Answer::Yes);
  Click(F2("Command3"));
  ASSERT_EQ(Messages(), 1u);
  EXPECT_EQ(prompter_.prompts().back().text,
            QStringLiteral("计算失败：设计压力P为空（按0计算），计算无法进行：请填写设计压力P。"));
  EXPECT_EQ(F2<QLineEdit>("Text8")->text(), QString());
  EXPECT_EQ(Statements(), 2);
}

TEST_F(SafetyNetTest, NothingCalculatedOrNoMediumIsOneMessageAndNoStatement) {
  struct Row {
    const char* name;
    std::function<void()> before;
    const char* message;
  };
  const Row rows[] = {
      {"nothing picked", [] {},
       "尚未选择介质，没有可写入计算书的结果：请先在“介质”中选择介质并按“计算”，再生成计算书。"},
      {"picked, not calculated", [&] { TypeAir("1.0"); },
       "尚未计算，没有可写入计算书的结果：请先按“计算”，再生成计算书。"},
      {"calculated, then the list's text typed over",
       [&] {
         Click(F2("Command1"));
         QLineEdit* list = Combo1()->lineEdit();
         list->setFocus();
         list->selectAll();
         Commit(list, QStringLiteral("氦气"));
       },
       "尚未选择介质，没有可写入计算书的结果：请先在“介质”中选择介质并按“计算”，再生成计算书。"},
      // Stale after 清除, yet there is nothing to state: no question whose 否 writes a blank
      // statement.
      {"calculated, then 清除",
       [&] {
         TypeAir("1.0");
         Click(F2("Command1"));
         Click(F2("Command2"));
       },
       "尚未计算，没有可写入计算书的结果：请先按“计算”，再生成计算书。"},
      {"calculated, then a calculation that stopped",
       [&] {
         TypeAir("1.0");
         Click(F2("Command1"));
         Type(F2<QLineEdit>("Text1"), QString());
         Click(F2("Command1"));  // its stop message
         prompter_.ClearRecord();
       },
       "尚未计算，没有可写入计算书的结果：请先按“计算”，再生成计算书。"},
  };
  // 另存为… says the same before it asks for a file, and writes nothing.
  QTemporaryDir chosen;
  int asked = 0;
  SetSaveAsChooser([&](QWidget*, const QString&) {
    ++asked;
    return QDir(chosen.path()).filePath(QStringLiteral("另存.docx"));
  });
  auto* controls = form2_->findChild<StatementControls*>();
  ASSERT_NE(controls, nullptr);
  for (const Row& row : rows) {
    prompter_.ClearRecord();
    row.before();
    Click(F2("Command3"));
    ASSERT_EQ(prompter_.prompts().size(), 1u) << row.name;
    EXPECT_EQ(prompter_.prompts()[0].kind, ScriptedPrompter::Kind::Message) << row.name;
    EXPECT_EQ(prompter_.prompts()[0].text, QString::fromUtf8(row.message)) << row.name;
    EXPECT_EQ(Statements(), 0) << row.name;

    prompter_.ClearRecord();
    controls->saveAsAction()->trigger();
    ASSERT_EQ(prompter_.prompts().size(), 1u) << row.name;
    EXPECT_EQ(prompter_.prompts()[0].text,
              QString::fromUtf8(row.message)
                  .replace(QStringLiteral("生成计算书"), QStringLiteral("另存计算书")))
        << row.name;
    EXPECT_EQ(asked, 0) << row.name;
    EXPECT_TRUE(QDir(chosen.path()).isEmpty(QDir::Files)) << row.name;
  }
  SetSaveAsChooser({});
  // Form1 before its first calculation.
  OpenForm1();
  prompter_.ClearRecord();
  Click(F1("Command3"));
  ASSERT_EQ(prompter_.prompts().size(), 1u);
  EXPECT_EQ(prompter_.prompts()[0].text,
            QStringLiteral("尚未计算，没有可写入计算书的结果：请先按“计算”，再形成计算书。"));
  EXPECT_EQ(Statements(), 0);
  prompter_.ClearRecord();
  auto* form1Controls = context_.window<LiquefiedWindowKind>()->findChild<StatementControls*>();
  ASSERT_NE(form1Controls, nullptr);
  SetSaveAsChooser([&](QWidget*, const QString&) {
    ++asked;
    return QString();
  });
  form1Controls->saveAsAction()->trigger();
  ASSERT_EQ(prompter_.prompts().size(), 1u);
  EXPECT_EQ(prompter_.prompts()[0].text,
            QStringLiteral("尚未计算，没有可写入计算书的结果：请先按“计算”，再另存计算书。"));
  EXPECT_EQ(asked, 0);
  SetSaveAsChooser({});
}

// The footer shows the whole first note, wrapped within the strip between the frames and the
// window's bottom edge; the credit line comes back in its place.
TEST_F(SafetyNetTest, FooterShowsTheWholeFirstNoteBelowTheFrames) {
  const auto check = [](QWidget* window, QLabel* footer, const std::vector<CaseNote>& notes) {
    ASSERT_FALSE(notes.empty());
    const QString headline = ReviewFooter::Headline(notes);
    EXPECT_GT(headline.size(), 120) << "not a long note";
    EXPECT_EQ(footer->text(), headline);
    EXPECT_TRUE(footer->wordWrap());
    const QRect place = footer->geometry();
    EXPECT_LE(place.bottom(), window->height() - 1);
    for (QGroupBox* frame : window->findChildren<QGroupBox*>()) {
      if (frame->parentWidget() == window) {
        EXPECT_FALSE(frame->geometry().intersects(place)) << frame->objectName().toStdString();
      }
    }
    const QRect needed = QFontMetrics(footer->font())
                             .boundingRect(QRect(0, 0, place.width(), 1 << 20),
                                           Qt::AlignLeft | Qt::TextWordWrap, headline);
    EXPECT_LE(needed.height(), place.height()) << "the note does not fit its strip";
    EXPECT_GE(footer->font().pointSizeF(), 7.5);
  };
  QLabel* footer2 = F2<QLabel>("Label14");
  const QRect credit2 = footer2->geometry();
  const QString creditText = footer2->text();
  // Steam with the specific volume typed for its density: the longest kind of note.
  PickMedium(kSteam);
  Type(F2<QLineEdit>("Text1"), QStringLiteral("1.0"));
  Type(F2<QLineEdit>("Text2"), QStringLiteral("180"));
  Type(F2<QLineEdit>("Text3"), QStringLiteral("100"));
  Type(F2<QLineEdit>("Text4"), QStringLiteral("25"));
  Type(F2<QLineEdit>("Text5"), QStringLiteral("4.68"));
  Click(F2("Command1"));
  check(form2_.get(), footer2, form2_->notes());
  TypeAir("1.0");
  Click(F2("Command1"));
  EXPECT_EQ(footer2->text(), creditText);
  EXPECT_EQ(footer2->geometry(), credit2);

  // Form1: an insulated vessel with λ typed in W/(m·K).
  Form1* form1 = OpenForm1();
  ASSERT_NE(form1, nullptr);
  Click(F1("Option1"));
  Click(F1("Option6"));
  const char* const texts[] = {"2.16", "50", "12", "2.6", "17.03", "1.31", "0.9", "1100"};
  for (int n = 0; n < 8; ++n) {
    Type(F1<QLineEdit>(("Text" + std::to_string(n + 1)).c_str()), QString::fromUtf8(texts[n]));
  }
  Type(F1<QLineEdit>("Text11"), QStringLiteral("80"));
  Type(F1<QLineEdit>("Text12"), QStringLiteral("0.056"));
  Click(F1("Command1"));
  check(form1, F1<QLabel>("Label32"), context_.kept<LiquefiedWindowKind>().last.notes);
}

}  // namespace
}  // namespace valdoria::app::testing
