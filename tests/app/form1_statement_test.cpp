// The liquefied-gas window's 形成计算书 end to end: typed inputs, 计算, then the statement saved
// into a temporary folder, handed to the opener and read back by python-docx.
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "case/read_case.h"
#include "case/verify.h"
#include "platform/statement_store.h"
#include "tests/app/app_test_support.h"
#include "tests/support/read_docx.h"
#include "tests/support/recording_opener.h"

namespace valdoria::app::testing {
namespace {

class Form1StatementTest : public AppTest {
 protected:
  Form1StatementTest() : store_(folder_.path().toStdString(), &opener_) {
    context_.SetStatementTarget(&store_);
  }
  ~Form1StatementTest() override { context_.SetStatementTarget(nullptr); }

  QLineEdit* Box(int n) { return F1<QLineEdit>(("Text" + std::to_string(n)).c_str()); }

  // Types Text1–Text12 (an empty text leaves the box empty).
  void TypeInputs(const std::vector<const char*>& texts) {
    for (std::size_t n = 0; n < texts.size(); ++n) Type(Box(n + 1), QString::fromUtf8(texts[n]));
  }

  // The one statement saved so far, after checking its name and that it was opened.
  std::string OnlyStatement() {
    const QStringList files =
        QDir(folder_.path()).entryList({QStringLiteral("*.docx")}, QDir::Files);
    EXPECT_EQ(files.size(), 1);
    if (files.size() != 1) return {};
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^液化气体计算书-\\d{8}-\\d{6}\\.docx$"))
                    .match(files[0])
                    .hasMatch())
        << files[0].toStdString();
    const std::string path = QDir(folder_.path()).filePath(files[0]).toStdString();
    EXPECT_EQ(opener_.opened, std::vector<std::string>{path});
    return path;
  }

  QTemporaryDir folder_;
  RecordingOpener opener_;
  StatementStore store_;
};

std::vector<std::string> Texts(const nlohmann::json& read) {
  std::vector<std::string> texts;
  for (const auto& paragraph : read["paragraphs"]) texts.push_back(paragraph["text"]);
  return texts;
}

// The texts of paragraph n's runs that satisfy pick, in order.
template <class Pick>
std::vector<std::string> Runs(const nlohmann::json& read, int n, Pick pick) {
  std::vector<std::string> out;
  for (const auto& run : read["paragraphs"][n - 1]["runs"]) {
    if (pick(run)) out.push_back(run["text"]);
  }
  return out;
}

TEST_F(Form1StatementTest, HorizontalVesselStatementIsSavedOpenedAndReadsBack) {
  ASSERT_TRUE(folder_.isValid());
  ASSERT_NE(OpenForm1(), nullptr);
  Click(F1("Option1"));
  TypeInputs({"1.6", "50", "10", "2", "44.1", "1.13", "0.9", "300", "1"});
  Click(F1("Command1"));
  ASSERT_EQ(Box(15)->text(), QStringLiteral("52.279"));
  Click(F1("Command3"));
  EXPECT_EQ(Messages(), 0u);

  const std::string path = OnlyStatement();
  ASSERT_FALSE(path.empty());
  // A statement of the window's case: the case inside is what the window holds, and the text
  // is this version's statement of it (the texts themselves are the statement tests').
  const StatementFileContents contents = ReadStatementFile(path);
  const OpenedCase inside = OpenCase(contents);
  ASSERT_NE(OpenedAs<LiquefiedKind>(inside), nullptr);
  EXPECT_EQ(*OpenedAs<LiquefiedKind>(inside), context_.window<LiquefiedWindowKind>()->CaseOf());
  EXPECT_EQ(VerifyStatement(contents).verdict, Verdict::Consistent);
  const nlohmann::json read = test::ReadDocx(path);
  ASSERT_TRUE(read.contains("paragraphs"));
  EXPECT_EQ(read["paragraphs"].size(), 20u);
  const auto superscript = [](const nlohmann::json& run) { return run["superscript"] == true; };
  const auto red = [](const nlohmann::json& run) { return run["color"] == "FF0000"; };
  EXPECT_EQ(Runs(read, 14, superscript), (std::vector<std::string>{"5", "0.82"}));
  EXPECT_EQ(Runs(read, 16, superscript), (std::vector<std::string>{"-2", "1/2", "2"}));
  EXPECT_EQ(Runs(read, 5, red), std::vector<std::string>{"用户自己输入"});
  EXPECT_EQ(read["paragraphs"][3]["runs"][0]["eastAsia"], "楷体_GB2312");
  EXPECT_EQ(read["header"]["paragraphs"][0]["text"], "ValdoriaV2.0");
}

// The values belong to the program, not to the window: a Form1 opened again prints the last
// calculation before its own first one, with the sentences of its own option buttons, once
// the user declines to calculate again (its boxes no longer match that calculation).
TEST_F(Form1StatementTest, ReopenedWindowPrintsTheLastCalculation) {
  Form1* first = OpenForm1();
  ASSERT_NE(first, nullptr);
  Click(F1("Option3"));
  Click(F1("Option6"));
  TypeInputs({"1.6", "50", "", "2", "44.1", "1.13", "0.9", "300", "", "1.5", "50", "0.2"});
  Click(F1("Command1"));
  ASSERT_EQ(Box(13)->text(), QStringLiteral("131.357"));
  prompter_.QueueAnswer(true);
  ASSERT_TRUE(first->close());
  ProcessDeferredDeletes();

  ASSERT_NE(OpenForm1(), nullptr);
  ASSERT_EQ(Box(1)->text(), QString());
  prompter_.QueueAnswer(Prompter::Answer::No);
  Click(F1("Command3"));
  EXPECT_EQ(Questions(), 2u);  // the close question, then the one before the statement
  EXPECT_EQ(Messages(), 0u);

  const std::string path = OnlyStatement();
  ASSERT_FALSE(path.empty());
  const nlohmann::json read = test::ReadDocx(path);
  ASSERT_TRUE(read.contains("paragraphs"));
  // A fresh window has elliptical heads and no insulation selected; F was held as 0.0.
  const std::vector<std::string> expected = {
      "Valdoria说明书",
      "《GB150附录B》",
      "一、参数数据：",
      "设计压力：P=1.600MPa       设计温度：t=50℃",
      "介质：用户自己输入         气体特征系数：C=329.979",
      "容器总长：L=0.000m       容器外直径：D0=2m",
      "气体绝热系数：k=1.130      气体摩尔质量：M=44.1Kg/Kmol",
      "气体压缩系数：Z=0.900      气体汽化潜热：q=300KJ/Kg",
      "",
      "该压力容器无完善保温层,参数δ=0,λ=0",
      "该容器非立式容器，容器最高液位参数h1=0",
      "二、计算数据：",
      "计算容器受热面积：Ar=9.420m2",
      "计算无绝热保温层的安全泄放量：Ws=2.55×105FAr0.82/q=131.357Kg/h",
      "判断：P0/Pd=0.065≤(2/(k+1))k/(k-1)=0.58",
      "最小排放面积：A=Ws/[7.6×10-2CKPd（M/ZT）1/2]=11.123mm2",
      "安全的喉径：dt=（A/0.785）1/2=3.764mm",
      "参考选用安全阀的喉径do=20mm",
      "参考选用的安全阀的公称直径：DN=32mm",
      // The boxes and options differ from the calculation the statement prints: one red note.
      "三、校核提示：",
      "形成计算书时有15项与上次计算时不同（压力容器类型、压力容器保温层、设计压力P、设计温度t、"
      "容器外直径D0、气体摩尔质量M、气体绝热系数k、气体压缩系数Z、气体汽化潜热q、容器最高液位h1、"
      "保温层厚度δ、绝热材料导热系数λ、安全泄放量Ws、最小排放面积A、安全喉径dt），修改后未重新计算"
      "："
      "请先按“计算”，再形成计算书。",
      "",
  };
  EXPECT_EQ(Texts(read), expected);
  const auto red = [](const nlohmann::json& run) { return run["color"] == "FF0000"; };
  EXPECT_TRUE(Runs(read, 20, red).empty());
  EXPECT_EQ(Runs(read, 21, red), std::vector<std::string>{expected[20]});
}

}  // namespace
}  // namespace valdoria::app::testing
