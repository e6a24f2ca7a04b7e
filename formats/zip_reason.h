// libzip's errors in the program's language for the .docx writer's messages (the reader has
// reasons of its own, worded for a file read from outside): its own texts are English.
#pragma once

#include <string>

struct zip_error;

namespace valdoria {

// What went wrong, in Chinese, for a message that goes on to say which file; the libzip code
// is kept at the end for the few that have no words of their own.
std::string ZipReason(zip_error* error);

}  // namespace valdoria
