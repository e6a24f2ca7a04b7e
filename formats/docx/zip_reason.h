// libzip's errors in the program's language (libzip's own texts are English), from one table:
// each code with its words for a file being read from outside (a .docx someone sent) and for
// the package the .docx writer is building.
#pragma once

#include <string>

struct zip_error;

namespace valdoria {

// Why libzip could not read a file sent from outside, for a message that says which file or
// part; a code without words of its own is named by its number.
std::string ZipReadReason(int code);

// What went wrong while building a package, for a message that goes on to say which file; the
// libzip code is kept at the end for the few that have no words of their own. No error at all
// counts as libzip's internal error.
std::string ZipReason(zip_error* error);

}  // namespace valdoria
