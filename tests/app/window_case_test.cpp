// The windows' wiring to their cases: each box reaches the case field its table names and
// back (CaseOf, SetCase), the option buttons and the list reach the case's choices, and the
// statement button writes a statement of the window's case.
#include <array>
#include <span>

#include "app/widgets/stale_results.h"
#include "case/gas_case.h"
#include "case/kinds/window_traits.h"
#include "case/liquefied_case.h"
#include "case/liquid_case.h"
#include "tests/app/app_test_support.h"

namespace valdoria::app::testing {
namespace {

// A text no other box holds: the row's control name, with characters a box keeps as typed.
QString Marker(const char* control) {
  return QStringLiteral("«%1» 1,5").arg(QString::fromLatin1(control));
}

template <class Case, std::size_t N>
void ExpectFieldsHoldMarkers(const Case& c, const std::array<BoxField<Case>, N>& table) {
  for (const auto& [control, text] : table) {
    EXPECT_EQ(c.*text, Marker(control).toStdString()) << control;
  }
}

class WindowCaseTest : public AppTest {};

TEST_F(WindowCaseTest, EveryGasBoxReachesItsCaseFieldAndBack) {
  PickMedium(kOtherGas);
  for (const auto& table : {std::span<const BoxField<GasCase>>(kGasInputBoxes),
                            std::span<const BoxField<GasCase>>(kGasResultBoxes)}) {
    for (const auto& [control, text] : table) F2<QLineEdit>(control)->setText(Marker(control));
  }
  const GasCase c = form2_->CaseOf();
  EXPECT_EQ(c.mediumIndex, kOtherGas);
  EXPECT_EQ(c.mediumText, "其他气体");
  ExpectFieldsHoldMarkers(c, kGasInputBoxes);
  ExpectFieldsHoldMarkers(c, kGasResultBoxes);

  Click(F2("Command2"));  // 清除
  ASSERT_EQ(form2_->CaseOf().designPressure, "");
  GasCase steam = c;
  steam.mediumIndex = kSteam;
  form2_->SetCase(steam);
  for (const auto& table : {std::span<const BoxField<GasCase>>(kGasInputBoxes),
                            std::span<const BoxField<GasCase>>(kGasResultBoxes)}) {
    for (const auto& [control, text] : table) {
      EXPECT_EQ(F2<QLineEdit>(control)->text(), Marker(control)) << control;
    }
  }
  // The pick shows the steam rows, as a pick in the list does.
  EXPECT_EQ(Combo1()->currentText(), QStringLiteral("饱和水蒸气"));
  EXPECT_TRUE(Shown(F2("Text5")));
  EXPECT_FALSE(Shown(F2("Text12")));
  EXPECT_EQ(form2_->CaseOf().mediumIndex, kSteam);
}

TEST_F(WindowCaseTest, AGasCaseWithoutAMediumShowsTheListsText) {
  GasCase typed;
  typed.mediumText = "二氧化碳";
  typed.designPressure = "1.6";
  form2_->SetCase(typed);
  EXPECT_EQ(Combo1()->currentText(), QStringLiteral("二氧化碳"));
  EXPECT_EQ(form2_->CaseOf(), typed);
}

TEST_F(WindowCaseTest, EveryLiquefiedBoxAndOptionReachesItsCaseFieldAndBack) {
  ASSERT_NE(OpenForm1(), nullptr);
  Click(F1("Option4"));
  Click(F1("Option6"));
  for (const auto& table : {std::span<const BoxField<LiquefiedCase>>(kLiquefiedInputBoxes),
                            std::span<const BoxField<LiquefiedCase>>(kLiquefiedResultBoxes)}) {
    for (const auto& [control, text] : table) F1<QLineEdit>(control)->setText(Marker(control));
  }
  const LiquefiedCase c = context_.window<LiquefiedWindowKind>()->CaseOf();
  EXPECT_EQ(c.vessel, VesselType::Spherical);
  EXPECT_EQ(c.insulation, Insulation::Adequate);
  ExpectFieldsHoldMarkers(c, kLiquefiedInputBoxes);
  ExpectFieldsHoldMarkers(c, kLiquefiedResultBoxes);

  // Each vessel type and insulation to the option buttons.
  struct Row {
    VesselType vessel;
    Insulation insulation;
    const char* vesselOption;
    const char* insulationOption;
  };
  for (const Row& row :
       {Row{VesselType::HemisphericalHeads, Insulation::None, "Option1", "Option5"},
        Row{VesselType::EllipticalHeads, Insulation::Adequate, "Option2", "Option6"},
        Row{VesselType::Vertical, Insulation::None, "Option3", "Option5"},
        Row{VesselType::Spherical, Insulation::Adequate, "Option4", "Option6"}}) {
    LiquefiedCase set = c;
    set.vessel = row.vessel;
    set.insulation = row.insulation;
    context_.window<LiquefiedWindowKind>()->SetCase(set);
    EXPECT_TRUE(F1<QRadioButton>(row.vesselOption)->isChecked()) << row.vesselOption;
    EXPECT_TRUE(F1<QRadioButton>(row.insulationOption)->isChecked()) << row.insulationOption;
    // The option handlers ran: the rows of the choice are shown.
    EXPECT_EQ(Shown(F1("Text10")), row.vessel == VesselType::Vertical);
    EXPECT_EQ(Shown(F1("Text11")), row.insulation == Insulation::Adequate);
    EXPECT_EQ(context_.window<LiquefiedWindowKind>()->CaseOf(), set);
  }
}

// 清除 after a case in which every field is stated: the window's case is the case type's
// defaults again, but for the choices the window shows (the list's entry, the option buttons)
// and the project data that stay from one vessel to the next (the vessel's name and tag, the
// statement's number and revision go).
// The notes footer shows the credit line, the valve and the stale mark are gone, and a
// statement is refused as before any calculation.
const ProjectData kStatedProject{"乙烯改造", "CO2缓冲罐",  "V-1201", "张三", "李四",
                                 "王五",     "2026-12-01", "JS-017", "B"};

template <class Kind>
typename Kind::Case EveryFieldStated(typename Kind::Case c) {
  for (const auto& row : Kind::kInputs) c.*row.field.text = "7";
  for (const auto& row : Kind::kResults) c.*row.text = "8";
  c.substance = {"propane", {"Text10"}, {"Text10"}, false};
  if constexpr (requires { c.conditions; }) {
    c.conditions = {ReliefRateSource::MassFlow, "3000", "0.75", "0.2", "1.2", false};
  }
  c.project = kStatedProject;
  return c;
}

template <class Case>
Case DefaultsKeeping(const Case& stated) {
  Case expected;
  if constexpr (requires { stated.mediumIndex; }) {
    expected.mediumIndex = stated.mediumIndex;
    expected.mediumText = stated.mediumText;
  }
  if constexpr (requires { stated.vessel; }) {
    expected.vessel = stated.vessel;
    expected.insulation = stated.insulation;
  }
  if constexpr (requires { stated.overpressure; }) {
    expected.overpressure = stated.overpressure;
    expected.source = stated.source;
  }
  expected.project = stated.project;
  expected.project.equipment.clear();
  expected.project.tag.clear();
  expected.project.number.clear();
  expected.project.revision.clear();
  return expected;
}

class ClearTest : public AppTest {
 protected:
  // Computes the window's case as typed, states every field, marks the results stale, clears.
  template <class Kind, class Window>
  void ExpectClearGivesDefaults(Window& window, const char* footerName,
                                std::initializer_list<std::pair<const char*, const char*>> typed,
                                typename Kind::Case choices) {
    QLabel* footer = Find<QLabel>(&window, QString::fromLatin1(footerName));
    const QString credit = footer->text();
    for (const auto& [name, text] : typed) {
      Find<QLineEdit>(&window, QString::fromLatin1(name))->setText(QString::fromUtf8(text));
    }
    window.Calculate();
    ASSERT_EQ(Messages(), 0u) << "the typed case computes";
    ASSERT_NE(footer->text(), credit) << "the typed case has notes";
    ASSERT_FALSE(Find<QLabel>(&window, QStringLiteral("valveLabel"))->text().isEmpty());

    const typename Kind::Case stated = EveryFieldStated<Kind>(choices);
    window.SetCase(stated);
    ASSERT_EQ(window.CaseOf(), stated) << "every field reached the window";
    const typename Kind::Case expected = DefaultsKeeping(stated);
    ASSERT_NE(expected, stated);

    Click(Find(&window, QStringLiteral("Command2")));
    EXPECT_EQ(window.CaseOf(), expected);
    EXPECT_EQ(footer->text(), credit);
    EXPECT_TRUE(Find<QLabel>(&window, QStringLiteral("valveLabel"))->text().isEmpty());
    for (const auto& row : Kind::kResults) {
      auto* box = Find<QLineEdit>(
          &window,
          QString::fromUtf8(row.control.data(), static_cast<qsizetype>(row.control.size())));
      EXPECT_NE(box->toolTip(), StaleResults::Tip()) << row.control;
    }
    const QString line = Find<QLabel>(&window, QStringLiteral("projectLine"))->text();
    EXPECT_TRUE(line.contains(QStringLiteral("乙烯改造"))) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("V-1201"))) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("CO2缓冲罐"))) << line.toStdString();

    // Nothing calculated is left to state.
    Click(Find(&window, QStringLiteral("Command3")));
    ASSERT_FALSE(prompter_.prompts().empty());
    EXPECT_TRUE(prompter_.prompts().back().text.contains(QStringLiteral("尚未计算")))
        << prompter_.prompts().back().text.toStdString();
  }
};

TEST_F(ClearTest, GasWindowClearsEveryFieldButTheListAndTheProject) {
  PickMedium(kAir);
  GasCase choices;
  choices.mediumIndex = kAir;
  choices.mediumText = "空气";
  // P beyond the method's range: a note.
  ExpectClearGivesDefaults<GasKind>(
      *form2_, "Label14", {{"Text1", "50"}, {"Text2", "20"}, {"Text3", "50"}, {"Text4", "15"}},
      choices);
}

TEST_F(ClearTest, LiquefiedWindowClearsEveryFieldButTheOptionsAndTheProject) {
  Form1* form1 = OpenForm1();
  ASSERT_NE(form1, nullptr);
  LiquefiedCase choices;
  choices.vessel = VesselType::Vertical;
  choices.insulation = Insulation::None;
  ExpectClearGivesDefaults<LiquefiedKind>(*form1, "Label32",
                                          {{"Text1", "50"},
                                           {"Text2", "50"},
                                           {"Text3", "10"},
                                           {"Text4", "2"},
                                           {"Text5", "44"},
                                           {"Text6", "1.13"},
                                           {"Text7", "0.9"},
                                           {"Text8", "350"},
                                           {"Text9", "1"}},
                                          choices);
}

TEST_F(ClearTest, LiquidWindowClearsEveryFieldButTheOptionsAndTheProject) {
  Form3* form3 = OpenForm3();
  ASSERT_NE(form3, nullptr);
  LiquidCase choices;
  choices.overpressure = LiquidOverpressure::TwentyFive;
  choices.source = LiquidReliefSource::MassFlow;
  ExpectClearGivesDefaults<LiquidKind>(*form3, "Label33",
                                       {{"Text1", "1.6"},
                                        {"Text3", "0.1"},
                                        {"Text13", "40"},
                                        {"Text4", "5000"},
                                        {"Text5", "0.653"},
                                        {"Text6", "0.65"},
                                        {"Text7", "60"}},
                                       choices);
}

}  // namespace
}  // namespace valdoria::app::testing
