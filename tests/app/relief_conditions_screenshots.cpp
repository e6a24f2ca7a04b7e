// Grabs both windows with their group 泄放条件 as PNGs, for looking at it by eye:
//   app_relief_conditions_screenshots OUTDIR
// Defaults first (grey placeholders), then every condition stated and 计算 pressed, then a
// saturated steam case whose blank density 计算 fills.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <cstdio>

#include "app/app_context.h"
#include "app/fonts.h"
#include "app/form1.h"
#include "app/form2.h"
#include "tests/app/screenshot_helpers.h"
#include "tests/support/scripted_prompter.h"

using namespace valdoria::app;
using namespace valdoria::screenshots;

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const std::optional<QDir> out =
      OutputFolder(argc, argv, "app_relief_conditions_screenshots OUTDIR");
  if (!out) return 2;
  const QDir& dir = *out;

  ScriptedPrompter prompter;
  AppContext context(prompter, [] {});
  Form2 form2(context);
  form2.show();
  form2.PickMedium(0);
  Fill(&form2, {{"Text1", "1.3"}, {"Text2", "20"}, {"Text3", "50"}, {"Text4", "15"}});
  form2.Calculate();
  bool ok = Save(&form2, dir, "form2-defaults.png");

  Find<QComboBox>(&form2, "ReliefRateSource")->setCurrentIndex(2);
  Fill(&form2, {{"ReliefRate", "1200"},
                {"DischargeCoefficient", "0.75"},
                {"OutletPressure", "0.25"},
                {"SetPressure", "1.2"}});
  form2.Calculate();
  ok &= Save(&form2, dir, "form2-stated.png");

  form2.PickMedium(3);
  Find<QComboBox>(&form2, "ReliefRateSource")->setCurrentIndex(0);
  Fill(&form2, {{"Text5", ""},
                {"DischargeCoefficient", ""},
                {"OutletPressure", ""},
                {"SetPressure", ""},
                {"ReliefRate", ""}});
  form2.Calculate();
  ok &= Save(&form2, dir, "form2-steam-filled.png");

  form2.PickMedium(4);
  Form1* form1 = context.form1();
  Fill(form1, {{"Text1", "1.6"},
               {"Text2", "50"},
               {"Text3", "10"},
               {"Text4", "2"},
               {"Text5", "44"},
               {"Text6", "1.13"},
               {"Text7", "0.9"},
               {"Text8", "350"},
               {"Text9", "1"}});
  form1->Calculate();
  ok &= Save(form1, dir, "form1-defaults.png");
  Find<QComboBox>(form1, "ReliefRateSource")->setCurrentIndex(1);
  Fill(form1, {{"ReliefRate", "5000"},
               {"DischargeCoefficient", "0.75"},
               {"OutletPressure", "0.25"},
               {"SetPressure", "1.44"}});
  form1->Calculate();
  ok &= Save(form1, dir, "form1-stated.png");
  return ok ? 0 : 1;
}
