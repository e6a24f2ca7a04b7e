// Tells where Windows has put a program's window, for the checks of scripts/windows/test.sh:
//   window_geometry.exe TITLE [DESKTOP]
// prints, for the visible top-level window titled TITLE (on the desktop named DESKTOP, such as
// a Wine desktop's, else on this program's), one line of device pixels
//   window L T R B client L T R B work L T R B
// the whole window (frame and title bar), its client area on the screen and the work area of
// its monitor (the screen less the taskbar); exit status 1 when there is no such window.
//   window_geometry.exe --text TITLE [DESKTOP]
// prints, in UTF-8, the texts of the controls of the visible top-level window whose title holds
// TITLE (a message box's question), one a line.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
  const wchar_t* title;
  bool part = false;  // the title holds it, rather than is it
  HWND found = nullptr;
};

BOOL CALLBACK Visit(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<Search*>(parameter);
  wchar_t title[512];
  if (IsWindowVisible(window) && GetWindowTextW(window, title, 512) > 0 &&
      (search->part ? std::wstring(title).find(search->title) != std::wstring::npos
                    : std::wstring(title) == search->title)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK PrintText(HWND control, LPARAM) {
  wchar_t text[2048];
  const int length = GetWindowTextW(control, text, 2048);
  if (length <= 0) return TRUE;
  char utf8[8192];
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, text, length, utf8, sizeof utf8, nullptr, nullptr);
  std::fwrite(utf8, 1, static_cast<size_t>(bytes), stdout);
  std::fputc('\n', stdout);
  return TRUE;
}

void Print(const char* name, const RECT& r) {
  std::printf("%s %ld %ld %ld %ld ", name, r.left, r.top, r.right, r.bottom);
}

}  // namespace

int main() {
  // Device pixels at every scaling, as the program being looked at works in them.
  using SetAwareness = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  const FARPROC found =
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext");
  if (found != nullptr) {
    reinterpret_cast<SetAwareness>(reinterpret_cast<void*>(found))(
        DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  }
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const bool texts = arguments != nullptr && count >= 2 && std::wstring(arguments[1]) == L"--text";
  if (texts) {
    ++arguments;
    --count;
  }
  if (arguments == nullptr || count < 2 || count > 3) {
    std::fprintf(stderr, "usage: window_geometry [--text] TITLE [DESKTOP]\n");
    return 2;
  }
  Search search{arguments[1], texts};
  if (count == 3) {
    HDESK desktop = OpenDesktopW(arguments[2], 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_ENUMERATE);
    if (desktop == nullptr) return 1;
    SetThreadDesktop(desktop);
    EnumDesktopWindows(desktop, Visit, reinterpret_cast<LPARAM>(&search));
  } else {
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
  }
  if (search.found == nullptr) return 1;
  if (texts) {
    EnumChildWindows(search.found, PrintText, 0);
    return 0;
  }
  RECT window;
  RECT client;
  POINT origin{0, 0};
  GetWindowRect(search.found, &window);
  GetClientRect(search.found, &client);
  ClientToScreen(search.found, &origin);
  OffsetRect(&client, origin.x, origin.y);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(search.found, MONITOR_DEFAULTTONEAREST), &monitor);
  Print("window", window);
  Print("client", client);
  Print("work", monitor.rcWork);
  std::printf("\n");
  return 0;
}
