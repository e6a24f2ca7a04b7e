// Grabs what the safety net looks like, as PNGs for looking at by eye:
//   app_safety_screenshots OUTDIR
// Stale results after an edit (with their tooltip, grabbed from the screen), the question
// before a statement of them, the message of a blank P, the message of a statement with
// nothing calculated, whole notes in both footers (a unit slip in Form1's), and the statement
// of that unit slip, saved under OUTDIR/statements for converting to PDF.
// The real message boxes (MessageBoxPrompter) are grabbed while they wait, then closed.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <cstdio>
#include <functional>

#include "app/app_context.h"
#include "app/fonts.h"
#include "app/form1.h"
#include "app/form2.h"
#include "app/prompter.h"
#include "platform/statement_store.h"
#include "tests/app/screenshot_helpers.h"
#include "tests/support/recording_opener.h"

using namespace valdoria;
using namespace valdoria::app;
using namespace valdoria::screenshots;

namespace {

// Runs `open`, which shows a modal box, grabs the box into `file` and closes it with `button`.
bool GrabModal(const QDir& dir, const char* file, const std::function<void()>& open,
               QMessageBox::StandardButton button = QMessageBox::Ok) {
  bool ok = false;
  QTimer::singleShot(500, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) qFatal("no message box for %s", file);
    ok = Save(box, dir, file);
    std::printf("  title: %s\n  text: %s\n", qPrintable(box->windowTitle()),
                qPrintable(box->text()));
    box->button(button)->click();
  });
  open();
  return ok;
}

// The window with the tooltip of `box` showing, grabbed from the screen.
bool SaveWithTooltip(QWidget* window, QLineEdit* box, const QDir& dir, const char* file) {
  const QPoint at = box->mapToGlobal(box->rect().center());
  QToolTip::showText(at, box->toolTip(), box);
  QTest::qWait(400);
  const QRect frame = window->frameGeometry();
  const QPixmap shot =
      window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height() + 60);
  const QString path = dir.filePath(QString::fromUtf8(file));
  const bool saved = shot.save(path);
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
  QToolTip::hideText();
  return saved;
}

void Type(QWidget* window, std::initializer_list<std::pair<const char*, const char*>> texts) {
  for (const auto& [name, text] : texts) {
    auto* box = Find<QLineEdit>(window, name);
    box->setText(QString::fromUtf8(text));
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const std::optional<QDir> out = OutputFolder(argc, argv, "app_safety_screenshots OUTDIR");
  if (!out) return 2;
  const QDir& dir = *out;
  const QString statements = dir.filePath(QStringLiteral("statements"));
  QDir().mkpath(statements);
  RecordingOpener opener;
  StatementStore store(statements.toStdString(), &opener);

  MessageBoxPrompter prompter;
  AppContext context(prompter, [] {});
  context.SetStatementTarget(&store);
  Form2 form2(context);
  form2.show();
  form2.activateWindow();
  auto* combo = Find<QComboBox>(&form2, "Combo1");
  QPushButton* calculate = Find<QPushButton>(&form2, "Command1");
  QPushButton* statement = Find<QPushButton>(&form2, "Command3");

  // Nothing picked: one message, no statement.
  bool ok = GrabModal(dir, "no-medium-message.png", [&] { statement->click(); });
  combo->setCurrentIndex(0);
  combo->activated(0);
  ok &= GrabModal(dir, "not-calculated-message.png", [&] { statement->click(); });

  // Calculated, then P edited: stale results, and the question before a statement.
  Type(&form2, {{"Text1", "1.0"}, {"Text2", "20"}, {"Text3", "50"}, {"Text4", "15"}});
  calculate->click();
  ok &= Save(&form2, dir, "form2-fresh.png");
  Find<QLineEdit>(&form2, "Text1")->setText(QStringLiteral("1.6"));
  ok &= Save(&form2, dir, "form2-stale.png");
  ok &= SaveWithTooltip(&form2, Find<QLineEdit>(&form2, "Text6"), dir, "form2-stale-tooltip.png");
  ok &= GrabModal(
      dir, "question-before-statement.png", [&] { statement->click(); }, QMessageBox::Cancel);

  // P blank: the message naming the box; the result boxes are cleared.
  Find<QLineEdit>(&form2, "Text1")->clear();
  ok &= GrabModal(dir, "blank-p-message.png", [&] { calculate->click(); });
  ok &= Save(&form2, dir, "form2-after-blank-p.png");

  // Steam with a density far from the tables: a long note, whole in the footer.
  combo->setCurrentIndex(3);
  combo->activated(3);
  Type(&form2,
       {{"Text1", "1.0"}, {"Text2", "180"}, {"Text3", "100"}, {"Text4", "25"}, {"Text5", "0.163"}});
  calculate->click();
  ok &= Save(&form2, dir, "form2-long-note.png");

  // Form1: P typed in bar. The note in the footer, then the statement that carries it.
  combo->setCurrentIndex(4);
  combo->activated(4);
  Form1* form1 = context.form1();
  Type(form1, {{"Text1", "17.7"},
               {"Text2", "50"},
               {"Text3", "10"},
               {"Text4", "2.4"},
               {"Text5", "44.1"},
               {"Text6", "1.13"},
               {"Text7", "0.85"},
               {"Text8", "300"},
               {"Text9", "1"}});
  Find<QPushButton>(form1, "Command1")->click();
  ok &= Save(form1, dir, "form1-unit-slip-note.png");
  Find<QPushButton>(form1, "Command3")->click();
  for (const std::string& path : opener.opened) std::printf("statement %s\n", path.c_str());
  ok &= !opener.opened.empty();

  // An insulated vessel with λ typed in W/(m·K): the longest of Form1's notes.
  Find<QRadioButton>(form1, "Option6")->click();
  Type(form1, {{"Text1", "2.16"},
               {"Text3", "12"},
               {"Text4", "2.6"},
               {"Text5", "17.03"},
               {"Text6", "1.31"},
               {"Text8", "1100"},
               {"Text11", "80"},
               {"Text12", "0.056"}});
  Find<QPushButton>(form1, "Command1")->click();
  ok &= Save(form1, dir, "form1-long-note.png");
  std::printf("footer font: %.1f pt\n", Find<QLabel>(form1, "Label32")->font().pointSizeF());
  context.SetStatementTarget(nullptr);
  return ok ? 0 : 1;
}
