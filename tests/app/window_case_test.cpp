// The windows' wiring to their cases: each box reaches the case field its table names and
// back (CaseOf, SetCase), the option buttons and the list reach the case's choices, and the
// statement button writes a statement of the window's case.
#include <array>
#include <span>

#include "case/gas_case.h"
#include "case/liquefied_case.h"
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

}  // namespace
}  // namespace valdoria::app::testing
