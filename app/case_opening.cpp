#include "app/case_opening.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QWidget>

#include "app/app_context.h"
#include "app/form1.h"
#include "app/prompter.h"
#include "case/statement_case.h"
#include "platform/statement_store.h"

namespace valdoria::app {

namespace {

StatementChooser& Chooser() {
  static StatementChooser chooser = [](QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("打开计算书"),
                                        QString::fromStdString(DefaultStatementFolder()),
                                        QStringLiteral("计算书 (*.docx);;所有文件 (*)"));
  };
  return chooser;
}

template <class Control>
Control* Named(QWidget* window, const char* name) {
  return window ? window->findChild<Control*>(QString::fromLatin1(name)) : nullptr;
}

void SetBox(QWidget* window, const NamedText& box) {
  if (auto* edit = Named<QLineEdit>(window, box.name.c_str())) {
    edit->setText(QString::fromStdString(box.text));
  }
}

// A pick of the entry in Form2's list, as the user makes it: the list's Click handler shows the
// matching window.
void PickMedium(QComboBox* combo, int index) {
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

void OpenGasCase(AppContext& context, const StatementCase& c) {
  QWidget* form2 = context.gasWindow();
  auto* combo = Named<QComboBox>(form2, "Combo1");
  if (combo == nullptr) return;
  if (c.mediumIndex >= 0 && c.mediumIndex < combo->count()) {
    PickMedium(combo, c.mediumIndex);
  } else {
    // No entry was selected: the list shows what was typed into it, and the window stays as
    // it is, as after typing into the list.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString::fromStdString(c.Box("Combo1")));
    if (Form1* form1 = context.form1()) form1->hide();
    form2->show();
  }
  for (const NamedText& box : c.boxes) {
    if (box.name != "Combo1") SetBox(form2, box);
  }
  for (const NamedText& box : c.results) SetBox(form2, box);
  form2->raise();
  form2->activateWindow();
  if (auto* compute = Named<QPushButton>(form2, "Command1")) compute->click();
}

void OpenLiquefiedCase(AppContext& context, const StatementCase& c) {
  auto* combo = Named<QComboBox>(context.gasWindow(), "Combo1");
  if (combo == nullptr) return;
  PickMedium(combo, kMediumLiquefied);
  QWidget* form1 = context.form1();
  if (form1 == nullptr) return;
  // The option buttons first: choosing adequate insulation empties the F box, which is then
  // filled with what the case holds.
  static const char* const kOptions[] = {"Option1", "Option2", "Option3",
                                         "Option4", "Option5", "Option6"};
  for (std::size_t n = 0; n < c.options.size(); ++n) {
    if (!c.options[n]) continue;
    if (auto* option = Named<QRadioButton>(form1, kOptions[n])) option->click();
  }
  for (const NamedText& box : c.boxes) SetBox(form1, box);
  for (const NamedText& box : c.results) SetBox(form1, box);
  form1->raise();
  form1->activateWindow();
  if (auto* compute = Named<QPushButton>(form1, "Command1")) compute->click();
}

QString Sentence(const char* reason) {
  QString text = QString::fromUtf8(reason);
  if (text.endsWith(QStringLiteral("。"))) text.chop(1);
  return text;
}

// Drops of files and Ctrl+O on one window. Installed on the window and every control in it,
// so that a box does not take a dropped file as text, and Ctrl+O works whichever control has
// the focus.
class StatementDrops : public QObject {
 public:
  StatementDrops(AppContext& context, QWidget& window)
      : QObject(&window), context_(context), window_(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (LocalFile(drag->mimeData()).isEmpty()) break;
        drag->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = LocalFile(drop->mimeData());
        if (path.isEmpty()) break;
        drop->acceptProposedAction();
        OpenStatementCase(context_, path, &window_);
        return true;
      }
      case QEvent::KeyPress:
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Open)) break;
        if (const QString path = Chooser()(&window_); !path.isEmpty()) {
          OpenStatementCase(context_, path, &window_);
        }
        return true;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static QString LocalFile(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls()) return {};
    for (const QUrl& url : mime->urls()) {
      if (url.isLocalFile()) return url.toLocalFile();
    }
    return {};
  }

  AppContext& context_;
  QWidget& window_;
};

}  // namespace

bool OpenStatementCase(AppContext& context, const QString& path, QWidget* parent) {
  StatementCase c;
  QString problem;
  try {
    c = ReadStatementCase(path.toStdString());
  } catch (const StatementReadError& error) {
    problem = Sentence(error.what());
  } catch (const CaseFormatError& error) {
    problem = Sentence(error.what());
  }
  if (!problem.isEmpty()) {
    const QString title = parent ? parent->window()->windowTitle() : QString();
    context.prompter().ShowMessage(
        parent, title,
        QStringLiteral("无法打开“%1”：%2。").arg(QFileInfo(path).fileName(), problem));
    return false;
  }
  if (c.window == CaseWindow::Liquefied) {
    OpenLiquefiedCase(context, c);
  } else {
    OpenGasCase(context, c);
  }
  return true;
}

void AcceptStatements(AppContext& context, QWidget& window) {
  auto* drops = new StatementDrops(context, window);
  window.setAcceptDrops(true);
  window.installEventFilter(drops);
  for (QWidget* control : window.findChildren<QWidget*>()) control->installEventFilter(drops);
}

void SetStatementChooser(StatementChooser chooser) {
  Chooser() = std::move(chooser);
}

}  // namespace valdoria::app
