// The console on Windows: the command line as the user typed it (wide), and UTF-8 output.
#include "platform/console.h"

// windows.h first: the other Windows headers need its definitions.
// clang-format off
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
// clang-format on

#include <cstdio>
#include <cstdlib>

#include "platform/windows_text.h"

namespace valdoria::cli {

namespace {

UINT previousOutputCodePage = 0;

void RestoreOutputCodePage() {
  std::fflush(stdout);
  std::fflush(stderr);
  if (previousOutputCodePage != 0) SetConsoleOutputCP(previousOutputCodePage);
}

bool IsConsole(DWORD stdHandle) {
  const HANDLE handle = GetStdHandle(stdHandle);
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

}  // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> args;
  for (int index = 1; index < count; ++index) args.push_back(windows_text::ToUtf8(wide[index]));
  LocalFree(wide);
  return args;
}

void PrepareStandardStreams() {
  // Bytes pass unchanged: JSON and the batch's lines are the same on every system, also
  // when redirected to a file or a pipe.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // A console decodes what it is given with its output code page (936 on a Chinese system):
  // UTF-8 for the run, the user's own again when the program ends.
  if (IsConsole(STD_OUTPUT_HANDLE) || IsConsole(STD_ERROR_HANDLE)) {
    const UINT current = GetConsoleOutputCP();
    if (current != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
      previousOutputCodePage = current;
      std::atexit(RestoreOutputCodePage);
    }
  }
}

}  // namespace valdoria::cli
