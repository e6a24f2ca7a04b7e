// Tells where Windows has put a program's window, for the checks of scripts/windows/test.sh:
//   window_geometry.exe TITLE [DESKTOP]
// prints, for the visible top-level window titled TITLE (on the desktop named DESKTOP, such as
// a Wine desktop's, else on this program's), one line of device pixels
//   window L T R B client L T R B work L T R B
// the whole window (frame and title bar), its client area on the screen and the work area of
// its monitor (the screen less the taskbar); exit status 1 when there is no such window.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
  const wchar_t* title;
  HWND found = nullptr;
};

BOOL CALLBACK Visit(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<Search*>(parameter);
  wchar_t title[512];
  if (IsWindowVisible(window) && GetWindowTextW(window, title, 512) > 0 &&
      std::wstring(title) == search->title) {
    search->found = window;
    return FALSE;
  }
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
  if (arguments == nullptr || count < 2 || count > 3) {
    std::fprintf(stderr, "usage: window_geometry TITLE [DESKTOP]\n");
    return 2;
  }
  Search search{arguments[1]};
  if (count == 3) {
    HDESK desktop = OpenDesktopW(arguments[2], 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_ENUMERATE);
    if (desktop == nullptr) return 1;
    SetThreadDesktop(desktop);
    EnumDesktopWindows(desktop, Visit, reinterpret_cast<LPARAM>(&search));
  } else {
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
  }
  if (search.found == nullptr) return 1;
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
