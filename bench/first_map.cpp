// first_map COMMAND…: starts COMMAND and prints the seconds from its start until it maps its
// first top-level window on the display in $DISPLAY, then kills it. Without a window manager
// the top-level windows are the root window's children, so one MapNotify on the root window
// (SubstructureNotify) is the moment. Exit 1 when the program ends or 30 s pass first.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

void End(pid_t child) {
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_map COMMAND...\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first_map: cannot open the display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const double start = Now();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("first_map: fork");
    return 1;
  }
  if (child == 0) {
    close(ConnectionNumber(display));
    execvp(argv[1], argv + 1);
    std::perror("first_map: exec");
    _exit(127);
  }
  const int fd = ConnectionNumber(display);
  while (Now() - start < 30) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect) {
        const double mapped = Now();
        End(child);
        std::printf("%.6f\n", mapped - start);
        return 0;
      }
    }
    if (waitpid(child, nullptr, WNOHANG) == child) {
      std::fprintf(stderr, "first_map: %s ended without mapping a window\n", argv[1]);
      return 1;
    }
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(fd, &ready);
    timeval wait{0, 20000};
    select(fd + 1, &ready, nullptr, nullptr, &wait);
  }
  End(child);
  std::fprintf(stderr, "first_map: no window within 30 s\n");
  return 1;
}
