// The console on POSIX systems: arguments and standard streams are UTF-8 bytes already.
#include "platform/console.h"

namespace valdoria::cli {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void PrepareStandardStreams() {}

}  // namespace valdoria::cli
