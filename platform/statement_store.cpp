#include "platform/statement_store.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <string>

#include "calc/numbers/typed_text.h"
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

// Replaced by "_" in a name prefix.
bool Unsafe(char32_t c) {
  static constexpr std::u32string_view kForbidden = U"\\/:*?\"<>|";
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) ||
         kForbidden.find(c) != kForbidden.npos || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0xFFFD;
}

bool Reserved(const QString& stem) {
  const QString upper = stem.toUpper();
  static const QStringList kDevices = {QStringLiteral("CON"),    QStringLiteral("PRN"),
                                       QStringLiteral("AUX"),    QStringLiteral("NUL"),
                                       QStringLiteral("CONIN$"), QStringLiteral("CONOUT$"),
                                       QStringLiteral("CLOCK$")};
  if (kDevices.contains(upper)) return true;
  // Windows takes the superscript digits of Latin-1 for digits in these names too.
  const auto digit = [](QChar c) {
    return (c >= QLatin1Char('1') && c <= QLatin1Char('9')) || c == QChar(0xB9) ||
           c == QChar(0xB2) || c == QChar(0xB3);
  };
  return upper.size() == 4 &&
         (upper.startsWith(QLatin1String("COM")) || upper.startsWith(QLatin1String("LPT"))) &&
         digit(upper[3]);
}

// A character's bytes in UTF-8: never fewer than its UTF-16 units.
std::size_t Units(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

}  // namespace

std::size_t FileNameUnits(std::string_view utf8) {
  std::size_t units = 0;
  for (const uint code :
       QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4()) {
    units += Units(static_cast<char32_t>(code));
  }
  return units;
}

std::string SafeNamePrefix(std::string_view typed) {
  const std::string text = NormalizeTypedText(typed);
  const QList<uint> codes =
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4();
  std::u32string name;
  for (const uint code : codes) {
    const auto c = static_cast<char32_t>(code);
    name.push_back(Unsafe(c) ? U'_' : c);
  }
  const auto blank = [](char32_t c) { return c == U' ' || c == U'\u3000'; };
  const auto trimEnd = [&] {
    while (!name.empty() && (name.back() == U'.' || blank(name.back()))) name.pop_back();
  };
  std::size_t start = 0;
  while (start < name.size() && blank(name[start])) ++start;
  name.erase(0, start);
  if (name.size() > static_cast<std::size_t>(kLongestNamePrefix)) name.resize(kLongestNamePrefix);
  std::size_t units = 0;
  std::size_t kept = 0;
  while (kept < name.size() && units + Units(name[kept]) <= kLongestNamePrefixUnits) {
    units += Units(name[kept++]);
  }
  name.resize(kept);
  trimEnd();
  QString out = QString::fromUcs4(name.data(), static_cast<qsizetype>(name.size()));
  // Windows takes the part before the first dot, trailing blanks ignored, for the device name.
  const qsizetype dot = out.indexOf(QLatin1Char('.'));
  QString stem = dot < 0 ? out : out.left(dot);
  while (stem.endsWith(QLatin1Char(' '))) stem.chop(1);
  if (Reserved(stem)) out.insert(stem.size(), QLatin1Char('_'));
  return U(out);
}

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
  const QString stem = (prefix_.empty() ? QString() : Q(prefix_) + "-") + Q(title) + "-" +
                       QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime)
                           .toString(QStringLiteral("yyyyMMdd-HHmmss"));
  const QDir dir(folder);
  for (int copy = 1; copy <= 9999; ++copy) {
    const QString name =
        stem + (copy == 1 ? QString() : "-" + QString::number(copy)) + Q(extension_);
    const std::string path = U(dir.filePath(name));
    // A name taken meanwhile, even at the last moment, moves on to the next number.
    if (SaveNewFile(path, bytes) == SaveResult::kSaved) return path;
  }
  throw ReportError("文件夹“" + NativePath(folder_) + "”中同名的计算书太多，无法保存。");
}

void StatementStore::Open(const std::string& path) {
  if (opener_ != nullptr) opener_->Open(path);
}

namespace {

std::string NameTaken(const std::string& path) {
  return "文件“" + NativePath(path) + "”已存在：计算书不覆盖已有的文件，请换一个文件名。";
}

}  // namespace

std::string StatementFile::Save(const std::string&, const std::string& bytes) {
  if (SaveNewFile(path_, bytes) == SaveResult::kNameTaken) throw ReportError(NameTaken(path_));
  return path_;
}

std::vector<std::string> SaveStatementFiles(std::span<const NewFile> files) {
  std::vector<NewFileSaved> saved = SaveNewFiles(files);
  std::vector<std::string> failures(files.size());
  for (std::size_t n = 0; n < files.size(); ++n) {
    failures[n] = saved[n].result == SaveResult::kNameTaken ? NameTaken(files[n].path)
                                                            : std::move(saved[n].failure);
  }
  return failures;
}

}  // namespace valdoria
