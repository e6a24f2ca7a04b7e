// What a reader of a statement sees, and the digest a statement's case keeps of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/report_document.h"

namespace valdoria {

// What a reader of a statement sees: the body's paragraphs in order, and the page header's.
// A table's rows are paragraphs among them, each its cells' texts joined by tabs.
struct VisibleText {
  std::vector<std::string> paragraphs;  // UTF-8; a tab is U+0009
  std::vector<std::string> header;

  bool operator==(const VisibleText&) const = default;
};

// The visible text of a document exactly as the .docx writer writes it (characters a file
// cannot carry are left out, as the writer leaves them out).
VisibleText VisibleTextOf(const ReportDocument& document);

// The text the SHA-256 covers: each body paragraph's text followed by U+000A, in order, with
// the trailing empty paragraphs left out (a word processor may add or drop the empty last
// paragraph); then U+000C; then each header paragraph's text followed by U+000A, trailing
// empty ones left out likewise. UTF-8, no other normalisation.
std::string CanonicalVisibleText(const VisibleText& text);

// Lowercase hex SHA-256 of the bytes.
std::string Sha256Hex(std::string_view bytes);

}  // namespace valdoria
