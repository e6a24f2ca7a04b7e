// A ReportDocument as a WordprocessingML (.docx) package, built in memory.
//
// Files: word/document.xml, word/styles.xml (document defaults), word/header1.xml (only when
// the document has a header), docProps/core.xml; [Content_Types].xml and the relationships
// list exactly the files written. Consecutive characters with equal formatting form one run;
// run properties are written in schema order; sizes in half-points; the page is A4. Text is
// escaped, and characters XML 1.0 cannot carry (control characters other than tab, lone
// surrogates, U+FFFE, U+FFFF) are dropped, so no typed text makes a file a word processor
// refuses. A tab is written as w:tab.
#pragma once

#include <chrono>
#include <string>

#include "report/report_document.h"

namespace valdoria {

struct DocxMetadata {
  std::string title;  // UTF-8
  std::chrono::system_clock::time_point created;
};

inline constexpr const char* kStatementCreator = "Valdoria软件V2.0";

// The package bytes. ReportError when the zip cannot be built.
std::string DocxBytes(const ReportDocument& document, const DocxMetadata& metadata);

// The XML of the main document alone (word/document.xml), for inspection.
std::string DocumentXml(const ReportDocument& document);

}  // namespace valdoria
