/*
 * Opens a module through QLibrary, wraps the handle in a ModuleLibrary held in a process-wide
 * list, and resolves symbols through that handle.
 */
#include "platform/module_library.h"

#include <QLibrary>
#include <QString>
#include <memory>
#include <mutex>
#include <vector>

namespace valdoria {

const ModuleLibrary* ModuleLibrary::Load(const std::string& absolutePath, std::string& error) {
  auto library = std::make_unique<QLibrary>(QString::fromStdString(absolutePath));
  if (!library->load()) {
    error = library->errorString().toStdString();
    return nullptr;
  }
  // Every module loaded stays reachable until the process ends.
  static std::mutex mutex;
  // Allocated once and never deleted, so no destructor runs at exit; growth moves only the
  // pointers, so those returned earlier stay valid.
  static auto* const kept = new std::vector<ModuleLibrary*>;
  const std::lock_guard<std::mutex> lock(mutex);
  kept->push_back(new ModuleLibrary(library.release()));
  return kept->back();
}

ModuleLibrary::Function ModuleLibrary::Resolve(const char* symbol) const {
  // The cast holds because Load, which passes a QLibrary, is the only caller of the private
  // constructor.
  return static_cast<QLibrary*>(library_)->resolve(symbol);
}

}  // namespace valdoria
