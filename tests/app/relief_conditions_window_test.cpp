// The group 泄放条件 of both windows: each control reaches its case field and back, the grey
// text shows the defaults, and the gas window's 计算 fills a blank steam density.
#include <QComboBox>
#include <QLineEdit>

#include "case/gas_case.h"
#include "case/liquefied_case.h"
#include "tests/app/app_test_support.h"

namespace valdoria::app::testing {
namespace {

struct ConditionControl {
  const char* control;
  std::string ReliefConditions::*field;
};
constexpr ConditionControl kConditionBoxes[] = {
    {"ReliefRate", &ReliefConditions::reliefRate},
    {"DischargeCoefficient", &ReliefConditions::dischargeCoefficient},
    {"OutletPressure", &ReliefConditions::outletPressure},
    {"SetPressure", &ReliefConditions::setPressure},
};

class ReliefConditionsWindowTest : public AppTest {
 protected:
  // Types a distinct text into each box of the window's group and picks the source; checks
  // what the case holds, then that SetCase of another case types that case into the group.
  template <class Window, class Find>
  void ExpectWiring(Window& window, Find find, int sourceIndex, ReliefRateSource source) {
    find.template operator()<QComboBox>("ReliefRateSource")->setCurrentIndex(sourceIndex);
    for (const auto& [control, field] : kConditionBoxes) {
      Type(find.template operator()<QLineEdit>(control), QStringLiteral("«%1»").arg(control));
    }
    auto c = window.CaseOf();
    EXPECT_EQ(c.conditions.rateSource, source);
    for (const auto& [control, field] : kConditionBoxes) {
      EXPECT_EQ(c.conditions.*field, "«" + std::string(control) + "»") << control;
    }

    for (const auto& [control, field] : kConditionBoxes) c.conditions.*field = control;
    c.conditions.rateSource = ReliefRateSource::Calculated;
    window.SetCase(c);
    EXPECT_EQ(find.template operator()<QComboBox>("ReliefRateSource")->currentIndex(), 0);
    EXPECT_FALSE(find.template operator()<QLineEdit>("ReliefRate")->isEnabled());
    for (const auto& [control, field] : kConditionBoxes) {
      EXPECT_EQ(find.template operator()<QLineEdit>(control)->text().toStdString(), control);
    }
    EXPECT_EQ(window.CaseOf().conditions, c.conditions);
  }
};

TEST_F(ReliefConditionsWindowTest, EachGasControlReachesItsCaseFieldAndBack) {
  PickMedium(kAir);
  const auto find = [this]<class Control>(const char* name) { return F2<Control>(name); };
  ExpectWiring(*form2_, find, 2, ReliefRateSource::VolumeFlow);
  F2<QComboBox>("ReliefRateSource")->setCurrentIndex(1);
  EXPECT_EQ(form2_->CaseOf().conditions.rateSource, ReliefRateSource::MassFlow);
  EXPECT_TRUE(F2<QLineEdit>("ReliefRate")->isEnabled());
}

TEST_F(ReliefConditionsWindowTest, EachLiquefiedControlReachesItsCaseFieldAndBack) {
  Form1* form1 = OpenForm1();
  ASSERT_NE(form1, nullptr);
  const auto find = [this]<class Control>(const char* name) { return F1<Control>(name); };
  // The liquefied-gas window knows no volume flow: two sources only.
  EXPECT_EQ(F1<QComboBox>("ReliefRateSource")->count(), 2);
  ExpectWiring(*form1, find, 1, ReliefRateSource::MassFlow);
}

TEST_F(ReliefConditionsWindowTest, BlankBoxesShowTheDefaultsTheyStandFor) {
  PickMedium(kAir);
  EXPECT_EQ(F2<QLineEdit>("DischargeCoefficient")->placeholderText(), "0.65");
  EXPECT_EQ(F2<QLineEdit>("OutletPressure")->placeholderText(), "0.12");
  // A blank ps is the design pressure: the box shows the P typed.
  Type(F2<QLineEdit>("Text1"), QStringLiteral("1.6"));
  EXPECT_EQ(F2<QLineEdit>("SetPressure")->placeholderText(), "1.6");
  EXPECT_EQ(
      F2<QLineEdit>("DischargeCoefficient")->toolTip(),
      QStringLiteral("额定泄放系数K\n典型值0.65\n按安全阀制造厂提供的额定泄放系数；空白为0.65"));
  EXPECT_TRUE(AllAtDefault(form2_->CaseOf().conditions));
}

TEST_F(ReliefConditionsWindowTest, GasCalculationFillsABlankSteamDensityAndSaysWhereFrom) {
  PickMedium(kSteam);
  Type(F2<QLineEdit>("Text1"), QStringLiteral("1.0"));
  Type(F2<QLineEdit>("Text2"), QStringLiteral("180"));
  Type(F2<QLineEdit>("Text3"), QStringLiteral("50"));
  Type(F2<QLineEdit>("Text4"), QStringLiteral("20"));
  Click(F2("Command1"));
  // ρ″ at Pd = 1.2 MPa: 6.1256 kg/m³ (IAPWS-IF97), three decimals.
  EXPECT_EQ(F2<QLineEdit>("Text5")->text(), "6.126");
  EXPECT_TRUE(form2_->CaseOf().steamDensityFromIf97);
  EXPECT_NE(F2<QLineEdit>("Text6")->text(), "0.000");

  // Typed over, the box no longer holds the filled value.
  Type(F2<QLineEdit>("Text5"), QStringLiteral("6.2"));
  EXPECT_FALSE(form2_->CaseOf().steamDensityFromIf97);
  // A case that says so restores it.
  GasCase c = form2_->CaseOf();
  c.steamDensity = "6.126";
  c.steamDensityFromIf97 = true;
  form2_->SetCase(c);
  EXPECT_TRUE(form2_->CaseOf().steamDensityFromIf97);
  Click(F2("Command2"));  // 清除
  EXPECT_FALSE(form2_->CaseOf().steamDensityFromIf97);
}

}  // namespace
}  // namespace valdoria::app::testing
