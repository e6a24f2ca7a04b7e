// A loadable module (a .so, a .dll) opened by its absolute path and kept until the process
// ends.
//
// The system's loader opens that file and no other: no search of the working directory or the
// library path; on Windows the module's own folder supplies the DLLs it needs. A module is
// never unloaded, not even one its user then refuses, since loading it may have started
// anything (threads, Qt GUI's own state).
#pragma once

#include <string>

namespace valdoria {

class ModuleLibrary {
 public:
  using Function = void (*)();

  // The module at absolutePath (UTF-8), or nullptr with the system's reason in error.
  static const ModuleLibrary* Load(const std::string& absolutePath, std::string& error);

  // The exported function of that C name, or nullptr.
  Function Resolve(const char* symbol) const;

  ModuleLibrary(const ModuleLibrary&) = delete;
  ModuleLibrary& operator=(const ModuleLibrary&) = delete;

 private:
  explicit ModuleLibrary(void* library) : library_(library) {}
  void* library_;  // the QLibrary
};

}  // namespace valdoria
