// The formatting a statement's runs, paragraphs and tables may carry: what the writer writes
// and what Word, WPS and LibreOffice add when they re-save without changing what is drawn.
// Every property element is looked up in one table by the properties it belongs to and its
// name; one that is not there, or whose value changes what is drawn (a size below 8 pt, a
// scale, a raised or lowered position, wide spacing, combined characters, a colour other than
// black and the writer's red, shading, a frame, an indent beyond the page, a row of fixed
// height, merged cells, a face that is not a text face), is a finding.
#pragma once

#include <optional>
#include <string_view>

#include "formats/shared/statement_contents.h"
#include "formats/shared/xml_pull.h"

namespace valdoria {

// The properties element a property belongs to.
enum class PropertyOwner {
  None,       // not a properties element the table covers
  Run,        // w:rPr (of a run, a paragraph mark or a style)
  Paragraph,  // w:pPr
  Table,      // w:tblPr
  Row,        // w:trPr
  Cell,       // w:tcPr
  Section,    // w:sectPr: the page
};

// The owner a properties element's local name stands for ("rPr" → Run, …).
PropertyOwner PropertyOwnerOf(std::string_view name);

// What a property element (a Word element under `owner`, or one of another namespace when
// `word` is false) does to what is drawn: nullopt when it is allowed.
std::optional<ReadFinding> FormattingFinding(PropertyOwner owner, bool word, std::string_view name,
                                             const XmlPull& xml);

// A paragraph's w:spacing whose exact line height is below 8 pt: its text would be
// cut to a sliver. The writer writes one only on an empty paragraph after a table.
bool SqueezesLines(const XmlPull& xml);

// Whether a face named in w:rFonts draws text as text: the writer's faces and the text faces
// a word processor puts in when it re-saves.
bool IsTextFace(std::string_view name);

// Whether every face a theme part's font scheme names (the major and minor fonts' Latin, East
// Asian and complex-script faces and each script's face) is empty or a text face: then a run
// that takes its face from the theme draws text as text. false for a theme without a font
// scheme. XmlPullError when the XML is refused.
bool ThemeFacesAreTextFaces(std::string_view themeXml);

}  // namespace valdoria
