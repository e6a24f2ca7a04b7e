// Reading a statement file that comes from outside: its case part and its visible text.
//
// The file is not trusted. It is read with bounded memory: a file size limit, an entry count
// limit, and each part it needs decompressed as a stream up to a limit of its own (the sizes
// an archive declares are never trusted, so a zip bomb stops at the limit). Entry names with
// ".." or an absolute path refuse the whole file. XML is read without DOCTYPE or entities.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "document/visible_text.h"

namespace valdoria {

// A file that cannot be read as a statement: what() is one sentence for the user.
class StatementReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct StatementReadLimits {
  std::size_t fileBytes = 64u << 20;     // the whole .docx
  std::size_t entries = 2000;            // zip entries
  std::size_t documentBytes = 8u << 20;  // word/document.xml, uncompressed
  std::size_t partBytes = 1u << 20;      // every other part read: relationships, header, case
  std::size_t customXmlParts = 64;       // custom XML parts looked at for the case
};

struct StatementFileContents {
  std::optional<std::string> caseXml;  // the custom XML part in the case namespace, if any
  VisibleText text;                    // the body's paragraphs and the default header's
  bool visibleTextRead = true;         // false when the file's visible text is not read (PDF)
};

// StatementReadError when the file is missing, too large, not a zip, hostile, or has no
// main document.
StatementFileContents ReadStatementBytes(std::string_view bytes,
                                         const StatementReadLimits& limits = {});
StatementFileContents ReadStatementFile(const std::string& pathUtf8,
                                        const StatementReadLimits& limits = {});

}  // namespace valdoria
