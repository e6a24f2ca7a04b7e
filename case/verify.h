// Whether a statement still says what its case computes, for valdoria-calc verify and for a
// window that reopens a statement.
//
// The case a statement carries is recomputed with this version's calculation, starting from the
// module variables it records (so a branch that leaves a variable alone leaves it as the
// window had it). Then two comparisons, value by value:
//   (a) the recomputed result boxes and module variables with the ones the case records;
//   (b) the statement's visible text, paragraph by paragraph, with the statement this version
//       makes of the recomputed case (text, not XML: a word processor that re-saves the file
//       and keeps the paragraphs' text keeps it consistent);
//   (c) for a PDF, whose text is not read: what its pages draw, with what this program's PDF
//       writer draws of the statement of the recomputed case (formats/statement_contents.h,
//       PdfDrawing). Any page that differs, an update appended to the file, a second embedded
//       file or catalog is inconsistent. Where the pages cannot be redrawn as they were drawn
//       (fonts of another machine, another PDF writer, another version's layout, no writer at
//       hand) the verdict is unreadable with the reason, never consistent.
// A SHA-256 of the visible text, written into the case with the statement, tells whether the
// text was edited after it was written. Together they tell the causes apart: a value edited by
// hand, boxes changed after the calculation (the case's own review note), a result box typed
// over, a statement made before any calculation, another version that computes differently.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "case/statement_case.h"
#include "formats/statement_file.h"

namespace valdoria {

enum class Verdict { Consistent = 0, Inconsistent = 1, Unreadable = 2 };  // = exit status

enum class VerifyCause {
  EditedText,           // the visible text differs from what was written: edited by hand
  BoxesChanged,         // the boxes differed from the last calculation's inputs (case's note)
  EditedResult,         // a result box was typed over after the calculation
  NotComputed,          // the statement was made before any calculation
  OtherVersion,         // written by another version, which computes or words differently
  ComputesDifferently,  // the recorded results are not what the recorded inputs give
  CalculationStopped,   // the recorded inputs stop the calculation
  PdfUpdated,           // a PDF with updates appended, or with more than one catalog
  PdfEmbeddedFiles,     // a PDF that embeds more files than its case
  PagesDiffer,          // a PDF's pages draw otherwise than this program draws its case
};

struct VerifyDifference {
  int paragraph = 0;        // 1-based paragraph of the statement; 0: a box or a variable
  std::string quantity;     // "安全泄放量Ws", "变量pd", "页眉", …
  std::string inStatement;  // as the statement (or its case) has it
  std::string computed;     // as this version computes it from the inputs
  std::string message;  // the line shown: "第13段 安全泄放量Ws：计算书中为…，按输入计算为…"
};

// What the verdict was reached on, for a person to hold against the statement: the case's
// window, medium, results (each with its caption and unit, as the case records them) and the
// recommended valve.
struct VerifyChecked {
  struct Result {
    std::string id;       // "reliefRate", …
    std::string caption;  // "安全泄放量Ws"
    std::string text;     // as the case records it; "" empty
    std::string unit;     // "kg/h"
  };
  std::string window;  // "gas", …
  std::string medium;  // the list's text, else the substance picked; "" none
  std::vector<Result> results;
  std::optional<StandardValveSize> valve;  // nullopt: none recommended
};

struct VerifyReport {
  Verdict verdict = Verdict::Unreadable;
  std::string reason;  // Unreadable: why; Inconsistent: the causes in words
  // Unreadable because the file is an encrypted PDF: a verdict of its own, reason
  // kEncryptedPdfText.
  bool encrypted = false;
  std::vector<VerifyCause> causes;
  // What the reader found that a word processor shows otherwise than as read (hidden text,
  // revisions, …): each makes the statement inconsistent, named before the causes.
  std::vector<ReadFinding> findings;
  std::vector<VerifyDifference> differences;
  std::string caseVersion;    // the version that wrote the statement
  std::string window;         // "gas" or "liquefied"
  bool textChecked = false;   // the visible text was read and compared, not the values alone
  bool pdf = false;           // the file is a PDF
  bool pagesChecked = false;  // a PDF's pages were compared with this program's drawing of them
  // Paragraphs that read as an earlier version printed them and differ in nothing else
  // ("第4段：密度公式的分母…"): no difference, the verdict names them.
  std::vector<std::string> earlierWordings;
  // Consistent or inconsistent: the case the verdict is about.
  std::optional<VerifyChecked> checked;
};

// The PDF bytes this program writes for a statement (formats/pdf_writer.h, or the module that
// holds it); ReportError when it cannot. Verifying a PDF needs one: without it a PDF is
// unreadable.
using PdfRedraw =
    std::function<std::string(const ReportDocument& document, const StatementMetadata& metadata)>;

VerifyReport VerifyStatement(const StatementFileContents& contents,
                             const PdfRedraw& redraw = nullptr);
VerifyReport VerifyStatementFile(const std::string& pathUtf8, const PdfRedraw& redraw = nullptr);

// The stable code of a cause in JSON ("edited-text", …). A finding's is ReadFindingCode's.
const char* CauseCode(VerifyCause cause);

// What the verdict rests on when the visible text was not read: "（PDF的可见文字未核对，…）";
// empty when it was.
std::string ComparedNote(const VerifyReport& report);

// "一致" (followed by the paragraphs in an earlier version's wording, if any), or
// "不一致：<causes>" followed by one line per difference; "无法校核：<reason>", or for an
// encrypted PDF "PDF文件已加密，无法校核". When
// the visible text was not read, the first line says so (ComparedNote).
std::string VerdictText(const VerifyReport& report);
// The first line of VerdictText: "一致", "不一致：<causes>", "无法校核：<reason>" or the
// encrypted PDF's.
std::string VerdictHeadline(const VerifyReport& report);

// "校核的案例：gas窗口，介质：空气，安全泄放量Ws=1534.249kg/h，最小排放面积A=…mm²，安全喉径dt=…mm，
// 推荐的安全阀：do=20mm，DN=32mm": the line after the verdict's first; "" when unreadable.
std::string CheckedLine(const VerifyReport& report);

// The caption a result box has in its window ("安全泄放量Ws"), or the name itself.
std::string ResultCaption(std::string_view box);

}  // namespace valdoria
