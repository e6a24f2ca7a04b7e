#include "document/report_document.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "calc/numbers/utf8.h"

namespace valdoria {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::string Number(int value) {
  return std::to_string(value);
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  const char* p = text.data();
  const char* const end = p + text.size();
  const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  while (p < end) {
    const std::size_t length = Utf8SequenceLength(p, end);
    if (length != 0) {
      out.push_back(Utf8CodePoint(p, length));
      p += length;
    } else if (end - p >= 3 && static_cast<unsigned char>(p[0]) == 0xED &&
               static_cast<unsigned char>(p[1]) >= 0xA0 && continuation(p[1]) &&
               continuation(p[2])) {
      // A surrogate's three bytes stay what they are; the writer drops it.
      out.push_back(Utf8CodePoint(p, 3));
      p += 3;
    } else {
      out.push_back(kReplacement);  // resynchronise at the next byte
      ++p;
    }
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t code : text) {
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = kReplacement;
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return out;
}

std::string Paragraph::Text() const {
  std::u32string codes;
  codes.reserve(characters.size());
  for (const Character& ch : characters) codes.push_back(ch.code);
  return EncodeUtf8(codes);
}

ReportDocument::ReportDocument() {
  paragraphs_.emplace_back();
  paragraphs_.back().markFormat = format_;
}

// The mark of the paragraph holding the insertion point follows the insertion point, as an
// empty paragraph does in a word processor; a paragraph ended by "\r" keeps its mark's format.
void ReportDocument::SetBold(bool on) {
  format_.bold = on;
  Current().markFormat = format_;
}

void ReportDocument::SetItalic(bool on) {
  format_.italic = on;
  Current().markFormat = format_;
}

void ReportDocument::SetUnderline(bool single) {
  format_.underline = single;
  Current().markFormat = format_;
}

void ReportDocument::SetFontName(std::string_view name) {
  if (name.empty()) throw ReportError("字体名称不能为空。");
  format_.fontName = std::string(name);
  Current().markFormat = format_;
}

void ReportDocument::SetFontSize(float points) {
  if (!std::isfinite(points) || points < 1.0f || points > 1638.0f) {
    throw ReportError("字号必须在1磅到1638磅之间。");
  }
  format_.sizePoints = points;
  Current().markFormat = format_;
}

void ReportDocument::SetAlignment(Alignment alignment) {
  Current().alignment = alignment;
}

void ReportDocument::EndParagraph() {
  Current().markFormat = format_;
  const Alignment alignment = Current().alignment;
  paragraphs_.emplace_back();
  Current().alignment = alignment;
  Current().markFormat = format_;
}

void ReportDocument::TypeText(std::string_view utf8) {
  for (char32_t code : DecodeUtf8(utf8)) {
    if (code == U'\r') {
      EndParagraph();
    } else {
      Current().characters.push_back(Character{code, format_});
    }
  }
}

void ReportDocument::TypeParagraph(std::string_view utf8) {
  const std::u32string codes = DecodeUtf8(utf8);
  std::vector<Character>& characters = Current().characters;
  characters.reserve(characters.size() + codes.size());
  for (char32_t code : codes) characters.push_back(Character{code, format_});
  EndParagraph();
}

void ReportDocument::InsertTable(const std::vector<std::vector<std::string>>& cells,
                                 const std::vector<int>& columnTwips,
                                 const std::vector<int>& rowTwips) {
  if (cells.empty() || columnTwips.empty()) throw ReportError("表格没有行或列。");
  for (const int width : columnTwips) {
    if (width <= 0) throw ReportError("表格的列宽必须大于零。");
  }
  for (const std::vector<std::string>& row : cells) {
    if (row.size() != columnTwips.size()) throw ReportError("表格各行的单元格数与列数不符。");
  }
  if (rowTwips.size() > 1 && rowTwips.size() != cells.size()) {
    throw ReportError("表格的行高数与行数不符。");
  }
  if (!Current().characters.empty()) EndParagraph();
  Table table;
  table.before = paragraphs_.size() - 1;
  table.columnTwips = columnTwips;
  for (std::size_t r = 0; r < cells.size() && !rowTwips.empty(); ++r) {
    table.rowTwips.push_back(std::max(rowTwips[rowTwips.size() == 1 ? 0 : r], 0));
  }
  for (const std::vector<std::string>& row : cells) {
    std::vector<Paragraph>& out = table.rows.emplace_back();
    for (const std::string& text : row) {
      Paragraph& cell = out.emplace_back();
      cell.alignment = Current().alignment;
      cell.markFormat = format_;
      for (char32_t code : DecodeUtf8(text)) cell.characters.push_back(Character{code, format_});
    }
  }
  tables_.push_back(std::move(table));
}

std::string Table::RowText(std::size_t r) const {
  std::string out;
  for (std::size_t c = 0; c < rows[r].size(); ++c) {
    if (c > 0) out += '\t';
    std::u32string written;
    for (const Character& ch : rows[r][c].characters) {
      if (!IsDroppedCharacter(ch.code)) written.push_back(ch.code);
    }
    out += EncodeUtf8(written);
  }
  return out;
}

const Paragraph& ReportDocument::paragraph(int n) const {
  if (n < 1 || n > ParagraphCount()) throw ReportError("文档中没有第" + Number(n) + "段。");
  return paragraphs_[static_cast<std::size_t>(n - 1)];
}

int ReportDocument::ParagraphLength(int n) const {
  return paragraph(n).Length();
}

CharacterFormat& ReportDocument::FormatAt(int n, int i, const char* purpose) {
  (void)paragraph(n);  // throws when it does not exist
  Paragraph& para = paragraphs_[static_cast<std::size_t>(n - 1)];
  if (i < 1 || i > para.Length()) {
    throw ReportError("第" + Number(n) + "段没有第" + Number(i) + "个字符，无法" + purpose + "。");
  }
  if (i == para.Length()) return para.markFormat;
  return para.characters[static_cast<std::size_t>(i - 1)].format;
}

void ReportDocument::SuperscriptCharacter(int n, int i) {
  FormatAt(n, i, "设为上标").superscript = true;
}

void ReportDocument::ColorCharacter(int n, int i, std::uint32_t rgb) {
  FormatAt(n, i, "设为红色").color = rgb;
}

void ReportDocument::ColorParagraph(int n, std::uint32_t rgb) {
  (void)paragraph(n);  // throws when it does not exist
  Paragraph& para = paragraphs_[static_cast<std::size_t>(n - 1)];
  for (Character& ch : para.characters) ch.format.color = rgb;
  para.markFormat.color = rgb;
}

std::string PageNumberText(int page, int pages) {
  return kPageNumberBefore + std::to_string(page) + kPageNumberBetween + std::to_string(pages) +
         kPageNumberAfter;
}

void ReportDocument::SetHeaderText(std::string_view utf8) {
  header_.present = true;
  header_.text = std::string(utf8);
}

void ReportDocument::SetHeaderAlignment(Alignment alignment) {
  header_.present = true;
  header_.alignment = alignment;
}

}  // namespace valdoria
