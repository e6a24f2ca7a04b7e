// What valdoria-calc needs from the console it runs in: its arguments as UTF-8, standard
// streams that carry UTF-8 bytes unchanged, and UTF-8 a console shows as written.
#pragma once

#include <string>
#include <vector>

namespace valdoria::cli {

// The command-line arguments after the program name, as UTF-8. On Windows they are read in
// UTF-16 from the process, so names and texts outside the system's code page survive.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Prepares the standard streams: no newline translation, and a console shows the UTF-8 the
// program writes (its output code page is switched for the run and restored at exit).
void PrepareStandardStreams();

}  // namespace valdoria::cli
