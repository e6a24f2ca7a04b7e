#include "app/session/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <memory>
#include <set>
#include <vector>

#include "platform/atomic_save.h"
#include "platform/statement_store.h"

namespace valdoria::app {

namespace {

const QString kOrganisation = QStringLiteral("Valdoria");
const QString kApplication = QStringLiteral("Valdoria");

struct Problems {
  std::function<void(const std::string&)> handler;
  std::vector<std::string> waiting;
  std::set<std::string> said;  // each message once: one problem of one file or folder
};

Problems& TheProblems() {
  static Problems problems;
  return problems;
}

void Say(const std::string& text) {
  Problems& problems = TheProblems();
  if (!problems.said.insert(text).second) return;
  if (problems.handler) {
    problems.handler(text);
  } else {
    problems.waiting.push_back(text);
  }
}

std::string Quoted(const QString& path) {
  return "“" + NativePath(path.toStdString()) + "”";
}

// The file the settings are kept in; empty where they are not kept in a file (the registry).
// QSettings reads its file when it is made, so the name comes from the settings of another
// application of the same organisation, which lie beside it and do not exist.
QString SettingsFile() {
#ifdef Q_OS_WIN
  // The registry: its path is no file's (and would be looked up as a network share).
  if (QSettings::defaultFormat() == QSettings::NativeFormat) return {};
#endif
  const QSettings beside(QSettings::defaultFormat(), QSettings::UserScope, kOrganisation,
                         kApplication + QStringLiteral("-settings-file"));
  const QFileInfo other(beside.fileName());
  if (!other.isAbsolute()) return {};
  QString name = kApplication;
  if (!other.suffix().isEmpty()) name += QLatin1Char('.') + other.suffix();
  return other.dir().filePath(name);
}

// The settings, or nullptr when their file is too large to be read.
std::unique_ptr<QSettings> Store() {
  const QString file = SettingsFile();
  if (!file.isEmpty()) {
    const QFileInfo info(file);
    if (info.exists() && info.size() > kSettingsFileLimit) {
      Say("设置文件" + Quoted(file) + "超过1 MiB，没有读取：本次使用默认设置，" +
          "所作的设置也不保存。");
      return nullptr;
    }
  }
  // The format Qt defaults to (the registry on Windows, a file in the user's configuration
  // folder elsewhere), so that a test can move the settings into a folder of its own.
  return std::make_unique<QSettings>(QSettings::defaultFormat(), QSettings::UserScope,
                                     kOrganisation, kApplication);
}

// Writes what was set; a failure is said.
void Save(QSettings& settings) {
  settings.sync();
  if (settings.status() != QSettings::NoError) {
    Say("设置没有保存：无法写入" + Quoted(settings.fileName()) + "。");
  }
}

QString ProjectKey(const ProjectField& field) {
  return QStringLiteral("project/") + QLatin1String(field.key);
}

// What stays the same from one vessel to the next: the project and the people. The equipment's
// name and tag belong to one case; the date, the statement's number and its revision to one
// statement.
bool Remembered(const ProjectField& field) {
  return field.member != &ProjectData::date && field.member != &ProjectData::number &&
         field.member != &ProjectData::revision && field.member != &ProjectData::equipment &&
         field.member != &ProjectData::tag;
}

const char* const kFolderKey = "statements/folder";
const char* const kFormatKey = "statements/format";

// The folder itself when it exists, else the nearest folder above it that exists: the one a
// statement's folder would be made in.
QFileInfo NearestExisting(const QString& folder) {
  QFileInfo info(QDir::cleanPath(folder));
  while (!info.exists() && info.path() != info.filePath()) info = QFileInfo(info.path());
  return info;
}

}  // namespace

ProjectData LoadProjectData() {
  ProjectData data;
  const std::unique_ptr<QSettings> settings = Store();
  if (!settings) return data;
  for (const ProjectField& field : kProjectFields) {
    if (Remembered(field)) {
      data.*field.member = settings->value(ProjectKey(field)).toString().toStdString();
    }
  }
  return data;
}

void SaveProjectData(const ProjectData& data) {
  const std::unique_ptr<QSettings> settings = Store();
  if (!settings) return;
  for (const ProjectField& field : kProjectFields) {
    if (Remembered(field)) {
      settings->setValue(ProjectKey(field), QString::fromStdString(data.*field.member));
    } else {
      settings->remove(ProjectKey(field));  // what an earlier version kept of a vessel goes
    }
  }
  Save(*settings);
}

std::string StatementFolder() {
  const std::unique_ptr<QSettings> settings = Store();
  const QString folder =
      settings ? settings->value(QLatin1String(kFolderKey)).toString() : QString();
  if (folder.isEmpty()) return DefaultStatementFolder();
  const std::string instead =
      "，计算书改存到" + Quoted(QString::fromStdString(DefaultStatementFolder())) + "。";
  // A relative folder would be taken from wherever the program was started.
  if (!QDir::isAbsolutePath(folder)) {
    Say("设置中的计算书文件夹" + Quoted(folder) + "不是完整的路径" + instead);
    return DefaultStatementFolder();
  }
  if (const QFileInfo nearest = NearestExisting(folder); nearest.exists() && !nearest.isDir()) {
    Say("设置中的计算书文件夹" + Quoted(folder) + "不是文件夹" + instead);
    return DefaultStatementFolder();
  }
  return folder.toStdString();
}

void SetStatementFolder(const std::string& folder) {
  const std::unique_ptr<QSettings> settings = Store();
  if (!settings) return;
  if (folder.empty()) {
    settings->remove(QLatin1String(kFolderKey));
  } else {
    settings->setValue(QLatin1String(kFolderKey), QString::fromStdString(folder));
  }
  Save(*settings);
}

StatementFormats LoadStatementFormats() {
  const std::unique_ptr<QSettings> settings = Store();
  if (!settings) return StatementFormats::Word;
  const QString value = settings->value(QLatin1String(kFormatKey)).toString();
  if (value == QLatin1String("pdf")) return StatementFormats::Pdf;
  if (value == QLatin1String("both")) return StatementFormats::Both;
  return StatementFormats::Word;
}

void SaveStatementFormats(StatementFormats formats) {
  const std::unique_ptr<QSettings> settings = Store();
  if (!settings) return;
  const char* value = formats == StatementFormats::Pdf    ? "pdf"
                      : formats == StatementFormats::Both ? "both"
                                                          : "word";
  settings->setValue(QLatin1String(kFormatKey), QLatin1String(value));
  Save(*settings);
}

void SetSettingsProblemHandler(std::function<void(const std::string&)> handler) {
  Problems& problems = TheProblems();
  problems.handler = std::move(handler);
  if (!problems.handler) return;
  const std::vector<std::string> waiting = std::move(problems.waiting);
  problems.waiting.clear();
  for (const std::string& text : waiting) problems.handler(text);
}

}  // namespace valdoria::app
