// The review notes in the windows' footers, and what a user meets around them: Enter on a
// focused button, result boxes showing the start of a long number, messages titled with the
// window's caption, paths in messages kept whole.
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>

#include "tests/app/app_test_support.h"

namespace valdoria::app::testing {
namespace {

class ReviewWindowTest : public AppTest {
 protected:
  void TypeAir(const char* p, const char* t, const char* d, const char* v) {
    Type(F2<QLineEdit>("Text1"), QString::fromUtf8(p));
    Type(F2<QLineEdit>("Text2"), QString::fromUtf8(t));
    Type(F2<QLineEdit>("Text3"), QString::fromUtf8(d));
    Type(F2<QLineEdit>("Text4"), QString::fromUtf8(v));
  }
  static bool IsRed(const QLabel* label) {
    return label->palette().color(QPalette::WindowText) == QColor(0xFF, 0x00, 0x00);
  }
};

TEST_F(ReviewWindowTest, Form2FooterShowsTheNotesAndListsThemOnAClick) {
  QLabel* footer = F2<QLabel>("Label14");
  ASSERT_NE(footer, nullptr);
  const QString credit = footer->text();
  PickMedium(kAir);
  TypeAir("1,6", "20", "50", "");
  Click(F2("Command1"));
  EXPECT_EQ(F2<QLineEdit>("Text6")->text(), QStringLiteral("0.000"));
  ASSERT_EQ(form2_->notes().size(), 2u);
  EXPECT_TRUE(footer->text().startsWith(QStringLiteral("校核提示2条：设计压力P中输入的“1,6”")))
      << footer->text().toStdString();
  EXPECT_TRUE(IsRed(footer));
  EXPECT_TRUE(footer->toolTip().contains(QStringLiteral("进口管流速v为空")));
  EXPECT_EQ(Messages(), 0u);

  Click(footer);
  ASSERT_EQ(Messages(), 1u);
  const ScriptedPrompter::Prompt& list = prompter_.prompts().back();
  EXPECT_EQ(list.title, QStringLiteral("Valdoria软件V2.0"));
  EXPECT_TRUE(list.text.startsWith(QStringLiteral("校核提示2条：\n1. 设计压力P中输入的“1,6”")));
  EXPECT_TRUE(list.text.contains(QStringLiteral("\n2. 进口管流速v为空")));

  // An ordinary case brings the credit line back, black, without tooltip or click.
  TypeAir("1.0", "20", "50", "15");
  Click(F2("Command1"));
  EXPECT_TRUE(form2_->notes().empty());
  EXPECT_EQ(footer->text(), credit);
  EXPECT_FALSE(IsRed(footer));
  EXPECT_TRUE(footer->toolTip().isEmpty());
  Click(footer);
  EXPECT_EQ(Messages(), 1u);
}

// A note quotes what was typed; markup typed into a box stays text in the footer and tooltip.
TEST_F(ReviewWindowTest, TypedMarkupStaysText) {
  PickMedium(kAir);
  TypeAir("1<b>x</b>", "20", "50", "15");
  Click(F2("Command1"));
  QLabel* footer = F2<QLabel>("Label14");
  EXPECT_EQ(footer->textFormat(), Qt::PlainText);
  EXPECT_TRUE(footer->toolTip().contains(QStringLiteral("“1&lt;b&gt;x&lt;/b&gt;”")))
      << footer->toolTip().toStdString();
}

TEST_F(ReviewWindowTest, Form1FooterShowsTheNotes) {
  ASSERT_NE(OpenForm1(), nullptr);
  const char* texts[] = {"1.6", "50", "10", "2", "44", "1.13", "0.9", "350", "0.04"};
  for (int n = 0; n < 9; ++n) {
    Type(F1<QLineEdit>(("Text" + std::to_string(n + 1)).c_str()), QString::fromUtf8(texts[n]));
  }
  Click(F1("Command1"));
  QLabel* footer = F1<QLabel>("Label32");
  EXPECT_TRUE(footer->text().startsWith(QStringLiteral("校核提示1条：系数F输入“0.04”")))
      << footer->text().toStdString();
  EXPECT_TRUE(IsRed(footer));
  Click(footer);
  ASSERT_EQ(Messages(), 1u);
  EXPECT_EQ(prompter_.prompts().back().title, QStringLiteral("MorvaneV2.0"));
}

// A pressure within the range of a double whose area is not: the liquefied-gas window stops as
// the gas window does, naming the box, and the results it showed before are cleared.
TEST_F(ReviewWindowTest, Form1StopsAtAPressureNearTheLargestDouble) {
  ASSERT_NE(OpenForm1(), nullptr);
  const char* texts[] = {"1.6", "50", "10", "2", "44", "1.13", "0.9", "350", "1"};
  for (int n = 0; n < 9; ++n) {
    Type(F1<QLineEdit>(("Text" + std::to_string(n + 1)).c_str()), QString::fromUtf8(texts[n]));
  }
  Click(F1("Command1"));
  ASSERT_EQ(F1<QLineEdit>("Text14")->text(), QStringLiteral("1931.167"));
  Type(F1<QLineEdit>("Text1"), QStringLiteral("1e308"));
  Click(F1("Command1"));
  ASSERT_EQ(Messages(), 1u);
  EXPECT_EQ(prompter_.prompts().back().title, QStringLiteral("MorvaneV2.0"));
  EXPECT_EQ(prompter_.prompts().back().text,
            QStringLiteral("计算失败：设计压力P的值无效（数值超出范围）。"));
  EXPECT_EQ(F1<QLineEdit>("Text13")->text(), QString());
  EXPECT_EQ(F1<QLineEdit>("Text14")->text(), QString());
  EXPECT_EQ(F1<QLineEdit>("Text15")->text(), QString());
}

// The platform the windows come from presses a focused button on Enter as on Space.
TEST_F(ReviewWindowTest, EnterOnAFocusedButtonPressesIt) {
  PickMedium(kAir);
  TypeAir("1.0", "20", "50", "15");
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    F2<QLineEdit>("Text6")->clear();
    QPushButton* compute = F2<QPushButton>("Command1");
    compute->setFocus();
    QTest::keyClick(compute, key);
    EXPECT_EQ(F2<QLineEdit>("Text6")->text(), QStringLiteral("1534.249")) << key;
  }
  QPushButton* clear = F2<QPushButton>("Command2");
  clear->setFocus();
  QTest::keyClick(clear, Qt::Key_Return);
  EXPECT_TRUE(F2<QLineEdit>("Text1")->text().isEmpty());
}

// A number wider than its box shows its leading digits.
TEST_F(ReviewWindowTest, ResultBoxesShowTheStartOfTheirNumbers) {
  PickMedium(kAir);
  TypeAir("1.0", "20", "5000000", "15");
  Click(F2("Command1"));
  for (const char* name : {"Text6", "Text7", "Text8"}) {
    QLineEdit* box = F2<QLineEdit>(name);
    EXPECT_EQ(box->cursorPosition(), 0) << name;
  }
  EXPECT_GT(F2<QLineEdit>("Text6")->fontMetrics().horizontalAdvance(F2<QLineEdit>("Text6")->text()),
            F2<QLineEdit>("Text6")->width());
}

TEST(KeepPathsWhole, JoinsAPathsCharactersBetweenItsSeparators) {
  const QChar joiner(0x2060);
  const QString message = QStringLiteral("无法写入计算书文件“/a/计算书/b-1.docx”：磁盘已满。");
  const QString kept = KeepPathsWhole(message);
  EXPECT_EQ(QString(kept).remove(joiner), message);
  // Joined everywhere except after a separator, where a line may end.
  const QString j(joiner);
  EXPECT_TRUE(kept.contains(QStringLiteral("“/a") + j + QStringLiteral("/计") + j +
                            QStringLiteral("算") + j + QStringLiteral("书") + j +
                            QStringLiteral("/b") + j + QStringLiteral("-") + j +
                            QStringLiteral("1")))
      << kept.toStdString();
  // A quoted part without a separator, and the text outside the quotes, stay as they were.
  const QString plain = QStringLiteral("设计压力P中输入的“1,6”不全是数字。");
  EXPECT_EQ(KeepPathsWhole(plain), plain);
  EXPECT_EQ(KeepPathsWhole(QStringLiteral("C:\\\\用户“")), QStringLiteral("C:\\\\用户“"));
  const QString windows = KeepPathsWhole(QStringLiteral("“C:\\文档\\x.docx”"));
  EXPECT_TRUE(windows.contains(QStringLiteral("\\文")));
  EXPECT_FALSE(windows.contains(QStringLiteral("\\") + joiner));
}

// A message naming a long file shows in a box no wider than a 1366-pixel screen, its name
// wrapped: a name without a separator still breaks, after a run of characters kept together.
TEST(KeepPathsWhole, AMessageBoxWrapsALongName) {
  const auto repeated = [](const QString& unit, int n) {
    QString text;
    for (int k = 0; k < n; ++k) text += unit;
    return text;
  };
  const struct {
    const char* what;
    QString name;
  } kNames[] = {
      {"60 emoji", repeated(QStringLiteral("😀"), 60) + QStringLiteral("-气体计算书.docx")},
      {"200 letters", repeated(QStringLiteral("a"), 200) + QStringLiteral(".docx")},
      {"120 Chinese characters", repeated(QStringLiteral("储"), 120) + QStringLiteral(".pdf")},
      {"a deep path of long folders",
       repeated(QStringLiteral("/") + repeated(QStringLiteral("x"), 70), 6) +
           QStringLiteral("/a.docx")},
  };
  for (const auto& name : kNames) {
    SCOPED_TRACE(name.what);
    const QString message = QStringLiteral("无法写入计算书文件“/home/u/计算书/") + name.name +
                            QStringLiteral("”：文件名太长。");
    const QString kept = KeepPathsWhole(message);
    // Nothing but invisible joiners and breaks added; a break at most every 16 characters.
    EXPECT_EQ(QString(kept).remove(QChar(0x2060)).remove(QChar(0x200B)), message);
    EXPECT_GE(kept.count(QChar(0x200B)), name.name.size() / 34);
    int width = 0;
    qreal widest = 0;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) {
        ADD_FAILURE() << "no message box";
        return;
      }
      width = box->frameGeometry().width();
      // Every line of the text, wrapped as the label wraps it, within the label.
      const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      if (label == nullptr) {
        ADD_FAILURE() << "no label";
      } else {
        const qreal room = label->contentsRect().width();
        QTextLayout layout(label->text(), label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
          line.setLineWidth(room);
          widest = std::max(widest, line.naturalTextWidth());
        }
        layout.endLayout();
        EXPECT_LE(widest, room) << label->text().toStdString();
      }
      box->button(QMessageBox::Ok)->click();
    });
    MessageBoxPrompter().ShowMessage(nullptr, QString(), message);
    EXPECT_GT(width, 0);
    EXPECT_LE(width, 1366);
  }
}

// A long path in a message keeps its start and its file name, the folders in between left out
// where the width runs short; short paths and other quoted texts stay as they are.
TEST(ShortenPaths, KeepsTheStartAndTheFileNameOfALongPath) {
  struct Row {
    const char* name;
    const char* text;
    int columns;
    const char* shortened;
  };
  const Row rows[] = {
      {"ShortPathAsItIs", "计算书已保存为“/home/a/计算书/x.docx”。", 60,
       "计算书已保存为“/home/a/计算书/x.docx”。"},
      {"PosixFoldersLeftOut",
       "无法保存计算书“/home/engineer/projects/2026/north/tanks/statements/"
       "气体计算书-1.docx”：只读文件系统。",
       40, "无法保存计算书“/home/…/statements/气体计算书-1.docx”：只读文件系统。"},
      {"WindowsDriveKept",
       "文件“C:\\Users\\工程师\\Documents\\计算书\\项目2026-北区储罐\\V-1201-气体计算书.docx”", 44,
       "文件“C:\\Users\\…\\V-1201-气体计算书.docx”"},
      {"UncServerKept", "“\\\\server\\share\\a\\b\\c\\d\\e\\f\\report.pdf”", 30,
       "“\\\\server\\share\\…\\f\\report.pdf”"},
      {"FirstFolderDroppedWhenTheNameIsLong",
       "“/verylongfirstfoldername/b/c/气体计算书-20261222-041500.docx”", 40,
       "“/…/b/c/气体计算书-20261222-041500.docx”"},
      {"FileNameWholeEvenWhenTooLong",
       "“/a/b/c/an-extremely-long-statement-file-name-that-will-not-fit.docx”", 20,
       "“/…/an-extremely-long-statement-file-name-that-will-not-fit.docx”"},
      {"QuotedTextThatIsNoPath", "设计压力P中输入的“1,6”不全是数字。", 4,
       "设计压力P中输入的“1,6”不全是数字。"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ShortenPaths(QString::fromUtf8(row.text), row.columns).toStdString(),
              std::string(row.shortened));
  }
}

// A message quoting a box of thousands of characters shows its start and its end in a box the
// size of a screen (a box sized to 32767 characters took tens of MiB of window memory).
TEST(KeepPathsWhole, AMessageQuotingAHugeTextIsBounded) {
  const auto repeated = [](const QString& unit, int n) {
    QString text;
    for (int k = 0; k < n; ++k) text += unit;
    return text;
  };
  const struct {
    const char* what;
    QString quoted;
  } kTexts[] = {
      {"32767 letters", repeated(QStringLiteral("a"), 32767)},
      {"32767 Chinese characters", repeated(QStringLiteral("汉"), 32767)},
      {"16383 emoji", repeated(QStringLiteral("😀"), 16383)},
      {"odd emoji cut", QStringLiteral("x") + repeated(QStringLiteral("😀"), 3000)},
  };
  for (const auto& text : kTexts) {
    SCOPED_TRACE(text.what);
    const QString start = QStringLiteral("设计压力P中输入的“");
    const QString end = QStringLiteral("”不全是数字：请只输入一个数。");
    const QString message = start + text.quoted + end;
    const QString bounded = BoundedMessage(message);
    EXPECT_LE(bounded.size(), 800);
    EXPECT_TRUE(bounded.startsWith(start + text.quoted.left(100)));
    EXPECT_TRUE(bounded.endsWith(end));
    EXPECT_TRUE(bounded.contains(QStringLiteral("……")));
    EXPECT_TRUE(QString::fromUtf8(bounded.toUtf8()) == bounded) << "a half character";
    QSize size;
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        size = box->frameGeometry().size();
        box->button(QMessageBox::Ok)->click();
      }
    });
    MessageBoxPrompter().ShowMessage(nullptr, QString(), message);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_GT(size.width(), 0);
    EXPECT_LE(size.width(), std::min(screen.width(), 1366));
    EXPECT_LE(size.height(), screen.height());
  }
  const QString shortText = QStringLiteral("设计压力P中输入的“1,6”不全是数字。");
  EXPECT_EQ(BoundedMessage(shortText), shortText);
}

}  // namespace
}  // namespace valdoria::app::testing
