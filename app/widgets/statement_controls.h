// The controls a window has besides its calculation's: 项目信息… (the project data of the
// window's case, edited in the dialog of app/widgets/project_dialog.h), the 计算书 menu (另存为…
// one statement to a file the user chooses, the statement folder, the formats the statement button
// writes), and the valve label under the results (the recommended do and DN, or n×do above the
// largest standard throat).
//
//   controls_ = new StatementControls(*this, kGasStatementTitle, *projectButton,
//                                     *statementMenuButton, *valveLabel);
//   controls_->SetSaveAs([this](const std::string& path) { … RunStatementAs(…, path, …); });
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "calc/relief/valve_sizes.h"
#include "case/project_data.h"

class QAction;
class QFileDialog;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace valdoria::app {

// Asks where 另存为… writes; returns the path, empty when the user cancels. The default is a
// file dialog starting in the statement folder; tests put their own.
using SaveAsChooser = std::function<QString(QWidget* parent, const QString& suggestedName)>;
void SetSaveAsChooser(SaveAsChooser chooser);
// Asks for the statement folder; empty when the user cancels. Tests put their own.
using FolderChooser = std::function<QString(QWidget* parent, const QString& current)>;
void SetFolderChooser(FolderChooser chooser);
// Asks for the project data (the 项目信息 dialog by default); nullopt when cancelled.
using ProjectEditor =
    std::function<std::optional<ProjectData>(QWidget* parent, const ProjectData& current)>;
void SetProjectEditor(ProjectEditor editor);

// The dialog Ctrl+O asks with: statements in the statement folder, their whole names shown (Qt's
// own dialog, where no native one is used, is made wide enough and its name column fits the
// names).
std::unique_ptr<QFileDialog> NewStatementOpenDialog(QWidget* parent);

// The path 另存为… writes for what the user chose: as chosen when it ends ".docx" or ".pdf" (any
// case), else with ".docx" added.
QString SaveAsPath(const QString& chosen);

// The project line's text: "工程：… 设备：… 位号：…", a field not filled in as （未填写）.
QString ProjectLineText(const ProjectData& project);

// The valve label's text: "参考选用：do=32mm，DN=50mm", above the largest standard throat
// "需2个安全阀：2×do=125mm，DN=200mm"; empty without a count.
QString ValveLabelText(const std::optional<ValveCount>& count);

class StatementControls final : public QObject {
  Q_OBJECT

 public:
  // statementTitle: "气体计算书" or "液化气体计算书", the start of the name 另存为… suggests.
  StatementControls(QWidget& window, std::string statementTitle, QPushButton& projectButton,
                    QToolButton& menuButton, QLabel& valveLabel);

  // The project data the window's case carries, shown on the line under the title bar.
  const ProjectData& project() const { return project_; }
  void SetProject(const ProjectData& project);
  // A new vessel: its name and tag, and the statement's number and revision, start empty; the
  // project, the people and the date stay.
  void ForgetEquipment();
  // The line under the title bar (工程/设备/位号).
  QLabel* projectLine() const { return projectLine_; }

  // What 另存为… does with the path it was given; mayWrite runs first, before a file is asked
  // for: false (nothing to state, or the user cancelled) asks for none and writes nothing.
  void SetSaveAs(std::function<void(const std::string& path)> saveAs,
                 std::function<bool()> mayWrite = {}) {
    saveAs_ = std::move(saveAs);
    mayWrite_ = std::move(mayWrite);
  }

  // After 计算: the valve of the dt shown; cleared when the results are.
  void ShowValve(const std::optional<ValveCount>& count);

  // The menu's entries (tests trigger them).
  QAction* saveAsAction() const { return saveAs_action_; }
  QAction* folderAction() const { return folderAction_; }
  QAction* wordAction() const { return word_; }
  QAction* pdfAction() const { return pdf_; }
  QAction* bothAction() const { return both_; }

 private:
  void BuildMenu(QToolButton& menuButton);
  void onProjectButtonClicked();
  void onSaveAsTriggered();
  void onFolderTriggered();
  void ShowProject();
  bool eventFilter(QObject* watched, QEvent* event) override;

  QWidget& window_;
  std::string statementTitle_;
  QLabel& valveLabel_;
  QLabel* projectLine_ = nullptr;
  ProjectData project_;
  std::function<void(const std::string&)> saveAs_;
  std::function<bool()> mayWrite_;
  QAction* saveAs_action_ = nullptr;
  QAction* folderAction_ = nullptr;
  QAction* word_ = nullptr;
  QAction* pdf_ = nullptr;
  QAction* both_ = nullptr;
};

}  // namespace valdoria::app
