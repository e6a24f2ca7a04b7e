// Grabs the windows, their dialogs and their messages in the states worth looking at, as PNGs
// for looking at by eye (under xvfb-run, or with QT_QPA_PLATFORM=offscreen; QT_SCALE_FACTOR=1.5
// for 150 %):
//   app_screenshots OUTDIR [--reopen FILE] [SCENE…]
// A scene is a row of kScenes: its name, the window it shows, how it is set up from a fresh
// program (a context and a shown gas window, as main() builds them) and the PNG it writes under
// OUTDIR. SCENE names a scene ("safety/form2-stale") or a group of them ("safety/"); without
// one every scene runs. --reopen FILE adds the scenes of FILE opened as `valdoria FILE` opens
// it. The real windows are driven; the real message boxes (MessageBoxPrompter) are grabbed
// while they wait, then closed.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/forms/app_context.h"
#include "app/forms/form1.h"
#include "app/forms/form2.h"
#include "app/forms/form3.h"
#include "app/session/case_opening.h"
#include "app/session/fonts.h"
#include "app/session/settings.h"
#include "app/session/statement_support.h"
#include "app/widgets/help.h"
#include "app/widgets/medium_picker.h"
#include "app/widgets/project_dialog.h"
#include "app/widgets/prompter.h"
#include "app/widgets/statement_controls.h"
#include "platform/statement_store.h"
#include "tests/support/recording_opener.h"
#include "tests/support/scripted_prompter.h"

using namespace valdoria;
using namespace valdoria::app;

namespace {

constexpr int kAir = 0, kOtherGas = 2, kSteam = 3, kLiquefied = 4, kLiquid = 5;

// The control called `name`; stops the program when the window has none.
template <typename Control = QWidget>
Control* Find(QWidget* window, const char* name) {
  auto* control = window->findChild<Control*>(QString::fromUtf8(name));
  if (!control) qFatal("no control %s", name);
  return control;
}

void Fill(QWidget* window, std::initializer_list<std::pair<const char*, const char*>> texts) {
  for (const auto& [name, text] : texts) {
    Find<QLineEdit>(window, name)->setText(QString::fromUtf8(text));
  }
}

void Click(QWidget* window, const char* name) {
  Find<QAbstractButton>(window, name)->click();
}

// Who answers the program's messages: nobody (a scene that asks nothing), or the real boxes.
enum class Prompts { None, Boxes };

// A fresh program for one scene, and where its picture goes.
class Stage {
 public:
  Stage(Prompts prompts, QString path, QString reopen)
      : prompter_(prompts == Prompts::Boxes ? static_cast<Prompter&>(boxes_)
                                            : static_cast<Prompter&>(scripted_)),
        context_(prompter_, [] {}),
        form2_(std::make_unique<Form2>(context_)),
        path_(std::move(path)),
        reopen_(std::move(reopen)) {
    form2_->show();
  }
  ~Stage() {
    context_.SetStatementTarget(nullptr);
    form2_.reset();
  }

  AppContext& context() { return context_; }
  Prompter& prompter() { return prompter_; }
  Form2* form2() { return form2_.get(); }
  Form1* form1() {
    Form1* form1 = context_.window<LiquefiedWindowKind>();
    if (!form1) qFatal("Form1 does not exist");
    return form1;
  }
  Form3* form3() {
    Form3* form3 = context_.window<LiquidWindowKind>();
    if (!form3) qFatal("Form3 does not exist");
    return form3;
  }
  const QString& reopen() const { return reopen_; }
  // The scene's own folder, for what it writes besides its picture.
  QString Folder(const char* name) const {
    const QString folder = QFileInfo(path_).dir().filePath(QString::fromUtf8(name));
    QDir().mkpath(folder);
    return folder;
  }

  // Statements go to a store in `folder`, shown by a recording opener.
  void StatementsTo(const QString& folder) {
    store_ = std::make_unique<StatementStore>(folder.toStdString(), &opener_);
    context_.SetStatementTarget(store_.get());
  }
  const std::vector<std::string>& opened() const { return opener_.opened; }

  // Grabs `widget` into the scene's file once it has been painted; says which file it wrote.
  bool Grab(QWidget* widget) {
    QTest::qWait(200);
    return Saved(widget->grab());
  }

  // The window with the tooltip of `box` showing, grabbed from the screen.
  bool GrabWithTooltip(QWidget* window, QLineEdit* box) {
    QToolTip::showText(box->mapToGlobal(box->rect().center()), box->toolTip(), box);
    QTest::qWait(400);
    const QRect frame = window->frameGeometry();
    const bool saved = Saved(
        window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height() + 60));
    QToolTip::hideText();
    return saved;
  }

  // The screen where the window is, popups over it included.
  bool GrabScreen(QWidget* window) {
    QTest::qWait(200);
    const QRect frame = window->frameGeometry();
    return Saved(
        window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()));
  }

  // Runs `open`, which shows a modal message box, grabs the box and closes it with `button`.
  bool GrabMessage(const std::function<void()>& open,
                   QMessageBox::StandardButton button = QMessageBox::Ok) {
    bool ok = false;
    QTimer::singleShot(500, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) qFatal("no message box for %s", qPrintable(path_));
      ok = Grab(box);
      std::printf("  title: %s\n  text: %s\n", qPrintable(box->windowTitle()),
                  qPrintable(box->text()));
      box->button(button)->click();
    });
    open();
    return ok;
  }

  // Presses the window's 介质库 button, types `filter` into the picker, grabs it when `grab`
  // and takes the first medium it lists.
  bool PickFromPicker(QWidget* window, const char* filter, bool grab) {
    bool ok = !grab;
    QTimer::singleShot(500, [&] {
      auto* picker = qobject_cast<MediumPicker*>(QApplication::activeModalWidget());
      if (!picker) qFatal("no picker for %s", qPrintable(path_));
      picker->SetFilter(QString::fromUtf8(filter));
      if (grab) ok = Grab(picker);
      picker->accept();
    });
    Click(window, "CommandMedium");
    return ok;
  }

 private:
  bool Saved(const QPixmap& picture) {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    const bool saved = picture.save(path_);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path_));
    return saved;
  }

  ScriptedPrompter scripted_;
  MessageBoxPrompter boxes_;
  Prompter& prompter_;
  AppContext context_;
  std::unique_ptr<Form2> form2_;
  RecordingOpener opener_;
  std::unique_ptr<StatementStore> store_;
  QString path_;
  QString reopen_;
};

// ---- The states the scenes start from. ----

void AirTyped(Stage& s, const char* p = "1.0") {
  s.form2()->PickMedium(kAir);
  Fill(s.form2(), {{"Text1", p}, {"Text2", "20"}, {"Text3", "50"}, {"Text4", "15"}});
}

void Form1Typed(Stage& s, const char* k, const char* q) {
  s.form2()->PickMedium(kLiquefied);
  Fill(s.form1(), {{"Text1", "1.6"},
                   {"Text2", "50"},
                   {"Text3", "10"},
                   {"Text4", "2"},
                   {"Text5", "44"},
                   {"Text6", k},
                   {"Text7", "0.9"},
                   {"Text8", q},
                   {"Text9", "1"}});
}

void Form1Computed(Stage& s) {
  Form1Typed(s, "1.13", "350");
  Click(s.form1(), "Command1");
}

void OtherGasAfterAir(Stage& s) {
  AirTyped(s);
  Click(s.form2(), "Command1");
  s.form2()->PickMedium(kOtherGas);
  Fill(s.form2(), {{"Text9", "1"}, {"Text10", "28.96"}, {"Text11", "1.4"}, {"Text12", "1.293"}});
}

void ConditionsStated(Stage& s) {
  AirTyped(s, "1.3");
  s.form2()->Calculate();
  Find<QComboBox>(s.form2(), "ReliefRateSource")->setCurrentIndex(2);
  Fill(s.form2(), {{"ReliefRate", "1200"},
                   {"DischargeCoefficient", "0.75"},
                   {"OutletPressure", "0.25"},
                   {"SetPressure", "1.2"}});
  s.form2()->Calculate();
}

void Form1Conditions(Stage& s) {
  Form1Typed(s, "1.13", "350");
  s.form1()->Calculate();
}

void Form2Notes(Stage& s) {
  s.form2()->PickMedium(kAir);
  Fill(s.form2(), {{"Text1", "1,6"}, {"Text2", "20"}, {"Text3", "50"}, {"Text4", ""}});
  Click(s.form2(), "Command1");
}

void OtherGasForPicking(Stage& s) {
  s.form2()->PickMedium(kOtherGas);
  Fill(s.form2(), {{"Text1", "1.6"}, {"Text2", "40"}, {"Text3", "100"}, {"Text4", "15"}});
}

void Form1ForPicking(Stage& s) {
  s.form2()->PickMedium(kLiquefied);
  Find<QWidget>(s.form1(), "Option4")->setProperty("checked", true);
  Fill(s.form1(),
       {{"Text1", "1.8"}, {"Text2", "50"}, {"Text3", "10"}, {"Text4", "10"}, {"Text9", "1"}});
}

// Calculated, then P edited: the results are stale.
void Stale(Stage& s) {
  s.form2()->activateWindow();
  AirTyped(s);
  Click(s.form2(), "Command1");
  Find<QLineEdit>(s.form2(), "Text1")->setText(QStringLiteral("1.6"));
}

// Form1 with P typed in bar, calculated.
void UnitSlip(Stage& s) {
  s.StatementsTo(s.Folder("statements"));
  s.form2()->PickMedium(kLiquefied);
  Fill(s.form1(), {{"Text1", "17.7"},
                   {"Text2", "50"},
                   {"Text3", "10"},
                   {"Text4", "2.4"},
                   {"Text5", "44.1"},
                   {"Text6", "1.13"},
                   {"Text7", "0.85"},
                   {"Text8", "300"},
                   {"Text9", "1"}});
  Click(s.form1(), "Command1");
}

// Form3 with a pump's water typed by volume flow, calculated; its statement written into the
// scene's folder.
void Form3Computed(Stage& s) {
  s.StatementsTo(s.Folder("statements"));
  s.form2()->PickMedium(kLiquid);
  Fill(s.form3(), {{"Text1", "1.6"},
                   {"Text3", "0.1"},
                   {"Text13", "40"},
                   {"Text4", "992.2"},
                   {"Text5", "0.653"},
                   {"Text6", "0.65"},
                   {"Text7", "60"}});
  Click(s.form3(), "Command1");
}

void ValveCount(Stage& s) {
  s.form2()->PickMedium(kAir);
  Fill(s.form2(), {{"Text1", "1.6"}, {"Text2", "50"}, {"Text3", "600"}, {"Text4", "20"}});
  Click(s.form2(), "Command1");
}

void PrintValve(QWidget* window) {
  std::printf("  valve: %s\n", qPrintable(Find<QLabel>(window, "valveLabel")->text()));
}

// ---- The scenes. ----

struct Scene {
  const char* name;    // on the command line
  const char* window;  // what the picture shows
  Prompts prompts;
  bool (*setup)(Stage& s);  // brings a fresh program to the scene and grabs it
  const char* file;         // under OUTDIR
};

const Scene kScenes[] = {
    // Both windows in a few states, for their layout.
    {"windows/form2-fresh", "Form2", Prompts::None, [](Stage& s) { return s.Grab(s.form2()); },
     "windows/form2-fresh.png"},
    {"windows/form2-other-gas-air-results", "Form2", Prompts::None,
     [](Stage& s) {
       OtherGasAfterAir(s);
       return s.Grab(s.form2());
     },
     "windows/form2-other-gas-air-results.png"},
    {"windows/form2-steam", "Form2", Prompts::None,
     [](Stage& s) {
       OtherGasAfterAir(s);
       s.form2()->PickMedium(kSteam);
       Fill(s.form2(), {{"Text5", "5.147"}});
       return s.Grab(s.form2());
     },
     "windows/form2-steam.png"},
    {"windows/exit-question", "the exit question", Prompts::None,
     [](Stage& s) {
       // The real question, grabbed while it waits, then answered No.
       MessageBoxPrompter boxes;
       bool ok = false;
       QTimer::singleShot(500, [&] {
         auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
         if (!box) qFatal("the exit question did not show");
         ok = s.Grab(box);
         std::printf("question default button: %s\n", qPrintable(box->defaultButton()->text()));
         box->button(QMessageBox::No)->click();
       });
       if (boxes.AskYesNo(s.form2(), QStringLiteral("退出程序"),
                          QStringLiteral("确实要退出程序吗？"))) {
         qFatal("No was answered, Yes came back");
       }
       return ok;
     },
     "windows/exit-question.png"},
    {"windows/form1-fresh", "Form1", Prompts::None,
     [](Stage& s) {
       s.form2()->PickMedium(kLiquefied);
       return s.Grab(s.form1());
     },
     "windows/form1-fresh.png"},
    {"windows/form1-computed", "Form1", Prompts::None,
     [](Stage& s) {
       Form1Computed(s);
       return s.Grab(s.form1());
     },
     "windows/form1-computed.png"},
    {"windows/form1-vertical-insulated", "Form1", Prompts::None,
     [](Stage& s) {
       Form1Computed(s);
       Click(s.form1(), "Option3");
       Click(s.form1(), "Option6");
       Fill(s.form1(), {{"Text10", "1.8"}, {"Text11", "50"}, {"Text12", "0.2"}});
       return s.Grab(s.form1());
     },
     "windows/form1-vertical-insulated.png"},
    {"windows/form3-fresh", "Form3", Prompts::None,
     [](Stage& s) {
       s.form2()->PickMedium(kLiquid);
       return s.Grab(s.form3());
     },
     "windows/form3-fresh.png"},
    {"windows/form3-computed", "Form3", Prompts::Boxes,
     [](Stage& s) {
       Form3Computed(s);
       const bool ok = s.Grab(s.form3());
       PrintValve(s.form3());
       Click(s.form3(), "Command3");  // the statement, for rendering
       for (const std::string& path : s.opened()) std::printf("statement %s\n", path.c_str());
       return ok && !s.opened().empty();
     },
     "windows/form3-computed.png"},
    {"windows/form3-thermal-expansion", "Form3", Prompts::Boxes,
     [](Stage& s) {
       Form3Computed(s);
       Click(s.form3(), "Option3");
       Click(s.form3(), "Option6");
       Fill(s.form3(),
            {{"Text9", "0.0004"}, {"Text10", "200000"}, {"Text11", "0.99"}, {"Text12", "4180"}});
       Click(s.form3(), "Command1");
       return s.Grab(s.form3());
     },
     "windows/form3-thermal-expansion.png"},

    // The group 泄放条件: defaults (grey placeholders), every condition stated, a blank steam
    // density 计算 fills.
    {"relief-conditions/form2-defaults", "Form2", Prompts::None,
     [](Stage& s) {
       AirTyped(s, "1.3");
       s.form2()->Calculate();
       return s.Grab(s.form2());
     },
     "relief-conditions/form2-defaults.png"},
    {"relief-conditions/form2-stated", "Form2", Prompts::None,
     [](Stage& s) {
       ConditionsStated(s);
       return s.Grab(s.form2());
     },
     "relief-conditions/form2-stated.png"},
    {"relief-conditions/form2-steam-filled", "Form2", Prompts::None,
     [](Stage& s) {
       ConditionsStated(s);
       s.form2()->PickMedium(kSteam);
       Find<QComboBox>(s.form2(), "ReliefRateSource")->setCurrentIndex(0);
       Fill(s.form2(), {{"Text5", ""},
                        {"DischargeCoefficient", ""},
                        {"OutletPressure", ""},
                        {"SetPressure", ""},
                        {"ReliefRate", ""}});
       s.form2()->Calculate();
       return s.Grab(s.form2());
     },
     "relief-conditions/form2-steam-filled.png"},
    {"relief-conditions/form1-defaults", "Form1", Prompts::None,
     [](Stage& s) {
       Form1Conditions(s);
       return s.Grab(s.form1());
     },
     "relief-conditions/form1-defaults.png"},
    {"relief-conditions/form1-stated", "Form1", Prompts::None,
     [](Stage& s) {
       Form1Conditions(s);
       Find<QComboBox>(s.form1(), "ReliefRateSource")->setCurrentIndex(1);
       Fill(s.form1(), {{"ReliefRate", "5000"},
                        {"DischargeCoefficient", "0.75"},
                        {"OutletPressure", "0.25"},
                        {"SetPressure", "1.44"}});
       s.form1()->Calculate();
       return s.Grab(s.form1());
     },
     "relief-conditions/form1-stated.png"},

    // The 项目信息 dialog on its own, filled in.
    {"project-dialog/project-dialog", "the 项目信息 dialog", Prompts::None,
     [](Stage& s) {
       ProjectDialog dialog({"某石化乙烯改造工程", "丙烯储罐", "V-1201", "张三", "李四", "", "",
                             "JS-2026-017", "A"});
       dialog.show();
       return s.Grab(&dialog);
     },
     "project-dialog/project-dialog.png"},

    // The review notes in the footers and the messages around them.
    {"review/statement-failures", "the statement's failed steps", Prompts::Boxes,
     [](Stage& s) {
       // Boxes cleared after 计算, written as they stand (否 to the question before it): one
       // box listing every failed step.
       QTemporaryDir folder;
       s.StatementsTo(folder.path());
       AirTyped(s);
       Click(s.form2(), "Command1");
       Click(s.form2(), "Command2");
       QTimer::singleShot(300, [] {
         auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
         if (!question) qFatal("no question before the statement");
         question->button(QMessageBox::No)->click();
       });
       return s.GrabMessage([&] { Click(s.form2(), "Command3"); });
     },
     "review/statement-failures.png"},
    {"review/form2-notes", "Form2", Prompts::Boxes,
     [](Stage& s) {
       Form2Notes(s);
       return s.Grab(s.form2());
     },
     "review/form2-notes.png"},
    {"review/form2-notes-list", "the notes' list", Prompts::Boxes,
     [](Stage& s) {
       Form2Notes(s);
       auto* footer = Find<QLabel>(s.form2(), "Label14");
       return s.GrabMessage(
           [&] { QTest::mouseClick(footer, Qt::LeftButton, {}, footer->rect().center()); });
     },
     "review/form2-notes-list.png"},
    {"review/message-long-path", "a message holding a long path", Prompts::Boxes,
     [](Stage& s) {
       return s.GrabMessage([&] {
         s.prompter().ShowMessage(
             s.form2(), s.form2()->windowTitle(),
             NoOpenerMessage(QStringLiteral("/home/engineer/文档/计算书/项目2026-北区储罐改造工程/"
                                            "第二期/球罐区/气体计算书-20261222-041500.docx"),
                             true));
       });
     },
     "review/message-long-path.png"},
    {"review/form1-notes", "Form1", Prompts::Boxes,
     [](Stage& s) {
       Form1Typed(s, "1.8", "350");
       Fill(s.form1(), {{"Text9", "0.04"}});
       Click(s.form1(), "Command1");
       return s.Grab(s.form1());
     },
     "review/form1-notes.png"},

    // Reopening --reopen FILE: the message a statement that no longer matches its case gets
    // (when there is one), and the window the case is opened in.
    {"reopen/reopen-message", "the reopening's message", Prompts::Boxes,
     [](Stage& s) {
       bool ok = true;
       QTimer::singleShot(800, [&] {
         if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
           ok = s.Grab(box);
           std::printf("  message: %s\n", qPrintable(box->text()));
           box->button(QMessageBox::Ok)->click();
         } else {
           std::printf("  no message: the statement matches its case\n");
         }
       });
       return OpenStatementCase(s.context(), s.reopen(), s.form2()) && ok;
     },
     "reopen/reopen-message.png"},
    {"reopen/reopen-window", "the window the case opens in", Prompts::Boxes,
     [](Stage& s) {
       QTimer::singleShot(800, [] {
         if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
           box->button(QMessageBox::Ok)->click();
         }
       });
       if (!OpenStatementCase(s.context(), s.reopen(), s.form2())) return false;
       // The window shown: the gas window, or the one its list switched to.
       QWidget* window = s.form2();
       for (QWidget* switched : {static_cast<QWidget*>(s.context().window<LiquefiedWindowKind>()),
                                 static_cast<QWidget*>(s.context().window<LiquidWindowKind>())}) {
         if (switched != nullptr && switched->isVisible()) window = switched;
       }
       return s.Grab(window);
     },
     "reopen/reopen-window.png"},

    // The media library's picker: the gas window's 其他气体 filtered to 甲, the liquefied-gas
    // window's filtered to 丙, each window after the pick.
    {"medium-picker/form2-other-gas", "Form2", Prompts::Boxes,
     [](Stage& s) {
       OtherGasForPicking(s);
       return s.Grab(s.form2());
     },
     "medium-picker/form2-other-gas.png"},
    {"medium-picker/form2-picker", "the picker over Form2", Prompts::Boxes,
     [](Stage& s) {
       OtherGasForPicking(s);
       return s.PickFromPicker(s.form2(), "甲", true);
     },
     "medium-picker/form2-picker.png"},
    {"medium-picker/form2-picked", "Form2", Prompts::Boxes,
     [](Stage& s) {
       OtherGasForPicking(s);
       s.PickFromPicker(s.form2(), "甲", false);
       Click(s.form2(), "Command1");
       return s.Grab(s.form2());
     },
     "medium-picker/form2-picked.png"},
    {"medium-picker/form1-picker", "the picker over Form1", Prompts::Boxes,
     [](Stage& s) {
       Form1ForPicking(s);
       return s.PickFromPicker(s.form1(), "丙", true);
     },
     "medium-picker/form1-picker.png"},
    {"medium-picker/form1-picked", "Form1", Prompts::Boxes,
     [](Stage& s) {
       Form1ForPicking(s);
       s.PickFromPicker(s.form1(), "丙", false);
       Click(s.form1(), "Command1");
       return s.Grab(s.form1());
     },
     "medium-picker/form1-picked.png"},

    // The safety net: stale results, the question before a statement, the messages, whole
    // notes in both footers (a unit slip in Form1's), and the statement of that unit slip
    // (OUTDIR/safety/statements, for converting to PDF).
    {"safety/no-medium-message", "the message of nothing picked", Prompts::Boxes,
     [](Stage& s) { return s.GrabMessage([&] { Click(s.form2(), "Command3"); }); },
     "safety/no-medium-message.png"},
    {"safety/not-calculated-message", "the message of nothing calculated", Prompts::Boxes,
     [](Stage& s) {
       s.form2()->PickMedium(kAir);
       return s.GrabMessage([&] { Click(s.form2(), "Command3"); });
     },
     "safety/not-calculated-message.png"},
    {"safety/form2-fresh", "Form2", Prompts::Boxes,
     [](Stage& s) {
       s.form2()->activateWindow();
       AirTyped(s);
       Click(s.form2(), "Command1");
       return s.Grab(s.form2());
     },
     "safety/form2-fresh.png"},
    {"safety/form2-stale", "Form2", Prompts::Boxes,
     [](Stage& s) {
       Stale(s);
       return s.Grab(s.form2());
     },
     "safety/form2-stale.png"},
    {"safety/form2-stale-tooltip", "Form2 with a result's tooltip", Prompts::Boxes,
     [](Stage& s) {
       Stale(s);
       return s.GrabWithTooltip(s.form2(), Find<QLineEdit>(s.form2(), "Text6"));
     },
     "safety/form2-stale-tooltip.png"},
    {"safety/question-before-statement", "the question before a stale statement", Prompts::Boxes,
     [](Stage& s) {
       Stale(s);
       return s.GrabMessage([&] { Click(s.form2(), "Command3"); }, QMessageBox::Cancel);
     },
     "safety/question-before-statement.png"},
    {"safety/blank-p-message", "the message of a blank P", Prompts::Boxes,
     [](Stage& s) {
       Stale(s);
       Find<QLineEdit>(s.form2(), "Text1")->clear();
       return s.GrabMessage([&] { Click(s.form2(), "Command1"); });
     },
     "safety/blank-p-message.png"},
    {"safety/form2-after-blank-p", "Form2", Prompts::Boxes,
     [](Stage& s) {
       Stale(s);
       Find<QLineEdit>(s.form2(), "Text1")->clear();
       QTimer::singleShot(300, [] {
         if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
           box->button(QMessageBox::Ok)->click();
         }
       });
       Click(s.form2(), "Command1");
       return s.Grab(s.form2());
     },
     "safety/form2-after-blank-p.png"},
    {"safety/form2-long-note", "Form2", Prompts::Boxes,
     [](Stage& s) {
       // Steam with a density far from the tables: a long note, whole in the footer.
       s.form2()->PickMedium(kSteam);
       Fill(s.form2(), {{"Text1", "1.0"},
                        {"Text2", "180"},
                        {"Text3", "100"},
                        {"Text4", "25"},
                        {"Text5", "0.163"}});
       Click(s.form2(), "Command1");
       return s.Grab(s.form2());
     },
     "safety/form2-long-note.png"},
    {"safety/form1-unit-slip-note", "Form1", Prompts::Boxes,
     [](Stage& s) {
       UnitSlip(s);
       bool ok = s.Grab(s.form1());
       Click(s.form1(), "Command3");  // the statement that carries the note
       for (const std::string& path : s.opened()) std::printf("statement %s\n", path.c_str());
       return ok && !s.opened().empty();
     },
     "safety/form1-unit-slip-note.png"},
    {"safety/form1-long-note", "Form1", Prompts::Boxes,
     [](Stage& s) {
       // An insulated vessel with λ typed in W/(m·K): the longest of Form1's notes.
       UnitSlip(s);
       Click(s.form1(), "Option6");
       Fill(s.form1(), {{"Text1", "2.16"},
                        {"Text3", "12"},
                        {"Text4", "2.6"},
                        {"Text5", "17.03"},
                        {"Text6", "1.31"},
                        {"Text8", "1100"},
                        {"Text11", "80"},
                        {"Text12", "0.056"}});
       Click(s.form1(), "Command1");
       const bool ok = s.Grab(s.form1());
       std::printf("footer font: %.1f pt\n",
                   Find<QLabel>(s.form1(), "Label32")->font().pointSizeF());
       return ok;
     },
     "safety/form1-long-note.png"},

    // 清除 after a case with every condition stated and notes shown: every box, 泄放条件 and the
    // footer at their defaults, the project line keeping the project; the liquefied window's
    // sphere (no L) with its results' units.
    {"clear/form2-after-every-condition", "Form2", Prompts::None,
     [](Stage& s) {
       ConditionsStated(s);
       Click(s.form2(), "Command1");
       Click(s.form2(), "Command2");
       return s.Grab(s.form2());
     },
     "clear/form2-after-every-condition.png"},
    {"clear/form1-sphere-computed", "Form1", Prompts::None,
     [](Stage& s) {
       Form1Typed(s, "1.13", "350");
       Click(s.form1(), "Option4");
       Click(s.form1(), "Command1");
       return s.Grab(s.form1());
     },
     "clear/form1-sphere-computed.png"},

    // The controls around a statement: the valve label (above the largest standard throat,
    // n×do), the 计算书设置 menu open, the open dialog with tagged statement names, the 项目信息
    // dialog over the gas window.
    {"statement-controls/form2-valve-count", "Form2", Prompts::Boxes,
     [](Stage& s) {
       ValveCount(s);
       const bool ok = s.Grab(s.form2());
       PrintValve(s.form2());
       return ok;
     },
     "statement-controls/form2-valve-count.png"},
    {"statement-controls/form2-statement-menu", "the 计算书设置 menu", Prompts::Boxes,
     [](Stage& s) {
       ValveCount(s);
       auto* menuButton = Find<QToolButton>(s.form2(), "statementMenuButton");
       bool ok = false;
       QTimer::singleShot(400, [&] {
         QMenu* menu = menuButton->menu();
         ok = s.Grab(menu);
         menu->close();
       });
       menuButton->click();
       return ok;
     },
     "statement-controls/form2-statement-menu.png"},
    {"statement-controls/project-dialog", "the 项目信息 dialog over Form2", Prompts::Boxes,
     [](Stage& s) {
       ValveCount(s);
       ProjectData data;
       data.project = "北区储罐改造";
       data.tag = "V-1201";
       data.designer = "张工";
       ProjectDialog dialog(data, s.form2());
       dialog.show();
       const bool ok = s.Grab(&dialog);
       dialog.close();
       return ok;
     },
     "statement-controls/project-dialog.png"},
    {"statement-controls/open-dialog", "the open dialog", Prompts::Boxes,
     [](Stage& s) {
       // The run's statement folder (main), with a few tagged statements in it.
       const QDir folder(QString::fromStdString(StatementFolder()));
       for (const char* name :
            {"V-1201-液化气体计算书-20261222-120000-2.docx",
             "V-1201-气体计算书-20261222-120000.docx", "气体计算书-20261222-103306.docx"}) {
         QFile file(folder.filePath(QString::fromUtf8(name)));
         file.open(QIODevice::WriteOnly);
       }
       const std::unique_ptr<QFileDialog> open = NewStatementOpenDialog(s.form2());
       open->show();
       QTest::qWait(600);
       const bool ok = s.Grab(open.get());
       open->close();
       return ok;
     },
     "statement-controls/open-dialog.png"},
    {"statement-controls/form1-valve", "Form1", Prompts::Boxes,
     [](Stage& s) {
       Form1Typed(s, "1.13", "300");
       Click(s.form1(), "Command1");
       const bool ok = s.Grab(s.form1());
       PrintValve(s.form1());
       return ok;
     },
     "statement-controls/form1-valve.png"},

    // Help: the 帮助 menu, the About box, the tool tips the declarations make, a missing guide.
    {"help/form2-help-menu", "Form2 with the 帮助 menu open", Prompts::None,
     [](Stage& s) {
       auto* help = Find<QToolButton>(s.form2(), "helpButton");
       bool ok = false;
       QTimer::singleShot(400, [&] {
         ok = s.GrabScreen(s.form2());
         help->menu()->close();
       });
       help->showMenu();
       return ok;
     },
     "help/form2-help-menu.png"},
    {"help/about", "the About box", Prompts::None,
     [](Stage& s) {
       AboutDialog about(s.form2());
       about.show();
       return s.Grab(&about);
     },
     "help/about.png"},
    {"help/form2-pressure-tooltip", "Form2 with P's tooltip", Prompts::None,
     [](Stage& s) {
       s.form2()->PickMedium(kOtherGas);
       return s.GrabWithTooltip(s.form2(), Find<QLineEdit>(s.form2(), "Text1"));
     },
     "help/form2-pressure-tooltip.png"},
    {"help/form2-molar-mass-tooltip", "Form2 with M's tooltip", Prompts::None,
     [](Stage& s) {
       s.form2()->PickMedium(kOtherGas);
       return s.GrabWithTooltip(s.form2(), Find<QLineEdit>(s.form2(), "Text10"));
     },
     "help/form2-molar-mass-tooltip.png"},
    {"help/form1-factor-tooltip", "Form1 with F's tooltip", Prompts::None,
     [](Stage& s) {
       s.form2()->PickMedium(kLiquefied);
       return s.GrabWithTooltip(s.form1(), Find<QLineEdit>(s.form1(), "Text9"));
     },
     "help/form1-factor-tooltip.png"},
    {"help/form3-viscosity-tooltip", "Form3 with μ's tooltip", Prompts::None,
     [](Stage& s) {
       s.form2()->PickMedium(kLiquid);
       return s.GrabWithTooltip(s.form3(), Find<QLineEdit>(s.form3(), "Text5"));
     },
     "help/form3-viscosity-tooltip.png"},
    {"help/missing-guide", "the message of a missing guide", Prompts::Boxes,
     [](Stage& s) {
       return s.GrabMessage(
           [&] { OpenUserGuide(s.prompter(), *s.form2(), QStringLiteral("/opt/valdoria/bin")); });
     },
     "help/missing-guide.png"},
};

bool Chosen(const Scene& scene, const std::vector<QString>& names) {
  if (names.empty()) return true;
  const QString name = QString::fromUtf8(scene.name);
  for (const QString& chosen : names) {
    if (chosen == name || (chosen.endsWith(QLatin1Char('/')) && name.startsWith(chosen))) {
      return true;
    }
  }
  return false;
}

int Usage() {
  std::fprintf(stderr, "usage: app_screenshots OUTDIR [--reopen FILE] [SCENE...]\nscenes:\n");
  for (const Scene& scene : kScenes) std::fprintf(stderr, "  %s (%s)\n", scene.name, scene.window);
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc < 2) return Usage();
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QString reopen;
  std::vector<QString> names;
  for (int n = 2; n < argc; ++n) {
    if (std::strcmp(argv[n], "--reopen") == 0) {
      if (++n == argc) return Usage();
      reopen = QString::fromLocal8Bit(argv[n]);
    } else {
      names.push_back(QString::fromLocal8Bit(argv[n]));
    }
  }
  RegisterFontSubstitutions();
  // What the program remembers, and the statement folder, belong to this run.
  QTemporaryDir settings;
  QSettings::setPath(QSettings::defaultFormat(), QSettings::UserScope, settings.path());
  QTemporaryDir folder;
  SetStatementFolder(folder.path().toStdString());

  bool ok = true;
  int run = 0;
  for (const Scene& scene : kScenes) {
    if (!Chosen(scene, names)) continue;
    const bool reopening = QString::fromUtf8(scene.name).startsWith(QLatin1String("reopen/"));
    if (reopening && reopen.isEmpty()) continue;
    std::printf("%s: %s\n", scene.name, scene.window);
    Stage stage(scene.prompts, out.filePath(QString::fromUtf8(scene.file)), reopen);
    ok &= scene.setup(stage);
    ++run;
  }
  if (run == 0) {
    std::fprintf(stderr, "no scene chosen\n");
    return Usage();
  }
  return ok ? 0 : 1;
}
