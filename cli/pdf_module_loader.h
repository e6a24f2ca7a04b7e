// valdoria-calc's PDF statements: the PDF writer is the module valdoria-pdf
// (formats/pdf/pdf_module.h), loaded when the first .pdf statement is written, so that every other
// run loads Qt Core alone.
//
// The module is looked for at absolute paths derived from the executable's own location only:
// next to the executable (a build tree, Windows), then in the library folder an installation
// puts it in (bin/../lib/valdoria on Linux). Never the working directory, nor a search path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/statement_format.h"

namespace valdoria::cli {

// The writer for a statement saved under this file name: the module's PDF writer for a name
// ending ".pdf" in any case, the .docx writer otherwise. The PDF writer's Serialize loads the
// module on first use and throws ReportError (in Chinese, naming where the module was looked
// for) when it is missing, cannot be loaded or belongs to another build.
const StatementFormat& StatementFormatFor(std::string_view fileName);

// Whether the PDF writer may run on any thread: once a PDF statement has been written, the
// module is loaded and its application started, on the thread that wrote it. Qt's text layout
// and its PDF writer then run on other threads too, and give the bytes the first thread gives
// (tests/formats/pdf_writer_test.cpp, ThreadsBesideTheMainOneWriteTheMainThreadsBytes); the
// application itself must be started on main()'s thread, so the first PDF is written there.
bool PdfWriterStarted();

// The paths the module is looked for at, in order (absolute; empty when the executable's own
// path cannot be found).
std::vector<std::string> PdfModuleCandidates();

// Held in main(): when it ends, the application the PDF module started, if it was loaded, is
// torn down while the program is still running. The module itself stays loaded until exit.
class PdfModuleSession {
 public:
  PdfModuleSession() = default;
  PdfModuleSession(const PdfModuleSession&) = delete;
  PdfModuleSession& operator=(const PdfModuleSession&) = delete;
  ~PdfModuleSession();
};

}  // namespace valdoria::cli
