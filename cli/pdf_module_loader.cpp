#include "cli/pdf_module_loader.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include "formats/docx/docx_writer.h"
#include "formats/pdf/pdf_module.h"
#include "platform/atomic_save.h"
#include "platform/module_library.h"
#include "platform/system_folders.h"

namespace valdoria::cli {

namespace {

QString Q(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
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

// Set once a PDF was written: the module is loaded and its application runs.
std::atomic<bool>& Started() {
  static std::atomic<bool> started{false};
  return started;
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
    for (const std::string& candidate : candidates) places << Q(NativePath(candidate));
    const QString where = places.isEmpty() ? QStringLiteral(VALDORIA_PDF_MODULE_FILE)
                                           : places.join(QStringLiteral("、"));
    throw ReportError(("无法生成PDF计算书：找不到PDF模块（" + where +
                       "）。请重新安装本程序，或改存为.docx计算书。")
                          .toStdString());
  }
  // An absolute path: the loader opens this file and no other.
  std::string reason;
  const ModuleLibrary* library = ModuleLibrary::Load(found.toStdString(), reason);
  if (library == nullptr) {
    throw ReportError("无法生成PDF计算书：无法加载PDF模块 " + NativePath(found.toStdString()) +
                      "：" + reason);
  }
  const auto moduleInterface =
      reinterpret_cast<PdfModuleInterfaceFunction>(library->Resolve(kPdfModuleInterfaceSymbol));
  auto module = std::make_unique<PdfModule>();
  module->write = reinterpret_cast<PdfModuleWriteFunction>(library->Resolve(kPdfModuleWriteSymbol));
  module->end = reinterpret_cast<PdfModuleEndFunction>(library->Resolve(kPdfModuleEndSymbol));
  if (moduleInterface == nullptr || module->write == nullptr || module->end == nullptr ||
      std::string_view(moduleInterface()) != PdfModuleInterface()) {
    throw ReportError("无法生成PDF计算书：PDF模块 " + NativePath(found.toStdString()) +
                      " 与本程序的版本不符。请重新安装本程序。");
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
    Started().store(true, std::memory_order_release);
    return bytes;
  }
  std::string_view extension() const override { return ".pdf"; }
};

}  // namespace

bool PdfWriterStarted() {
  return Started().load(std::memory_order_acquire);
}

std::vector<std::string> PdfModuleCandidates() {
  const QString folder = Q(ExecutableFolder());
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
