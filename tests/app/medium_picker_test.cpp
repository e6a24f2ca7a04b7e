// The media library in the windows: the picker's list and its filter, the 介质库 button beside
// the boxes it fills, what the window's case keeps of a pick (filled, typed over, cleared),
// and the statement a pick makes, read back by python-docx and verified.
#include "app/widgets/medium_picker.h"

#include <QDir>
#include <QTemporaryDir>

#include "calc/numbers/format_fixed.h"
#include "case/read_case.h"
#include "case/verify.h"
#include "platform/statement_store.h"
#include "statements/statement_medium.h"
#include "tests/app/app_test_support.h"
#include "tests/support/read_docx.h"
#include "tests/support/recording_opener.h"

namespace valdoria::app::testing {
namespace {

class MediumPickerTest : public AppTest {
 protected:
  MediumPickerTest() : store_(folder_.path().toStdString(), &opener_) {
    context_.SetStatementTarget(&store_);
  }
  ~MediumPickerTest() override { context_.SetStatementTarget(nullptr); }

  // The paragraphs of the one statement written so far, by python-docx.
  nlohmann::json OnlyStatement() {
    const QStringList files =
        QDir(folder_.path()).entryList({QStringLiteral("*.docx")}, QDir::Files);
    EXPECT_EQ(files.size(), 1);
    if (files.size() != 1) return {};
    path_ = QDir(folder_.path()).filePath(files[0]).toStdString();
    return test::ReadDocx(path_)["paragraphs"];
  }

  QTemporaryDir folder_;
  RecordingOpener opener_;
  StatementStore store_;
  std::string path_;
};

std::vector<std::string> Keys(const std::vector<const Substance*>& media) {
  std::vector<std::string> keys;
  for (const Substance* s : media) keys.emplace_back(s->key);
  return keys;
}

TEST_F(MediumPickerTest, TheListFindsByAnyNameAndTheLiquefiedWindowListsLiquefiedMedia) {
  MediumPicker gas(false);
  EXPECT_EQ(gas.Shown().size(), Substances().size());
  gas.SetFilter(QStringLiteral("c3h8"));
  EXPECT_EQ(Keys(gas.Shown()), std::vector<std::string>{"propane"});
  gas.SetFilter(QStringLiteral("丙"));
  EXPECT_EQ(Keys(gas.Shown()), (std::vector<std::string>{"propane", "propylene"}));
  gas.SetFilter(QStringLiteral("Methane"));
  ASSERT_NE(gas.Current(), nullptr);
  EXPECT_EQ(gas.Current()->key, "methane");
  gas.SetFilter(QStringLiteral("xyz"));
  EXPECT_EQ(gas.Current(), nullptr);

  MediumPicker liquefied(true);
  for (const Substance* s : liquefied.Shown()) EXPECT_TRUE(s->liquefied) << s->key;
  liquefied.SetFilter(QStringLiteral("甲烷"));
  EXPECT_TRUE(liquefied.Shown().empty());
}

TEST_F(MediumPickerTest, TheButtonStandsBesideTheOtherGasBoxesOnly) {
  EXPECT_FALSE(Shown(F2("CommandMedium")));
  PickMedium(kOtherGas);
  EXPECT_TRUE(Shown(F2("CommandMedium")));
  const QRect button = F2("CommandMedium")->geometry();
  const QRect z = F2("Text9")->geometry();
  EXPECT_EQ(button.top(), z.top());
  EXPECT_GT(button.left(), z.right());
  EXPECT_LE(button.right(), F2("参数数据")->width());
  PickMedium(kAir);
  EXPECT_FALSE(Shown(F2("CommandMedium")));
}

// M, k and ρ′ need no relief state: a pick fills them at once and says that Z waits for P and
// t; typing them fills Z.
TEST_F(MediumPickerTest, AGasPickFillsMkAndρAtOnceAndZOnceTheStateIsTyped) {
  PickMedium(kOtherGas);
  Type(F2<QLineEdit>("Text2"), QStringLiteral("40"));
  form2_->mediumPicker().Pick(*FindSubstance("methane"));
  ASSERT_EQ(Messages(), 1u);
  EXPECT_TRUE(prompter_.prompts()[0].text.startsWith(QStringLiteral("已填入甲烷的M、k和ρ′。")))
      << prompter_.prompts()[0].text.toStdString();
  EXPECT_EQ(F2<QLineEdit>("Text10")->text(), QStringLiteral("16.043"));
  EXPECT_FALSE(F2<QLineEdit>("Text11")->text().isEmpty());
  EXPECT_FALSE(F2<QLineEdit>("Text12")->text().isEmpty());
  EXPECT_EQ(F2<QLineEdit>("Text9")->text(), QString());
  EXPECT_EQ(form2_->CaseOf().substance.key, "methane");
  Type(F2<QLineEdit>("Text1"), QStringLiteral("1.6"));
  EXPECT_EQ(F2<QLineEdit>("Text9")->text(),
            QString::fromStdString(
                FormatFixed(*Compressibility(*FindSubstance("methane"), 1.86, 313.15), "##0.000")));
  EXPECT_EQ(Messages(), 1u) << "typing the state says nothing";
}

// Propane at P 1.6 MPa and 40 ℃ is liquid at the relief state (Pd 1.86 MPa above its vapour
// pressure there): the pick fills M, k and ρ', leaves Z blank and says why, in the words
// valdoria-calc's --substance stops with; 计算 then stops at the blank Z.
TEST_F(MediumPickerTest, AGasPickLiquidAtTheReliefStateSaysSoAndLeavesZBlank) {
  PickMedium(kOtherGas);
  Type(F2<QLineEdit>("Text1"), QStringLiteral("1.6"));
  Type(F2<QLineEdit>("Text2"), QStringLiteral("40"));
  Type(F2<QLineEdit>("Text3"), QStringLiteral("80"));
  Type(F2<QLineEdit>("Text4"), QStringLiteral("15"));
  form2_->mediumPicker().Pick(*FindSubstance("propane"));
  ASSERT_EQ(Messages(), 1u);
  EXPECT_EQ(prompter_.prompts()[0].text.toStdString(),
            "丙烷在泄放状态（Pd=1.860MPa，t=40℃）下为液体，没有可泄放的气体：压缩系数Z未填入，"
            "请核对工况后自行输入。");
  EXPECT_EQ(F2<QLineEdit>("Text9")->text(), QString());
  for (const char* filled : {"Text10", "Text11", "Text12"}) {
    EXPECT_FALSE(F2<QLineEdit>(filled)->text().isEmpty()) << filled;
  }
  const GasCase c = form2_->CaseOf();
  EXPECT_EQ(c.substance.key, "propane");
  EXPECT_EQ(c.substance.filled, (std::vector<std::string>{"Text10", "Text11", "Text12"}));

  Click(F2("Command1"));
  ASSERT_EQ(Messages(), 2u);
  EXPECT_TRUE(prompter_.prompts()[1].text.contains(QStringLiteral("气体压缩系数Z")))
      << prompter_.prompts()[1].text.toStdString();
  EXPECT_EQ(F2<QLineEdit>("Text6")->text(), QString());
}

// The relief state is the case's: a stated set pressure gives Pd, and editing it fills Z again
// (carbon dioxide at 40 ℃: Z 0.617 at the Pd of P 6, 0.838 at that of ps 3, 0.617 again when ps
// is cleared).
TEST_F(MediumPickerTest, AGasPickFillsAtThePdOfTheSetPressureAndAgainWhenItChanges) {
  PickMedium(kOtherGas);
  Type(F2<QLineEdit>("Text1"), QStringLiteral("6"));
  Type(F2<QLineEdit>("Text2"), QStringLiteral("40"));
  form2_->mediumPicker().Pick(*FindSubstance("CO2"));
  EXPECT_EQ(F2<QLineEdit>("Text9")->text(), QStringLiteral("0.617"));
  QLineEdit* ps = F2<QLineEdit>("SetPressure");
  Type(ps, QStringLiteral("3"));
  EXPECT_EQ(F2<QLineEdit>("Text9")->text(), QStringLiteral("0.838"));
  EXPECT_EQ(form2_->CaseOf().substance.filled.size(), 4u);
  Type(ps, QString());
  EXPECT_EQ(F2<QLineEdit>("Text9")->text(), QStringLiteral("0.617"));
  Type(F2<QLineEdit>("Text1"), QStringLiteral("6"));
  Type(ps, QStringLiteral("3"));
  Type(F2<QLineEdit>("Text2"), QStringLiteral("50"));
  EXPECT_EQ(F2<QLineEdit>("Text9")->text(),
            QString::fromStdString(
                FormatFixed(*Compressibility(*FindSubstance("CO2"), 3.4, 323.15), "##0.000")));
}

// A methane receiver: the pick fills Z, M, k and ρ', the statement names methane in black and
// cites the sources, it verifies and reopens with its pick; typed by hand, the same A.
TEST_F(MediumPickerTest, AMethaneReceiverSizedFromAPick) {
  PickMedium(kOtherGas);
  Type(F2<QLineEdit>("Text1"), QStringLiteral("1.6"));
  Type(F2<QLineEdit>("Text2"), QStringLiteral("40"));
  Type(F2<QLineEdit>("Text3"), QStringLiteral("100"));
  Type(F2<QLineEdit>("Text4"), QStringLiteral("15"));
  form2_->mediumPicker().Pick(*FindSubstance("甲烷"));
  EXPECT_EQ(Messages(), 0u);
  EXPECT_EQ(F2<QLineEdit>("Text10")->text(), QStringLiteral("16.043"));
  EXPECT_EQ(F2<QLineEdit>("Text12")->text(), QStringLiteral("0.716"));
  EXPECT_FALSE(F2<QLineEdit>("Text9")->text().isEmpty());
  EXPECT_FALSE(F2<QLineEdit>("Text9")->isReadOnly());
  const GasCase picked = form2_->CaseOf();
  EXPECT_EQ(picked.substance.key, "methane");
  EXPECT_EQ(picked.substance.filled,
            (std::vector<std::string>{"Text9", "Text10", "Text11", "Text12"}));
  EXPECT_TRUE(picked.substance.typedOver.empty());

  Click(F2("Command1"));
  const QString area = F2<QLineEdit>("Text7")->text();
  ASSERT_FALSE(area.isEmpty());
  Click(F2("Command3"));
  EXPECT_EQ(Messages(), 0u);
  const nlohmann::json paragraphs = OnlyStatement();
  ASSERT_EQ(paragraphs.size(), 20u);
  const std::string line5 = paragraphs[4]["text"];
  EXPECT_EQ(line5.rfind("介质：甲烷（CH4）        气体特征系数：C=", 0), 0u) << line5;
  for (const auto& run : paragraphs[4]["runs"]) EXPECT_EQ(run["color"], nullptr);
  EXPECT_EQ(paragraphs[18]["text"], SourceLine(*FindSubstance("methane"), false));
  const StatementFileContents contents = ReadStatementFile(path_);
  EXPECT_EQ(VerifyStatement(contents).verdict, Verdict::Consistent);
  const OpenedCase inside = OpenCase(contents);
  ASSERT_NE(OpenedAs<GasKind>(inside), nullptr);
  EXPECT_EQ(OpenedAs<GasKind>(inside)->substance, picked.substance);

  // 清除 forgets the pick; the same texts typed by hand give the same A, and no medium line.
  Click(F2("Command2"));
  EXPECT_FALSE(form2_->CaseOf().substance.picked());
  for (const auto& [control, text] : kGasInputBoxes) {
    Type(F2<QLineEdit>(control), QString::fromStdString(picked.*text));
  }
  EXPECT_FALSE(form2_->CaseOf().substance.picked());
  Click(F2("Command1"));
  EXPECT_EQ(F2<QLineEdit>("Text7")->text(), area);
}

TEST_F(MediumPickerTest, TypingOverAFilledBoxIsRememberedAndReopened) {
  PickMedium(kOtherGas);
  Type(F2<QLineEdit>("Text1"), QStringLiteral("1.6"));
  Type(F2<QLineEdit>("Text2"), QStringLiteral("40"));
  form2_->mediumPicker().Pick(*FindSubstance("methane"));
  const QString zAt16 = F2<QLineEdit>("Text9")->text();
  Type(F2<QLineEdit>("Text11"), QStringLiteral("1.31"));
  // A new P moves the relief state: Z follows it, the k typed over stays.
  Type(F2<QLineEdit>("Text1"), QStringLiteral("6.0"));
  GasCase c = form2_->CaseOf();
  EXPECT_EQ(c.substance.typedOver, std::vector<std::string>{"Text11"});
  EXPECT_EQ(c.adiabaticExponent, "1.31");
  std::string zAt6;
  for (const NamedText& box : GasSubstanceFill(*FindSubstance("methane"), "6.0", "40").boxes) {
    if (box.name == "Text9") zAt6 = box.text;
  }
  EXPECT_EQ(c.compressibility, zAt6);
  EXPECT_NE(QString::fromStdString(zAt6), zAt16);
  EXPECT_EQ(Messages(), 0u);  // "6." on the way said nothing

  Click(F2("Command2"));
  form2_->SetCase(c);
  EXPECT_EQ(form2_->CaseOf(), c);
}

// A propane sphere: M, k, Z and q of the saturated vapour at Pd; the statement names propane.
TEST_F(MediumPickerTest, APropaneSphereSizedFromAPick) {
  Form1* form1 = OpenForm1();
  ASSERT_NE(form1, nullptr);
  Click(F1("Option4"));
  Type(F1<QLineEdit>("Text1"), QStringLiteral("1.8"));
  Type(F1<QLineEdit>("Text2"), QStringLiteral("50"));
  Type(F1<QLineEdit>("Text3"), QStringLiteral("10"));
  Type(F1<QLineEdit>("Text4"), QStringLiteral("10"));
  Type(F1<QLineEdit>("Text9"), QStringLiteral("1"));
  EXPECT_TRUE(Shown(F1("CommandMedium")));
  form1->mediumPicker().Pick(*FindSubstance("C3H8"));
  EXPECT_EQ(Messages(), 0u);
  EXPECT_EQ(F1<QLineEdit>("Text5")->text(), QStringLiteral("44.096"));
  for (const char* box : {"Text6", "Text7", "Text8"}) {
    EXPECT_FALSE(F1<QLineEdit>(box)->text().isEmpty()) << box;
  }
  const LiquefiedCase picked = form1->CaseOf();
  Click(F1("Command1"));
  const QString area = F1<QLineEdit>("Text14")->text();
  ASSERT_FALSE(area.isEmpty());
  Click(F1("Command3"));
  EXPECT_EQ(Messages(), 0u);
  const nlohmann::json paragraphs = OnlyStatement();
  ASSERT_EQ(paragraphs.size(), 21u);
  const std::string line5 = paragraphs[4]["text"];
  EXPECT_EQ(line5.rfind("介质：丙烷（C3H8）         气体特征系数：C=", 0), 0u) << line5;
  for (const auto& run : paragraphs[4]["runs"]) EXPECT_EQ(run["color"], nullptr);
  EXPECT_EQ(paragraphs[19]["text"], SourceLine(*FindSubstance("propane"), true));
  EXPECT_EQ(VerifyStatement(ReadStatementFile(path_)).verdict, Verdict::Consistent);

  Click(F1("Command2"));
  for (const auto& [control, text] : kLiquefiedInputBoxes) {
    Type(F1<QLineEdit>(control), QString::fromStdString(picked.*text));
  }
  Click(F1("Command1"));
  EXPECT_EQ(F1<QLineEdit>("Text14")->text(), area);
}

// The medium picked is named beside the list, which says only 其他气体: after a pick, after a
// reopened case, gone with 清除 and hidden with the other gas's rows.
TEST_F(MediumPickerTest, ThePickedMediumIsNamedBesideTheList) {
  PickMedium(kOtherGas);
  QLabel* name = F2<QLabel>("pickedMedium");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), QString());
  Type(F2<QLineEdit>("Text1"), QStringLiteral("1.6"));
  Type(F2<QLineEdit>("Text2"), QStringLiteral("40"));
  form2_->mediumPicker().Pick(*FindSubstance("methane"));
  EXPECT_EQ(name->text(), QStringLiteral("甲烷"));
  EXPECT_TRUE(Shown(name));
  EXPECT_GT(name->x(), Combo1()->geometry().right());
  EXPECT_EQ(name->y(), Combo1()->y());
  const GasCase picked = form2_->CaseOf();
  Click(F2("Command2"));
  EXPECT_EQ(name->text(), QString());
  form2_->SetCase(picked);  // as a statement reopens it
  EXPECT_EQ(name->text(), QStringLiteral("甲烷"));
  PickMedium(kAir);
  EXPECT_FALSE(Shown(name));
}

}  // namespace
}  // namespace valdoria::app::testing
