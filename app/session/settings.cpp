#include "app/session/settings.h"

#include <QSettings>
#include <QString>

#include "platform/statement_store.h"

namespace valdoria::app {

namespace {

// The format Qt defaults to (the registry on Windows, a file in the user's configuration folder
// elsewhere), so that a test can move the settings into a folder of its own.
QSettings Store() {
  return QSettings(QSettings::defaultFormat(), QSettings::UserScope, QStringLiteral("Valdoria"),
                   QStringLiteral("Valdoria"));
}

QString ProjectKey(const ProjectField& field) {
  return QStringLiteral("project/") + QLatin1String(field.key);
}

// The date, the statement's number and its revision belong to one statement.
bool Remembered(const ProjectField& field) {
  return field.member != &ProjectData::date && field.member != &ProjectData::number &&
         field.member != &ProjectData::revision;
}

const char* const kFolderKey = "statements/folder";
const char* const kFormatKey = "statements/format";

}  // namespace

ProjectData LoadProjectData() {
  const QSettings settings = Store();
  ProjectData data;
  for (const ProjectField& field : kProjectFields) {
    if (Remembered(field)) {
      data.*field.member = settings.value(ProjectKey(field)).toString().toStdString();
    }
  }
  return data;
}

void SaveProjectData(const ProjectData& data) {
  QSettings settings = Store();
  for (const ProjectField& field : kProjectFields) {
    if (Remembered(field)) {
      settings.setValue(ProjectKey(field), QString::fromStdString(data.*field.member));
    }
  }
}

std::string StatementFolder() {
  const QString folder = Store().value(QLatin1String(kFolderKey)).toString();
  return folder.isEmpty() ? DefaultStatementFolder() : folder.toStdString();
}

void SetStatementFolder(const std::string& folder) {
  QSettings settings = Store();
  if (folder.empty()) {
    settings.remove(QLatin1String(kFolderKey));
  } else {
    settings.setValue(QLatin1String(kFolderKey), QString::fromStdString(folder));
  }
}

StatementFormats LoadStatementFormats() {
  const QString value = Store().value(QLatin1String(kFormatKey)).toString();
  if (value == QLatin1String("pdf")) return StatementFormats::Pdf;
  if (value == QLatin1String("both")) return StatementFormats::Both;
  return StatementFormats::Word;
}

void SaveStatementFormats(StatementFormats formats) {
  const char* value = formats == StatementFormats::Pdf    ? "pdf"
                      : formats == StatementFormats::Both ? "both"
                                                          : "word";
  Store().setValue(QLatin1String(kFormatKey), QLatin1String(value));
}

}  // namespace valdoria::app
