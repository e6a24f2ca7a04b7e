#include <filesystem>
#include <system_error>

#include "platform/system_folders.h"

namespace valdoria {

std::string ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !file.is_absolute() || !file.has_parent_path()) return {};
  return file.parent_path().string();
}

std::string SystemFontFolder() {
  return {};
}

}  // namespace valdoria
