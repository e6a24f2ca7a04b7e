// Help in the windows: F1 and 帮助 open the user guide installed with the program (the URL the
// desktop is asked to open, caught by a handler of file URLs), a missing guide says where it
// belongs, the About box shows the version and the licences, and every declared input shows
// the tool tip its row makes.
#include "app/widgets/help.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <string>
#include <vector>

#include "app/forms/declared_rows.h"
#include "case/kinds/input_tip.h"
#include "case/kinds/shared_inputs.h"
#include "tests/app/app_test_support.h"
#include "valdoria/version.h"

namespace valdoria::app::testing {
namespace {

// Stands in for the desktop's browser: records every file URL it is asked to open.
class UrlRecorder final : public QObject {
  Q_OBJECT

 public:
  UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
  ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  std::vector<QUrl> opened;

 public slots:
  void Open(const QUrl& url) { opened.push_back(url); }
};

class HelpTest : public AppTest {
 protected:
  // The three windows, each shown as a user reaches it.
  std::vector<QWidget*> EveryWindow() {
    std::vector<QWidget*> windows{form2_.get(), &context_.EnsureWindow<LiquefiedWindowKind>(),
                                  &context_.EnsureWindow<LiquidWindowKind>()};
    return windows;
  }

  UrlRecorder browser_;
};

TEST_F(HelpTest, F1AndTheHelpButtonOpenTheInstalledGuideInEveryWindow) {
  const QString guide = FindUserGuide(QCoreApplication::applicationDirPath());
  ASSERT_FALSE(guide.isEmpty()) << "the build puts the guide where the program looks for it";
  QFile file(guide);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("用户指南")));

  // F1 in the gas window, typed into a box.
  form2_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form2_.get()));
  QTest::keyClick(F2("Text1"), Qt::Key_F1);
  ASSERT_EQ(browser_.opened.size(), 1u);
  EXPECT_EQ(browser_.opened.back(), QUrl::fromLocalFile(guide));

  // 帮助 → 用户指南 and F1 in each window.
  int windows = 0;
  for (QWidget* window : EveryWindow()) {
    ASSERT_NE(window, nullptr);
    SCOPED_TRACE(window->objectName().toStdString());
    ++windows;
    window->show();
    auto* button = Find<QToolButton>(window, QStringLiteral("helpButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    ASSERT_NE(button->menu(), nullptr);
    auto* entry = Find<QAction>(window, QStringLiteral("userGuideAction"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(button->menu()->actions().contains(entry));
    EXPECT_EQ(entry->shortcut(), QKeySequence(QKeySequence::HelpContents));
    const std::size_t before = browser_.opened.size();
    entry->trigger();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_F1);
    ASSERT_EQ(browser_.opened.size(), before + 2);
    EXPECT_EQ(browser_.opened[before], QUrl::fromLocalFile(guide));
    EXPECT_EQ(browser_.opened[before + 1], QUrl::fromLocalFile(guide));
  }
  EXPECT_EQ(windows, 3);
  EXPECT_EQ(Messages(), 0u);
}

// Where the guide is found: the Windows layout (guide\ beside the executable), the Linux one
// (share/valdoria/guide under the prefix), and the first when a folder has both.
TEST(UserGuide, IsFoundWhereEachSystemsInstallationPutsIt) {
  struct Layout {
    const char* name;
    std::vector<const char*> guides;  // relative to the prefix
    const char* programFolder;
    const char* found;  // relative to the prefix; empty: none
  };
  const Layout layouts[] = {
      {"Windows", {"guide/index.html"}, "", "guide/index.html"},
      {"Linux", {"share/valdoria/guide/index.html"}, "bin", "share/valdoria/guide/index.html"},
      {"Both",
       {"bin/guide/index.html", "share/valdoria/guide/index.html"},
       "bin",
       "bin/guide/index.html"},
      {"None", {}, "bin", ""},
      {"OnlyElsewhere", {"doc/guide/index.html"}, "bin", ""},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    QDir(prefix.path()).mkpath(QStringLiteral("bin"));
    for (const char* guide : layout.guides) {
      const QString path = prefix.filePath(QString::fromUtf8(guide));
      QDir().mkpath(QFileInfo(path).absolutePath());
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString folder = prefix.filePath(QString::fromUtf8(layout.programFolder));
    const QString expected = *layout.found
                                 ? QDir::cleanPath(prefix.filePath(QString::fromUtf8(layout.found)))
                                 : QString();
    EXPECT_EQ(FindUserGuide(folder), expected);
  }
}

TEST_F(HelpTest, AMissingGuideSaysWhereItBelongs) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  OpenUserGuide(prompter_, *form2_, empty.path());
  EXPECT_TRUE(browser_.opened.empty());
  ASSERT_EQ(Messages(), 1u);
  const QString text = prompter_.prompts().back().text;
  // Where this system's installation puts it.
  const QStringList candidates = UserGuideCandidates(empty.path());
#ifdef _WIN32
  const QString installed = candidates.front();
#else
  const QString installed = candidates.back();
#endif
  EXPECT_EQ(text.toStdString(),
            QStringLiteral("找不到用户指南。它应随程序安装在“%1”。请重新安装 Valdoria软件V2.0。")
                .arg(QDir::toNativeSeparators(installed))
                .toStdString());
}

TEST_F(HelpTest, TheAboutBoxShowsTheVersionTheLicenceAndTheNotices) {
  for (QWidget* window : EveryWindow()) {
    ASSERT_NE(window, nullptr);
    SCOPED_TRACE(window->objectName().toStdString());
    window->show();
    auto* about = Find<QAction>(window, QStringLiteral("aboutAction"));
    ASSERT_NE(about, nullptr);
    about->trigger();
    auto* dialog = window->findChild<AboutDialog*>();
    ASSERT_NE(dialog, nullptr) << "no About box";
    EXPECT_TRUE(dialog->isVisible());
    const QString heading = Find<QLabel>(dialog, QStringLiteral("AboutHeading"))->text();
    EXPECT_TRUE(heading.contains(QStringLiteral("版本 ") + QString::fromLatin1(kProgramVersion)))
        << heading.toStdString();
    const QString notices =
        Find<QPlainTextEdit>(dialog, QStringLiteral("AboutNotices"))->toPlainText();
    // The licence laid out as paragraphs: its lines joined within a paragraph.
    for (const char* part : {"MIT License",
                             "Permission is hereby granted, free of charge, to any person "
                             "obtaining a copy of this software",
                             "Qt 6", "LGPL-3.0", "libzip", "zlib", "nlohmann/json"}) {
      EXPECT_TRUE(notices.contains(QString::fromUtf8(part))) << part;
    }
    dialog->close();
    ProcessDeferredDeletes();
    EXPECT_EQ(window->findChild<AboutDialog*>(), nullptr);
  }
}

// The rows a window shows in its boxes: its own, and the 泄放条件 group's where it has one.
template <class Kind>
void ExpectDeclaredTips(QWidget& window, CaseWindow kind) {
  int boxes = 0;
  for (const auto& row : Kind::kInputs) {
    SCOPED_TRACE(std::string(row.id));
    auto* box = window.findChild<QLineEdit*>(
        QString::fromUtf8(row.control.data(), qsizetype(row.control.size())));
    ASSERT_NE(box, nullptr);
    ++boxes;
    const QString tip = box->toolTip();
    EXPECT_EQ(tip.toStdString(), InputTip(row, Kind::kFilledBoxes));
    EXPECT_TRUE(
        tip.startsWith(QString::fromUtf8(row.caption.data(), qsizetype(row.caption.size()))));
    if (!row.unit.empty()) {
      EXPECT_TRUE(tip.contains(QString::fromUtf8(row.unit.data(), qsizetype(row.unit.size()))));
    }
    EXPECT_TRUE(tip.contains(QString::fromUtf8(row.tip.data(), qsizetype(row.tip.size()))));
  }
  EXPECT_EQ(boxes, static_cast<int>(Kind::kInputs.size()));
  for (const InputRow<ReliefConditions>& row : kReliefInputs) {
    if ((row.readBy & WindowBit(kind)) == 0 || row.id == "knownVolumeFlow") continue;
    SCOPED_TRACE(std::string(row.id));
    // A row chosen from a list shows its tip on the list.
    QWidget* box = nullptr;
    const QString name = QString::fromUtf8(row.control.data(), qsizetype(row.control.size()));
    if (row.choices.empty()) {
      box = window.template findChild<QLineEdit*>(name);
    } else {
      box = window.template findChild<QComboBox*>(name);
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->toolTip().toStdString(), InputTip(row));
  }
}

TEST_F(HelpTest, EveryInputShowsTheTipItsDeclarationMakes) {
  {
    SCOPED_TRACE("gas window");
    ExpectDeclaredTips<GasWindowKind>(*form2_, CaseWindow::Gas);
  }
  {
    SCOPED_TRACE("liquefied-gas window");
    ExpectDeclaredTips<LiquefiedWindowKind>(context_.EnsureWindow<LiquefiedWindowKind>(),
                                            CaseWindow::Liquefied);
  }
  {
    SCOPED_TRACE("liquid window");
    Form3* form3 = &context_.EnsureWindow<LiquidWindowKind>();
    ExpectDeclaredTips<LiquidWindowKind>(*form3, CaseWindow::Liquid);
    // Its labels explain their box as the box does.
    for (const auto& row : LiquidWindowKind::kInputs) {
      auto* box = form3->findChild<QLineEdit*>(
          QString::fromUtf8(row.control.data(), qsizetype(row.control.size())));
      for (QLabel* label : LabelsBeside(*form3, *box)) {
        EXPECT_EQ(label->toolTip(), box->toolTip()) << row.id;
      }
    }
  }
}

}  // namespace
}  // namespace valdoria::app::testing

#include "help_test.moc"
