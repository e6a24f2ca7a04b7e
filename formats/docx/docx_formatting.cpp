/*
 * Decides whether one formatting property of a Word document leaves the text drawn as it reads,
 * and names the finding when it does not. The caller keeps the PropertyOwner of each open element
 * and passes the parent's to FormattingFinding, which searches kAllowed by owner and name and lets
 * the matching row's rule read the attributes of the element XmlPull stands on. A property without
 * a row is a finding, so a new harmless one has to be added to the table. Two judgements need more
 * than the element itself and have their own functions: SqueezesLines, whose caller knows whether
 * the paragraph has text, and ThemeFacesAreTextFaces, which needs the theme part. Nothing is
 * remembered between calls.
 */
#include "formats/docx/docx_formatting.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

namespace valdoria {

namespace {

// A4 is 11906 twips wide: an indent beyond it puts the text off the page.
constexpr long kPageTwips = 11906;
// The same in hundredths of a character (w:leftChars, …), a character at most 10.5 pt.
constexpr long kPageHundredthsOfCharacter = 11906 * 100 / 210;
// The units differ by property: w:sz counts half points, while line heights and run spacing count
// twips, twentieths of a point. The same 8 pt is therefore 16 here and 160 in the next constant.
constexpr long kSmallestHalfPoints = 16;     // 8 pt
constexpr long kSmallestLineTwips = 160;     // 8 pt
constexpr long kWidestRunSpacingTwips = 40;  // 2 pt between characters

// Reads the whole text as a decimal integer or gives nullopt: empty text, "12.5", "12pt", a space
// anywhere and a value too large for long all fail. Callers rely on this to tell an unreadable
// value from a real zero.
std::optional<long> Number(std::string_view text) {
  // from_chars takes a leading minus but not a plus, so "+20" has to lose its sign first to read
  // as 20.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Without the check on the end pointer, "100x" would pass as 100, because from_chars stops
  // quietly at the first character it cannot use.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Compares without ASCII case by lowering the first argument only, so the second must already be
// lowercase: "FF0000" matches "ff0000", but the arguments swapped would not match.
bool Lowered(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == y;
         });
}

// An empty value is off here, the opposite of IsOn in the reader, which takes an empty w:val as
// on. The two must not be exchanged: this one serves optional attributes, that one toggle
// elements.
bool On(const XmlPull& xml, std::string_view attribute) {
  const std::string_view value = xml.AttributeValue(attribute);
  return value == "1" || value == "true" || value == "on";
}

using Rule = std::optional<ReadFinding> (*)(const XmlPull&);

// Named faces are judged before theme references, and the order matters. ReadStatementBytes drops
// ThemeFont once the theme's faces prove to be text faces, so an unknown named face reported as
// ThemeFont would vanish with it.
std::optional<ReadFinding> Fonts(const XmlPull& xml) {
  for (const char* attribute : {"ascii", "hAnsi", "eastAsia", "cs"}) {
    const std::string_view face = xml.AttributeValue(attribute);
    if (!face.empty() && !IsTextFace(face)) return ReadFinding::UnknownFont;
  }
  // A theme's face stands in for the face named beside it: judged by the theme's faces
  // (ThemeFacesAreTextFaces), once the theme part is read.
  for (const char* attribute : {"asciiTheme", "hAnsiTheme", "eastAsiaTheme", "cstheme"}) {
    if (!xml.AttributeValue(attribute).empty()) return ReadFinding::ThemeFont;
  }
  return std::nullopt;
}

// Both attributes have to pass. A val of "FF0000" with no theme colour is allowed, while "000000"
// beside a themeColor of "accent1" is a finding, since the theme colour can replace the black that
// val names.
std::optional<ReadFinding> Colour(const XmlPull& xml) {
  const std::string_view value = xml.AttributeValue("val");
  const bool allowed =
      value.empty() || Lowered(value, "auto") || value == "000000" || Lowered(value, "ff0000");
  const std::string_view theme = xml.AttributeValue("themeColor");
  if (!allowed || !(theme.empty() || theme == "text1")) return ReadFinding::Colour;
  return std::nullopt;
}

// A size of 21 half points (10.5 pt) and the limit itself, 16, pass; 15 (7.5 pt) is SmallText. A
// missing or unreadable size is OtherFormatting, because it says nothing about how small the text
// is. There is no upper bound.
std::optional<ReadFinding> Size(const XmlPull& xml) {
  const std::optional<long> halfPoints = Number(xml.AttributeValue("val"));
  if (!halfPoints) return ReadFinding::OtherFormatting;
  if (*halfPoints < kSmallestHalfPoints) return ReadFinding::SmallText;
  return std::nullopt;
}

std::optional<ReadFinding> Scale(const XmlPull& xml) {
  std::string_view value = xml.AttributeValue("val");
  // The scale may be written "100%" or "100"; the sign goes so that Number can read both.
  if (value.ends_with('%')) value.remove_suffix(1);
  // An empty optional never equals 100, so a value Number cannot read falls through to the finding
  // without a test of its own.
  if (value.empty() || Number(value) == 100) return std::nullopt;
  return ReadFinding::Scaled;
}

std::optional<ReadFinding> Position(const XmlPull& xml) {
  const std::string_view value = xml.AttributeValue("val");
  // As in Scale, an unreadable value compares unequal to 0 and is reported; an empty one leaves
  // the text on the baseline.
  if (value.empty() || Number(value) == 0) return std::nullopt;
  return ReadFinding::Raised;
}

// Spacing may widen or tighten the text, so its absolute value is limited: -40 and 40 pass, 41
// does not. Unlike Scale and Position, an empty value is a finding here, since Number gives
// nullopt for it.
std::optional<ReadFinding> RunSpacing(const XmlPull& xml) {
  const std::optional<long> twips = Number(xml.AttributeValue("val"));
  if (!twips || std::labs(*twips) > kWidestRunSpacingTwips) return ReadFinding::Spaced;
  return std::nullopt;
}

std::optional<ReadFinding> VerticalAlignment(const XmlPull& xml) {
  const std::string_view value = xml.AttributeValue("val");
  // Superscript and subscript pass although Position refuses raised text: the writer itself uses
  // vertAlign.
  if (value == "superscript" || value == "subscript" || value == "baseline") return std::nullopt;
  return ReadFinding::OtherFormatting;
}

// Combined characters share one character's space and vert turns them, so either one switched on
// is enough for the finding.
std::optional<ReadFinding> EastAsianLayout(const XmlPull& xml) {
  if (On(xml, "combine") || On(xml, "vert")) return ReadFinding::Combined;
  return std::nullopt;
}

// Allows only a background that cannot be told from plain paper: no pattern, and a fill that is
// absent, automatic or white. A theme fill is refused whatever it names, because its colour is not
// known from this element. The one rule serves runs, paragraphs, tables and cells.
std::optional<ReadFinding> Shading(const XmlPull& xml) {
  const std::string_view pattern = xml.AttributeValue("val");
  const std::string_view fill = xml.AttributeValue("fill");
  const bool clear = pattern.empty() || pattern == "clear" || pattern == "nil";
  const bool noFill = fill.empty() || Lowered(fill, "auto") || Lowered(fill, "ffffff");
  if (!clear || !noFill || !xml.AttributeValue("themeFill").empty()) return ReadFinding::Shading;
  return std::nullopt;
}

std::optional<ReadFinding> Highlight(const XmlPull& xml) {
  // Only an explicit "none" passes; an empty value is reported like a colour.
  if (xml.AttributeValue("val") == "none") return std::nullopt;
  return ReadFinding::Shading;
}

// An indent can be given in twips or in hundredths of a character, and an element may carry both,
// so both sets are checked. Absent attributes are skipped, but one that is present and unreadable
// is a finding.
std::optional<ReadFinding> Indent(const XmlPull& xml) {
  for (const char* attribute : {"left", "right", "start", "end", "hanging", "firstLine"}) {
    const std::string_view value = xml.AttributeValue(attribute);
    if (value.empty()) continue;
    const std::optional<long> twips = Number(value);
    // Negative indents count by their size, as they can push text off the other edge: 720 and -720
    // pass, 12000 and -12000 do not.
    if (!twips || std::labs(*twips) > kPageTwips) return ReadFinding::Indent;
  }
  for (const char* attribute :
       {"leftChars", "rightChars", "startChars", "endChars", "hangingChars", "firstLineChars"}) {
    const std::string_view value = xml.AttributeValue(attribute);
    if (value.empty()) continue;
    const std::optional<long> hundredths = Number(value);
    // The limit works out at 5669 hundredths, about 56 characters of 10.5 pt across the page.
    if (!hundredths || std::labs(*hundredths) > kPageHundredthsOfCharacter) {
      return ReadFinding::Indent;
    }
  }
  return std::nullopt;
}

// Here an empty width is a finding, where Indent skips an empty attribute: the value is the only
// one this rule reads.
std::optional<ReadFinding> TableIndent(const XmlPull& xml) {
  const std::optional<long> twips = Number(xml.AttributeValue("w"));
  if (!twips || std::labs(*twips) > kPageTwips) return ReadFinding::Indent;
  return std::nullopt;
}

std::optional<ReadFinding> RowHeight(const XmlPull& xml) {
  // At least this high, as the writer writes it; an exact height cuts the row's text.
  if (xml.AttributeValue("hRule") == "exact") return ReadFinding::TableLayout;
  // A minimum height, or no rule at all, lets the row grow with its text.
  return std::nullopt;
}

// Rule is a plain function pointer and cannot carry a value, so each fixed finding needs a small
// function of its own below. For those the element's presence decides, whatever its attributes
// say.
std::optional<ReadFinding> Always(ReadFinding finding) {
  return finding;
}
std::optional<ReadFinding> FrameFinding(const XmlPull&) {
  return Always(ReadFinding::Frame);
}
std::optional<ReadFinding> LayoutFinding(const XmlPull&) {
  return Always(ReadFinding::TableLayout);
}
std::optional<ReadFinding> HiddenFinding(const XmlPull&) {
  return Always(ReadFinding::HiddenText);
}
std::optional<ReadFinding> ScaledFinding(const XmlPull&) {
  return Always(ReadFinding::Scaled);
}

// The page: A4 as the writer writes it, either way up, give or take a paper size; a page of
// another size moves or cuts the text.
std::optional<ReadFinding> PageSize(const XmlPull& xml) {
  constexpr long kSmallest = 8000;  // about A5's narrow side
  constexpr long kLargest = 24000;  // about A3's long side
  for (const char* attribute : {"w", "h"}) {
    const std::optional<long> twips = Number(xml.AttributeValue(attribute));
    // Both sides share one range, which is what lets the page lie either way up: 11906 by 16838
    // and 16838 by 11906 both pass. A missing side is a finding, as the size is then unknown.
    if (!twips || *twips < kSmallest || *twips > kLargest) return ReadFinding::PageLayout;
  }
  return std::nullopt;
}

// Margins within a quarter of the page's long side: the text stays on the page.
std::optional<ReadFinding> PageMargins(const XmlPull& xml) {
  // Integer division gives 4209 twips, about 7.4 cm. A margin of 4209 passes and 4210 does not,
  // and a negative one is held to the same size.
  constexpr long kWidest = 16838 / 4;
  for (const char* attribute : {"top", "right", "bottom", "left", "header", "footer", "gutter"}) {
    const std::string_view value = xml.AttributeValue(attribute);
    if (value.empty()) continue;
    const std::optional<long> twips = Number(value);
    if (!twips || std::labs(*twips) > kWidest) return ReadFinding::PageLayout;
  }
  return std::nullopt;
}

std::optional<ReadFinding> SectionDirection(const XmlPull& xml) {
  const std::string_view value = xml.AttributeValue("val");
  // Both spellings mean lines running left to right, stacked from the top; an empty value is
  // reported with the other directions.
  if (value == "lrTb" || value == "tb") return std::nullopt;
  return ReadFinding::TextDirection;
}

// One row of the table. Owner and name form the key together, because the same name means
// different things in different places: "spacing" is the gap between characters in a run, judged
// by RunSpacing, but line and paragraph spacing in a paragraph.
struct Allowed {
  PropertyOwner owner;
  std::string_view name;
  Rule rule;  // nullptr: allowed whatever its value
};

// Every property a statement's runs, paragraphs and tables may carry. Those the reader judges
// elsewhere (hidden text, direction, numbering, styles, revisions) are allowed here.
constexpr Allowed kAllowed[] = {
    // Runs: the writer's rFonts, b, i, color, sz, szCs, u, vertAlign, lang; a re-save's
    // complex-script twins, proofing, kerning and grid; what the reader judges elsewhere.
    {PropertyOwner::Run, "rStyle", nullptr},
    {PropertyOwner::Run, "rFonts", Fonts},
    {PropertyOwner::Run, "b", nullptr},
    {PropertyOwner::Run, "bCs", nullptr},
    {PropertyOwner::Run, "i", nullptr},
    {PropertyOwner::Run, "iCs", nullptr},
    {PropertyOwner::Run, "color", Colour},
    {PropertyOwner::Run, "sz", Size},
    {PropertyOwner::Run, "szCs", Size},
    {PropertyOwner::Run, "u", nullptr},
    {PropertyOwner::Run, "vertAlign", VerticalAlignment},
    {PropertyOwner::Run, "lang", nullptr},
    {PropertyOwner::Run, "noProof", nullptr},
    {PropertyOwner::Run, "kern", nullptr},
    {PropertyOwner::Run, "snapToGrid", nullptr},
    {PropertyOwner::Run, "cs", nullptr},
    {PropertyOwner::Run, "w", Scale},
    {PropertyOwner::Run, "position", Position},
    {PropertyOwner::Run, "spacing", RunSpacing},
    {PropertyOwner::Run, "eastAsianLayout", EastAsianLayout},
    {PropertyOwner::Run, "shd", Shading},
    {PropertyOwner::Run, "highlight", Highlight},
    {PropertyOwner::Run, "fitText", ScaledFinding},
    {PropertyOwner::Run, "webHidden", HiddenFinding},
    {PropertyOwner::Run, "vanish", nullptr},
    {PropertyOwner::Run, "specVanish", nullptr},
    {PropertyOwner::Run, "rtl", nullptr},
    {PropertyOwner::Run, "rPrChange", nullptr},
    // Paragraphs: the writer's keepNext, spacing and jc; what a re-save adds.
    {PropertyOwner::Paragraph, "pStyle", nullptr},
    {PropertyOwner::Paragraph, "keepNext", nullptr},
    {PropertyOwner::Paragraph, "keepLines", nullptr},
    {PropertyOwner::Paragraph, "pageBreakBefore", nullptr},
    {PropertyOwner::Paragraph, "widowControl", nullptr},
    {PropertyOwner::Paragraph, "suppressLineNumbers", nullptr},
    {PropertyOwner::Paragraph, "suppressAutoHyphens", nullptr},
    {PropertyOwner::Paragraph, "kinsoku", nullptr},
    {PropertyOwner::Paragraph, "wordWrap", nullptr},
    {PropertyOwner::Paragraph, "overflowPunct", nullptr},
    {PropertyOwner::Paragraph, "topLinePunct", nullptr},
    {PropertyOwner::Paragraph, "autoSpaceDE", nullptr},
    {PropertyOwner::Paragraph, "autoSpaceDN", nullptr},
    {PropertyOwner::Paragraph, "adjustRightInd", nullptr},
    {PropertyOwner::Paragraph, "snapToGrid", nullptr},
    {PropertyOwner::Paragraph, "spacing", nullptr},  // line heights: SqueezesLines
    {PropertyOwner::Paragraph, "ind", Indent},
    {PropertyOwner::Paragraph, "contextualSpacing", nullptr},
    {PropertyOwner::Paragraph, "jc", nullptr},
    {PropertyOwner::Paragraph, "textAlignment", nullptr},
    {PropertyOwner::Paragraph, "outlineLvl", nullptr},
    {PropertyOwner::Paragraph, "tabs", nullptr},
    {PropertyOwner::Paragraph, "divId", nullptr},
    {PropertyOwner::Paragraph, "cnfStyle", nullptr},
    {PropertyOwner::Paragraph, "rPr", nullptr},
    {PropertyOwner::Paragraph, "sectPr", nullptr},
    {PropertyOwner::Paragraph, "pPrChange", nullptr},
    {PropertyOwner::Paragraph, "numPr", nullptr},
    {PropertyOwner::Paragraph, "bidi", nullptr},
    {PropertyOwner::Paragraph, "shd", Shading},
    {PropertyOwner::Paragraph, "framePr", FrameFinding},
    // The signing table: tblW, tblBorders, tblLayout; rows at least trHeight high; cells with
    // tcW and vAlign; what a re-save adds (a style, its look, cell margins, an indent).
    {PropertyOwner::Table, "tblStyle", nullptr},
    {PropertyOwner::Table, "tblW", nullptr},
    {PropertyOwner::Table, "jc", nullptr},
    {PropertyOwner::Table, "tblInd", TableIndent},
    {PropertyOwner::Table, "tblBorders", nullptr},
    {PropertyOwner::Table, "tblLayout", nullptr},
    {PropertyOwner::Table, "tblCellMar", nullptr},
    {PropertyOwner::Table, "tblLook", nullptr},
    {PropertyOwner::Table, "shd", Shading},
    {PropertyOwner::Table, "tblpPr", FrameFinding},
    {PropertyOwner::Table, "tblPrChange", nullptr},
    {PropertyOwner::Row, "trHeight", RowHeight},
    {PropertyOwner::Row, "cantSplit", nullptr},
    {PropertyOwner::Row, "tblHeader", nullptr},
    {PropertyOwner::Row, "jc", nullptr},
    {PropertyOwner::Row, "cnfStyle", nullptr},
    {PropertyOwner::Row, "hidden", HiddenFinding},
    {PropertyOwner::Row, "trPrChange", nullptr},
    {PropertyOwner::Row, "ins", nullptr},
    {PropertyOwner::Row, "del", nullptr},
    {PropertyOwner::Cell, "tcW", nullptr},
    {PropertyOwner::Cell, "vAlign", nullptr},
    {PropertyOwner::Cell, "tcBorders", nullptr},
    {PropertyOwner::Cell, "tcMar", nullptr},
    {PropertyOwner::Cell, "noWrap", nullptr},
    {PropertyOwner::Cell, "cnfStyle", nullptr},
    {PropertyOwner::Cell, "shd", Shading},
    {PropertyOwner::Cell, "gridSpan", LayoutFinding},
    {PropertyOwner::Cell, "vMerge", LayoutFinding},
    {PropertyOwner::Cell, "hMerge", LayoutFinding},
    {PropertyOwner::Cell, "tcFitText", ScaledFinding},
    {PropertyOwner::Cell, "tcPrChange", nullptr},
    {PropertyOwner::Cell, "cellIns", nullptr},
    {PropertyOwner::Cell, "cellDel", nullptr},
    {PropertyOwner::Cell, "cellMerge", nullptr},
    // The section: the writer's headerReference, pgSz and pgMar; what a re-save adds.
    {PropertyOwner::Section, "headerReference", nullptr},
    {PropertyOwner::Section, "footerReference", nullptr},
    {PropertyOwner::Section, "type", nullptr},
    {PropertyOwner::Section, "pgSz", PageSize},
    {PropertyOwner::Section, "pgMar", PageMargins},
    {PropertyOwner::Section, "pgNumType", nullptr},
    {PropertyOwner::Section, "formProt", nullptr},
    {PropertyOwner::Section, "textDirection", SectionDirection},
    {PropertyOwner::Section, "docGrid", nullptr},
    {PropertyOwner::Section, "cols", nullptr},
    {PropertyOwner::Section, "titlePg", nullptr},
    {PropertyOwner::Section, "vAlign", nullptr},
    {PropertyOwner::Section, "bidi", nullptr},
    {PropertyOwner::Section, "rtlGutter", nullptr},
    {PropertyOwner::Section, "noEndnote", nullptr},
    {PropertyOwner::Section, "paperSrc", nullptr},
    {PropertyOwner::Section, "printerSettings", nullptr},
    {PropertyOwner::Section, "footnotePr", nullptr},
    {PropertyOwner::Section, "endnotePr", nullptr},
    {PropertyOwner::Section, "sectPrChange", nullptr},
};

// Elements of other namespaces a word processor adds to run properties without changing
// what is drawn (Word's typographic features of OpenType faces).
constexpr std::string_view kAllowedForeignRunProperties[] = {"ligatures", "numForm", "numSpacing",
                                                             "stylisticSets", "cntxtAlts"};

// Text faces: the writer's (宋体 and 楷体_GB2312), the faces Word, WPS and LibreOffice put in
// for Chinese and Latin text when they re-save, each under its Chinese and its English name.
constexpr std::string_view kTextFaces[] = {"宋体",
                                           "楷体_GB2312",
                                           "楷体",
                                           "仿宋",
                                           "仿宋_GB2312",
                                           "黑体",
                                           "新宋体",
                                           "微软雅黑",
                                           "等线",
                                           "SimSun",
                                           "NSimSun",
                                           "KaiTi",
                                           "KaiTi_GB2312",
                                           "FangSong",
                                           "FangSong_GB2312",
                                           "SimHei",
                                           "Microsoft YaHei",
                                           "DengXian",
                                           "Times New Roman",
                                           "Arial",
                                           "Calibri",
                                           "Cambria",
                                           "Calibri Light",
                                           "Liberation Serif",
                                           "Liberation Sans",
                                           "DejaVu Sans",
                                           "DejaVu Serif",
                                           "AR PL UKai CN",
                                           "AR PL UMing CN",
                                           "Noto Sans CJK SC",
                                           "Noto Serif CJK SC",
                                           "Source Han Sans SC",
                                           "Source Han Serif SC",
                                           "WenQuanYi Zen Hei",
                                           "WenQuanYi Micro Hei",
                                           "Droid Sans Fallback",
                                           "Lohit Devanagari"};

}  // namespace

// Looks at the local name only, so callers first check that the element is in a Word namespace and
// record None otherwise. None also switches judgement off for an element's children: the tab stops
// inside w:tabs are not looked up, while a w:rPr inside w:pPr has its children judged as run
// properties.
PropertyOwner PropertyOwnerOf(std::string_view name) {
  if (name == "rPr") return PropertyOwner::Run;
  if (name == "pPr") return PropertyOwner::Paragraph;
  if (name == "tblPr") return PropertyOwner::Table;
  if (name == "trPr") return PropertyOwner::Row;
  if (name == "tcPr") return PropertyOwner::Cell;
  if (name == "sectPr") return PropertyOwner::Section;
  return PropertyOwner::None;
}

std::optional<ReadFinding> FormattingFinding(PropertyOwner owner, bool word, std::string_view name,
                                             const XmlPull& xml) {
  // Ordinary content, such as a run inside a paragraph, arrives here with None and has to pass, or
  // every document would be full of findings.
  if (owner == PropertyOwner::None) return std::nullopt;
  if (!word) {
    const bool allowed =
        owner == PropertyOwner::Run &&
        std::find(std::begin(kAllowedForeignRunProperties), std::end(kAllowedForeignRunProperties),
                  name) != std::end(kAllowedForeignRunProperties);
    // The optional is spelled out because nullopt and a bare ReadFinding have no common type for
    // the conditional operator.
    return allowed ? std::nullopt : std::optional<ReadFinding>(ReadFinding::OtherFormatting);
  }
  for (const Allowed& allowed : kAllowed) {
    if (allowed.owner == owner && allowed.name == name) {
      // The first matching row settles the matter, so a second row with the same owner and name
      // would never be reached.
      return allowed.rule == nullptr ? std::nullopt : allowed.rule(xml);
    }
  }
  return ReadFinding::OtherFormatting;
}

bool SqueezesLines(const XmlPull& xml) {
  const std::string_view rule = xml.AttributeValue("lineRule");
  if (rule != "exact") return false;
  const std::optional<long> twips = Number(xml.AttributeValue("line"));
  return !twips || std::labs(*twips) < kSmallestLineTwips;
}

// The comparison is exact, case included, so "simsun" is not found though "SimSun" is. An empty
// name is not a text face either; both callers in this file test for empty before asking.
bool IsTextFace(std::string_view name) {
  return std::find(std::begin(kTextFaces), std::end(kTextFaces), name) != std::end(kTextFaces);
}

// Walks the theme with a depth counter and stops at the first face that is not a text face. The
// reader calls it only after some run or style gave ThemeFont, and wraps it in ReadXml so that
// refused XML refuses the file.
bool ThemeFacesAreTextFaces(std::string_view themeXml) {
  constexpr std::string_view kDrawing = "http://schemas.openxmlformats.org/drawingml/2006/main";
  constexpr std::string_view kStrictDrawing = "http://purl.oclc.org/ooxml/drawingml/main";
  XmlPull xml(themeXml);
  int inScheme = 0;  // depth inside a:majorFont or a:minorFont
  bool sawScheme = false;
  for (XmlPull::Token token = xml.Next(); token != XmlPull::Token::EndDocument;
       token = xml.Next()) {
    // The theme may be saved in the transitional or the strict form, which differ in namespace.
    const bool drawing = xml.namespaceUri() == kDrawing || xml.namespaceUri() == kStrictDrawing;
    if (token == XmlPull::Token::StartElement) {
      // The count goes up before the element is examined, so a face directly inside a font group
      // is seen at 2. For majorFont holding one latin the counter runs 1, 2, back to 1 and then 0;
      // anything nested deeper reaches 3 and is not judged.
      if (inScheme > 0) ++inScheme;
      if (drawing && (xml.name() == "majorFont" || xml.name() == "minorFont")) {
        inScheme = 1;
        sawScheme = true;
      } else if (inScheme == 2 && drawing) {
        // a:latin, a:ea, a:cs: the script-neutral faces; a:font: one script's face (the Han
        // faces those of Chinese text, every other one for text in that script).
        const std::string_view face = xml.AttributeValue("typeface");
        // An empty typeface names no face and passes; themes commonly leave the East Asian and
        // complex-script entries empty.
        if (!face.empty() && !IsTextFace(face)) return false;
      }
    } else if (token == XmlPull::Token::EndElement && inScheme > 0) {
      --inScheme;
    }
  }
  // With no font group found there is nothing to vouch for the theme's faces, so the ThemeFont
  // finding stands.
  return sawScheme;
}

}  // namespace valdoria
