// The statement document and the report machinery around it.
//
// A statement is built in memory as a ReportDocument: plain structs, Document → Paragraph →
// Character, each character one position and carrying its own formatting. The document is
// typed like a word processor's insertion point: formatting set on the insertion point applies
// to the text typed after it, alignment to the current paragraph and those typed after it, and
// a carriage return ends a paragraph and opens the next with the same formatting.
//
// Around it (report/report_procedure.h) sits the report error policy: every writer operation
// is one step, a failing step shows its description and the statement goes on. A finished
// document is written by a StatementFormat (statement_format.h), implemented in formats/.
//
// Numbering is the user's: paragraphs and character positions are 1-based; the paragraph mark
// is the last character of its paragraph, so a paragraph with m characters of text has length
// m + 1 and position m + 1 addresses the mark.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report_error.h"

namespace valdoria {

enum class Alignment { Left = 0, Center = 1 };

inline constexpr std::uint32_t kRed = 0xFF0000;  // 0xRRGGBB

struct CharacterFormat {
  std::string fontName = "宋体";  // UTF-8; the same face for Latin and CJK text
  float sizePoints = 10.5f;       // points, single precision as typed
  bool bold = false;
  bool italic = false;
  bool underline = false;  // single underline when set
  bool superscript = false;
  std::optional<std::uint32_t> color;  // 0xRRGGBB; nullopt: automatic (black)

  bool operator==(const CharacterFormat&) const = default;
};

struct Character {
  char32_t code = 0;  // one Unicode code point = one position
  CharacterFormat format;
};

struct Paragraph {
  Alignment alignment = Alignment::Left;
  std::vector<Character> characters;  // the text, without the paragraph mark
  CharacterFormat markFormat;         // formatting of the paragraph mark

  // Characters including the paragraph mark.
  int Length() const { return static_cast<int>(characters.size()) + 1; }
  // The text as UTF-8 (code points that UTF-8 cannot carry become U+FFFD).
  std::string Text() const;
};

// A grid of cells standing between two paragraphs of the body, every cell one paragraph and
// every cell edge a thin line (the signing block of a statement). Paragraph numbering counts
// the body's paragraphs only: a table takes no paragraph number.
struct Table {
  std::size_t before = 0;        // the 0-based index in paragraphs() of the paragraph after it
  std::vector<int> columnTwips;  // each column's width, twips
  std::vector<int> rowTwips;     // each row's least height, twips; 0 (or none): as its text needs
  std::vector<std::vector<Paragraph>> rows;  // each row one cell per column

  // The least height of row r, twips; 0: as its text needs.
  int RowTwips(std::size_t r) const { return r < rowTwips.size() ? rowTwips[r] : 0; }

  // The text a reader sees of row r: its cells' texts joined by tabs.
  std::string RowText(std::size_t r) const;
};

struct PageHeader {
  bool present = false;  // false: the document has no header at all
  std::string text;      // UTF-8, one paragraph
  Alignment alignment = Alignment::Left;
};

// The footer's page numbers, "第n页 共m页", centred on every page: n the page's number, m the
// pages the statement has. A word processor counts them as it lays the pages out (the .docx
// carries them as its PAGE and NUMPAGES fields); the PDF writer draws them.
inline constexpr char kPageNumberBefore[] = "第";
inline constexpr char kPageNumberBetween[] = "页 共";
inline constexpr char kPageNumberAfter[] = "页";
std::string PageNumberText(int page, int pages);

// UTF-8 → code points. A well-formed sequence gives its code point; the three-byte form of a
// surrogate (as broken converters write it) gives that lone surrogate, which the .docx writer
// drops; any other malformed byte gives U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

// A character no statement file carries, whatever its format: what XML 1.0 cannot hold (the
// control characters other than tab, lone surrogates, U+FFFE, U+FFFF, code points beyond
// Unicode) and the bidirectional embedding, override and isolate controls (U+202A–U+202E,
// U+2066–U+2069), which could make a word processor show a signed line's characters in
// another order than typed. Every writer drops exactly these, so the .docx and the PDF of one
// statement say the same.
constexpr bool IsDroppedCharacter(char32_t c) {
  const bool xml = c == U'\t' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
                   (c >= 0x10000 && c <= 0x10FFFF);
  const bool bidi = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
  return !xml || bidi;
}

class ReportDocument {
 public:
  static constexpr int kUnprotected = -1;

  // A blank document: one empty paragraph holding the insertion point.
  ReportDocument();

  // Insertion-point formatting, for the text typed next.
  void SetBold(bool on);
  void SetItalic(bool on);
  void SetUnderline(bool single);
  void SetFontName(std::string_view name);  // ReportError when empty
  void SetFontSize(float points);           // ReportError outside 1–1638 pt
  // The paragraph holding the insertion point and the ones typed after it.
  void SetAlignment(Alignment alignment);

  // Types UTF-8 text at the insertion point (always the end of the document); each "\r" ends
  // the current paragraph and opens a new one with the same formatting.
  void TypeText(std::string_view utf8);
  // Types the text as one paragraph and ends it: a "\r" inside the text (typed into a box) is
  // kept as a character, which the .docx writer drops, so it cannot move later paragraphs.
  void TypeParagraph(std::string_view utf8);

  // Ends the paragraph holding the insertion point when it holds text, then puts a table
  // before it; each cell's UTF-8 text is typed in the insertion point's formatting and
  // alignment (a "\r" kept as a character, as TypeParagraph keeps it). rowTwips: the rows'
  // least heights, one for every row, or one per row; none: as their text needs. ReportError
  // when there are no rows or columns, a row has another number of cells than columnTwips, a
  // width is not positive, or there are other than 0, 1 or one height per row.
  void InsertTable(const std::vector<std::vector<std::string>>& cells,
                   const std::vector<int>& columnTwips, const std::vector<int>& rowTwips = {});
  // In the order of their positions.
  const std::vector<Table>& tables() const { return tables_; }

  int ParagraphCount() const { return static_cast<int>(paragraphs_.size()); }
  // Paragraph n (1-based), or ReportError "文档中没有第n段。".
  const Paragraph& paragraph(int n) const;
  const std::vector<Paragraph>& paragraphs() const { return paragraphs_; }

  // Characters of paragraph n, its paragraph mark included.
  int ParagraphLength(int n) const;
  // Character i of paragraph n (1 ≤ i ≤ ParagraphLength(n); the mark included) becomes
  // superscript / red. ReportError when the paragraph or the position does not exist.
  void SuperscriptCharacter(int n, int i);
  void ColorCharacter(int n, int i, std::uint32_t rgb = kRed);
  // Every character of paragraph n, the mark included, becomes red.
  void ColorParagraph(int n, std::uint32_t rgb = kRed);

  // kUnprotected for a new document; anything else means the document is protected.
  int protectionType() const { return protection_; }
  void SetProtectionType(int type) { protection_ = type; }

  // The primary header of the only section. SetHeaderText replaces what the header held (and
  // creates it); SetHeaderAlignment aligns its paragraph. Callers check protectionType first.
  void SetHeaderText(std::string_view utf8);
  void SetHeaderAlignment(Alignment alignment);
  const PageHeader& header() const { return header_; }

  // Whether the footer shows the page numbers (PageNumberText); a new document has no footer.
  void SetPageNumbers(bool on) { pageNumbers_ = on; }
  bool pageNumbers() const { return pageNumbers_; }

 private:
  Paragraph& Current() { return paragraphs_.back(); }
  void EndParagraph();
  CharacterFormat& FormatAt(int n, int i, const char* purpose);

  std::vector<Paragraph> paragraphs_;
  std::vector<Table> tables_;
  CharacterFormat format_;
  int protection_ = kUnprotected;
  PageHeader header_;
  bool pageNumbers_ = false;
};

}  // namespace valdoria
