// The case a statement carries: everything the statement was made from, inside the statement
// file, so that the file can be verified against this version's calculation and reopened in
// its window.
//
// The case is a custom XML part of the package (customXml/item1.xml with its properties part
// customXml/itemProps1.xml, related from the main document), in the namespace
// urn:valdoria:case:1. Word and LibreOffice keep such parts when they re-save a document.
//
//   <case xmlns="urn:valdoria:case:1" format="1">
//     <program version="2.0.0"/>
//     <time>2026-12-22T04:10:00Z</time>
//     <window name="gas" medium="2"/>              (liquefied: <window name="liquefied"/>)
//     <options><option name="Option1" selected="false"/>…</options>      (liquefied only)
//     <boxes><box name="Text1">1.6</box>…</boxes>   every input box, hidden ones included
//     <results><box name="Text6">1534.249</box>…</results>   as the result boxes showed them
//     <variables><variable name="c" kind="Text">356.1</variable>…</variables>
//     <valve do="32" DN="50"/>                       (or <valve outOfRange="true"/>)
//     <notes><note code="…" input="…">…</note></notes>
//     <visibleText algorithm="SHA-256">…hex…</visibleText>
//   </case>
//
// Texts are kept exactly: a text that is not valid UTF-8, or holds a character XML 1.0 cannot
// carry (control characters, U+FFFE, U+FFFF) or a carriage return (which XML parsers turn into
// a line feed), is written as base64 of its UTF-8 bytes with encoding="base64".
//
// The visible text is what a reader of the statement sees, paragraph by paragraph: see
// CanonicalVisibleText for the exact form that the SHA-256 covers.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc_value.h"
#include "calc/fire_exposure.h"
#include "calc/gas_relief.h"
#include "calc/review.h"
#include "calc/valve_sizes.h"
#include "document/report_document.h"
#include "document/statement_format.h"
#include "document/visible_text.h"
#include "formats/docx_reader.h"
#include "formats/package.h"

namespace valdoria {

inline constexpr int kCaseFormat = 1;  // the format this version writes and reads

// The program's version, as the case records it ("2.0.0").
std::string ProgramVersion();

enum class CaseWindow { Gas, Liquefied };

struct NamedText {
  std::string name;  // control name: "Text1", "Combo1"
  std::string text;  // exactly as the control held it

  bool operator==(const NamedText&) const = default;
};

struct CaseVariable {
  std::string name;  // the module variable's own name: "pd", "ρ1", "Xz"
  CalcValue value;

  bool operator==(const CaseVariable&) const = default;
};

// A review note as the statement showed it (calc/review.h).
using CaseNote = ReviewNote;

struct StatementCase : EmbeddedCase {
  int format = kCaseFormat;
  std::string programVersion;  // the version that wrote the statement
  std::string time;            // when it was written, ISO 8601 UTC ("2026-12-22T04:10:00Z")
  CaseWindow window = CaseWindow::Gas;
  int mediumIndex = kMediumNone;           // gas window: MediumIndex
  std::array<bool, 6> options{};           // liquefied window: Option1–Option6 selected
  std::vector<NamedText> boxes;            // input boxes in window order (gas: Combo1's text too)
  std::vector<NamedText> results;          // result boxes, as shown
  std::vector<CaseVariable> variables;     // module variables in declaration order
  std::optional<StandardValveSize> valve;  // the recommended valve; nullopt: out of range
  std::vector<CaseNote> notes;
  std::string visibleTextSha256;  // lowercase hex of the canonical visible text

  // The text of a box or result box by control name; "" when the case has none.
  std::string Box(std::string_view name) const;
  std::string Result(std::string_view name) const;
  const CalcValue* Variable(std::string_view name) const;

  // The case XML as a statement file carries it (CaseAsWritten, then CaseXml).
  std::string XmlFor(const ReportDocument& document,
                     std::chrono::system_clock::time_point created) const override;

  bool operator==(const StatementCase&) const = default;
};

// A case part that cannot be read: not in the case namespace, damaged, or of a newer format.
// what() is a sentence for the user.
class CaseFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// --- the windows' cases ------------------------------------------------------------------

// The gas window as it stood when its statement was made. comboText: the list's edit text;
// notes: the review notes the statement shows.
StatementCase MakeGasCase(int mediumIndex, const std::string& comboText, const GasBoxes& boxes,
                          const std::string& text6, const std::string& text7,
                          const std::string& text8, const GasVariables& vars,
                          std::vector<CaseNote> notes = {});
// The liquefied-gas window likewise; options are Option1–Option6 selected.
StatementCase MakeLiquefiedCase(const std::array<bool, 6>& options, const LiquefiedBoxes& boxes,
                                const std::string& text13, const std::string& text14,
                                const std::string& text15, const LiquefiedVariables& vars,
                                std::vector<CaseNote> notes = {});

// The input boxes and the module variables of a case, back in the calculation's types.
GasBoxes GasBoxesOf(const StatementCase& c);
GasVariables GasVariablesOf(const StatementCase& c);
LiquefiedBoxes LiquefiedBoxesOf(const StatementCase& c);
LiquefiedVariables LiquefiedVariablesOf(const StatementCase& c);
// What the calculation reads of the option buttons the case records.
LiquefiedChoices LiquefiedChoicesOf(const StatementCase& c);
// The option buttons Option1–Option6 as the window shows the choices.
std::array<bool, 6> OptionStates(const LiquefiedChoices& choices);

// Names of the boxes as the case lists them.
inline constexpr std::array<const char*, 10> kGasCaseBoxes = {
    "Combo1", "Text1", "Text2", "Text3", "Text4", "Text5", "Text9", "Text10", "Text11", "Text12"};
inline constexpr std::array<const char*, 3> kGasResultBoxes = {"Text6", "Text7", "Text8"};
inline constexpr std::array<const char*, 3> kLiquefiedResultBoxes = {"Text13", "Text14", "Text15"};

// The text of Combo1's entry for a MediumIndex ("空气", …); "" for none.
std::string GasMediumItemText(int mediumIndex);

// The caption a result box has in its window ("安全泄放量Ws"), or the name itself.
std::string ResultCaption(std::string_view box);

// --- the package parts ---------------------------------------------------------------------

// The case as a statement file carries it: with the statement's time (UTC) and the SHA-256
// of the document's visible text.
StatementCase CaseAsWritten(const StatementCase& c, const ReportDocument& document,
                            std::chrono::system_clock::time_point created);

// The case as XML (customXml/item1.xml).
std::string CaseXml(const StatementCase& c);
// customXml/item1.xml, customXml/itemProps1.xml and customXml/_rels/item1.xml.rels. The
// main document relates to the first with kCustomXmlRelationshipType.
std::vector<CasePackagePart> CaseParts(const StatementCase& c);

// Reads a case part. The reader refuses a DOCTYPE and entity references. CaseFormatError when
// the XML is not a case of the namespace, is damaged, or is of a newer format.
StatementCase ParseCaseXml(std::string_view xml);
// Whether the XML's root element is a case (of any format); false for anything unreadable.
bool IsCaseXml(std::string_view xml);

// The case of a statement file: StatementReadError when the file cannot be read or holds no
// case ("不是Valdoria计算书"), CaseFormatError when the case is damaged or newer.
StatementCase ReadStatementCase(const std::string& pathUtf8);

}  // namespace valdoria
