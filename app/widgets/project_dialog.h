// The 项目信息 dialog: the seven fields of a statement's signing block, one text box each.
#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "case/project_data.h"

class QLineEdit;
class QPushButton;

namespace valdoria::app {

class ProjectDialog : public QDialog {
  Q_OBJECT

 public:
  // The boxes start with data; an empty date starts as today (YYYY-MM-DD).
  explicit ProjectDialog(const ProjectData& data, QWidget* parent = nullptr);

  // The boxes as they stand.
  ProjectData data() const;
  // The box of a field (kProjectFields order), named after its key ("project", "tag", …).
  QLineEdit* box(std::size_t field) const { return boxes_[field]; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

 private:
  void BuildControls(const ProjectData& data);
  void BuildConnections();

  std::array<QLineEdit*, kProjectFields.size()> boxes_{};
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// Shows the dialog over parent with current (the remembered fields filled in where current has
// none, when it is wholly empty); on 确定 remembers the result (settings.h) and returns it, on
// 取消 nullopt and nothing changes.
std::optional<ProjectData> EditProjectData(QWidget* parent, const ProjectData& current);

}  // namespace valdoria::app
