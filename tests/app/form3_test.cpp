// The liquid window driven through its controls: reached from the gas window's list (液体) and
// left as Form1 is, the boxes its relief source reads, 计算 against the case layer, 清除, the
// water pick of the media library, its statement read back by python-docx, and reopening.
#include "app/forms/form3.h"

#include <QDir>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>
#include <string>
#include <vector>

#include "app/forms/declared_rows.h"
#include "app/session/case_opening.h"
#include "app/widgets/medium_picker.h"
#include "case/kinds/input_tip.h"
#include "case/read_case.h"
#include "case/verify.h"
#include "platform/statement_store.h"
#include "tests/app/app_test_support.h"
#include "tests/support/read_docx.h"
#include "tests/support/recording_opener.h"

namespace valdoria::app::testing {
namespace {

class Form3Test : public AppTest {
 protected:
  Form3Test() : store_(folder_.path().toStdString(), &opener_) {
    context_.SetStatementTarget(&store_);
  }
  ~Form3Test() override { context_.SetStatementTarget(nullptr); }

  template <typename Control = QWidget>
  Control* F3(const char* name) {
    Form3* form3 = context_.window<LiquidWindowKind>();
    EXPECT_NE(form3, nullptr) << "Form3 does not exist";
    return form3 ? Find<Control>(form3, QString::fromUtf8(name)) : nullptr;
  }
  // The box of a declared input, by its id.
  QLineEdit* Box(std::string_view id) {
    for (const InputRow<LiquidCase>& row : kLiquidInputs) {
      if (row.id == id) return F3<QLineEdit>(std::string(row.control).c_str());
    }
    ADD_FAILURE() << "no declared input " << id;
    return nullptr;
  }
  QLineEdit* Result(std::string_view id) {
    for (const ResultRow<LiquidCase>& row : kLiquidResults) {
      if (row.id == id) return F3<QLineEdit>(std::string(row.control).c_str());
    }
    ADD_FAILURE() << "no declared result " << id;
    return nullptr;
  }

  QTemporaryDir folder_;
  RecordingOpener opener_;
  StatementStore store_;
};

// The option buttons: Option1–Option3 the overpressure, Option4–Option6 the source.
const char* SourceButton(LiquidReliefSource source) {
  switch (source) {
    case LiquidReliefSource::VolumeFlow:
      return "Option4";
    case LiquidReliefSource::MassFlow:
      return "Option5";
    case LiquidReliefSource::ThermalExpansion:
      break;
  }
  return "Option6";
}
const char* OverpressureButton(LiquidOverpressure overpressure) {
  switch (overpressure) {
    case LiquidOverpressure::Ten:
      return "Option1";
    case LiquidOverpressure::TwentyFive:
      return "Option2";
    case LiquidOverpressure::Twenty:
      break;
  }
  return "Option3";
}

// Clicks an option button on its circle, where a user clicks it (its caption beside the circle
// takes a click only as far as the text reaches).
void Choose(QWidget* option) {
  ASSERT_NE(option, nullptr);
  QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
}

using Form3SwitchTest = Form3Test;

TEST_F(Form3SwitchTest, EachWindowOfTheListIsTheOnlyOneShownThroughEverySwitch) {
  const auto shown = [&] {
    std::string windows;
    if (form2_->isVisible()) windows += "Form2 ";
    if (context_.window<LiquefiedWindowKind>() &&
        context_.window<LiquefiedWindowKind>()->isVisible())
      windows += "Form1 ";
    Form3* form3 = context_.window<LiquidWindowKind>();
    if (form3 && form3->isVisible()) windows += "Form3 ";
    return windows;
  };
  struct Step {
    const char* name;
    int entry;
    const char* shown;
  };
  const Step steps[] = {
      {"液体", kLiquid, "Form3 "},
      {"back to the gas window", kAir, "Form2 "},
      {"液化气体", kLiquefied, "Form1 "},
      {"液体 after 液化气体", kLiquid, "Form3 "},
      {"液化气体 after 液体", kLiquefied, "Form1 "},
      {"steam", kSteam, "Form2 "},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    form2_->PickMedium(step.entry);
    EXPECT_EQ(shown(), step.shown);
  }
}

TEST_F(Form3SwitchTest, YesToForm3sCloseQuestionShowsForm2AndDestroysForm3NoKeepsIt) {
  QPointer<Form3> form3 = OpenForm3();
  ASSERT_FALSE(form3.isNull());
  Type(Box("designPressure"), QStringLiteral("1.6"));
  prompter_.QueueAnswer(false);
  EXPECT_FALSE(form3->close());
  EXPECT_TRUE(form3->isVisible());
  EXPECT_FALSE(form2_->isVisible());
  EXPECT_EQ(Box("designPressure")->text(), QStringLiteral("1.6"));

  prompter_.QueueAnswer(true);
  EXPECT_TRUE(form3->close());
  ProcessDeferredDeletes();
  EXPECT_EQ(Questions(), 2u);
  EXPECT_EQ(endRequests_, 0);
  EXPECT_TRUE(form3.isNull()) << "a confirmed close destroys Form3";
  EXPECT_EQ(context_.window<LiquidWindowKind>(), nullptr);
  EXPECT_TRUE(form2_->isVisible());
  EXPECT_EQ(Combo1()->currentText(), QString()) << "no gas was picked before the switch";

  // The next pick makes a fresh one.
  ASSERT_NE(OpenForm3(), nullptr);
  EXPECT_EQ(Box("designPressure")->text(), QString());
}

TEST_F(Form3SwitchTest, EndingTheProgramClosesForm3WithoutItsQuestion) {
  QPointer<Form3> form3 = OpenForm3();
  ASSERT_FALSE(form3.isNull());
  prompter_.QueueAnswer(true);
  EXPECT_TRUE(form2_->close());
  ProcessDeferredDeletes();
  EXPECT_EQ(Questions(), 1u) << "only the gas window's question";
  EXPECT_EQ(endRequests_, 1);
  EXPECT_TRUE(form3.isNull());
}

// A gas statement needs a medium of the gas window: with 液体 picked and the gas window shown
// again, its statement button says so and writes nothing.
TEST_F(Form3SwitchTest, TheGasWindowWritesNoStatementWithLiquidPicked) {
  QPointer<Form3> form3 = OpenForm3();
  ASSERT_FALSE(form3.isNull());
  prompter_.QueueAnswer(true);
  ASSERT_TRUE(form3->close());
  ProcessDeferredDeletes();
  Click(F2("Command3"));
  ASSERT_EQ(Messages(), 1u);
  EXPECT_TRUE(prompter_.prompts().back().text.startsWith(QStringLiteral("尚未选择介质")));
  EXPECT_TRUE(opener_.opened.empty());
}

// A case as the test types it: the option buttons and the texts of declared inputs by id.
struct TypedCase {
  const char* name;
  LiquidOverpressure overpressure;
  LiquidReliefSource source;
  std::vector<std::pair<std::string_view, const char*>> texts;
};

// The same case made in the case layer, without the window.
LiquidCase CaseLayerCase(const TypedCase& typed) {
  LiquidCase c;
  c.overpressure = typed.overpressure;
  c.source = typed.source;
  for (const auto& [id, text] : typed.texts) {
    for (const InputRow<LiquidCase>& row : kLiquidInputs) {
      if (row.id == id) SetText(row, c, text);
    }
  }
  return c;
}

const TypedCase kComputedCases[] = {
    {"pump capacity of water, 10 %",
     LiquidOverpressure::Ten,
     LiquidReliefSource::VolumeFlow,
     {{"designPressure", "1.6"},
      {"backPressure", "0.1"},
      {"density", "998"},
      {"viscosity", "1.0"},
      {"dischargeCoefficient", "0.65"},
      {"volumeFlow", "60"}}},
    {"blocked outlet by mass flow, 25 %, ps and K blank",
     LiquidOverpressure::TwentyFive,
     LiquidReliefSource::MassFlow,
     {{"designPressure", "2.5"},
      {"backPressure", "0"},
      {"density", "850"},
      {"viscosity", "3"},
      {"massFlow", "40000"}}},
    {"blocked-in cooler heated, 20 %",
     LiquidOverpressure::Twenty,
     LiquidReliefSource::ThermalExpansion,
     {{"designPressure", "1.0"},
      {"setPressure", "0.9"},
      {"backPressure", "0.05"},
      {"density", "990"},
      {"viscosity", "0.6"},
      {"expansionCoefficient", "0.0004"},
      {"heatInput", "200000"},
      {"relativeDensity", "0.99"},
      {"specificHeat", "4180"}}},
    {"viscous oil, the correction below 1",
     LiquidOverpressure::Ten,
     LiquidReliefSource::VolumeFlow,
     {{"designPressure", "1.724"},
      {"backPressure", "0.345"},
      {"density", "900"},
      {"viscosity", "388"},
      {"dischargeCoefficient", "0.65"},
      {"volumeFlow", "408.84"}}},
};

using Form3ComputeTest = Form3Test;

// 计算 in the window shows what the case layer computes for the same case, and the window's
// case is that case.
TEST_F(Form3ComputeTest, TheWindowShowsTheCaseLayersWADt) {
  for (const TypedCase& typed : kComputedCases) {
    SCOPED_TRACE(typed.name);
    Form3* form3 = OpenForm3();
    ASSERT_NE(form3, nullptr);
    Click(F3("Command2"));
    Choose(F3(OverpressureButton(typed.overpressure)));
    Choose(F3(SourceButton(typed.source)));
    for (const auto& [id, text] : typed.texts) Type(Box(id), QString::fromUtf8(text));
    Click(F3("Command1"));
    EXPECT_EQ(Messages(), 0u);

    const LiquidCase c = CaseLayerCase(typed);
    LiquidKind::Variables vars;
    const LiquidKind::Computation done = LiquidKind::Compute(c, vars);
    ASSERT_FALSE(done.stopped.has_value());
    for (const ResultRow<LiquidCase>& row : kLiquidResults) {
      SCOPED_TRACE(std::string(row.id));
      EXPECT_FALSE((done.shown.*row.text).empty());
      EXPECT_EQ(Result(row.id)->text().toStdString(), done.shown.*row.text);
    }
    LiquidCase inWindow = form3->CaseOf();
    for (const ResultRow<LiquidCase>& row : kLiquidResults) inWindow.*row.text = "";
    EXPECT_EQ(inWindow, c);
    EXPECT_FALSE(F3<QLabel>("valveLabel")->text().isEmpty());
  }
}

// The boxes each relief source reads are shown, with their captions and units; the others'
// are hidden and keep their texts.
TEST_F(Form3ComputeTest, TheSourceChosenShowsOnlyTheBoxesItReads) {
  const std::vector<std::string_view> always = {
      "designPressure", "setPressure",          "backPressure",     "density",
      "viscosity",      "dischargeCoefficient", "reliefTemperature"};
  struct SourceRows {
    const char* name;
    LiquidReliefSource source;
    std::set<std::string_view> shown;
  };
  const SourceRows cases[] = {
      {"volume flow", LiquidReliefSource::VolumeFlow, {"volumeFlow"}},
      {"mass flow", LiquidReliefSource::MassFlow, {"massFlow"}},
      {"thermal expansion",
       LiquidReliefSource::ThermalExpansion,
       {"expansionCoefficient", "heatInput", "relativeDensity", "specificHeat"}},
  };
  const std::vector<std::string_view> sourced = {"volumeFlow",           "massFlow",
                                                 "expansionCoefficient", "heatInput",
                                                 "relativeDensity",      "specificHeat"};
  Form3* form3 = OpenForm3();
  ASSERT_NE(form3, nullptr);
  EXPECT_TRUE(F3<QRadioButton>("Option1")->isChecked()) << "10 % at the start";
  EXPECT_TRUE(F3<QRadioButton>("Option4")->isChecked()) << "a volume flow at the start";
  for (std::string_view id : sourced) Type(Box(id), QStringLiteral("7"));
  for (const SourceRows& rows : cases) {
    SCOPED_TRACE(rows.name);
    Choose(F3(SourceButton(rows.source)));
    for (std::string_view id : always) EXPECT_TRUE(Shown(Box(id))) << id;
    for (std::string_view id : sourced) {
      EXPECT_EQ(Shown(Box(id)), rows.shown.contains(id)) << id;
      EXPECT_EQ(Box(id)->text(), QStringLiteral("7")) << id << " kept its text";
      for (QLabel* label : LabelsBeside(*form3, *Box(id))) {
        EXPECT_EQ(Shown(label), rows.shown.contains(id))
            << id << " " << label->text().toStdString();
      }
    }
  }
}

// Each box shows its declaration: the caption and the unit beside it, the typical value as
// the grey text of a blank box, the tip.
TEST_F(Form3ComputeTest, EachBoxShowsItsDeclaredCaptionUnitTypicalValueAndTip) {
  Form3* form3 = OpenForm3();
  ASSERT_NE(form3, nullptr);
  Choose(F3("Option6"));  // every source row is there, shown or not
  for (const InputRow<LiquidCase>& row : kLiquidInputs) {
    SCOPED_TRACE(std::string(row.id));
    QLineEdit* box = F3<QLineEdit>(std::string(row.control).c_str());
    ASSERT_NE(box, nullptr);
    const std::vector<QLabel*> beside = LabelsBeside(*form3, *box);
    ASSERT_FALSE(beside.empty()) << "no caption";
    EXPECT_EQ(beside.front()->text().toStdString(), row.caption);
    EXPECT_LT(beside.front()->geometry().right(), box->geometry().left());
    if (!row.unit.empty()) {
      ASSERT_EQ(beside.size(), 2u) << "no unit";
      EXPECT_EQ(beside.back()->text().toStdString(), row.unit);
      EXPECT_GT(beside.back()->geometry().left(), box->geometry().right());
    }
    if (row.id != "setPressure") {
      EXPECT_EQ(box->placeholderText().toStdString(), row.typical);
    }
    EXPECT_EQ(box->toolTip().toStdString(), InputTip(row, LiquidWindowKind::kFilledBoxes));
  }
  for (const ResultRow<LiquidCase>& row : kLiquidResults) {
    SCOPED_TRACE(std::string(row.id));
    const std::vector<QLabel*> beside = LabelsBeside(*form3, *Result(row.id));
    ASSERT_EQ(beside.size(), 2u);
    EXPECT_EQ(beside.front()->text().toStdString(), row.caption);
    EXPECT_EQ(beside.back()->text().toStdString(), row.unit);
  }
  // A blank ps stands for P, which its box shows in grey.
  EXPECT_EQ(Box("setPressure")->placeholderText(), QStringLiteral("同设计压力P"));
  Type(Box("designPressure"), QStringLiteral("1.6"));
  EXPECT_EQ(Box("setPressure")->placeholderText(), QStringLiteral("1.6"));
}

TEST_F(Form3ComputeTest, ClearEmptiesEveryBoxAndTheValve) {
  Form3* form3 = OpenForm3();
  ASSERT_NE(form3, nullptr);
  for (const auto& [id, text] : kComputedCases[0].texts) Type(Box(id), QString::fromUtf8(text));
  Click(F3("Command1"));
  ASSERT_FALSE(Result("throatDiameter")->text().isEmpty());
  Click(F3("Command2"));
  for (const InputRow<LiquidCase>& row : kLiquidInputs) {
    EXPECT_EQ(F3<QLineEdit>(std::string(row.control).c_str())->text(), QString()) << row.id;
  }
  for (const ResultRow<LiquidCase>& row : kLiquidResults) {
    EXPECT_EQ(Result(row.id)->text(), QString()) << row.id;
  }
  EXPECT_EQ(F3<QLabel>("valveLabel")->text(), QString());
}

// 介质库 in the liquid window lists 水 alone; a pick fills ρ and μ as the case layer fills them
// for valdoria-calc's --substance 水 at the relief state, and fills them again when t changes.
TEST_F(Form3ComputeTest, TheWaterPickFillsDensityAndViscosityAtTheReliefTemperature) {
  struct Listed {
    const char* filter;
    std::size_t count;
  };
  for (const Listed& listed :
       {Listed{"", 1}, Listed{"水", 1}, Listed{"water", 1}, Listed{"丙烷", 0}, Listed{"xyz", 0}}) {
    MediumPicker picker{MediaSearch{LiquidWindowKind::Media}};
    picker.SetFilter(QString::fromUtf8(listed.filter));
    ASSERT_EQ(picker.Shown().size(), listed.count) << listed.filter;
    if (listed.count == 1) {
      EXPECT_EQ(picker.Shown()[0], &LibraryWater()) << listed.filter;
    }
  }

  Form3* form3 = OpenForm3();
  ASSERT_NE(form3, nullptr);
  Type(Box("designPressure"), QStringLiteral("1.6"));
  Type(Box("reliefTemperature"), QStringLiteral("40"));
  form3->mediumPicker().Pick(LibraryWater());
  EXPECT_EQ(Messages(), 0u);
  const auto expectFilledAsTheCaseLayer = [&](double lowDensity, double highDensity) {
    const SubstanceFill fill = LiquidKind::Fill(LibraryWater(), form3->CaseOf());
    ASSERT_EQ(fill.boxes.size(), 2u) << fill.message;
    for (const NamedText& filled : fill.boxes) {
      EXPECT_EQ(F3<QLineEdit>(filled.name.c_str())->text().toStdString(), filled.text)
          << filled.name;
    }
    const double density = Box("density")->text().toDouble();
    EXPECT_GT(density, lowDensity);
    EXPECT_LT(density, highDensity);
    EXPECT_EQ(form3->CaseOf().substance.key, LibraryWater().key);
  };
  // Water at 40 ℃: about 992 kg/m³ and 0.65 mPa·s.
  expectFilledAsTheCaseLayer(991, 994);
  EXPECT_NEAR(Box("viscosity")->text().toDouble(), 0.653, 0.005);
  // At 80 ℃ about 972 kg/m³ and 0.355 mPa·s.
  Type(Box("reliefTemperature"), QStringLiteral("80"));
  expectFilledAsTheCaseLayer(970, 974);
  EXPECT_NEAR(Box("viscosity")->text().toDouble(), 0.355, 0.005);
}

using Form3StatementTest = Form3Test;

// The statement button: one .docx saved and handed to the opener, its case the window's case
// (so it verifies), its text the liquid statement with the window's results in it.
TEST_F(Form3StatementTest, TheStatementCarriesTheWindowsCaseAndReadsBackWithItsResults) {
  ASSERT_TRUE(folder_.isValid());
  Form3* form3 = OpenForm3();
  ASSERT_NE(form3, nullptr);
  const TypedCase& typed = kComputedCases[2];  // thermal expansion: its formula is printed
  Choose(F3(OverpressureButton(typed.overpressure)));
  Choose(F3(SourceButton(typed.source)));
  for (const auto& [id, text] : typed.texts) Type(Box(id), QString::fromUtf8(text));
  Click(F3("Command1"));
  Click(F3("Command3"));
  EXPECT_EQ(Messages(), 0u);

  const QStringList files = QDir(folder_.path()).entryList({QStringLiteral("*.docx")}, QDir::Files);
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^液体安全阀计算书-\\d{8}-\\d{6}\\.docx$"))
                  .match(files[0])
                  .hasMatch())
      << files[0].toStdString();
  const std::string path = QDir(folder_.path()).filePath(files[0]).toStdString();
  EXPECT_EQ(opener_.opened, std::vector<std::string>{path});
  const StatementFileContents contents = ReadStatementFile(path);
  const OpenedCase inside = OpenCase(contents);
  ASSERT_NE(OpenedAs<LiquidKind>(inside), nullptr);
  EXPECT_EQ(*OpenedAs<LiquidKind>(inside), form3->CaseOf());
  EXPECT_EQ(VerifyStatement(contents).verdict, Verdict::Consistent);

  const nlohmann::json read = test::ReadDocx(path);
  ASSERT_TRUE(read.contains("paragraphs"));
  std::string text;
  for (const auto& paragraph : read["paragraphs"]) {
    text += paragraph["text"].get<std::string>() + "\n";
  }
  // The thermal-expansion rate's inputs and formula, as typed and computed.
  for (const char* wanted :
       {"一、参数数据", "二、计算数据", "比热容：c=4180J/(kg·K)", "q=αvφ/(1000dc)"}) {
    EXPECT_NE(text.find(wanted), std::string::npos) << wanted << "\n" << text;
  }
  for (const ResultRow<LiquidCase>& row : kLiquidResults) {
    const std::string shown = Result(row.id)->text().toStdString();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(text.find(shown), std::string::npos) << row.id << " " << shown << "\n" << text;
  }
}

// A liquid statement opened from the gas window (as `valdoria FILE` does) shows Form3 with its
// case, computed again.
TEST_F(Form3StatementTest, ALiquidStatementReopensInForm3) {
  Form3* form3 = OpenForm3();
  ASSERT_NE(form3, nullptr);
  const TypedCase& typed = kComputedCases[1];
  Choose(F3(OverpressureButton(typed.overpressure)));
  Choose(F3(SourceButton(typed.source)));
  for (const auto& [id, text] : typed.texts) Type(Box(id), QString::fromUtf8(text));
  Click(F3("Command1"));
  const LiquidCase written = form3->CaseOf();
  Click(F3("Command3"));
  ASSERT_EQ(opener_.opened.size(), 1u);
  const QString statement = QString::fromStdString(opener_.opened.back());
  prompter_.QueueAnswer(true);
  ASSERT_TRUE(form3->close());
  ProcessDeferredDeletes();
  PickMedium(kAir);
  ASSERT_TRUE(form2_->isVisible());

  ASSERT_TRUE(OpenStatementCase(context_, statement, form2_.get()));
  EXPECT_EQ(Messages(), 0u);
  Form3* reopened = context_.window<LiquidWindowKind>();
  ASSERT_NE(reopened, nullptr);
  EXPECT_TRUE(reopened->isVisible());
  EXPECT_FALSE(form2_->isVisible());
  EXPECT_EQ(Combo1()->currentIndex(), kLiquid);
  EXPECT_TRUE(F3<QRadioButton>(OverpressureButton(typed.overpressure))->isChecked());
  EXPECT_TRUE(F3<QRadioButton>(SourceButton(typed.source))->isChecked());
  EXPECT_TRUE(Shown(Box("massFlow")));
  EXPECT_FALSE(Shown(Box("volumeFlow")));
  EXPECT_EQ(reopened->CaseOf(), written);

  // Ctrl+O in the liquid window opens it there again.
  Click(F3("Command2"));
  ASSERT_NE(reopened->CaseOf(), written);
  QWidget* asked = nullptr;
  SetStatementChooser([&](QWidget* parent) {
    asked = parent;
    return statement;
  });
  reopened->activateWindow();
  QTest::keyClick(Box("designPressure"), Qt::Key_O, Qt::ControlModifier);
  SetStatementChooser({});
  EXPECT_EQ(asked, reopened);
  EXPECT_EQ(Messages(), 0u);
  EXPECT_EQ(context_.window<LiquidWindowKind>(), reopened);
  EXPECT_TRUE(reopened->isVisible());
  EXPECT_EQ(reopened->CaseOf(), written);
}

}  // namespace
}  // namespace valdoria::app::testing
