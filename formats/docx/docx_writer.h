// A ReportDocument as a WordprocessingML (.docx) package, built in memory.
//
// Files: word/document.xml, word/styles.xml (document defaults, East Asian language zh-CN),
// word/header1.xml (only when the document has a header), word/footer1.xml (only with page
// numbers, "第n页 共m页" of Word's PAGE and NUMPAGES fields), word/settings.xml (current Word
// compatibility mode), word/fontTable.xml (every face used, with the alternatives and
// descriptions Word and WPS on Windows need to find an installed face of the same design),
// docProps/core.xml, docProps/app.xml; [Content_Types].xml and the relationships list exactly
// the files written. Consecutive characters with equal formatting form one run;
// run properties are written in schema order; sizes in half-points; the page is A4. Text is
// escaped, and the characters IsDroppedCharacter names (those XML 1.0 cannot carry and the
// bidirectional controls) are dropped, so no typed text makes a file a word processor refuses
// or shows in another order. A tab is written as w:tab.
#pragma once

#include <string>
#include <vector>

#include "document/statement_format.h"

namespace valdoria {

using DocxMetadata = StatementMetadata;

// The producing application in the extended properties (docProps/app.xml).
inline constexpr const char* kStatementApplication = "Valdoria软件V2.0";

// The .docx writer, the format statements are written in unless the caller asks otherwise.
const StatementFormat& DocxFormat();

// The package bytes. ReportError when the zip cannot be built.
std::string DocxBytes(const ReportDocument& document, const DocxMetadata& metadata);

struct DocxPart {
  std::string name;         // inside the package, without the leading "/"
  std::string contentType;  // empty for the relationships and [Content_Types].xml
  std::string xml;
};

// The files of the package, in the order DocxBytes stores them, for inspection.
std::vector<DocxPart> DocxParts(const ReportDocument& document, const DocxMetadata& metadata);

// The XML of the main document alone (word/document.xml), for inspection.
std::string DocumentXml(const ReportDocument& document);

}  // namespace valdoria
