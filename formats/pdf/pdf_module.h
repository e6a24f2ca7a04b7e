// The PDF writer as a loadable module, valdoria-pdf (valdoria-pdf.so, valdoria-pdf.dll).
//
// The PDF writer draws with Qt GUI; a program that writes PDF only now and then (the command
// line) loads it when the first .pdf statement is asked for, so that its other runs load Qt
// Core alone. The module exports three functions under C names, and no exception crosses them.
// The module and its loader are built together from this header; PdfModuleInterface() names
// what they must agree on, and a loader refuses a module that reports another.
#pragma once

#include <string>

#include "document/report_document.h"
#include "document/statement_format.h"
#include "valdoria/version.h"

namespace valdoria {

// The text the module's valdoria_pdf_interface() returns.
inline std::string PdfModuleInterface() {
  // The version of the program, of this interface, of the compiler, and the sizes of what the
  // module reads from the loader's memory: a module left over from another build disagrees.
  std::string out = "valdoria-pdf/" VALDORIA_VERSION "/1";
#if defined(__VERSION__)
  out += "/" __VERSION__;
#elif defined(_MSC_FULL_VER)
  out += "/msvc ";
  out += std::to_string(_MSC_FULL_VER);
#endif
  for (std::size_t size :
       {sizeof(ReportDocument), sizeof(Paragraph), sizeof(Character), sizeof(CharacterFormat),
        sizeof(StatementMetadata), sizeof(EmbeddedCase), sizeof(std::string)}) {
    out += '/';
    out += std::to_string(size);
  }
  return out;
}

extern "C" {
// PdfModuleInterface(), as a NUL-terminated string the module keeps.
using PdfModuleInterfaceFunction = const char* (*)();
// The PDF bytes into *bytes and 0; or the message of a ReportError into *error and non-zero.
using PdfModuleWriteFunction = int (*)(const ReportDocument* document,
                                       const StatementMetadata* metadata, std::string* bytes,
                                       std::string* error);
// Tears down the application the writer started, if any (what a PdfSession does at its end).
using PdfModuleEndFunction = void (*)();
}

inline constexpr const char* kPdfModuleInterfaceSymbol = "valdoria_pdf_interface";
inline constexpr const char* kPdfModuleWriteSymbol = "valdoria_pdf_write";
inline constexpr const char* kPdfModuleEndSymbol = "valdoria_pdf_end";

}  // namespace valdoria
