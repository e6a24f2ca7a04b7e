// The liquefied-gas window and the switching between the two windows, driven through the controls.
#include <QTimer>

#include "tests/app/app_test_support.h"

namespace valdoria::app::testing {
namespace {

// Runs the liquefied-gas window through clicks and typed text, then reads back which rows are
// shown, what the boxes hold and which window is visible. Form1Test opens the window before each
// of its tests, and its row helpers reduce the visibility of several controls to one answer per
// row. SwitchTest uses the plain AppTest fixture and opens or closes windows itself. An answer
// must be queued before the close it belongs to, because the question is asked inside close(), and
// deferred deletes must be processed before a test looks for a destroyed window. ProgramTest
// builds its own context and runs the real event loop.
const char* const kRow9[] = {"Label10", "Text9"};
const char* const kRow10[] = {"Label11", "Text10", "Label20"};
// Rows 11 and 12 share one list because the insulation options show and hide them together.
const char* const kRows11And12[] = {"Label12", "Text11", "Label21", "Label13", "Text12", "Label22"};
// These stay shown whatever option is chosen, except Label3, Text3 and Label16, the length row,
// which Option4 hides.
const char* const kRows1To8[] = {"Label1", "Text1",  "Label14", "Label2", "Text2", "Label15",
                                 "Label3", "Text3",  "Label16", "Label4", "Text4", "Label17",
                                 "Label5", "Text5",  "Label18", "Label7", "Text6", "Label8",
                                 "Text7",  "Label9", "Text8",   "Label19"};

class Form1Test : public AppTest {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests can use form1_ without
  // a null check.
  void SetUp() override {
    form1_ = OpenForm1();
    ASSERT_NE(form1_, nullptr);
  }

  // Text1 to Text12 are inputs and Text13 to Text15 results. The temporary string lives until the
  // lookup returns, so its c_str() stays valid for the call.
  QLineEdit* Box(int n) { return F1<QLineEdit>(("Text" + std::to_string(n)).c_str()); }
  // Options 1 to 4 choose the vessel type and 5 and 6 the insulation, as two independent groups.
  QRadioButton* Option(int n) { return F1<QRadioButton>(("Option" + std::to_string(n)).c_str()); }

  // Gives one answer for a whole row and fails the test when its controls disagree. A partly shown
  // row is reported and then counts as hidden, since all is false by then.
  bool RowShown(const char* const* names, std::size_t count) {
    bool all = true, none = true;
    // The conditional picks which flag to clear: a shown control clears none, a hidden one clears
    // all. For shown, hidden, shown both flags end false, which the check below reports; for three
    // shown controls all stays true.
    for (std::size_t n = 0; n < count; ++n) (Shown(F1(names[n])) ? none : all) = false;
    EXPECT_TRUE(all || none) << "a row is partly shown, starting with " << names[0];
    return all;
  }
  bool Row9() { return RowShown(kRow9, std::size(kRow9)); }
  bool Row10() { return RowShown(kRow10, std::size(kRow10)); }
  bool Rows11And12() { return RowShown(kRows11And12, std::size(kRows11And12)); }

  // Used for the first opening and again after closing and reopening, so it must hold for a window
  // that follows an earlier calculation as well.
  void ExpectInitialState() {
    EXPECT_EQ(form1_->windowTitle(), QStringLiteral("MorvaneV2.0"));
    for (const char* name : kRows1To8) EXPECT_TRUE(Shown(F1(name))) << name;
    EXPECT_TRUE(Row9());
    EXPECT_FALSE(Row10());
    EXPECT_FALSE(Rows11And12());
    // Checks both that Option2 and Option5 are selected and that the other four are not.
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(Option(n)->isChecked(), n == 2 || n == 5) << n;
    for (int n = 1; n <= 15; ++n) EXPECT_EQ(Box(n)->text(), QString()) << n;
    // focusWidget() names the child that holds the focus within this window, so this works even if
    // the window is not the active one.
    EXPECT_EQ(form1_->focusWidget(), Box(1));
  }

  // The worked case of the liquefied-gas calculation: elliptical heads, no insulation.
  void TypeWorkedCase() {
    // Values go to Text1 to Text9 in order, so values[2], "10", is the length and the last, "1",
    // the environment factor of row 9. Row 9 must be shown for this case, as it is in a fresh
    // window.
    const char* const values[] = {"1.6", "50", "10", "2", "44", "1.13", "0.9", "350", "1"};
    for (int n = 1; n <= 9; ++n) Type(Box(n), QString::fromLatin1(values[n - 1]));
  }

  // Set again by the reopening test, because a confirmed close destroys the window it pointed to.
  Form1* form1_ = nullptr;
};

// Has no step of its own: the opening in SetUp is what it checks.
TEST_F(Form1Test, PickingLiquefiedGasShowsAFreshForm1AndHidesForm2) {
  EXPECT_TRUE(form1_->isVisible());
  EXPECT_FALSE(form2_->isVisible());
  ExpectInitialState();
}

TEST_F(Form1Test, TabVisitsTheInputsInTheOrderTheyStandSkippingHiddenOnesAndTheResults) {
  // Key presses move the focus only in an active window, so the walk has to wait for activation.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form1_));
  // Rows 10–12 are hidden; each option group is one stop, at its selected button. Then the
  // group 泄放条件 in Frame4 (the source, K, P0, its basis and ps) and the buttons; the results
  // are passed.
  EXPECT_EQ(TabOrder(20),
            "Text1 Text2 Text3 Text4 Text5 Text6 Text7 Text8 Text9 Option2 Option5 Frame4 Frame4 "
            "Frame4 Frame4 Frame4 Command1 Command2 Command3 Text1");
  // Option3 adds Text10, and Option6 replaces Text9 with Text11 and Text12. That is two more
  // stops, so the walk below takes 22 names where the first took 20; both counts include the
  // return to Text1.
  Click(Option(3));
  Click(Option(6));
  // The clicks may have moved the focus, and the expected order starts at Text1.
  Box(1)->setFocus();
  EXPECT_EQ(TabOrder(22),
            "Text1 Text2 Text3 Text4 Text5 Text6 Text7 Text8 Text10 Text11 Text12 Option3 Option6 "
            "Frame4 Frame4 Frame4 Frame4 Frame4 Command1 Command2 Command3 Text1");
}

// One sequence of clicks and the rows expected after it. The clicks in before put the rows the
// last option must not touch into a state other than the fresh one, so an unwanted reset would
// show.
struct OptionCase {
  int option;               // the option clicked last
  std::vector<int> before;  // options clicked first, to put the other rows in a known state
  bool row9, row10, rows11And12;
  bool rowL = true;  // the length L: not for a sphere
};

// GoogleTest calls this to describe the parameter in failure messages, for example "Option1 after
// Option3 after Option6".
void PrintTo(const OptionCase& c, std::ostream* out) {
  *out << "Option" << c.option;
  for (int option : c.before) *out << " after Option" << option;
}

// Form1Test is already a test fixture, so the parameter comes in through WithParamInterface and
// not through TestWithParam, which would bring in a second Test base.
class Form1OptionTest : public Form1Test, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(Form1OptionTest, OptionHandlerSetsOnlyItsRows) {
  const OptionCase& c = GetParam();
  for (int option : c.before) Click(Option(option));
  Click(Option(c.option));
  EXPECT_TRUE(Option(c.option)->isChecked());
  EXPECT_EQ(Row9(), c.row9);
  EXPECT_EQ(Row10(), c.row10);
  EXPECT_EQ(Rows11And12(), c.rows11And12);
  for (const char* name : kRows1To8) {
    const std::string_view row(name);
    const bool lengthRow = row == "Label3" || row == "Text3" || row == "Label16";
    // Rows other than the length must be shown in each case; the length row follows rowL. For
    // Option4, Text3 gives false || false and must be hidden, while Text4 gives true.
    EXPECT_EQ(Shown(F1(name)), !lengthRow || c.rowL) << name;
  }
}

// Vessel-type options set row 10 only, and a sphere hides the length L; insulation options set
// rows 9, 11 and 12 only.
INSTANTIATE_TEST_SUITE_P(EveryOption, Form1OptionTest,
                         ::testing::Values(OptionCase{1, {3, 6}, false, false, true},
                                           OptionCase{2, {3, 6}, false, false, true},
                                           OptionCase{3, {6}, false, true, true},
                                           OptionCase{4, {3, 6}, false, false, true, false},
                                           OptionCase{5, {3, 6}, true, true, false},
                                           OptionCase{6, {3}, false, true, true},
                                           OptionCase{3, {}, true, true, false},
                                           OptionCase{6, {}, false, false, true}),
                         [](const ::testing::TestParamInfo<OptionCase>& info) {
                           // Test names may hold no spaces and must differ within the suite, so
                           // the PrintTo text can't serve. Option3 occurs twice and becomes
                           // "Option3AfterOption6" and "Option3".
                           std::string name = "Option" + std::to_string(info.param.option);
                           if (!info.param.before.empty()) name += "After";
                           for (int option : info.param.before)
                             name += "Option" + std::to_string(option);
                           return name;
                         });

// Each result's unit stands beside its box.
TEST_F(Form1Test, TheResultsCarryTheirUnits) {
  const char* const kUnits[][2] = {{"Text13", "kg/h"}, {"Text14", "mm²"}, {"Text15", "mm"}};
  for (const auto& [box, unit] : kUnits) {
    // The unit label is found by the box's name with "Unit" added, for example Text13Unit.
    QLabel* label = F1<QLabel>((std::string(box) + "Unit").c_str());
    ASSERT_NE(label, nullptr) << box;
    EXPECT_EQ(label->text(), QString::fromUtf8(unit));
    EXPECT_TRUE(Shown(label));
    // right() is the last pixel column inside the box: a box at x = 100 that is 50 wide gives 149,
    // so the label passes from 150 on. Positions are relative to the parent, so the comparison
    // needs label and box to share one.
    EXPECT_GT(label->x(), F1(box)->geometry().right());
    EXPECT_EQ(label->y(), F1(box)->y());
  }
}

TEST_F(Form1Test, OptionsInOneFrameAreExclusive) {
  Click(Option(4));
  EXPECT_TRUE(Option(4)->isChecked());
  EXPECT_FALSE(Option(2)->isChecked());
  EXPECT_TRUE(Option(5)->isChecked()) << "the insulation group is a group of its own";
  Click(Option(6));
  EXPECT_FALSE(Option(5)->isChecked());
  EXPECT_TRUE(Option(4)->isChecked());
}

// Row 9 is the exception to the rule that hidden rows keep their texts. The test reads the box
// after the row is back, so it leaves open whether hiding or showing empties it.
TEST_F(Form1Test, ChoosingInsulationDropsTheEnvironmentFactor) {
  Type(Box(9), "1.5");
  Click(Option(6));
  Click(Option(5));
  EXPECT_TRUE(Row9());
  EXPECT_EQ(Box(9)->text(), QString());
}

TEST_F(Form1Test, HiddenRowsKeepTheirTexts) {
  Click(Option(3));
  Type(Box(10), "1.8");
  Click(Option(1));
  EXPECT_FALSE(Row10());
  // Read while the row is hidden, then again once it is shown, so neither step may touch the text.
  EXPECT_EQ(Box(10)->text(), QStringLiteral("1.8"));
  Click(Option(3));
  EXPECT_TRUE(Row10());
  EXPECT_EQ(Box(10)->text(), QStringLiteral("1.8"));

  Click(Option(6));
  Type(Box(11), "50");
  Type(Box(12), "0.2");
  Click(Option(5));
  EXPECT_FALSE(Rows11And12());
  EXPECT_EQ(Box(11)->text(), QStringLiteral("50"));
  EXPECT_EQ(Box(12)->text(), QStringLiteral("0.2"));
}

TEST_F(Form1Test, ClearEmptiesEveryBoxAndKeepsTheOptions) {
  Click(Option(3));
  Click(Option(6));
  // Option6 has hidden row 9 by now and the next click hides row 10, so the check after clearing
  // covers hidden boxes as well as shown ones, and the results too.
  for (int n = 1; n <= 15; ++n) Type(Box(n), QString::number(n));
  Click(Option(1));  // row 10 hidden with its text

  Click(F1("Command2"));

  for (int n = 1; n <= 15; ++n) EXPECT_EQ(Box(n)->text(), QString()) << n;
  EXPECT_TRUE(Option(1)->isChecked());
  EXPECT_TRUE(Option(6)->isChecked());
  EXPECT_FALSE(Row10());
  EXPECT_TRUE(Rows11And12());
}

// Option2 still being checked also rules out the other vessel types, and Option5 rules out
// Option6, since each group allows one selection.
TEST_F(Form1Test, ClickingALabelSelectsNothing) {
  for (const char* name : {"Label23", "Label25", "Label26", "Label28"}) Click(F1(name));
  EXPECT_TRUE(Option(2)->isChecked());
  EXPECT_TRUE(Option(5)->isChecked());
  EXPECT_FALSE(Option(3)->isChecked());
  EXPECT_FALSE(Row10());
  EXPECT_TRUE(Row9());
}

TEST_F(Form1Test, NoToTheCloseQuestionChangesNothing) {
  Click(Option(3));
  Type(Box(1), "1.6");
  prompter_.QueueAnswer(false);

  // close() returns false when the window refuses the close event, which is how a No reaches the
  // caller.
  EXPECT_FALSE(form1_->close());

  ASSERT_EQ(prompter_.prompts().size(), 1u);
  EXPECT_EQ(prompter_.prompts()[0].title, QStringLiteral("返回气体窗口"));
  EXPECT_EQ(prompter_.prompts()[0].text,
            QStringLiteral("关闭本窗口，返回气体窗口吗？\n本窗口中填写的数据不保留。"));
  EXPECT_EQ(context_.window<LiquefiedWindowKind>(), form1_);
  EXPECT_TRUE(form1_->isVisible());
  EXPECT_FALSE(form2_->isVisible());
  EXPECT_EQ(Box(1)->text(), QStringLiteral("1.6"));
  EXPECT_TRUE(Option(3)->isChecked());
  EXPECT_TRUE(Row10());
}

using SwitchTest = AppTest;

TEST_F(SwitchTest, YesToForm1sCloseQuestionShowsForm2AsItWasAndDestroysForm1) {
  PickMedium(kAir);
  Type(F2<QLineEdit>("Text1"), "1.0");
  Type(F2<QLineEdit>("Text2"), "20");
  Type(F2<QLineEdit>("Text3"), "50");
  Type(F2<QLineEdit>("Text4"), "15");
  Click(F2("Command1"));
  // Text11 is hidden for air. The odd text is a marker that shows whether the switch resets boxes
  // the user can't see.
  Type(F2<QLineEdit>("Text11"), "hidden k");
  // QPointer turns null when its object is destroyed, so the test can still look at it after the
  // close.
  QPointer<Form1> first = context_.window<LiquefiedWindowKind>();
  ASSERT_FALSE(first.isNull()) << "the first pick creates Form1";
  ASSERT_EQ(OpenForm1(), first.data()) << "the window that exists is shown";
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(form2_->isVisible());
  prompter_.QueueAnswer(true);

  EXPECT_TRUE(first->close());
  // Closing only schedules the destruction; without this call the window could still exist at the
  // checks below.
  ProcessDeferredDeletes();

  EXPECT_EQ(Questions(), 1u);
  EXPECT_EQ(endRequests_, 0);
  EXPECT_TRUE(first.isNull()) << "a confirmed close destroys Form1";
  EXPECT_EQ(context_.window<LiquefiedWindowKind>(), nullptr);
  EXPECT_TRUE(form2_->isVisible());
  // The list shows the gas it showed before the switch, with its rows.
  EXPECT_EQ(Combo1()->currentText(), QStringLiteral("空气"));
  EXPECT_EQ(form2_->MediumIndex(), kAir);
  EXPECT_EQ(form2_->variables().Xz, kAir);
  EXPECT_EQ(F2<QLineEdit>("Text1")->text(), QStringLiteral("1.0"));
  EXPECT_EQ(F2<QLineEdit>("Text6")->text(), QStringLiteral("1534.249"));
  EXPECT_EQ(F2<QLineEdit>("Text7")->text(), QStringLiteral("231.206"));
  EXPECT_EQ(F2<QLineEdit>("Text8")->text(), QStringLiteral("17.162"));
  EXPECT_EQ(F2<QLineEdit>("Text11")->text(), QStringLiteral("hidden k"));
  for (const char* name : {"Text9", "Text10", "Text11", "Text12"}) EXPECT_FALSE(Shown(F2(name)));
}

// With no gas picked before the switch, the list is empty again after it.
TEST_F(SwitchTest, BackWithoutAGasPickedBeforeTheListIsEmpty) {
  // Each round ends with an empty list, so the second one also starts with no gas picked.
  for (int entry : {kLiquefied, kLiquid}) {
    PickMedium(entry);
    // The two branches have different pointer types. Casting one to QWidget* lets the other
    // convert to it.
    QWidget* shown = entry == kLiquefied
                         ? static_cast<QWidget*>(context_.window<LiquefiedWindowKind>())
                         : context_.window<LiquidWindowKind>();
    ASSERT_NE(shown, nullptr);
    prompter_.QueueAnswer(true);
    ASSERT_TRUE(shown->close());
    ProcessDeferredDeletes();
    EXPECT_TRUE(form2_->isVisible());
    EXPECT_EQ(Combo1()->currentText(), QString()) << entry;
    EXPECT_EQ(form2_->MediumIndex(), -1) << entry;
  }
}

TEST_F(SwitchTest, AtMostOneWindowIsVisibleThroughEverySwitch) {
  Form1* form1_ = OpenForm1();
  ASSERT_NE(form1_, nullptr);
  // Counts the gas window and the liquefied-gas window. The null check comes first because the
  // latter doesn't exist before the first pick or after its destruction. The liquid window isn't
  // counted, and no step here picks it.
  auto visibleWindows = [&] {
    int count = form2_->isVisible() ? 1 : 0;
    if (context_.window<LiquefiedWindowKind>() &&
        context_.window<LiquefiedWindowKind>()->isVisible())
      ++count;
    return count;
  };
  EXPECT_EQ(visibleWindows(), 1);
  prompter_.QueueAnswer(true);
  ASSERT_TRUE(form1_->close());
  // Checked before deferred deletes are processed: the closed window must be out of sight at once,
  // even if the object is still waiting to be destroyed.
  EXPECT_EQ(visibleWindows(), 1);
  EXPECT_TRUE(form2_->isVisible());

  PickMedium(kSteam);
  ASSERT_NE(context_.window<LiquefiedWindowKind>(), nullptr) << "a pick creates Form1 hidden";
  EXPECT_FALSE(context_.window<LiquefiedWindowKind>()->isVisible());
  EXPECT_EQ(visibleWindows(), 1);
  PickMedium(kLiquefied);
  EXPECT_TRUE(context_.window<LiquefiedWindowKind>()->isVisible());
  EXPECT_FALSE(form2_->isVisible());
  EXPECT_EQ(visibleWindows(), 1);
}

TEST_F(Form1Test, ComputeWritesTheThreeResultBoxes) {
  TypeWorkedCase();
  Click(F1("Command1"));
  EXPECT_EQ(Messages(), 0u);
  // The diameter follows from the area as (A / 0.785)^(1/2): 1931.167 / 0.785 is about 2460.09,
  // whose root is 49.599.
  EXPECT_EQ(Box(13)->text(), QStringLiteral("22779.797"));
  EXPECT_EQ(Box(14)->text(), QStringLiteral("1931.167"));
  EXPECT_EQ(Box(15)->text(), QStringLiteral("49.599"));
}

// No result of an earlier calculation (nor text typed there) stays beside inputs that stop.
TEST_F(Form1Test, FailingComputeShowsOneMessageAndClearsTheResultBoxes) {
  TypeWorkedCase();
  // The empty box counts as zero here, which is what makes the calculation stop.
  Type(Box(8), "");  // q = 0: both relief-rate formulas divide by it
  // Marker texts: if the result boxes were merely left alone, these letters would still be there
  // afterwards.
  Type(Box(13), "w");
  Type(Box(14), "a");
  Type(Box(15), "d");

  Click(F1("Command1"));

  ASSERT_EQ(prompter_.prompts().size(), 1u);
  EXPECT_EQ(prompter_.prompts()[0].kind, ScriptedPrompter::Kind::Message);
  EXPECT_EQ(prompter_.prompts()[0].title, QStringLiteral("MorvaneV2.0"));
  // Checks just the opening words, so the reason that follows may be reworded without breaking the
  // test.
  EXPECT_TRUE(prompter_.prompts()[0].text.startsWith(QStringLiteral("计算失败：")))
      << prompter_.prompts()[0].text.toStdString();
  EXPECT_EQ(Box(13)->text(), QString());
  EXPECT_EQ(Box(14)->text(), QString());
  EXPECT_EQ(Box(15)->text(), QString());
}

TEST_F(Form1Test, ModuleVariablesSurviveClosingAndReopeningForm1) {
  TypeWorkedCase();
  Click(F1("Command1"));
  prompter_.QueueAnswer(true);
  ASSERT_TRUE(form1_->close());
  ProcessDeferredDeletes();

  form1_ = OpenForm1();
  ASSERT_NE(form1_, nullptr);
  // The new window must look fresh although the values of the last calculation are still held.
  ExpectInitialState();
  // The values are kept by the context and not by the window, which is why they outlive it.
  const LiquefiedVariables& vars = context_.kept<LiquefiedWindowKind>().variables;
  EXPECT_EQ(vars.f.TextForm(), "1.0");
  EXPECT_EQ(vars.pd.TextForm(), "1.860");
  EXPECT_EQ(vars.i.TextForm(), "0.065");
  EXPECT_EQ(vars.fs.TextForm(), "0.58");
  // This text and the next are the ones the same inputs put into Text14 and Text15.
  EXPECT_EQ(vars.a.TextForm(), "1931.167");
  EXPECT_EQ(vars.dt.TextForm(), "49.599");
  EXPECT_FALSE(vars.ws.IsEmpty());
}

}  // namespace
}  // namespace valdoria::app::testing

namespace valdoria::app::testing {
namespace {

// The program as it runs: its event loop, the default end action and Qt's quitting when the
// last window closes. Closing Form1 with Yes must not end it; closing Form2 with Yes must.
TEST(ProgramTest, EndsOnlyThroughAConfirmedCloseOfForm2) {
  // Called for a question that has no queued answer, so an unexpected question fails the test.
  ScriptedPrompter prompter([](const ScriptedPrompter::Prompt& prompt) {
    ADD_FAILURE() << "unscripted question: " << prompt.text.toStdString();
  });
  // Declared before form2, so it is destroyed after the window that refers to it.
  AppContext context(prompter);
  Form2 form2(context);
  form2.show();
  bool backInForm2 = false;

  // Fires once the event loop runs, so closing the window meets the real quitting rules.
  QTimer::singleShot(0, &form2, [&] {
    PickEntry(form2.findChild<QComboBox*>(QStringLiteral("Combo1")), kLiquefied);
    // A fatal failure here leaves only the lambda; the test and the later timers go on.
    ASSERT_NE(context.window<LiquefiedWindowKind>(), nullptr);
    prompter.QueueAnswer(true);
    context.window<LiquefiedWindowKind>()->close();
  });
  // The delay gives the loop time to carry out the deferred destruction before the window is
  // looked for.
  QTimer::singleShot(100, &form2, [&] {
    // Stored now and checked after exec() returns, because form2 is closed a few lines below and
    // the state would be lost.
    backInForm2 = form2.isVisible() && context.window<LiquefiedWindowKind>() == nullptr;
    PickEntry(form2.findChild<QComboBox*>(QStringLiteral("Combo1")), kAir);  // Form1 hidden
    prompter.QueueAnswer(true);
    form2.close();
  });
  // A guard against a hang: if neither close ends the loop, exit(1) does, and the exec() check
  // below fails as well.
  QTimer::singleShot(5000, &form2, [] {
    ADD_FAILURE() << "the program did not end";
    QCoreApplication::exit(1);
  });

  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_TRUE(backInForm2) << "closing Form1 ended the program or left Form2 hidden";
  // One question for each window closed by the user; the hidden Form1 that goes with the program
  // must not add a third.
  EXPECT_EQ(prompter.CountOf(ScriptedPrompter::Kind::Question), 2u);
  EXPECT_EQ(context.window<LiquefiedWindowKind>(), nullptr);
  EXPECT_FALSE(form2.isVisible());
}

}  // namespace
}  // namespace valdoria::app::testing
