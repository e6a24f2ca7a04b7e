// Reading a .docx statement that comes from outside: its case part and its visible text.
//
// The file is not trusted. It is read with bounded memory: a file size limit, an entry count
// limit, and each part it needs decompressed as a stream up to a limit of its own (the sizes
// an archive declares are never trusted, so a zip bomb stops at the limit). Entry names with
// ".." or an absolute path, or two entries whose names differ only in letter case, refuse the
// whole file. XML is read in UTF-8 only, without DOCTYPE or entities (formats/shared/xml_pull.h),
// and each part is scanned before it is parsed: an element with too many attributes or namespace
// declarations refuses the file.
//
// The text is read as a word processor shows it. What the reader cannot read as shown (hidden
// text, tracked changes, text boxes and drawings, symbols, alternative content, fields,
// numbering, footers and other headers, right-to-left text, content it does not know) is
// reported as findings (StatementFileContents::findings); a statement with findings cannot be
// taken as consistent.
#pragma once

#include <string_view>

#include "formats/shared/statement_contents.h"

namespace valdoria {

// The .docx in these bytes. StatementReadError when they are too large, not a zip, hostile,
// or have no main document. (ReadStatementFile, statement_file.h, reads a file of either
// format.)
StatementFileContents ReadStatementBytes(std::string_view bytes,
                                         const StatementReadLimits& limits = {});

}  // namespace valdoria
