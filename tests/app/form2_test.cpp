// The gas window, driven through its controls.
#include <QGroupBox>
#include <QLabel>
#include <algorithm>
#include <string>
#include <vector>

#include "case/kinds/gas_inputs.h"
#include "tests/app/app_test_support.h"

namespace valdoria::app::testing {
namespace {

// Every box the gas window declares: its inputs, then its results.
std::vector<std::string> DeclaredBoxes() {
  std::vector<std::string> boxes;
  // The names come from the declared tables, so a box added there is covered by the tests for the
  // fresh window and for clearing without a change here.
  for (const auto& row : kGasInputs) boxes.emplace_back(row.control);
  for (const auto& row : kGasResults) boxes.emplace_back(row.control);
  return boxes;
}
// Holds the result boxes too, despite the name, so checks that loop over it cover inputs and
// results.
const std::vector<std::string> kInputBoxes = DeclaredBoxes();

// The controls that the medium list shows or hides per MediumIndex.
const char* const kSteamDensity[] = {"Label6", "Text5"};
// Takes the same place in the window as the steam density, so a medium may show one pair or the
// other but not both.
const char* const kStandardDensity[] = {"Label13", "Text12"};
// The unit belongs to both densities and is shown whenever either is.
const char* const kDensityUnit[] = {"Label19", "Label26"};
// Rows for values the user must supply for other gases and liquefied gas; air, nitrogen and steam
// hide them.
const char* const kOtherGasRows[] = {"Label10", "Text9",   "Label11", "Text10",
                                     "Label20", "Label12", "Text11"};

using Form2Test = AppTest;

TEST_F(Form2Test, FreshWindowShowsEveryRowWithTheStandardDensityOnTopAndFocusInTheList) {
  EXPECT_EQ(form2_->windowTitle(), QStringLiteral("Valdoria软件V2.0"));
  EXPECT_EQ(context_.window<LiquefiedWindowKind>(), nullptr)
      << "Form1 exists only after the first pick";

  const QList<QWidget*> controls = ControlsOf(form2_.get());
  const auto labels = std::count_if(controls.begin(), controls.end(), [](QWidget* control) {
    return qobject_cast<QLabel*>(control) != nullptr;
  });
  // Labels are subtracted because their number isn't fixed here. A control added to the window
  // without being declared in the tables breaks this count. std::ssize keeps the sum signed, like
  // the left side.
  EXPECT_EQ(controls.size() - labels, 2 + 1 + std::ssize(kInputBoxes) + 3)
      << "frames, list, boxes, buttons";
  // Each declared input is captioned by a label of the window.
  for (const auto& row : kGasInputs) {
    // The label may be shorter than the declared caption, so its text need only begin the caption.
    // Empty labels are excluded because any string starts with an empty one and the check would
    // then pass for nothing.
    const bool captioned = std::any_of(controls.begin(), controls.end(), [&](QWidget* control) {
      auto* label = qobject_cast<QLabel*>(control);
      return label && !label->text().isEmpty() &&
             QString::fromUtf8(row.caption).startsWith(label->text());
    });
    EXPECT_TRUE(captioned) << row.caption;
  }
  for (QWidget* control : controls)
    EXPECT_TRUE(Shown(control)) << control->objectName().toStdString();
  for (const std::string& name : kInputBoxes) {
    EXPECT_EQ(F2<QLineEdit>(name.c_str())->text(), QString()) << name;
  }

  // At the shared place of the density rows the standard density lies on top.
  QWidget* frame = F2("参数数据");
  QLabel* label13 = F2<QLabel>("Label13");
  QLineEdit* text12 = F2<QLineEdit>("Text12");
  // The labels are compared by corner alone, so their sizes may differ, while the two boxes must
  // coincide completely.
  EXPECT_EQ(F2("Label6")->geometry().topLeft(), label13->geometry().topLeft());
  EXPECT_EQ(F2("Text5")->geometry(), text12->geometry());
  // childAt() returns the topmost visible child at a point given in the frame's coordinates. The
  // offset of 4 pixels moves from the corner to a point inside the label.
  EXPECT_EQ(frame->childAt(label13->geometry().topLeft() + QPoint(4, 4)), label13);
  EXPECT_EQ(frame->childAt(text12->geometry().center()), text12);
  EXPECT_EQ(label13->text(), QStringLiteral("气体标况下密度ρ"));

  QComboBox* combo = Combo1();
  // An editable list can show text without a selected entry, so the index and the text are checked
  // separately below.
  EXPECT_TRUE(combo->isEditable());
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(combo->currentText(), QString());
  // The gas media and 液化气体 at their indices, then 液体 (the liquid window).
  ASSERT_EQ(combo->count(), 6);
  const QStringList entries = {QStringLiteral("空气"),     QStringLiteral("氮气"),
                               QStringLiteral("其他气体"), QStringLiteral("饱和水蒸气"),
                               QStringLiteral("液化气体"), QStringLiteral("液体")};
  for (int n = 0; n < 6; ++n) EXPECT_EQ(combo->itemText(n), entries[n]);
  EXPECT_EQ(form2_->MediumIndex(), -1);
  EXPECT_EQ(form2_->focusWidget(), combo);
}

TEST_F(Form2Test, TabVisitsTheInputsInTheOrderTheyStandSkippingHiddenOnesAndTheResults) {
  form2_->activateWindow();
  // Tab moves the focus only in the active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form2_.get()));
  // The declared inputs the window shows, top to bottom and left to right as they stand (the
  // steam density and the standard density share a place: in the order declared), then the
  // group 泄放条件 in Frame1 (the source, K, P0, its basis and ps: the known rate's box and its
  // unit are disabled while the rate comes from the pipe) and the buttons; the result boxes are
  // passed over.
  const auto expected = [this] {
    // Pairs of position and name. The order is worked out from the real layout, so moving a box in
    // the window changes the expectation with it.
    std::vector<std::pair<QPoint, std::string>> shown;
    for (const auto& row : kGasInputs) {
      QLineEdit* box = F2<QLineEdit>(std::string(row.control).c_str());
      if (Shown(box)) shown.emplace_back(box->geometry().topLeft(), std::string(row.control));
    }
    // Sorts by height first, then from left to right: a box at (200, 40) comes before one at (10,
    // 70). The sort must be stable, because the two density boxes have equal positions and have to
    // keep their declared order.
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
      return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    // The walk starts at the list and has to end there, which proves that the circle closes and no
    // stop is left out.
    std::string order = "Combo1";
    for (const auto& [place, control] : shown) order += " " + control;
    return order + " Frame1 Frame1 Frame1 Frame1 Frame1 Command1 Command2 Command3 Combo1";
  };
  // Names are separated by single spaces, so their number is the spaces plus one: "Combo1 Text1
  // Combo1" has two spaces and gives 3.
  const auto presses = [](const std::string& order) {
    return static_cast<int>(std::count(order.begin(), order.end(), ' ')) + 1;
  };
  const std::string fresh = expected();
  EXPECT_EQ(TabOrder(presses(fresh)), fresh);

  PickMedium(kAir);
  // Puts the focus back on the list, where the expected order begins.
  Combo1()->setFocus();
  // Has to be worked out after the pick, since the lambda reads which boxes are shown at that
  // moment and air hides several.
  const std::string air = expected();
  EXPECT_EQ(TabOrder(presses(air)), air);
}

// The list entry to pick and whether each group of controls must be shown afterwards.
struct MediumRows {
  int mediumIndex;
  bool steamDensity, standardDensity, densityUnit, otherGasRows;
};

// Serves both failure messages and test names, so the names are plain words without spaces. The
// index must be 0 to 4; the liquid entry, which opens a window of its own, has no name here.
std::string MediumName(const MediumRows& rows) {
  static const char* const kNames[] = {"Air", "Nitrogen", "OtherGas", "Steam", "LiquefiedGas"};
  return kNames[rows.mediumIndex];
}

void PrintTo(const MediumRows& rows, std::ostream* out) {
  *out << MediumName(rows);
}

// Adds the parameter to the shared fixture, which is already a GoogleTest fixture.
class Form2MediumTest : public AppTest, public ::testing::WithParamInterface<MediumRows> {};

TEST_P(Form2MediumTest, PickShowsTheRowsOfTheMedium) {
  const MediumRows rows = GetParam();
  // Picking liquefied gas hides this whole window, yet its rows are still expected to be shown.
  // The checks below thus depend on Shown judging a control within its window and not by what is
  // on the screen.
  PickMedium(rows.mediumIndex);
  EXPECT_EQ(form2_->MediumIndex(), rows.mediumIndex);
  EXPECT_EQ(form2_->variables().Xz, static_cast<float>(rows.mediumIndex));
  for (const char* name : kSteamDensity) EXPECT_EQ(Shown(F2(name)), rows.steamDensity) << name;
  for (const char* name : kStandardDensity)
    EXPECT_EQ(Shown(F2(name)), rows.standardDensity) << name;
  for (const char* name : kDensityUnit) EXPECT_EQ(Shown(F2(name)), rows.densityUnit) << name;
  for (const char* name : kOtherGasRows) EXPECT_EQ(Shown(F2(name)), rows.otherGasRows) << name;
  // Controls that no medium may hide: the list, the common inputs, the results and the buttons.
  for (const char* name : {"Label1", "Combo1", "Label2", "Text1", "Label15", "Text4", "Text6",
                           "Text7", "Text8", "Command1", "Command2", "Command3", "Label14"}) {
    EXPECT_TRUE(Shown(F2(name))) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryMedium, Form2MediumTest,
                         ::testing::Values(MediumRows{kAir, false, false, false, false},
                                           MediumRows{kNitrogen, false, false, false, false},
                                           MediumRows{kOtherGas, false, true, true, true},
                                           MediumRows{kSteam, true, false, true, false},
                                           MediumRows{kLiquefied, false, true, true, true}),
                         [](const ::testing::TestParamInfo<MediumRows>& info) {
                           return MediumName(info.param);
                         });

TEST_F(Form2Test, HiddenRowsKeepTheirTextsAcrossPicks) {
  PickMedium(kOtherGas);
  Type(F2<QLineEdit>("Text9"), "0.98");
  Type(F2<QLineEdit>("Text10"), "16.04");
  Type(F2<QLineEdit>("Text11"), "1.31");
  Type(F2<QLineEdit>("Text12"), "0.717");
  // A result box is included to show that a pick doesn't clear results either.
  Type(F2<QLineEdit>("Text6"), "kept");

  PickMedium(kAir);
  for (const char* name : {"Text9", "Text10", "Text11", "Text12"}) EXPECT_FALSE(Shown(F2(name)));
  PickMedium(kOtherGas);
  EXPECT_EQ(F2<QLineEdit>("Text9")->text(), QStringLiteral("0.98"));
  EXPECT_EQ(F2<QLineEdit>("Text10")->text(), QStringLiteral("16.04"));
  EXPECT_EQ(F2<QLineEdit>("Text11")->text(), QStringLiteral("1.31"));
  EXPECT_EQ(F2<QLineEdit>("Text12")->text(), QStringLiteral("0.717"));
  EXPECT_EQ(F2<QLineEdit>("Text6")->text(), QStringLiteral("kept"));
  for (const char* name : {"Text9", "Text10", "Text11", "Text12"}) EXPECT_TRUE(Shown(F2(name)));
}

TEST_F(Form2Test, SteamAfterAirShowsTheSteamDensityInKilogramsPerCubicMetre) {
  PickMedium(kAir);
  // Air hides both densities and their unit, so steam has to bring the unit back and not just swap
  // the two boxes.
  PickMedium(kSteam);
  for (const char* name : {"Label6", "Text5", "Label19", "Label26"})
    EXPECT_TRUE(Shown(F2(name))) << name;
  for (const char* name : {"Label13", "Text12"}) EXPECT_FALSE(Shown(F2(name))) << name;
  QWidget* frame = F2("参数数据");
  // The standard density box normally lies on top at this place. Finding Text5 proves that the
  // other is hidden and that a click would reach the steam density.
  EXPECT_EQ(frame->childAt(F2("Text5")->geometry().center()), F2("Text5"));
  // The unit is split over two labels, so their texts are joined before comparing.
  EXPECT_EQ(F2<QLabel>("Label19")->text() + F2<QLabel>("Label26")->text(), QStringLiteral("kg/m3"));
}

TEST_F(Form2Test, ClearEmptiesHiddenBoxesAndResultsAndKeepsTheSelection) {
  PickMedium(kOtherGas);
  for (const std::string& name : kInputBoxes) {
    // Text5 is hidden for this medium, and no medium shows both densities. It is filled separately
    // after steam is picked, so each text is typed into a box the user could reach.
    if (name != "Text5") Type(F2<QLineEdit>(name.c_str()), "7");
  }
  PickMedium(kSteam);
  Type(F2<QLineEdit>("Text5"), "7");
  PickMedium(kAir);  // Text5 and Text9–Text12 hidden now

  Click(F2("Command2"));

  // Covers the boxes air hides as well as the shown ones, so an old value can't come back with a
  // later pick.
  for (const std::string& name : kInputBoxes) {
    EXPECT_EQ(F2<QLineEdit>(name.c_str())->text(), QString()) << name;
  }
  // Clearing leaves the medium alone, and with it the rows that belong to the medium.
  EXPECT_EQ(Combo1()->currentIndex(), kAir);
  EXPECT_EQ(Combo1()->currentText(), QStringLiteral("空气"));
  EXPECT_FALSE(Shown(F2("Text9")));
  EXPECT_TRUE(Shown(F2("Text1")));
  EXPECT_EQ(Messages(), 0u);
}

TEST_F(Form2Test, NoToTheExitQuestionChangesNothing) {
  PickMedium(kOtherGas);
  Type(F2<QLineEdit>("Text1"), "1.0");
  // Queued before close(), which asks the question and returns only after it is answered.
  prompter_.QueueAnswer(false);

  EXPECT_FALSE(form2_->close());

  ASSERT_EQ(prompter_.prompts().size(), 1u);
  EXPECT_EQ(prompter_.prompts()[0].kind, ScriptedPrompter::Kind::Question);
  EXPECT_EQ(prompter_.prompts()[0].title, QStringLiteral("退出程序"));
  EXPECT_EQ(prompter_.prompts()[0].text, QStringLiteral("确实要退出程序吗？"));
  EXPECT_TRUE(form2_->isVisible());
  EXPECT_EQ(endRequests_, 0);
  EXPECT_EQ(F2<QLineEdit>("Text1")->text(), QStringLiteral("1.0"));
  EXPECT_EQ(Combo1()->currentIndex(), kOtherGas);
  EXPECT_TRUE(Shown(F2("Text9")));
  // The pick created this window hidden. Refusing the exit must neither destroy it nor bring it
  // into view.
  ASSERT_NE(context_.window<LiquefiedWindowKind>(), nullptr);
  EXPECT_FALSE(context_.window<LiquefiedWindowKind>()->isVisible());
}

TEST_F(Form2Test, YesToTheExitQuestionEndsTheProgram) {
  prompter_.QueueAnswer(true);
  EXPECT_TRUE(form2_->close());
  EXPECT_EQ(Questions(), 1u);
  // The fixture counts requests to end the program, so a confirmed exit can be checked while the
  // test process goes on.
  EXPECT_EQ(endRequests_, 1);
  EXPECT_FALSE(form2_->isVisible());
}

TEST_F(Form2Test, YesEndsTheProgramClosingAHiddenForm1WithoutItsQuestion) {
  PickMedium(kAir);
  // A QPointer is needed because the window is destroyed during the test; a plain pointer could
  // not tell.
  QPointer<Form1> form1 = context_.window<LiquefiedWindowKind>();
  ASSERT_FALSE(form1.isNull()) << "the first pick creates Form1";
  EXPECT_FALSE(form1->isVisible());
  // One answer is queued for one question. If the hidden window asked as well, the count below
  // would be 2.
  prompter_.QueueAnswer(true);

  EXPECT_TRUE(form2_->close());
  ProcessDeferredDeletes();

  EXPECT_EQ(Questions(), 1u) << "Form1's own question must not be asked";
  EXPECT_EQ(endRequests_, 1);
  EXPECT_TRUE(form1.isNull()) << "Form1 is closed with the program";
  EXPECT_EQ(context_.window<LiquefiedWindowKind>(), nullptr);
}

TEST_F(Form2Test, ComputeWritesTheThreeResultBoxes) {
  PickMedium(kAir);
  Type(F2<QLineEdit>("Text1"), "1.0");
  Type(F2<QLineEdit>("Text2"), "20");
  Type(F2<QLineEdit>("Text3"), "50");
  Type(F2<QLineEdit>("Text4"), "15");

  Click(F2("Command1"));

  EXPECT_EQ(Messages(), 0u);
  EXPECT_EQ(F2<QLineEdit>("Text6")->text(), QStringLiteral("1534.249"));
  EXPECT_EQ(F2<QLineEdit>("Text7")->text(), QStringLiteral("231.206"));
  // Matches the area in Text7 by (A / 0.785)^(1/2): 231.206 / 0.785 is about 294.53, whose root is
  // 17.162.
  EXPECT_EQ(F2<QLineEdit>("Text8")->text(), QStringLiteral("17.162"));
  EXPECT_EQ(form2_->variables().pd.TextForm(), "1.200");
}

TEST_F(Form2Test, ComputeWithoutAPickLeavesTheResultBoxes) {
  Type(F2<QLineEdit>("Text1"), "1.0");
  // A marker in a result box. Without a medium the button does nothing, so the letter stays and no
  // message appears, unlike a calculation that fails, which clears the results.
  Type(F2<QLineEdit>("Text6"), "a");
  Click(F2("Command1"));
  EXPECT_EQ(Messages(), 0u);
  EXPECT_EQ(F2<QLineEdit>("Text6")->text(), QStringLiteral("a"));
  EXPECT_EQ(F2<QLineEdit>("Text7")->text(), QString());
  EXPECT_EQ(F2<QLineEdit>("Text8")->text(), QString());
}

// No result of an earlier calculation (nor text typed there) stays beside inputs that stop.
TEST_F(Form2Test, FailingComputeShowsOneMessageAndClearsTheResultBoxes) {
  PickMedium(kOtherGas);
  Type(F2<QLineEdit>("Text1"), "1.0");
  Type(F2<QLineEdit>("Text2"), "20");
  Type(F2<QLineEdit>("Text3"), "50");
  Type(F2<QLineEdit>("Text4"), "15");
  Type(F2<QLineEdit>("Text9"), "1");
  Type(F2<QLineEdit>("Text10"), "28.96");
  // This is k. The critical pressure ratio has the exponent k / (k - 1), which for k = 1 divides
  // by zero, so the calculation stops although each box holds a number.
  Type(F2<QLineEdit>("Text11"), "1");
  Type(F2<QLineEdit>("Text12"), "1.293");
  // Letters in the result boxes tell clearing apart from leaving them untouched.
  Type(F2<QLineEdit>("Text6"), "w");
  Type(F2<QLineEdit>("Text7"), "a");
  Type(F2<QLineEdit>("Text8"), "d");

  Click(F2("Command1"));

  ASSERT_EQ(prompter_.prompts().size(), 1u);
  const ScriptedPrompter::Prompt& message = prompter_.prompts()[0];
  EXPECT_EQ(message.kind, ScriptedPrompter::Kind::Message);
  EXPECT_EQ(message.title, QStringLiteral("Valdoria软件V2.0"));
  EXPECT_TRUE(message.text.startsWith(QStringLiteral("计算失败："))) << message.text.toStdString();
  // The message has to name the quantity at fault; the rest of its wording is left open.
  EXPECT_TRUE(message.text.contains(QStringLiteral("k"))) << message.text.toStdString();
  EXPECT_EQ(F2<QLineEdit>("Text6")->text(), QString());
  EXPECT_EQ(F2<QLineEdit>("Text7")->text(), QString());
  EXPECT_EQ(F2<QLineEdit>("Text8")->text(), QString());
}

}  // namespace
}  // namespace valdoria::app::testing
