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
//     <reliefConditions rate="mass-flow" steamDensity="IAPWS-IF97">    (format 2, when stated)
//       <condition name="relief-rate">5000</condition>…</reliefConditions>
//     <variables><variable name="c" kind="Text">356.1</variable>…</variables>
//     <valve do="32" DN="50"/>                       (or <valve outOfRange="true"/>)
//     <notes><note code="…" input="…">…</note></notes>
//     <project><field name="project">…</field>…</project>   (format 2, only when any is typed)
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

#include "calc/numbers/calc_value.h"
#include "calc/relief/media.h"
#include "calc/relief/relief_conditions.h"
#include "calc/relief/valve_sizes.h"
#include "calc/review/review.h"
#include "case/kinds/window_kind.h"
#include "case/project_data.h"
#include "case/substance_pick.h"
#include "document/report_document.h"
#include "document/statement_format.h"
#include "document/visible_text.h"
#include "formats/shared/package.h"
#include "formats/statement_file.h"
#include "statements/case_note.h"

namespace valdoria {

// The format of a case with every new input at its default: exactly what earlier versions wrote.
inline constexpr int kCaseFormat = 1;
// The newest format this version writes and reads (RecordFormat picks the one a case needs).
inline constexpr int kNewestCaseFormat = 2;

// The program's version, as the case records it ("2.2.0").
std::string ProgramVersion();

// Whether `version` ("2.0.0", as a case records it) is a release before major.minor; a text
// that is not major.minor.patch is none (a case of this version, or of a build of its own).
bool VersionBefore(std::string_view version, int major, int minor);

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

// Relief conditions: the texts of the window's group as typed (fillSteamDensity is not
// recorded), and whether the steam-density box held ρ″(Pd) filled in from IAPWS-IF97.
struct CaseReliefConditions {
  ReliefConditions conditions;
  bool steamDensityFromIf97 = false;

  bool operator==(const CaseReliefConditions&) const = default;
};
// What a record carries of a case's conditions: nullopt when every text is empty, the rate is
// calculated and nothing was filled, so that such a case writes exactly format 1.
std::optional<CaseReliefConditions> RecordedReliefConditions(const ReliefConditions& conditions,
                                                             bool steamDensityFromIf97 = false);

struct StatementCase : EmbeddedCase {
  int format = 1;              // the format read; a case is written in RecordFormat
  std::string programVersion;  // the version that wrote the statement
  std::string time;            // when it was written, ISO 8601 UTC ("2026-12-22T04:10:00Z")
  CaseWindow window = CaseWindow::Gas;
  int mediumIndex = kMediumNone;   // gas window: MediumIndex
  std::array<bool, 6> options{};   // liquefied window: Option1–Option6 selected
  std::vector<NamedText> boxes;    // input boxes in window order (gas: Combo1's text too)
  std::vector<NamedText> results;  // result boxes, as shown
  // Relief conditions; nullopt: every condition blank and no box filled (format 1).
  std::optional<CaseReliefConditions> reliefConditions;
  std::vector<CaseVariable> variables;     // module variables in declaration order
  std::optional<StandardValveSize> valve;  // the recommended valve; nullopt: out of range
  std::vector<CaseNote> notes;
  std::string visibleTextSha256;  // lowercase hex of the canonical visible text
  // Media library: <substance key="…"><box name="Text10" state="filled|typed"/>…</substance>,
  // written only when a medium was picked.
  SubstancePick substance;
  // Project data: <project><field name="tag">…</field>…</project>, only when a field holds
  // any text (format 2).
  ProjectData project;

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

// The format a case is written in: 1 while it holds only what the first version recorded, else
// the format of the newest element it carries.
int RecordFormat(const StatementCase& c);

// A record of the given window made now by this program, its boxes still to be filled (see
// GasRecord and LiquefiedRecord).
StatementCase NewRecord(CaseWindow window, std::vector<CaseNote> notes);

// The format a case is written in: 1 unless it carries an element of a later format.
int RecordFormat(const StatementCase& c);

// --- the package parts ---------------------------------------------------------------------

// The case as a statement file carries it: with the statement's time (UTC) and the SHA-256
// of the document's visible text.
StatementCase CaseAsWritten(const StatementCase& c, const ReportDocument& document,
                            std::chrono::system_clock::time_point created);

// The format a case is written in: 1 with every new input at its default, so such a case is
// written exactly as before; 2 when it carries an element introduced since.
int RecordFormat(const StatementCase& c);

// The case as XML (customXml/item1.xml).
std::string CaseXml(const StatementCase& c);
// customXml/item1.xml, customXml/itemProps1.xml and customXml/_rels/item1.xml.rels. The
// main document relates to the first with kCustomXmlRelationshipType.
std::vector<CasePackagePart> CaseParts(const StatementCase& c);

// Reads a case part with the statement reader's XML reader, which refuses a DOCTYPE and
// entities. CaseFormatError when the XML is not a case of the namespace, is damaged (an element
// of the case, or an entry of one of its lists, given twice included), or is of a newer format.
StatementCase ParseCaseXml(std::string_view xml);

}  // namespace valdoria
