// The report error policy and the writer operations built on it.
//
// A statement is a fixed sequence of steps. A step that fails shows its own description once
// (through ReportMessages: an OK box in the windows, a line on stderr in the command line) and
// the statement goes on with the next step; nothing is retried or rolled back. A test whose
// evaluation fails is reported and counts as passed, so the branch it guards runs. A statement
// therefore always runs to its end.
//
// Writing a statement:
//
//   ReportWriter w(messages, &store, "气体计算书");
//   w.OpenReport();
//   w.SetBold(false); ... w.SetAlignment(Alignment::Center);
//   w.TypeText("Valdoria说明书\r");
//   w.TypeParagraph(slot);                              // one paragraph, whatever slot holds
//   ...
//   ValveSizeLines lines = SelectValveSize(dt, w.procedure());
//   ...
//   w.Range(11).Superscript({FromEnd(1)});              // formatting pass of paragraph 11
//   w.Range(16).Superscript({43, 44, 45, Span(54, 58), 60});
//   if (lines.outOfRange) w.Range(17).ColorAll();
//   w.SetPageHeader("ValdoriaV2.0");
//   w.CloseReport();                                    // save, then open
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "document/report_document.h"
#include "document/statement_format.h"
#include "formats/docx/docx_writer.h"
#include "platform/statement_store.h"

namespace valdoria {

// Where the description of a failed step goes.
class ReportMessages {
 public:
  virtual ~ReportMessages() = default;
  virtual void ShowFailure(const std::string& description) = 0;
};

// Keeps the descriptions, in order (tests, batch runs).
class CollectedMessages : public ReportMessages {
 public:
  void ShowFailure(const std::string& description) override { shown.push_back(description); }
  std::vector<std::string> shown;
};

class ReportProcedure {
 public:
  explicit ReportProcedure(ReportMessages& messages) : messages_(&messages) {}

  // Runs one step; a failure (any exception) is shown and swallowed.
  template <class F>
  void Step(F&& step) {
    try {
      std::forward<F>(step)();
    } catch (const std::exception& error) {
      Report(error.what());
    } catch (...) {
      Report("发生未知错误。");
    }
  }

  // Runs one step that yields a value; nullopt when it failed (already reported).
  template <class F>
  auto Evaluate(F&& step) -> std::optional<std::invoke_result_t<F>> {
    try {
      return std::forward<F>(step)();
    } catch (const std::exception& error) {
      Report(error.what());
    } catch (...) {
      Report("发生未知错误。");
    }
    return std::nullopt;
  }

  // Evaluates a condition; when the evaluation fails it is reported and counts as true.
  template <class F>
  bool Test(F&& condition) {
    return Evaluate(std::forward<F>(condition)).value_or(true);
  }

  // Steps that failed so far.
  int failures() const { return failures_; }

  void Report(const std::string& description) {
    ++failures_;
    messages_->ShowFailure(description);
  }

 private:
  ReportMessages* messages_;
  int failures_ = 0;
};

// A character position in a paragraph: absolute (1-based) or counted back from the paragraph
// mark: FromEnd(k) is ParagraphLength − k, so FromEnd(1) is the last visible character.
struct CharPos {
  constexpr CharPos() = default;
  constexpr CharPos(int position) : value(position) {}  // NOLINT: implicit, reads naturally
  int value = 0;
  bool fromEnd = false;
};
constexpr CharPos FromEnd(int k) {
  CharPos pos(k);
  pos.fromEnd = true;
  return pos;
}

// first, first + 1, …, last — for a position list: {Span(54, 58), 60}.
struct Span {
  constexpr Span(int first, int last) : first(first), last(last) {}
  int first;
  int last;
};

// An item of a position list: one position or a span.
class PosItem {
 public:
  constexpr PosItem(int position) : first_(position), last_(position) {}      // NOLINT
  constexpr PosItem(CharPos position) : first_(position), last_(position) {}  // NOLINT
  constexpr PosItem(Span span) : first_(span.first), last_(span.last) {}      // NOLINT
  std::vector<CharPos> Expand() const;

 private:
  CharPos first_;
  CharPos last_;
};

class ReportWriter;

// A paragraph fetched for the formatting pass. Fetching is one step (it fails when the
// paragraph does not exist); each position applied is one step of its own, a position
// FromEnd(k) read from ParagraphLength within that step. Operations on a range that could not
// be fetched fail one by one.
class ParagraphRange {
 public:
  void Superscript(std::initializer_list<PosItem> positions);
  void Superscript(std::span<const CharPos> positions);
  void Color(std::initializer_list<PosItem> positions);
  void Color(std::span<const CharPos> positions);
  void ColorAll();  // the whole paragraph red, one step

 private:
  friend class ReportWriter;
  ParagraphRange(ReportWriter& writer, int n, bool fetched)
      : writer_(&writer), n_(n), fetched_(fetched) {}
  template <class Op>
  void Apply(std::initializer_list<PosItem> positions, const char* purpose, Op op);
  template <class Op>
  void ApplyOne(CharPos position, const char* purpose, Op op);

  ReportWriter* writer_;
  int n_;
  bool fetched_;
};

// The writer operations of a statement, each one step under the error policy, on a document
// that OpenReport creates. Before OpenReport every document step fails.
class ReportWriter {
 public:
  // target nullptr: CloseReport keeps the document in memory (tests, benchmarks). format:
  // what CloseReport writes the finished document as.
  explicit ReportWriter(ReportMessages& messages, StatementTarget* target = nullptr,
                        std::string title = "计算书", const StatementFormat& format = DocxFormat());

  ReportProcedure& procedure() { return procedure_; }
  int failures() const { return procedure_.failures(); }
  // The document, nullptr before OpenReport.
  ReportDocument* document() { return document_ ? &*document_ : nullptr; }
  const ReportDocument* document() const { return document_ ? &*document_ : nullptr; }
  // The path CloseReport saved to, once it did.
  const std::optional<std::string>& savedPath() const { return savedPath_; }

  template <class F>
  void Step(F&& step) {
    procedure_.Step(std::forward<F>(step));
  }
  template <class F>
  bool Test(F&& condition) {
    return procedure_.Test(std::forward<F>(condition));
  }

  // A new blank document: three steps (create, add, show), as a word processor would.
  void OpenReport();
  void SetBold(bool on);
  void SetItalic(bool on);
  void SetUnderline(bool single);
  void SetFontName(std::string_view name);
  void SetFontSize(float points);
  void SetAlignment(Alignment alignment);
  void TypeText(std::string_view utf8);
  // TypeText(text + "\r") as one step, except that a "\r" inside text does not end the
  // paragraph (see ReportDocument::TypeParagraph): one call, exactly one paragraph.
  void TypeParagraph(std::string_view utf8);
  // ReportDocument::InsertTable, one step.
  void InsertTable(const std::vector<std::vector<std::string>>& cells,
                   const std::vector<int>& columnTwips, const std::vector<int>& rowTwips = {});
  std::optional<int> ParagraphLength(int n);
  // Single operations, one step each (the formatting pass uses Range instead).
  void SuperscriptCharacter(int n, CharPos i);
  void ColorCharacter(int n, CharPos i);
  void ColorParagraph(int n);
  // Fetches paragraph n for the formatting pass (one step).
  ParagraphRange Range(int n);
  // The protection test, then (only when unprotected, or when the test fails) three steps:
  // obtain the header, set its text, centre it.
  void SetPageHeader(std::string_view utf8);
  // The footer's page numbers on every page. Not a step of its own: without a document there
  // is nothing to number, and the failures already shown say so.
  void SetPageNumbers();
  // With a target: serialise in the chosen format and save (one step), then open what was
  // saved (one step). Without: nothing.
  void CloseReport();
  // The case the statement is made from; CloseReport writes it into the file.
  void SetCase(std::shared_ptr<const EmbeddedCase> statementCase) {
    case_ = std::move(statementCase);
  }

 private:
  friend class ParagraphRange;
  ReportDocument& Doc();
  int Resolve(int n, CharPos i);

  ReportProcedure procedure_;
  StatementTarget* target_;
  std::string title_;
  const StatementFormat* format_;
  std::optional<ReportDocument> document_;
  std::optional<std::string> savedPath_;
  std::shared_ptr<const EmbeddedCase> case_;
};

}  // namespace valdoria
