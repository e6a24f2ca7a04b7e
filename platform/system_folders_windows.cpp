#include <windows.h>

#include <algorithm>

#include "platform/system_folders.h"
#include "platform/windows_text.h"

namespace valdoria {

std::string ExecutableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  std::string file = windows_text::ToUtf8(path.c_str());
  std::replace(file.begin(), file.end(), '\\', '/');
  const std::size_t slash = file.rfind('/');
  // An absolute path: a drive ("C:/…") or a network share ("//server/…").
  const bool absolute =
      (file.size() > 2 && file[1] == ':' && file[2] == '/') || file.starts_with("//");
  if (slash == std::string::npos || !absolute) return {};
  return file.substr(0, slash == 2 ? 3 : slash);
}

std::string SystemFontFolder() {
  wchar_t root[MAX_PATH];
  const DWORD n = ::GetEnvironmentVariableW(L"SystemRoot", root, MAX_PATH);
  const std::string windows =
      n > 0 && n < MAX_PATH ? windows_text::ToUtf8(root) : std::string("C:\\Windows");
  return windows + "\\Fonts";
}

}  // namespace valdoria
