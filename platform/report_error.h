// The failure every layer of a statement reports: one sentence for the user.
#pragma once

#include <stdexcept>
#include <string>

namespace valdoria {

// A step of a statement that failed, or a file that could not be saved. what() is the
// description shown to the user, in the program's language, saying what failed, e.g.
// "文档中没有第20段。".
class ReportError : public std::runtime_error {
 public:
  explicit ReportError(const std::string& description) : std::runtime_error(description) {}
};

}  // namespace valdoria
