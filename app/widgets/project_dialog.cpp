/*
 * Runs the modal form in which a project's data is edited. BuildControls makes one text box per
 * row of kProjectFields and BuildConnections then wires the buttons it made, so their order is
 * fixed. Text travels both ways through the row's member pointer: into the boxes when they are
 * built, and back out in data(). EditProjectData wraps this for callers: it chooses the starting
 * values, shows the dialog, and remembers and returns the result on acceptance.
 */
#include "app/widgets/project_dialog.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/session/settings.h"
#include "app/widgets/typed_text_filter.h"

namespace valdoria::app {

namespace {

QFont DialogFont() {
  QFont font(QStringLiteral("宋体"));
  font.setPointSize(12);
  return font;
}

}  // namespace

ProjectDialog::ProjectDialog(const ProjectData& data, QWidget* parent) : QDialog(parent) {
  BuildControls(data);
  BuildConnections();
  FilterTypedText(*this);  // as the windows' boxes: the tag names the statement's file
}

void ProjectDialog::BuildControls(const ProjectData& data) {
  setObjectName(QStringLiteral("ProjectDialog"));
  setWindowTitle(QStringLiteral("项目信息"));
  setFont(DialogFont());
  auto* form = new QFormLayout;
  for (std::size_t n = 0; n < kProjectFields.size(); ++n) {
    const ProjectField& field = kProjectFields[n];
    auto* box = new QLineEdit(this);
    box->setObjectName(QLatin1String(field.key));
    box->setText(QString::fromStdString(data.*field.member));
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("汉")) * 20);
    form->addRow(QString::fromUtf8(field.caption) + QStringLiteral("："), box);
    boxes_[n] = box;
  }
  // Relies on the date being the last row of kProjectFields; a row added after it would receive
  // today's date instead. A date of spaces counts as empty.
  QLineEdit* date = boxes_.back();
  if (date->text().trimmed().isEmpty()) {
    date->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  }
  date->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));

  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  cancel_ = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  ok_->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void ProjectDialog::BuildConnections() {
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

ProjectData ProjectDialog::data() const {
  ProjectData out;
  // boxes_ and kProjectFields share one index, so a box goes back to the member it was filled
  // from. Texts are returned as typed, untrimmed.
  for (std::size_t n = 0; n < kProjectFields.size(); ++n) {
    out.*kProjectFields[n].member = boxes_[n]->text().toStdString();
  }
  return out;
}

std::optional<ProjectData> EditProjectData(QWidget* parent, const ProjectData& current) {
  // The remembered date gives way to current's, so a blank one makes the dialog start at today
  // rather than at the date of an earlier project.
  const ProjectData start = AnyProjectField(current) ? current : [&] {
    ProjectData remembered = LoadProjectData();
    remembered.date = current.date;
    return remembered;
  }();
  ProjectDialog dialog(start, parent);
  // Returning before SaveProjectData leaves the remembered fields as they were on a cancel.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const ProjectData accepted = dialog.data();
  SaveProjectData(accepted);
  return accepted;
}

}  // namespace valdoria::app
