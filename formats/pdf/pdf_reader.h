// Reading the case a PDF statement carries.
//
// The PDF writer embeds the case XML as the file kCaseAttachmentName (formats/shared/package.h): a
// Filespec dictionary in the document's name tree of embedded files, its embedded file stream
// compressed with Flate. A program that re-saves the PDF may renumber the objects, pack them
// into object streams, add updates to the end or rebuild the name tree; the reader therefore
// takes every object it finds in the file (a later definition replacing an earlier one, as an
// update does), looks the file up in the name tree, and else takes the last Filespec dictionary
// of that name.
//
// The file is not trusted: its size, the number of objects and the bytes decompressed are
// bounded (StatementReadLimits), nesting is bounded, and no size or offset the file declares
// is believed without checking it against the file. Every byte scanned, parsed or inflated and
// every value built is charged to one budget for the whole reading (ReadBudget), so no
// arrangement of objects, object streams or filters makes the reading long or large. An
// encrypted file (/Encrypt in its trailer) is refused as such, whether or not it needs a
// password to open. The visible text is not read.
#pragma once

#include <string_view>

#include "formats/shared/statement_contents.h"

namespace valdoria {

// "%PDF-" within the first 1024 bytes, where PDF readers look for it.
bool LooksLikePdf(std::string_view bytes);

// The case of the PDF statement in these bytes, caseXml empty when it embeds none;
// visibleTextRead is false. StatementReadError when the bytes are too large, hold no PDF
// object at all, exhaust the reading's budget, or the embedded case cannot be decoded or
// decodes beyond partBytes; StatementEncryptedError when the file is encrypted.
StatementFileContents ReadPdfStatementBytes(std::string_view bytes,
                                            const StatementReadLimits& limits = {});

}  // namespace valdoria
