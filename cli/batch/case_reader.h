// One batch line read into the fields of a case, without building a document tree.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/cases/cases.h"

namespace valdoria::cli {

struct CaseFields {
  std::optional<std::string> window;
  OptionMap options;    // every other key, its value as a text (a number as its shortest text)
  std::string problem;  // what makes the line not a case (a key twice, a value that is not a
                        // text or a number, …); empty when it is one
  std::string syntax;   // the JSON parser's complaint; empty when the line is JSON
};

// The line as nlohmann's parser reads it. The usual line, a flat object of keys with texts and
// numbers and no escapes, is read by a scanner of its own that gives exactly what the parser
// gives; anything else (or fastPath false) goes to the parser.
CaseFields ReadCaseLine(std::string_view line, bool fastPath = true);

}  // namespace valdoria::cli
