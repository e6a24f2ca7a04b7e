// Reopening a case from its statement in the real windows: the statement is made in the window
// (boxes typed, hidden ones too, 计算, 生成计算书), the window is changed, and the statement is
// opened again through OpenStatementCase (as `valdoria FILE.docx` does), a drop, or Ctrl+O.
#include "app/session/case_opening.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/statement_store.h"
#include "tests/app/app_test_support.h"
#include "tests/support/recording_opener.h"

namespace valdoria::app::testing {
namespace {

class CaseOpeningTest : public AppTest {
 protected:
  CaseOpeningTest() : store_(folder_.path().toStdString(), &opener_) {
    context_.SetStatementTarget(&store_);
  }
  ~CaseOpeningTest() override {
    context_.SetStatementTarget(nullptr);
    SetStatementChooser({});
  }

  // The file the last statement button press saved.
  QString LastStatement() const {
    EXPECT_FALSE(opener_.opened.empty());
    return opener_.opened.empty() ? QString() : QString::fromStdString(opener_.opened.back());
  }

  // The other gas, with a steam density typed while steam was picked (a hidden box then).
  QString MakeOtherGasStatement() {
    PickMedium(kSteam);
    Type(F2<QLineEdit>("Text5"), QStringLiteral("8.5"));
    PickMedium(kOtherGas);
    Type(F2<QLineEdit>("Text1"), QStringLiteral("1.6"));
    Type(F2<QLineEdit>("Text2"), QStringLiteral(" 50"));  // a blank as typed
    Type(F2<QLineEdit>("Text3"), QStringLiteral("100"));
    Type(F2<QLineEdit>("Text4"), QStringLiteral("20"));
    Type(F2<QLineEdit>("Text9"), QStringLiteral("0.98"));
    Type(F2<QLineEdit>("Text10"), QStringLiteral("44"));
    Type(F2<QLineEdit>("Text11"), QStringLiteral("1.3"));
    Type(F2<QLineEdit>("Text12"), QStringLiteral("1.98"));
    Click(F2("Command1"));
    computedWs_ = F2<QLineEdit>("Text6")->text();
    Click(F2("Command3"));
    EXPECT_EQ(Messages(), 0u);
    return LastStatement();
  }

  QString MakeInsulatedSphereStatement() {
    Form1* form1 = OpenForm1();
    EXPECT_NE(form1, nullptr);
    Click(F1("Option4"));
    Click(F1("Option6"));
    const char* const texts[] = {"1.6", "50", "10", "2", "44", "1.13", "0.9", "300"};
    for (int n = 0; n < 8; ++n) {
      Type(F1<QLineEdit>(QStringLiteral("Text%1").arg(n + 1).toUtf8().constData()),
           QString::fromUtf8(texts[n]));
    }
    Type(F1<QLineEdit>("Text11"), QStringLiteral("50"));
    Type(F1<QLineEdit>("Text12"), QStringLiteral("0.2"));
    Click(F1("Command1"));
    liquefiedWs_ = F1<QLineEdit>("Text13")->text();
    EXPECT_FALSE(liquefiedWs_.isEmpty());
    Click(F1("Command3"));
    EXPECT_EQ(Messages(), 0u);
    return LastStatement();
  }

  void CloseForm1() {
    prompter_.QueueAnswer(true);
    context_.window<LiquefiedWindowKind>()->close();
    ProcessDeferredDeletes();
  }

  // Every box of a window with its text, and what is shown.
  static QStringList StateOf(QWidget* window) {
    QStringList state;
    for (QWidget* control : ControlsOf(window)) {
      QString text;
      if (auto* edit = qobject_cast<QLineEdit*>(control)) text = edit->text();
      if (auto* combo = qobject_cast<QComboBox*>(control)) text = combo->currentText();
      if (auto* option = qobject_cast<QRadioButton*>(control))
        text = option->isChecked() ? "*" : "";
      state << control->objectName() + "=" + text + (control->isHidden() ? " hidden" : "");
    }
    state << QStringLiteral("window shown=%1").arg(window->isVisible());
    return state;
  }

  // A copy of a statement edited by the verify tests' fixture script (edit-text, edit-case).
  QString Edited(const QString& statement, const char* kind, const QString& old,
                 const QString& replacement) {
    const QString target = folder_.filePath(QStringLiteral("edited.docx"));
    QFile::remove(target);
    QProcess process;
    process.start(QStringLiteral(VALDORIA_PYTHON3),
                  {QStringLiteral(VALDORIA_FIXTURES), QString::fromLatin1(kind), statement, target,
                   old, replacement});
    EXPECT_TRUE(process.waitForFinished(60000) && process.exitCode() == 0)
        << process.readAllStandardError().toStdString();
    return target;
  }

  static void Drop(QWidget* target, const QString& path) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    mime.setText(path);  // file managers offer the path as text too
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted()) << "the drag was not accepted";
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  }

  QTemporaryDir folder_;
  RecordingOpener opener_;
  StatementStore store_;
  QString computedWs_;
  QString liquefiedWs_;
};

TEST_F(CaseOpeningTest, GasCaseComesBackWithEveryBoxAsTypedAndComputed) {
  const QString statement = MakeOtherGasStatement();
  // Another case in the window: air, every box cleared, a result typed over.
  Click(F2("Command2"));
  PickMedium(kAir);
  Type(F2<QLineEdit>("Text6"), QStringLiteral("1"));

  ASSERT_TRUE(OpenStatementCase(context_, statement, form2_.get()));
  EXPECT_EQ(Messages(), 0u);
  EXPECT_EQ(Combo1()->currentIndex(), kOtherGas);
  EXPECT_EQ(form2_->MediumIndex(), kOtherGas);
  EXPECT_EQ(F2<QLineEdit>("Text2")->text(), QStringLiteral(" 50"));
  EXPECT_EQ(F2<QLineEdit>("Text5")->text(), QStringLiteral("8.5"));  // hidden, as typed
  EXPECT_FALSE(Shown(F2("Text5")));
  EXPECT_TRUE(Shown(F2("Text12")));
  EXPECT_EQ(F2<QLineEdit>("Text10")->text(), QStringLiteral("44"));
  EXPECT_EQ(F2<QLineEdit>("Text12")->text(), QStringLiteral("1.98"));
  // 计算 ran: the results are the calculation's, not what the boxes held.
  EXPECT_EQ(F2<QLineEdit>("Text6")->text(), computedWs_);
  EXPECT_FALSE(F2<QLineEdit>("Text8")->text().isEmpty());
  EXPECT_EQ(form2_->variables().k.TextForm(), "1.3");
  EXPECT_TRUE(form2_->isVisible());
}

TEST_F(CaseOpeningTest, LiquefiedCaseDroppedOnTheGasWindowOpensForm1) {
  const QString statement = MakeInsulatedSphereStatement();
  CloseForm1();
  ASSERT_TRUE(form2_->isVisible());
  PickMedium(kAir);

  Drop(F2("Text1"), statement);  // onto a box: the box must not take the path as text
  EXPECT_EQ(Messages(), 0u);
  EXPECT_TRUE(F2<QLineEdit>("Text1")->text().isEmpty());
  Form1* form1 = context_.window<LiquefiedWindowKind>();
  ASSERT_NE(form1, nullptr);
  EXPECT_TRUE(form1->isVisible());
  EXPECT_FALSE(form2_->isVisible());
  EXPECT_EQ(Combo1()->currentIndex(), kLiquefied);
  EXPECT_TRUE(F1<QRadioButton>("Option4")->isChecked());
  EXPECT_TRUE(F1<QRadioButton>("Option6")->isChecked());
  EXPECT_FALSE(Shown(F1("Text9")));
  EXPECT_TRUE(Shown(F1("Text11")));
  EXPECT_EQ(F1<QLineEdit>("Text11")->text(), QStringLiteral("50"));
  EXPECT_EQ(F1<QLineEdit>("Text12")->text(), QStringLiteral("0.2"));
  EXPECT_EQ(F1<QLineEdit>("Text13")->text(), liquefiedWs_);
}

TEST_F(CaseOpeningTest, CtrlOInForm1OpensAGasCaseInForm2) {
  const QString gas = MakeOtherGasStatement();
  MakeInsulatedSphereStatement();
  Form1* form1 = context_.window<LiquefiedWindowKind>();
  ASSERT_TRUE(form1 && form1->isVisible());
  QWidget* asked = nullptr;
  SetStatementChooser([&](QWidget* parent) {
    asked = parent;
    return gas;
  });
  form1->activateWindow();
  QTest::keyClick(F1("Text1"), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(asked, form1);
  EXPECT_EQ(Messages(), 0u);
  EXPECT_FALSE(form1->isVisible());
  EXPECT_TRUE(form2_->isVisible());
  EXPECT_EQ(Combo1()->currentIndex(), kOtherGas);
  EXPECT_EQ(F2<QLineEdit>("Text6")->text(), computedWs_);

  // A cancelled dialog changes nothing.
  const QStringList before = StateOf(form2_.get());
  SetStatementChooser([](QWidget*) { return QString(); });
  QTest::keyClick(F2("Text1"), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(StateOf(form2_.get()), before);
}

TEST_F(CaseOpeningTest, AnEditedStatementSaysHowInOneMessageBeforeTheBoxesAreFilled) {
  const QString edited =
      Edited(MakeOtherGasStatement(), "edit-text", computedWs_, QStringLiteral("1.000"));
  Click(F2("Command2"));
  PickMedium(kAir);
  // What the window held while the message was shown.
  QString pressureThen = QStringLiteral("(no message)");
  int mediumThen = -2;
  prompter_.OnMessage([&](const ScriptedPrompter::Prompt&) {
    pressureThen = F2<QLineEdit>("Text1")->text();
    mediumThen = Combo1()->currentIndex();
  });

  ASSERT_TRUE(OpenStatementCase(context_, edited, form2_.get()));
  prompter_.OnMessage({});
  ASSERT_EQ(Messages(), 1u);
  const QString text = prompter_.prompts().back().text;
  EXPECT_TRUE(
      text.startsWith(QStringLiteral("“edited.docx”与其中的案例不一致，下面按案例重新计算：\n"
                                     "不一致：计算书的文字在生成之后被改动过")))
      << text.toStdString();
  EXPECT_TRUE(
      text.contains(QStringLiteral("安全泄放量Ws：计算书中为1.000，按输入计算为") + computedWs_))
      << text.toStdString();
  EXPECT_EQ(pressureThen, QString());
  EXPECT_EQ(mediumThen, kAir);
  // Then the case is opened and computed as ever.
  EXPECT_EQ(Combo1()->currentIndex(), kOtherGas);
  EXPECT_EQ(F2<QLineEdit>("Text1")->text(), QStringLiteral("1.6"));
  EXPECT_EQ(F2<QLineEdit>("Text6")->text(), computedWs_);
}

TEST_F(CaseOpeningTest, ACaseThatCannotBeReadWholeChangesNothing) {
  // Text2 recorded as a second Text1: applying it would fill Text1 twice and Text2 not at all.
  const QString damaged =
      Edited(MakeOtherGasStatement(), "edit-case", QStringLiteral("name=\"Text2\""),
             QStringLiteral("name=\"Text1\""));
  Click(F2("Command2"));
  PickMedium(kAir);
  const QStringList before = StateOf(form2_.get());
  prompter_.ClearRecord();
  EXPECT_FALSE(OpenStatementCase(context_, damaged, form2_.get()));
  ASSERT_EQ(Messages(), 1u);
  EXPECT_EQ(
      prompter_.prompts().back().text,
      QStringLiteral("无法打开“edited.docx”：计算书中的案例无法读取：输入框“Text1”出现了两次。"));
  EXPECT_EQ(StateOf(form2_.get()), before);
}

TEST_F(CaseOpeningTest, AFileThatIsNotAStatementGivesOneMessageAndChangesNothing) {
  MakeOtherGasStatement();
  const QStringList before = StateOf(form2_.get());
  const QString foreign = folder_.filePath(QStringLiteral("brief.docx"));
  QFile file(foreign);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a zip at all");
  file.close();
  const QString missing = folder_.filePath(QStringLiteral("missing.docx"));

  for (const QString& path : {foreign, missing}) {
    prompter_.ClearRecord();
    EXPECT_FALSE(OpenStatementCase(context_, path, form2_.get()));
    ASSERT_EQ(Messages(), 1u) << path.toStdString();
    const QString text = prompter_.prompts().back().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("无法打开“%1”：").arg(QFileInfo(path).fileName())))
        << text.toStdString();
    EXPECT_EQ(StateOf(form2_.get()), before);
  }
  // Dropped: the same single message.
  prompter_.ClearRecord();
  Drop(form2_.get(), foreign);
  EXPECT_EQ(Messages(), 1u);
  EXPECT_EQ(StateOf(form2_.get()), before);
}

// Relief conditions: a statement with stated conditions, and a steam density 计算 filled,
// reopens consistent (no message) with the group and the box as they were, computing the same.
TEST_F(CaseOpeningTest, StatedReliefConditionsComeBackAndComputeTheSame) {
  PickMedium(kSteam);
  for (const auto& [box, text] : {std::pair{"Text1", "1.0"},
                                  {"Text2", "180"},
                                  {"Text3", "50"},
                                  {"Text4", "20"},
                                  {"DischargeCoefficient", "0.7"},
                                  {"OutletPressure", "0.15"},
                                  {"SetPressure", "0.95"}}) {
    Type(F2<QLineEdit>(box), QString::fromUtf8(text));
  }
  Click(F2("Command1"));
  const QString density = F2<QLineEdit>("Text5")->text();
  const QString ws = F2<QLineEdit>("Text6")->text();
  ASSERT_FALSE(density.isEmpty());
  Click(F2("Command3"));
  ASSERT_EQ(Messages(), 0u);
  const QString statement = LastStatement();

  Click(F2("Command2"));
  for (const char* box : {"DischargeCoefficient", "OutletPressure", "SetPressure"}) {
    Type(F2<QLineEdit>(box), QString());
  }
  ASSERT_TRUE(OpenStatementCase(context_, statement, form2_.get()));
  EXPECT_EQ(Messages(), 0u);
  EXPECT_EQ(F2<QLineEdit>("DischargeCoefficient")->text(), QStringLiteral("0.7"));
  EXPECT_EQ(F2<QLineEdit>("OutletPressure")->text(), QStringLiteral("0.15"));
  EXPECT_EQ(F2<QLineEdit>("SetPressure")->text(), QStringLiteral("0.95"));
  EXPECT_EQ(F2<QLineEdit>("Text5")->text(), density);
  EXPECT_TRUE(form2_->CaseOf().steamDensityFromIf97);
  EXPECT_EQ(F2<QLineEdit>("Text6")->text(), ws);

  // The liquefied-gas window's known rate.
  Form1* form1 = OpenForm1();
  ASSERT_NE(form1, nullptr);
  const char* const texts[] = {"1.6", "50", "10", "2", "44", "1.13", "0.9", "300", "1"};
  for (int n = 0; n < 9; ++n) {
    Type(F1<QLineEdit>(QStringLiteral("Text%1").arg(n + 1).toUtf8().constData()),
         QString::fromUtf8(texts[n]));
  }
  F1<QComboBox>("ReliefRateSource")->setCurrentIndex(1);
  Type(F1<QLineEdit>("ReliefRate"), QStringLiteral("4000"));
  Click(F1("Command1"));
  ASSERT_EQ(F1<QLineEdit>("Text13")->text(), QStringLiteral("4000.000"));
  Click(F1("Command3"));
  ASSERT_EQ(Messages(), 0u);
  const QString liquefied = LastStatement();
  F1<QComboBox>("ReliefRateSource")->setCurrentIndex(0);
  Click(F1("Command2"));
  ASSERT_TRUE(OpenStatementCase(context_, liquefied, form2_.get()));
  EXPECT_EQ(Messages(), 0u);
  EXPECT_EQ(F1<QComboBox>("ReliefRateSource")->currentIndex(), 1);
  EXPECT_EQ(F1<QLineEdit>("ReliefRate")->text(), QStringLiteral("4000"));
  EXPECT_EQ(F1<QLineEdit>("Text13")->text(), QStringLiteral("4000.000"));
}

}  // namespace
}  // namespace valdoria::app::testing
