// run_timer [-i IN] [-o OUT] COMMAND…: runs COMMAND once, its standard input from IN and its
// standard output to OUT (both /dev/null when not given), and prints one line:
//   <wall seconds> <CPU seconds, user + system> <peak resident memory, KiB> <exit status>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

double Seconds(const timespec& t) {
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}
double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6;
}

}  // namespace

int main(int argc, char* argv[]) {
  const char* in = "/dev/null";
  const char* out = "/dev/null";
  int first = 1;
  while (first + 1 < argc && argv[first][0] == '-') {
    if (std::strcmp(argv[first], "-i") == 0) {
      in = argv[first + 1];
    } else if (std::strcmp(argv[first], "-o") == 0) {
      out = argv[first + 1];
    } else {
      break;
    }
    first += 2;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: run_timer [-i IN] [-o OUT] COMMAND...\n");
    return 2;
  }
  timespec start;
  timespec end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t child = fork();
  if (child < 0) {
    std::perror("run_timer: fork");
    return 1;
  }
  if (child == 0) {
    const int input = open(in, O_RDONLY);
    const int output = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (input < 0 || output < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0) {
      std::perror("run_timer: redirect");
      _exit(127);
    }
    execvp(argv[first], argv + first);
    std::perror("run_timer: exec");
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) < 0) {
    std::perror("run_timer: wait4");
    return 1;
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("%.6f %.6f %ld %d\n", Seconds(end) - Seconds(start),
              Seconds(usage.ru_utime) + Seconds(usage.ru_stime), usage.ru_maxrss, code);
  return 0;
}
