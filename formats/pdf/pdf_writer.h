// A ReportDocument as PDF, drawn with Qt's PDF engine (QPdfWriter and QTextDocument).
//
// The page is the .docx's: A4, margins 90 pt left and right and 72 pt top and bottom, the
// header 42.55 pt from the top edge, centred, and, when the document has them, the page
// numbers "第n页 共m页" centred with their bottom 49.6 pt above the bottom edge. Every character
// keeps its face, size, bold, italic, underline, superscript and colour; "楷体_GB2312" and "宋体"
// resolve to the Kai and Song faces the machine has (RegisterFaceSubstitutions), embedded as
// subsets, and the text stays selectable and searchable. The characters the .docx drops
// (IsDroppedCharacter) are dropped here too.
//
// Drawing text needs a QGuiApplication. Where the process has none (the command line, tests)
// the writer creates one on the offscreen platform, so it works without a display.
#pragma once

#include <string>

#include "document/statement_format.h"

namespace valdoria {

// The PDF writer.
const StatementFormat& PdfFormat();

// The PDF bytes. ReportError when the page cannot be drawn.
std::string PdfBytes(const ReportDocument& document, const StatementMetadata& metadata);

// Maps "楷体_GB2312" and "宋体" to the Kai and Song faces of Windows and Linux machines (KaiTi,
// STKaiti, AR PL UKai CN, Noto Serif CJK SC; SimSun, AR PL UMing CN, Noto Serif CJK SC). Needs
// a QGuiApplication; calling it again changes nothing.
void RegisterFaceSubstitutions();

// Creates a QGuiApplication on the offscreen platform when the process has no application
// yet; it lives until a PdfSession ends, or else until the process ends. false when the
// process has a QCoreApplication that cannot draw text.
bool EnsureGuiApplication();

// Tears down the application EnsureGuiApplication started, if any; what a PdfSession does when
// it ends.
void EndGuiApplication();

// Held in main() of a program that has no application of its own (the command line): when it
// ends, the application the PDF writer started, if any, is torn down while the program is still
// running, so that Qt and the font libraries below it release what they hold in order.
class PdfSession {
 public:
  PdfSession() = default;
  PdfSession(const PdfSession&) = delete;
  PdfSession& operator=(const PdfSession&) = delete;
  ~PdfSession();
};

}  // namespace valdoria
