// The controls around the windows' statements: the project data the case carries (and the
// signing table it prints), tagged names in the statement folder, Word/PDF/both, 另存为… to a
// chosen path that never replaces a file, and the valve label beside the results agreeing with
// the statement's line.
#include "app/widgets/statement_controls.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeView>

#include "app/session/settings.h"
#include "app/session/statement_support.h"
#include "case/read_case.h"
#include "case/verify.h"
#include "platform/statement_store.h"
#include "tests/app/app_test_support.h"
#include "tests/support/read_docx.h"
#include "tests/support/recording_opener.h"

namespace valdoria::app::testing {
namespace {

ProjectData FullProject() {
  return {"北区储罐改造", "液化气储罐", "V-1201", "张工", "李工",
          "王工",         "2026-12-22", "JS-017", "B"};
}

class StatementControlsTest : public AppTest {
 protected:
  StatementControlsTest() : store_(folder_.path().toStdString(), &opener_) {
    context_.SetStatementTarget(&store_);
  }
  ~StatementControlsTest() override {
    context_.SetStatementTarget(nullptr);
    SaveStatementFormats(StatementFormats::Word);
    SetStatementFolder("");
    SetSaveAsChooser({});
    SetProjectEditor({});
  }

  QStringList Files(const QTemporaryDir& dir) const {
    return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
  }

  // Air, d = 600 mm: dt = 232.076 mm, above the largest standard throat.
  void CalculateLargeAirCase() {
    PickMedium(kAir);
    Type(F2<QLineEdit>("Text1"), QStringLiteral("1.6"));
    Type(F2<QLineEdit>("Text2"), QStringLiteral("50"));
    Type(F2<QLineEdit>("Text3"), QStringLiteral("600"));
    Type(F2<QLineEdit>("Text4"), QStringLiteral("20"));
    Click(F2("Command1"));
  }

  // 项目信息… answered with `data`.
  void EnterProject(const ProjectData& data) {
    SetProjectEditor([data](QWidget*, const ProjectData&) { return std::optional(data); });
    Click(F2("projectButton"));
  }

  QTemporaryDir folder_;
  RecordingOpener opener_;
  StatementStore store_;
};

TEST_F(StatementControlsTest, ProjectDataGoIntoTheCaseTheSigningTableAndTheTaggedName) {
  CalculateLargeAirCase();
  EnterProject(FullProject());
  EXPECT_EQ(form2_->CaseOf().project, FullProject());
  Click(F2("Command3"));
  EXPECT_EQ(Messages(), 0u);
  const QStringList files = Files(folder_);
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^V-1201-气体计算书-\\d{8}-\\d{6}\\.docx$"))
                  .match(files[0])
                  .hasMatch())
      << files[0].toStdString();
  const std::string path = QDir(folder_.path()).filePath(files[0]).toStdString();
  const StatementFileContents contents = ReadStatementFile(path);
  const OpenedCase inside = OpenCase(contents);
  const GasCase* gas = OpenedAs<GasKind>(inside);
  ASSERT_NE(gas, nullptr);
  EXPECT_EQ(gas->project, FullProject());
  EXPECT_EQ(VerifyStatement(contents).verdict, Verdict::Consistent);
  const nlohmann::json read = test::ReadDocx(path);
  ASSERT_EQ(read["tables"].size(), 1u) << read.dump();
  EXPECT_EQ(read["tables"][0][2][1], "V-1201") << read["tables"][0].dump();

  // Cancelling the dialog keeps what the case had; reopening restores it into the window.
  SetProjectEditor([](QWidget*, const ProjectData&) { return std::optional<ProjectData>(); });
  Click(F2("projectButton"));
  EXPECT_EQ(form2_->CaseOf().project, FullProject());
  form2_->SetCase(GasCase{});
  EXPECT_EQ(form2_->CaseOf().project, ProjectData{});
  form2_->SetCase(*gas);
  EXPECT_EQ(form2_->CaseOf().project, FullProject());
}

// The project data the next statement carries are in sight, and follow the dialog, a reopened
// case and 清除 (which keeps the project and the people, not the vessel).
TEST_F(StatementControlsTest, TheProjectLineShowsTheProjectTheVesselAndTheTag) {
  QLabel* line = F2<QLabel>("projectLine");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(),
            QStringLiteral("工程：（未填写）　　设备：（未填写）　　位号：（未填写）"));
  EnterProject(FullProject());
  EXPECT_EQ(line->text(), QStringLiteral("工程：北区储罐改造　　设备：液化气储罐　　位号：V-1201"));
  Click(F2("Command2"));
  EXPECT_EQ(line->text(),
            QStringLiteral("工程：北区储罐改造　　设备：（未填写）　　位号：（未填写）"));
  ProjectData kept = FullProject();
  kept.equipment.clear();
  kept.tag.clear();
  kept.number.clear();
  kept.revision.clear();
  EXPECT_EQ(form2_->CaseOf().project, kept);
  GasCase reopened;
  reopened.project = {"南区", "", "T-7", "", "", "", "", "", ""};
  form2_->SetCase(reopened);
  EXPECT_EQ(line->text(), QStringLiteral("工程：南区　　设备：（未填写）　　位号：T-7"));
  // A text longer than the line keeps its start; the whole of it stays in the case.
  reopened.project.project = std::string(160, 'x');
  form2_->SetCase(reopened);
  EXPECT_TRUE(line->text().endsWith(QChar(0x2026))) << line->text().toStdString();
  EXPECT_LE(line->sizeHint().width(), line->width());
}

// A tag written with other inputs before (or reopened with them) is named before a statement
// of different inputs carries it: 否 writes nothing, 是 writes it; the same inputs, another tag
// or no tag ask nothing.
TEST_F(StatementControlsTest, ATagFromAnotherCaseIsNamedBeforeWriting) {
  CalculateLargeAirCase();
  EnterProject(FullProject());
  Click(F2("Command3"));
  ASSERT_EQ(Files(folder_).size(), 1);
  Click(F2("Command3"));  // the same inputs again
  EXPECT_EQ(Files(folder_).size(), 2);
  EXPECT_EQ(prompter_.CountOf(ScriptedPrompter::Kind::Question), 0u);

  Type(F2<QLineEdit>("Text3"), QStringLiteral("500"));
  Click(F2("Command1"));
  prompter_.QueueAnswer(false);
  Click(F2("Command3"));
  ASSERT_EQ(prompter_.CountOf(ScriptedPrompter::Kind::Question), 1u);
  EXPECT_TRUE(
      prompter_.prompts().back().text.startsWith(QStringLiteral("设备位号“V-1201”来自另一个工况")))
      << prompter_.prompts().back().text.toStdString();
  EXPECT_EQ(Files(folder_).size(), 2) << "否 writes nothing";
  prompter_.QueueAnswer(true);
  Click(F2("Command3"));
  EXPECT_EQ(Files(folder_).size(), 3) << "是 writes it";
  Click(F2("Command3"));  // now the tag's inputs
  EXPECT_EQ(Files(folder_).size(), 4);
  EXPECT_EQ(prompter_.CountOf(ScriptedPrompter::Kind::Question), 2u);

  // Reopened with a tag, then sized for another vessel.
  GasCase reopened = form2_->CaseOf();
  reopened.project.tag = "V-2001";
  form2_->SetCase(reopened);
  Click(F2("Command1"));
  Click(F2("Command3"));
  EXPECT_EQ(prompter_.CountOf(ScriptedPrompter::Kind::Question), 2u) << "the inputs it came with";
  Type(F2<QLineEdit>("Text4"), QStringLiteral("25"));
  Click(F2("Command1"));
  prompter_.QueueAnswer(false);
  Click(F2("Command3"));
  ASSERT_EQ(prompter_.CountOf(ScriptedPrompter::Kind::Question), 3u);
  EXPECT_TRUE(prompter_.prompts().back().text.contains(QStringLiteral("V-2001")));

  // Another tag typed for it asks nothing.
  ProjectData other = FullProject();
  other.tag = "V-2002";
  EnterProject(other);
  const qsizetype before = Files(folder_).size();
  Click(F2("Command3"));
  EXPECT_EQ(Files(folder_).size(), before + 1);
  EXPECT_EQ(prompter_.CountOf(ScriptedPrompter::Kind::Question), 3u);
}

TEST_F(StatementControlsTest, WithoutProjectDataTheNameAndTheCaseAreAsBefore) {
  CalculateLargeAirCase();
  Click(F2("Command3"));
  const QStringList files = Files(folder_);
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(files[0].startsWith(QStringLiteral("气体计算书-"))) << files[0].toStdString();
  const std::string path = QDir(folder_.path()).filePath(files[0]).toStdString();
  const StatementFileContents contents = ReadStatementFile(path);
  ASSERT_TRUE(contents.caseXml);
  EXPECT_NE(contents.caseXml->find("format=\"1\""), std::string::npos);
  EXPECT_EQ(contents.caseXml->find("<project"), std::string::npos);
  EXPECT_TRUE(test::ReadDocx(path)["tables"].empty());
}

TEST_F(StatementControlsTest, TheFormatSettingWritesWordPdfOrBothOfTheSameCase) {
  CalculateLargeAirCase();
  auto* controls = form2_->findChild<StatementControls*>();
  ASSERT_NE(controls, nullptr);
  struct Row {
    QAction* action;
    QStringList suffixes;
  };
  for (const Row& row :
       {Row{controls->pdfAction(), {"pdf"}}, Row{controls->bothAction(), {"docx", "pdf"}},
        Row{controls->wordAction(), {"docx"}}}) {
    QTemporaryDir folder;
    // A clock a minute on at every look: the names are those of the click, not of each save.
    auto ticks = std::chrono::system_clock::now();
    StatementStore store(folder.path().toStdString(), &opener_, [&ticks] {
      ticks += std::chrono::minutes(1);
      return ticks;
    });
    context_.SetStatementTarget(&store);
    row.action->trigger();
    Click(F2("Command3"));
    EXPECT_EQ(Messages(), 0u) << row.action->text().toStdString();
    QStringList suffixes;
    for (const QString& file : Files(folder)) {
      suffixes << QFileInfo(file).suffix();
      const StatementFileContents contents =
          ReadStatementFile(QDir(folder.path()).filePath(file).toStdString());
      const OpenedCase inside = OpenCase(contents);
      const GasCase* gas = OpenedAs<GasKind>(inside);
      ASSERT_NE(gas, nullptr);
      EXPECT_EQ(*gas, form2_->CaseOf()) << file.toStdString();
    }
    EXPECT_EQ(suffixes, row.suffixes) << row.action->text().toStdString();
    // One click, one name: Word and PDF share the stem.
    QStringList stems;
    for (const QString& file : Files(folder)) stems << QFileInfo(file).completeBaseName();
    stems.removeDuplicates();
    EXPECT_EQ(stems.size(), 1) << stems.join(QLatin1Char(' ')).toStdString();
  }
  context_.SetStatementTarget(&store_);
}

// Both formats into a folder that cannot be made: one question, after both were tried, with
// each file's failure on its own line, whether to save elsewhere (否: nothing more).
TEST_F(StatementControlsTest, BothFormatsFailingIsOneMessage) {
  CalculateLargeAirCase();
  auto* controls = form2_->findChild<StatementControls*>();
  ASSERT_NE(controls, nullptr);
  StatementStore store("/dev/null/计算书", &opener_);
  context_.SetStatementTarget(&store);
  controls->bothAction()->trigger();
  prompter_.ClearRecord();
  prompter_.QueueAnswer(false);
  Click(F2("Command3"));
  context_.SetStatementTarget(&store_);
  ASSERT_EQ(prompter_.prompts().size(), 1u);
  const QStringList lines = prompter_.prompts().back().text.split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 4) << prompter_.prompts().back().text.toStdString();
  EXPECT_EQ(lines[3], QStringLiteral("要把计算书另存到其他位置吗？"));
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Word计算书：无法"))) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("PDF计算书：无法"))) << lines[1].toStdString();
  EXPECT_TRUE(opener_.opened.empty());
}

TEST_F(StatementControlsTest, SaveAsWritesWhereChosenAndNeverReplacesAFile) {
  CalculateLargeAirCase();
  QTemporaryDir chosen;
  QString answer = QDir(chosen.path()).filePath(QStringLiteral("储罐 V-1201"));
  SetSaveAsChooser([&](QWidget*, const QString& suggested) {
    EXPECT_TRUE(suggested.startsWith(QStringLiteral("气体计算书-"))) << suggested.toStdString();
    return answer;
  });
  auto* controls = form2_->findChild<StatementControls*>();
  ASSERT_NE(controls, nullptr);
  controls->saveAsAction()->trigger();
  EXPECT_EQ(Messages(), 0u);
  EXPECT_EQ(Files(chosen), QStringList{QStringLiteral("储罐 V-1201.docx")});
  EXPECT_TRUE(Files(folder_).isEmpty());  // the statement folder is not written
  const std::string path =
      QDir(chosen.path()).filePath(QStringLiteral("储罐 V-1201.docx")).toStdString();
  EXPECT_EQ(VerifyStatement(ReadStatementFile(path)).verdict, Verdict::Consistent);

  // The same name again: refused, said so, and the file is the one written first.
  QFile first(QString::fromStdString(path));
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  const QByteArray before = first.readAll();
  first.close();
  controls->saveAsAction()->trigger();
  ASSERT_EQ(Messages(), 1u);
  EXPECT_TRUE(prompter_.prompts().back().text.contains(QStringLiteral("储罐 V-1201.docx")))
      << prompter_.prompts().back().text.toStdString();
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  EXPECT_EQ(first.readAll(), before);
  EXPECT_EQ(Files(chosen).size(), 1);

  // A chosen .pdf is a PDF.
  answer = QDir(chosen.path()).filePath(QStringLiteral("v.PDF"));
  controls->saveAsAction()->trigger();
  QFile pdf(QDir(chosen.path()).filePath(QStringLiteral("v.PDF")));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST_F(StatementControlsTest, TheStatementFolderSettingIsWhereTheButtonWrites) {
  context_.SetStatementTarget(nullptr);
  QTemporaryDir folder;
  SetStatementFolder(folder.path().toStdString());
  CalculateLargeAirCase();
  EnterProject({"", "", "T/1:2", "", "", "", "", "", ""});
  SetStatementOpener(&opener_);
  Click(F2("Command3"));
  SetStatementOpener(nullptr);
  EXPECT_EQ(Messages(), 0u);
  const QStringList files = Files(folder);
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(files[0].startsWith(QStringLiteral("T_1_2-气体计算书-"))) << files[0].toStdString();
}

// A statement folder that does not take the file says why and offers 另存为…: yes saves it where
// the user chooses, no leaves it unsaved.
TEST_F(StatementControlsTest, AFolderThatRefusesTheStatementOffersSaveAs) {
  // The statement folder lies under a file, so it cannot be made.
  QTemporaryDir root;
  QFile blocker(QDir(root.path()).filePath(QStringLiteral("not-a-folder")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  StatementStore refusing(QDir(blocker.fileName()).filePath(QStringLiteral("计算书")).toStdString(),
                          &opener_);
  context_.SetStatementTarget(&refusing);
  CalculateLargeAirCase();
  QTemporaryDir chosen;
  int asked = 0;
  SetSaveAsChooser([&](QWidget*, const QString&) {
    ++asked;
    return QDir(chosen.path()).filePath(QStringLiteral("另存.docx"));
  });
  SetStatementOpener(&opener_);
  struct Answer {
    const char* name;
    bool yes;
    QStringList saved;
  };
  const Answer answers[] = {{"No", false, {}}, {"Yes", true, {QStringLiteral("另存.docx")}}};
  for (const Answer& answer : answers) {
    SCOPED_TRACE(answer.name);
    prompter_.ClearRecord();
    prompter_.QueueAnswer(answer.yes);
    Click(F2("Command3"));
    ASSERT_EQ(Questions(), 1u);
    EXPECT_EQ(Messages(), 0u);
    const QString question = prompter_.prompts().front().text;
    EXPECT_TRUE(question.startsWith(QStringLiteral("无法建立保存计算书的文件夹")))
        << question.toStdString();
    EXPECT_TRUE(question.endsWith(QStringLiteral("要把计算书另存到其他位置吗？")))
        << question.toStdString();
    EXPECT_EQ(asked, answer.yes ? 1 : 0);
    EXPECT_EQ(Files(chosen), answer.saved);
  }
  SetStatementOpener(nullptr);
  context_.SetStatementTarget(&store_);
  const std::string saved = QDir(chosen.path()).filePath(QStringLiteral("另存.docx")).toStdString();
  EXPECT_EQ(VerifyStatement(ReadStatementFile(saved)).verdict, Verdict::Consistent);
  const nlohmann::json read = test::ReadDocx(saved);
  ASSERT_TRUE(read.contains("paragraphs"));
  EXPECT_FALSE(read["paragraphs"].empty());
}

// A statement nothing on the desktop opens: the message names the file and its folder, its own
// type, and the package that brings xdg-open where it is missing.
TEST(StatementControlTexts, AStatementNothingOpensNamesItsFileAndFolder) {
  struct Row {
    const char* name;
    const char* path;
    bool xdgOpenMissing;
    const char* message;
  };
  const Row rows[] = {
      {"Word", "/home/a/计算书/气体计算书-1.docx", false,
       "计算书已保存：文件“气体计算书-1.docx”在文件夹“%1”中。没有找到打开.docx文件的"
       "程序：请到该文件夹中用Word、WPS或LibreOffice打开它。"},
      {"PdfWithoutXdgOpen", "/home/a/计算书/V-1-液体计算书-2.PDF", true,
       "计算书已保存：文件“V-1-液体计算书-2.PDF”在文件夹“%1”中。没有找到打开.pdf文件的"
       "程序（系统中没有xdg-open，可安装xdg-"
       "utils）：请到该文件夹中用Word、WPS或LibreOffice打开它。"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QString path = QString::fromUtf8(row.path);
    EXPECT_EQ(NoOpenerMessage(path, row.xdgOpenMissing).toStdString(),
              QString::fromUtf8(row.message)
                  .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()))
                  .toStdString());
  }
}

// Window, statement and JSON (the command-line tests) take the count from the same rule; here
// the window's label and the statement's line, for both windows.
TEST_F(StatementControlsTest, TheValveLabelAgreesWithTheStatementLine) {
  CalculateLargeAirCase();
  EXPECT_EQ(F2<QLabel>("valveLabel")->text(), QStringLiteral("需4个安全阀：4×do=125mm，DN=200mm"));
  Click(F2("Command3"));
  const QStringList files = Files(folder_);
  ASSERT_EQ(files.size(), 1);
  const nlohmann::json read = test::ReadDocx(QDir(folder_.path()).filePath(files[0]).toStdString());
  bool found = false;
  for (const auto& paragraph : read["paragraphs"]) {
    found |= paragraph["text"] ==
             "若参数无误，需设置4个喉径do=125mm（DN=200mm）的安全阀，其喉部面积之和不小于A";
  }
  EXPECT_TRUE(found) << read.dump();
  Click(F2("Command2"));
  EXPECT_TRUE(F2<QLabel>("valveLabel")->text().isEmpty());

  Form1* form1 = OpenForm1();
  ASSERT_NE(form1, nullptr);
  for (const auto& [box, text] : {std::pair{"Text1", "1.6"},
                                  {"Text2", "50"},
                                  {"Text3", "10"},
                                  {"Text4", "2"},
                                  {"Text5", "44"},
                                  {"Text6", "1.13"},
                                  {"Text7", "0.9"},
                                  {"Text8", "300"},
                                  {"Text9", "1"}}) {
    Type(F1<QLineEdit>(box), QString::fromUtf8(text));
  }
  Click(F1("Command1"));
  EXPECT_EQ(F1<QLabel>("valveLabel")->text(), QStringLiteral("参考选用：do=65mm，DN=100mm"));
}

// Ctrl+O's dialog starts in the statement folder and shows a tagged name whole.
TEST_F(StatementControlsTest, TheOpenDialogShowsWholeNamesInTheStatementFolder) {
  QTemporaryDir folder;
  SetStatementFolder(folder.path().toStdString());
  // The longest tag a name takes (64 characters), then the title and the time.
  const QString name =
      QString(64, QLatin1Char('V')) + QStringLiteral("-液化气体计算书-20261222-120000-2.docx");
  QFile file(QDir(folder.path()).filePath(name));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const std::unique_ptr<QFileDialog> dialog = NewStatementOpenDialog(form2_.get());
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->show();
  EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
  auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(view, nullptr);
  QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 1);
  QTest::qWait(50);
  const int needed = view->fontMetrics().horizontalAdvance(name);
  EXPECT_GE(view->header()->sectionSize(0), needed);
  dialog->close();
}

TEST(StatementControlTexts, SaveAsPathsAndValveLabels) {
  EXPECT_EQ(SaveAsPath(QStringLiteral("/a/b.docx")), QStringLiteral("/a/b.docx"));
  EXPECT_EQ(SaveAsPath(QStringLiteral("/a/b.PDF")), QStringLiteral("/a/b.PDF"));
  EXPECT_EQ(SaveAsPath(QStringLiteral("/a/b.doc")), QStringLiteral("/a/b.doc.docx"));
  EXPECT_EQ(ValveLabelText(std::nullopt), QString());
  EXPECT_EQ(ValveLabelText(CountStandardValves(125.001)),
            QStringLiteral("需2个安全阀：2×do=100mm，DN=150mm"));
  EXPECT_EQ(ValveLabelText(CountStandardValves(20)), QStringLiteral("参考选用：do=20mm，DN=32mm"));
}

}  // namespace
}  // namespace valdoria::app::testing
