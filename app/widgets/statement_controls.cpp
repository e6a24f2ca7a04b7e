/*
 * Runs the statement-related controls of a window: the project line, the statement menu and the
 * valve label. The window supplies the buttons and the label; the constructor wires them, builds
 * the menu and adds the project line itself. Project data has one home, project_, and a change to
 * it is followed by ShowProject, which redraws the line. Saving to a chosen file passes through
 * the mayWrite_ check, the file chooser and then the saveAs_ callback, which does the writing. The
 * choosers and the project editor are shared by all windows and can be replaced, while folder and
 * formats live in the settings and are read again when needed.
 */
#include "app/widgets/statement_controls.h"

#include <QAction>
#include <QActionGroup>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>
#include <algorithm>

#include "app/session/fonts.h"
#include "app/session/settings.h"
#include "app/session/twips.h"
#include "app/widgets/project_dialog.h"
#include "document/statement_format.h"
#include "platform/statement_store.h"

namespace valdoria::app {

namespace {

// Returned by reference so that SetSaveAsChooser can replace the function in place. The default
// reads StatementFolder at each call, so a folder chosen meanwhile is where the next dialog
// starts.
SaveAsChooser& SaveAsChooserSet() {
  static SaveAsChooser chooser = [](QWidget* parent, const QString& suggestedName) {
    const QString start = QDir(QString::fromStdString(StatementFolder())).filePath(suggestedName);
    // The statement never replaces a file, so the dialog does not offer to.
    return QFileDialog::getSaveFileName(parent, QStringLiteral("计算书另存为"), start,
                                        QString::fromStdString(StatementSaveFilter()), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
  };
  return chooser;
}

FolderChooser& FolderChooserSet() {
  static FolderChooser chooser = [](QWidget* parent, const QString& current) {
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("计算书文件夹"), current);
  };
  return chooser;
}

ProjectEditor& ProjectEditorSet() {
  static ProjectEditor editor = [](QWidget* parent, const ProjectData& current) {
    return EditProjectData(parent, current);
  };
  return editor;
}

}  // namespace

// Takes effect for every window at its next 另存为…. The chooser must be callable, since it is
// invoked without a check for an empty function; the same holds for the two setters below.
void SetSaveAsChooser(SaveAsChooser chooser) {
  SaveAsChooserSet() = std::move(chooser);
}
void SetFolderChooser(FolderChooser chooser) {
  FolderChooserSet() = std::move(chooser);
}
void SetProjectEditor(ProjectEditor editor) {
  ProjectEditorSet() = std::move(editor);
}

// The caller owns the dialog and must destroy it before `parent`, which would otherwise delete it
// as a child as well.
std::unique_ptr<QFileDialog> NewStatementOpenDialog(QWidget* parent) {
  auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("打开计算书"),
                                              QString::fromStdString(StatementFolder()),
                                              QString::fromStdString(StatementOpenFilter()));
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setViewMode(QFileDialog::Detail);
  // "V-1201-液化气体计算书-20261222-120000-2.docx" and the other columns beside it.
  const int nameWidth = dialog->fontMetrics().horizontalAdvance(
      QStringLiteral("V-1201-液化气体计算书-20261222-120000-20.docx"));
  // Room for the longest name expected plus 520 pixels for the other columns. The maxima only ever
  // enlarge the dialog beyond its own size.
  dialog->resize(std::max(dialog->width(), nameWidth + 520), std::max(dialog->height(), 440));
  // The view is looked up by the object name Qt's own dialog gives it; when there is none, the
  // columns are left alone.
  if (auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
    view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // This minimum holds for all columns of the header, not just the name column.
    view->header()->setMinimumSectionSize(nameWidth / 2);
  }
  return dialog;
}

QString SaveAsPath(const QString& chosen) {
  return QString::fromStdString(WithStatementExtension(chosen.toStdString()));
}

QString ProjectLineText(const ProjectData& project) {
  const auto field = [](const std::string& text) {
    const std::string_view trimmed = TrimmedField(text);
    return trimmed.empty()
               ? QStringLiteral("（未填写）")
               : QString::fromUtf8(trimmed.data(), static_cast<qsizetype>(trimmed.size()));
  };
  // The three-argument arg replaces in a single pass, so typed text is not taken for a mark: a
  // project named "A%2" stays as it is, where chained calls would put the equipment into it.
  return QStringLiteral("工程：%1　　设备：%2　　位号：%3")
      .arg(field(project.project), field(project.equipment), field(project.tag));
}

QString ValveLabelText(const std::optional<ValveCount>& count) {
  if (!count) return {};
  if (count->count == 1) {
    return QStringLiteral("参考选用：do=%1mm，DN=%2mm").arg(count->size.doMm).arg(count->size.dn);
  }
  // The first arg fills both %1 marks: a count of 2 gives "需2个" and "2×do" alike.
  return QStringLiteral("需%1个安全阀：%1×do=%2mm，DN=%3mm")
      .arg(count->count)
      .arg(count->size.doMm)
      .arg(count->size.dn);
}

// The window must already have its size, because the project line's width is computed from it
// once, here. The two buttons are needed only during construction, but the valve label is kept by
// reference and must outlive later ShowValve calls.
StatementControls::StatementControls(QWidget& window, std::string statementTitle,
                                     QPushButton& projectButton, QToolButton& menuButton,
                                     QLabel& valveLabel)
    : QObject(&window),
      window_(window),
      statementTitle_(std::move(statementTitle)),
      valveLabel_(valveLabel) {
  projectButton.setToolTip(
      QStringLiteral("工程名称、设备名称、设备位号、计算书编号、版次、设计、校核、审核和日期："
                     "填写后计算书末尾附签署栏，设备位号写在计算书的文件名前"));
  valveLabel_.setToolTip(
      QStringLiteral("按安全喉径dt推荐的标准安全阀；dt大于125mm时为"
                     "喉部面积之和不小于A的同规格安全阀的个数"));
  valveLabel_.clear();
  // The windows' tab order stays as it was: the new buttons take the focus by a click or their
  // Alt key (项目信息(&P), 计算书设置(&S)), not by Tab.
  for (QAbstractButton* button : {static_cast<QAbstractButton*>(&projectButton),
                                  static_cast<QAbstractButton*>(&menuButton)}) {
    button->setFocusPolicy(Qt::ClickFocus);
  }
  BuildMenu(menuButton);
  connect(&projectButton, &QPushButton::clicked, this, &StatementControls::onProjectButtonClicked);
  // The project data the next statement is signed under, always in sight: a line under the title
  // bar, above the frames, across the window.
  projectLine_ = new QLabel(&window_);
  projectLine_->setObjectName(QStringLiteral("projectLine"));
  projectLine_->setTextFormat(Qt::PlainText);
  QFont font(QStringLiteral("宋体"));
  font.setPointSize(12);
  projectLine_->setFont(font);
  const qreal dpiX = window_.logicalDpiX(), dpiY = window_.logicalDpiY();
  // Pixels to twips, 1440 to the inch: at 96 dpi a window 800 pixels wide is 12000 twips. The line
  // starts at 240 and is 11520 wide, so 240 twips (16 pixels) stay free on either side.
  const int widthTwips = static_cast<int>(window_.width() * 1440 / dpiX);
  projectLine_->setGeometry(TwipsToPixels(240, dpiX), TwipsToPixels(15, dpiY),
                            TwipsToPixels(widthTwips - 480, dpiX), TwipsToPixels(330, dpiY));
  projectLine_->setToolTip(QStringLiteral("下一份计算书签署栏中的项目信息；按“项目信息”修改"));
  projectLine_->installEventFilter(this);  // laid out smaller on a small screen: shortened again
  ShowProject();
}

// Both events change how much text fits. The event is passed on, so the label still handles it
// itself.
bool StatementControls::eventFilter(QObject* watched, QEvent* event) {
  if (watched == projectLine_ &&
      (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) {
    ShowProject();
  }
  return QObject::eventFilter(watched, event);
}

void StatementControls::SetProject(const ProjectData& project) {
  project_ = project;
  ShowProject();
}

void StatementControls::ForgetEquipment() {
  project_.equipment.clear();
  project_.tag.clear();
  project_.number.clear();  // 计算书编号 and 版次 are the statement's own
  project_.revision.clear();
  ShowProject();
}

// Shortens from project_ rather than from the label's present text, so a line cut at a small width
// comes back in full when there is room again. Needs projectLine_, hence the call at the
// constructor's end.
void StatementControls::ShowProject() {
  const QString text = ProjectLineText(project_);
  // A long line keeps its start and ends in "…"; the whole of it is in the statement's dialog.
  projectLine_->setText(
      projectLine_->fontMetrics().elidedText(text, Qt::ElideRight, projectLine_->width() - 4));
}

void StatementControls::BuildMenu(QToolButton& menuButton) {
  menuButton.setToolTip(
      QStringLiteral("计算书另存为、计算书文件夹，以及“生成计算书”写出的格式（Word、PDF或两者）"));
  menuButton.setPopupMode(QToolButton::InstantPopup);
  // QToolButton::setMenu does not take ownership; the button as parent is what deletes the menu.
  auto* menu = new QMenu(&menuButton);
  menu->setFont(LabelSizedFont(window_));  // as large as the window's labels, laid out smaller too
  saveAs_action_ = menu->addAction(QStringLiteral("另存为…"));
  saveAs_action_->setToolTip(QStringLiteral("把这一份计算书保存到选定的位置；不覆盖已有的文件"));
  folderAction_ = menu->addAction(QStringLiteral("计算书文件夹…"));
  menu->addSeparator();
  // An action group is exclusive by default, so checking one format unchecks the other two.
  auto* group = new QActionGroup(menu);
  word_ = menu->addAction(QStringLiteral("写Word文档"));
  pdf_ = menu->addAction(QStringLiteral("写PDF文档"));
  both_ = menu->addAction(QStringLiteral("写Word和PDF文档"));
  for (QAction* action : {word_, pdf_, both_}) {
    action->setCheckable(true);
    group->addAction(action);
  }
  // Any value other than Pdf or Both shows as Word.
  const StatementFormats formats = LoadStatementFormats();
  (formats == StatementFormats::Pdf    ? pdf_
   : formats == StatementFormats::Both ? both_
                                       : word_)
      ->setChecked(true);
  // QMenu does not show its entries' tooltips unless told to.
  menu->setToolTipsVisible(true);
  menuButton.setMenu(menu);
  connect(saveAs_action_, &QAction::triggered, this, &StatementControls::onSaveAsTriggered);
  connect(folderAction_, &QAction::triggered, this, &StatementControls::onFolderTriggered);
  // Connected to triggered, not toggled: setChecked does not emit triggered, so showing the stored
  // format, here or when the menu opens, never writes the setting back.
  connect(word_, &QAction::triggered, this, [] { SaveStatementFormats(StatementFormats::Word); });
  connect(pdf_, &QAction::triggered, this, [] { SaveStatementFormats(StatementFormats::Pdf); });
  connect(both_, &QAction::triggered, this, [] { SaveStatementFormats(StatementFormats::Both); });
  // Another window may have changed the setting since.
  connect(menu, &QMenu::aboutToShow, this, [this] {
    const StatementFormats now = LoadStatementFormats();
    (now == StatementFormats::Pdf    ? pdf_
     : now == StatementFormats::Both ? both_
                                     : word_)
        ->setChecked(true);
  });
}

void StatementControls::ShowValve(const std::optional<ValveCount>& count) {
  valveLabel_.setText(ValveLabelText(count));
}

void StatementControls::onProjectButtonClicked() {
  // A cancelled dialog returns nullopt and leaves project_ and the line unchanged.
  if (std::optional<ProjectData> data = ProjectEditorSet()(&window_, project_)) SetProject(*data);
}

void StatementControls::onSaveAsTriggered() {
  // Without a mayWrite_ callback nothing is checked and the file is asked for directly.
  if (mayWrite_ && !mayWrite_()) return;
  // The name the statement button would give, as a start.
  const QString prefix = QString::fromStdString(SafeNamePrefix(project_.tag));
  // With the prefix V-1201 and the title 气体计算书 the name is "V-1201-气体计算书-20261222-120000.docx"; an
  // empty prefix takes its dash with it, so the name starts with the title.
  const QString suggested =
      (prefix.isEmpty() ? QString() : prefix + QLatin1Char('-')) +
      QString::fromStdString(statementTitle_) + QLatin1Char('-') +
      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
      QStringLiteral(".docx");
  const QString chosen = SaveAsChooserSet()(&window_, suggested);
  if (chosen.isEmpty() || !saveAs_) return;
  // The extension is settled before the path is handed on, so saveAs_ can tell the format from the
  // path.
  saveAs_(QDir::toNativeSeparators(SaveAsPath(chosen)).toStdString());
}

void StatementControls::onFolderTriggered() {
  const QString chosen = FolderChooserSet()(&window_, QString::fromStdString(StatementFolder()));
  // An empty path means the user cancelled, and the present folder stays.
  if (!chosen.isEmpty()) SetStatementFolder(chosen.toStdString());
}

}  // namespace valdoria::app
