#include "platform/statement_store.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/atomic_save.h"

namespace valdoria {

namespace {

QString Q(const std::string& utf8) {
  return QString::fromStdString(utf8);
}
std::string U(const QString& text) {
  return text.toStdString();
}

bool UsableHome() {
  const QString home = qEnvironmentVariable("HOME");
  return !home.isEmpty() && QDir::isAbsolutePath(home);
}

}  // namespace

std::string DefaultStatementFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Without a usable HOME (unset, empty or relative) the documents location is derived from
  // nothing trustworthy (the file-system root, the working directory): only a folder that is
  // already there and absolute is taken.
  const bool trusted = UsableHome() || (QFileInfo(documents).isDir() && !QDir(documents).isRoot());
  if (documents.isEmpty() || !QDir::isAbsolutePath(documents) || !trusted) return {};
  return U(QDir(documents).filePath(QStringLiteral("计算书")));
}

StatementStore::StatementStore(std::string folder, StatementOpener* opener, Clock clock)
    : folder_(std::move(folder)), opener_(opener), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
}

std::string StatementStore::Save(const std::string& title, const std::string& bytes) {
  if (folder_.empty()) {
    throw ReportError(
        "无法保存计算书：找不到文档文件夹（环境变量HOME没有设置或不是绝对路径，"
        "也没有已存在的文档文件夹）。请设置HOME后重试。");
  }
  CreateFolders(folder_);
  const QString folder = Q(folder_);
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(clock_().time_since_epoch()).count();
  const QString stem = Q(title) + "-" +
                       QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime)
                           .toString(QStringLiteral("yyyyMMdd-HHmmss"));
  const QDir dir(folder);
  for (int copy = 1; copy <= 9999; ++copy) {
    const QString name =
        stem + (copy == 1 ? QString() : "-" + QString::number(copy)) + QStringLiteral(".docx");
    const std::string path = U(dir.filePath(name));
    // A name taken meanwhile, even at the last moment, moves on to the next number.
    if (SaveNewFile(path, bytes) == SaveResult::kSaved) return path;
  }
  throw ReportError("文件夹“" + folder_ + "”中同名的计算书太多，无法保存。");
}

void StatementStore::Open(const std::string& path) {
  if (opener_ != nullptr) opener_->Open(path);
}

std::string StatementFile::Save(const std::string&, const std::string& bytes) {
  if (SaveNewFile(path_, bytes) == SaveResult::kNameTaken) {
    throw ReportError("文件“" + path_ + "”已存在：计算书不覆盖已有的文件，请换一个文件名。");
  }
  return path_;
}

}  // namespace valdoria
