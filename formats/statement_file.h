// Reading a statement file that comes from outside, whatever its format: the case it carries
// and, where the format allows, the text a reader sees.
//
// The file is not trusted. It is read with bounded memory (a file size limit, and limits of
// each format's own: zip entries and parts for a .docx, objects and decoded streams for a
// PDF); nothing it declares about its own sizes is trusted. Only a regular file is read: a
// FIFO, a device or a socket is refused without waiting on it.
#pragma once

#include <string>
#include <string_view>

#include "formats/shared/statement_contents.h"

namespace valdoria {

// Reads the file at this path: a .docx or a PDF, told apart by their first bytes ("PK" and
// "%PDF-"), whatever the file's name. StatementReadError when the file is missing, not a
// regular file, too large, neither format, hostile, or damaged where the format needs it.
StatementFileContents ReadStatementFile(const std::string& pathUtf8,
                                        const StatementReadLimits& limits = {});

// The same for the file's bytes.
StatementFileContents ReadStatementData(std::string_view bytes,
                                        const StatementReadLimits& limits = {});

}  // namespace valdoria
