// What reading a statement file gives, whatever its format: the case it carries, the text a
// reader sees and what the reader could not read as shown; the limits a reading keeps and the
// error that refuses a file.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/visible_text.h"

namespace valdoria {

// A file that cannot be read as a statement: what() is one sentence for the user.
class StatementReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An encrypted PDF: its streams and strings cannot be read without its key, whether or not
// it needs a password to open. what() is kEncryptedPdfText.
inline constexpr char kEncryptedPdfText[] = "PDF文件已加密，无法校核";
class StatementEncryptedError : public StatementReadError {
 public:
  StatementEncryptedError() : StatementReadError(kEncryptedPdfText) {}
};

struct StatementReadLimits {
  std::size_t fileBytes = 16u << 20;     // the whole file
  std::size_t entries = 2000;            // zip entries
  std::size_t documentBytes = 2u << 20;  // word/document.xml, uncompressed
  std::size_t partBytes = 1u << 20;      // every other part read: relationships, header, case
  std::size_t customXmlParts = 64;       // custom XML parts looked at for the case
  std::size_t headerParts = 16;          // header and footer parts read
  std::size_t attributes = 256;          // attributes (namespace declarations too) on one element
  std::size_t namespaces = 512;          // namespace declarations in scope at once
  std::size_t pdfObjects = 500000;       // objects of a PDF, those in object streams included
  // One budget for the whole reading of a file (ReadBudget, formats/shared/part_reading.h): the
  // bytes scanned, parsed or inflated, whether or not the stream or value they belong to is taken,
  // and the memory of the values built from them.
  std::size_t workBytes = 64u << 20;
  std::size_t valueBytes = 8u << 20;
};

// Something in a .docx that a word processor shows otherwise than as the text read, or that
// the reader cannot read as shown. Each makes the statement inconsistent.
enum class ReadFinding {
  HiddenText,         // hidden runs or paragraph marks, directly or through a style
  Revisions,          // tracked insertions, deletions, moves or formatting changes
  TextBox,            // text in a text box (shown, but not in the paragraphs read)
  Drawing,            // a drawing, picture, shape or embedded object
  Symbol,             // a symbol character (its glyph depends on its font)
  AlternateContent,   // alternative content: which choice is shown depends on the program
  Field,              // a field: the program shows what it computes, not the stored result
  Numbering,          // automatic numbering or bullets (their labels are not in the text)
  TextDirection,      // right-to-left runs or paragraphs, a bidirectional override
  Notes,              // footnote or endnote references
  OtherHeaderFooter,  // a footer with text, or a header that differs from the one compared
  Unrecognised,       // text in markup the reader does not know
  // Formatting outside what the writer writes and a faithful re-save keeps
  // (formats/docx/docx_formatting.h):
  EmbeddedFont,     // a font carried in the file (its glyphs may draw other digits)
  UnknownFont,      // a face that is not a text face the statements use
  StyleChain,       // a style based on styles the reader cannot follow to their end
  SmallText,        // text below 8 pt, or lines cut to below 8 pt
  Scaled,           // characters scaled to another width, or fitted into one
  Raised,           // characters raised or lowered
  Spaced,           // characters spaced wider or closer than a small bound
  Combined,         // characters combined into one, or set vertically
  Colour,           // text in a colour other than black and the writer's red
  Shading,          // shading or highlight behind text
  TableLayout,      // a table row of fixed height, merged cells or a table in a table
  Frame,            // a paragraph or table in a frame
  Comment,          // a comment
  Indent,           // an indent beyond the page
  PageLayout,       // a page size or margins far from the statements' A4
  OtherFormatting,  // a property the statements do not use
  ThemeFont,        // a face taken from the document's theme that is not a text face
};

// The cause in the program's language: "含有隐藏文字", "含有修订", …
const char* ReadFindingText(ReadFinding finding);
// A stable code for JSON: "hidden-text", "revisions", …
const char* ReadFindingCode(ReadFinding finding);

// What a PDF draws, in a form in which two drawings of one statement are equal exactly when
// they draw alike: every object a page refers to, references resolved (object numbers do not
// matter), dictionaries' keys in order, numbers written alike, streams decoded. Each part is
// kept as the SHA-256 of its canonical form.
struct PdfPageDrawing {
  std::string content;  // the page's content streams, decoded and joined
  // The text its strings show, by its fonts' ToUnicode maps, in the order shown (positions
  // aside): what a page drawn with other faces still shows alike.
  std::string text;
  std::vector<std::string> faces;  // the base fonts of its fonts, subset tags removed
  std::string fontPrograms;        // its fonts' embedded programs (the glyphs drawn), decoded
  std::string whole;               // the page with everything it refers to, inherited included
  bool operator==(const PdfPageDrawing&) const = default;
};

struct PdfDrawing {
  std::string producer;           // the document information's /Producer, ASCII ("Qt 6.4.2")
  std::size_t revisions = 0;      // cross-reference sections: more than one, an update was added
  std::size_t catalogs = 0;       // document catalogs defined
  std::size_t embeddedFiles = 0;  // distinct embedded file streams named by file specifications
  std::vector<PdfPageDrawing> pages;  // in the page tree's order
  // The catalog with everything it refers to, the pages included; of the embedded files only
  // their names and places (their bytes are the case, compared by its values).
  std::string document;
};

struct StatementFileContents {
  std::optional<std::string> caseXml;  // the case XML the file carries, if any
  VisibleText text;                    // the body's paragraphs and the default header's
  // Whether `text` is what the file shows. A PDF's visible text is not read: its text is
  // empty and this false.
  bool visibleTextRead = true;
  std::vector<ReadFinding> findings;  // each kind once, in the order first met; empty: none
  // A PDF that carries a case: what its pages draw. nullopt for a .docx, or a PDF without a
  // case.
  std::optional<PdfDrawing> drawing;
};

}  // namespace valdoria
