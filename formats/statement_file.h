// Reading a statement file that comes from outside, whatever its format: the case it carries
// and, where the format allows, the text a reader sees.
//
// The file is not trusted. It is read with bounded memory (a file size limit, and limits of
// each format's own: zip entries and parts for a .docx, objects and decoded streams for a
// PDF); nothing it declares about its own sizes is trusted. Only a regular file is read: a
// FIFO, a device or a socket is refused without waiting on it.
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
  std::size_t fileBytes = 64u << 20;        // the whole file
  std::size_t entries = 2000;               // zip entries
  std::size_t documentBytes = 8u << 20;     // word/document.xml, uncompressed
  std::size_t partBytes = 1u << 20;         // every other part read: relationships, header, case
  std::size_t customXmlParts = 64;          // custom XML parts looked at for the case
  std::size_t pdfObjects = 500000;          // objects of a PDF, those in object streams included
  std::size_t pdfDecodedBytes = 64u << 20;  // all of a PDF's object streams, decompressed
};

struct StatementFileContents {
  std::optional<std::string> caseXml;  // the case XML the file carries, if any
  VisibleText text;                    // the body's paragraphs and the default header's
  // Whether `text` is what the file shows. A PDF's visible text is not read: its text is
  // empty and this false.
  bool visibleTextRead = true;
};

// Reads the file at this path: a .docx or a PDF, told apart by their first bytes ("PK" and
// "%PDF-"), whatever the file's name. StatementReadError when the file is missing, not a
// regular file, too large, neither format, hostile, or damaged where the format needs it.
StatementFileContents ReadStatementFile(const std::string& pathUtf8,
                                        const StatementReadLimits& limits = {});

// The same for the file's bytes.
StatementFileContents ReadStatementData(std::string_view bytes,
                                        const StatementReadLimits& limits = {});

}  // namespace valdoria
