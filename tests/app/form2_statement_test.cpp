// The gas window's 生成计算书 end to end: typed inputs, 计算, then the statement
// saved into a temporary folder, handed to the opener and read back by python-docx.
#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/widgets/prompter.h"
#include "case/read_case.h"
#include "case/verify.h"
#include "platform/statement_store.h"
#include "tests/app/app_test_support.h"
#include "tests/support/read_docx.h"
#include "tests/support/recording_opener.h"

namespace valdoria::app::testing {
namespace {

class Form2StatementTest : public AppTest {
 protected:
  Form2StatementTest() : store_(folder_.path().toStdString(), &opener_) {
    context_.SetStatementTarget(&store_);
  }
  ~Form2StatementTest() override { context_.SetStatementTarget(nullptr); }

  QStringList Statements() const {
    return QDir(folder_.path()).entryList({QStringLiteral("*.docx")}, QDir::Files);
  }

  QTemporaryDir folder_;
  RecordingOpener opener_;
  StatementStore store_;
};

TEST_F(Form2StatementTest, AirStatementIsSavedOpenedAndReadsBack) {
  ASSERT_TRUE(folder_.isValid());
  PickMedium(kAir);
  Type(F2<QLineEdit>("Text1"), QStringLiteral("1.0"));
  Type(F2<QLineEdit>("Text2"), QStringLiteral("20"));
  Type(F2<QLineEdit>("Text3"), QStringLiteral("50"));
  Type(F2<QLineEdit>("Text4"), QStringLiteral("15"));
  Click(F2("Command1"));
  EXPECT_EQ(F2<QLineEdit>("Text8")->text(), QStringLiteral("17.162"));
  Click(F2("Command3"));
  EXPECT_EQ(Messages(), 0u);

  const QStringList files = Statements();
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^气体计算书-\\d{8}-\\d{6}\\.docx$"))
                  .match(files[0])
                  .hasMatch())
      << files[0].toStdString();
  const std::string path = QDir(folder_.path()).filePath(files[0]).toStdString();
  EXPECT_EQ(opener_.opened, std::vector<std::string>{path});

  // A statement of the window's case: the case inside is what the window holds, and the text
  // is this version's statement of it (the texts themselves are the statement tests').
  const StatementFileContents contents = ReadStatementFile(path);
  const OpenedCase inside = OpenCase(contents);
  ASSERT_NE(OpenedAs<GasKind>(inside), nullptr);
  EXPECT_EQ(*OpenedAs<GasKind>(inside), form2_->CaseOf());
  EXPECT_EQ(VerifyStatement(contents).verdict, Verdict::Consistent);
  const nlohmann::json read = test::ReadDocx(path);
  ASSERT_TRUE(read.contains("paragraphs"));
  EXPECT_EQ(read["paragraphs"].size(), 19u);
  EXPECT_EQ(read["header"]["paragraphs"][0]["text"], "ValdoriaV2.0");
  EXPECT_EQ(form2_->variables().Xz, 0.0f);
}

// A box edited after 计算, and the user declines to calculate again: the statement ends with a
// red note naming the box and both texts.
TEST_F(Form2StatementTest, StatementAfterEditingABoxNotesIt) {
  PickMedium(kAir);
  Type(F2<QLineEdit>("Text1"), QStringLiteral("1.0"));
  Type(F2<QLineEdit>("Text2"), QStringLiteral("20"));
  Type(F2<QLineEdit>("Text3"), QStringLiteral("50"));
  Type(F2<QLineEdit>("Text4"), QStringLiteral("15"));
  Click(F2("Command1"));
  Type(F2<QLineEdit>("Text1"), QStringLiteral("1.6"));
  prompter_.QueueAnswer(Prompter::Answer::No);
  Click(F2("Command3"));
  EXPECT_EQ(Questions(), 1u);
  EXPECT_EQ(Messages(), 0u);
  ASSERT_EQ(Statements().size(), 1);
  const nlohmann::json read =
      test::ReadDocx(QDir(folder_.path()).filePath(Statements()[0]).toStdString());
  const nlohmann::json& paragraphs = read["paragraphs"];
  ASSERT_EQ(paragraphs.size(), 21u);
  EXPECT_EQ(paragraphs[17]["text"], "参考选用的安全阀的公称直径：DN=32mm");
  EXPECT_EQ(paragraphs[18]["text"], "三、校核提示：");
  EXPECT_EQ(paragraphs[19]["text"],
            "形成计算书时设计压力P为“1.6”，而上次计算时为“1.0”，修改后未重新计算：请先按“计算”，"
            "再形成计算书。");
  for (const auto& run : paragraphs[19]["runs"]) EXPECT_EQ(run["color"], "FF0000");
  EXPECT_EQ(paragraphs[20]["text"], "");
}

// Failed steps of a statement are listed in one OK box titled with the window's caption, and
// the statement is still saved and opened: here the dt box was emptied after 计算 and the user
// chose to write the boxes as they stand.
TEST_F(Form2StatementTest, FailuresOfAStatementAreOneOkBox) {
  PickMedium(kAir);
  Type(F2<QLineEdit>("Text1"), QStringLiteral("1.0"));
  Type(F2<QLineEdit>("Text2"), QStringLiteral("20"));
  Type(F2<QLineEdit>("Text3"), QStringLiteral("50"));
  Type(F2<QLineEdit>("Text4"), QStringLiteral("15"));
  Click(F2("Command1"));
  Type(F2<QLineEdit>("Text8"), QString());
  prompter_.QueueAnswer(Prompter::Answer::No);
  Click(F2("Command3"));
  ASSERT_EQ(prompter_.prompts().size(), 2u);
  const ScriptedPrompter::Prompt& prompt = prompter_.prompts()[1];
  EXPECT_EQ(prompt.kind, ScriptedPrompter::Kind::Message);
  EXPECT_EQ(prompt.title, QStringLiteral("Valdoria软件V2.0"));
  // The size selection of the empty dt box.
  EXPECT_EQ(prompt.text,
            QStringLiteral("计算书有2步未能完成：\n"
                           "1. 安全阀的喉径dt“”不是数值，无法与20比较（类型不匹配）。\n"
                           "2. 安全阀的喉径dt“”不是数值，无法与125比较（类型不匹配）。"));
  ASSERT_EQ(Statements().size(), 1);
  EXPECT_EQ(opener_.opened.size(), 1u);
  const nlohmann::json read =
      test::ReadDocx(QDir(folder_.path()).filePath(Statements()[0]).toStdString());
  std::vector<std::string> texts;
  for (const auto& paragraph : read["paragraphs"]) texts.push_back(paragraph["text"]);
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[texts.size() - 3], "三、校核提示：");
  EXPECT_EQ(texts[texts.size() - 2],
            "形成计算书时安全的喉径dt为“”，而上次计算时为“17.162”，修改后未重新计算：请先按“计算”，"
            "再形成计算书。");
}

}  // namespace
}  // namespace valdoria::app::testing
