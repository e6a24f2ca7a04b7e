#include "cli/pdf_module_loader.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "formats/docx_writer.h"
#include "formats/pdf_module.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace valdoria::cli {

namespace {

QString Q(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The folder of the running executable, absolute, or empty.
QString ExecutableFolder() {
#ifdef _WIN32
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const QString file = QString::fromStdWString(path);
#else
  std::error_code error;
  const std::filesystem::path target = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !target.is_absolute()) return {};
  const QString file = QFile::decodeName(target.c_str());
#endif
  const QFileInfo info(file);
  if (!info.isAbsolute()) return {};
  return info.absolutePath();
}

// The functions of the loaded module.
struct PdfModule {
  PdfModuleWriteFunction write = nullptr;
  PdfModuleEndFunction end = nullptr;
};

std::mutex& ModuleMutex() {
  static std::mutex mutex;
  return mutex;
}

// The module once it is loaded (null until then). Never unloaded: Qt GUI's own state lives in
// it until the process ends.
PdfModule*& LoadedModule() {
  static PdfModule* module = nullptr;
  return module;
}

// Every library loaded, kept (and reachable) until the process ends: none is ever unloaded,
// not even one refused for its interface, since loading it may have started anything.
void Keep(QLibrary* library) {
  static auto* const kept = new std::vector<QLibrary*>;
  kept->push_back(library);
}

QString Shown(const QString& path) {
  return QDir::toNativeSeparators(path);
}

// Loads the module, or throws ReportError saying why not.
const PdfModule& Module() {
  const std::lock_guard<std::mutex> lock(ModuleMutex());
  if (LoadedModule() != nullptr) return *LoadedModule();
  const std::vector<std::string> candidates = PdfModuleCandidates();
  QString found;
  for (const std::string& candidate : candidates) {
    if (QFileInfo(Q(candidate)).isFile()) {
      found = Q(candidate);
      break;
    }
  }
  if (found.isEmpty()) {
    QStringList places;
    for (const std::string& candidate : candidates) places << Shown(Q(candidate));
    const QString where = places.isEmpty() ? QStringLiteral(VALDORIA_PDF_MODULE_FILE)
                                           : places.join(QStringLiteral("、"));
    throw ReportError(("无法生成PDF计算书：找不到PDF模块（" + where +
                       "）。请重新安装本程序，或改存为.docx计算书。")
                          .toStdString());
  }
  // An absolute path: the loader opens this file and no other (no search of the working
  // directory or the library path); on Windows the module's own folder supplies its DLLs.
  auto* library = new QLibrary(found);
  if (!library->load()) {
    const QString reason = library->errorString();
    delete library;
    throw ReportError(
        ("无法生成PDF计算书：无法加载PDF模块 " + Shown(found) + "：" + reason).toStdString());
  }
  Keep(library);
  const auto moduleInterface =
      reinterpret_cast<PdfModuleInterfaceFunction>(library->resolve(kPdfModuleInterfaceSymbol));
  auto module = std::make_unique<PdfModule>();
  module->write = reinterpret_cast<PdfModuleWriteFunction>(library->resolve(kPdfModuleWriteSymbol));
  module->end = reinterpret_cast<PdfModuleEndFunction>(library->resolve(kPdfModuleEndSymbol));
  if (moduleInterface == nullptr || module->write == nullptr || module->end == nullptr ||
      std::string_view(moduleInterface()) != PdfModuleInterface()) {
    throw ReportError(
        ("无法生成PDF计算书：PDF模块 " + Shown(found) + " 与本程序的版本不符。请重新安装本程序。")
            .toStdString());
  }
  LoadedModule() = module.release();
  return *LoadedModule();
}

class ModulePdf final : public StatementFormat {
 public:
  std::string Serialize(const ReportDocument& document,
                        const StatementMetadata& metadata) const override {
    const PdfModule& module = Module();
    std::string bytes;
    std::string error;
    if (module.write(&document, &metadata, &bytes, &error) != 0) {
      throw ReportError(error.empty() ? std::string("无法生成PDF计算书。") : error);
    }
    return bytes;
  }
  std::string_view extension() const override { return ".pdf"; }
};

}  // namespace

std::vector<std::string> PdfModuleCandidates() {
  const QString folder = ExecutableFolder();
  if (folder.isEmpty()) return {};
  const QString file = QStringLiteral(VALDORIA_PDF_MODULE_FILE);
  std::vector<std::string> out;
  for (const QString& path : {QDir(folder).filePath(file),
                              QDir::cleanPath(folder + QLatin1Char('/') +
                                              QStringLiteral(VALDORIA_PDF_MODULE_RELATIVE_DIR) +
                                              QLatin1Char('/') + file)}) {
    const std::string utf8 = path.toStdString();
    if (std::find(out.begin(), out.end(), utf8) == out.end()) out.push_back(utf8);
  }
  return out;
}

const StatementFormat& StatementFormatFor(std::string_view fileName) {
  static const ModulePdf pdf;
  return IsPdfFileName(fileName) ? static_cast<const StatementFormat&>(pdf) : DocxFormat();
}

PdfModuleSession::~PdfModuleSession() {
  const std::lock_guard<std::mutex> lock(ModuleMutex());
  if (LoadedModule() != nullptr) LoadedModule()->end();
}

}  // namespace valdoria::cli
