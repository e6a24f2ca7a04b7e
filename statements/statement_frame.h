// What both statements share: their sentences, the frame they run in, and the sentences that
// read the same in both (the title block, the pressure-ratio test, the two area formulas and
// the throat diameter).
//
// A sentence is written in the statement's own words with its formatting marked in place:
// "Ar^{0.82}" raises "0.82", "~{用户自己输入}" makes it red. The formatting pass takes its
// character positions from these marks, so no position is counted by hand. Values (box texts,
// module variables) are joined in with Value and typed as they are, marks and all.
//
// Where a mark lands depends on what stands before it:
// - before any value, or after values whose width is fixed (Value(text, width)), a mark is a
//   position counted from the start of the paragraph, with each such value counted at its
//   width whatever it holds (so the positions stay fixed, and fall beyond a shorter paragraph,
//   as a word processor driven by fixed positions would have them);
// - after a value of free width, a mark is counted back from the paragraph mark
//   (ParagraphLength − k), so it follows the value's length.
// The pass raises the marks counted from the end first, then the others in text order.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/report_procedure.h"
#include "statements/wording_history.h"

namespace valdoria {

// A value typed into a sentence as it is. width ≥ 0: the positions of the marks after it
// count it as that many characters (the held three-decimal ratio, five characters).
// The text is viewed, not copied: a Value lives only within the expression that joins it in.
struct Value {
  explicit Value(std::string_view text, int width = -1) : text(text), width(width) {}
  std::string_view text;
  int width;
};

// count blanks, as the statement's literals carry them.
struct Blanks {
  int count;
};

class Sentence {
 public:
  Sentence() = default;  // an empty paragraph, nothing to format
  // The statement's own words, marks included.
  Sentence(const char* marked) { Append(marked); }  // NOLINT: a literal reads as a sentence

  Sentence& operator+=(const char* marked) {
    Append(marked);
    return *this;
  }
  Sentence& operator+=(const Value& value);
  Sentence& operator+=(Blanks blanks);
  template <class Piece>
  friend Sentence operator+(Sentence sentence, const Piece& piece) {
    sentence += piece;
    return sentence;
  }

  const std::string& text() const { return text_; }
  // Positions of the formatting pass, in the order the pass applies them.
  class Positions {
   public:
    std::span<const CharPos> all() const { return {items_.data(), count_}; }
    bool empty() const { return count_ == 0; }

   private:
    friend class Sentence;
    std::array<CharPos, 16> items_{};
    std::size_t count_ = 0;
  };
  Positions superscripts() const { return Marked(false); }
  Positions reds() const { return Marked(true); }
  // The paragraph is typed empty, but the pass still addresses its positions (a layout typed
  // for a medium that fills none of it).
  void ClearText() { text_.clear(); }

 private:
  struct Mark {
    int position = 0;      // 1-based: from the start, or the actual index when fromEnd
    bool fromEnd = false;  // counted back from the paragraph mark once the sentence is complete
    bool red = false;
  };
  void Append(std::string_view marked);
  void AddMark(Mark mark);
  Positions Marked(bool red) const;

  std::string text_;
  int length_ = 0;          // characters typed so far
  int position_ = 0;        // the position of the last character, values counted at their width
  bool freeValue_ = false;  // a value of free width stands before what comes next
  std::array<Mark, 16> marks_{};  // the longest formula has 13
  std::size_t markCount_ = 0;
};

// The sentences both statements print.
Sentence RatioLine(bool critical, const std::string& ratio, const std::string& criticalRatio);
Sentence AreaLine(bool critical, const std::string& area);
Sentence ThroatLine(const std::string& throat);

// OpenReport, takeFocus (when given) as one step, then paragraphs 1 and 2: "Valdoria说明书" and
// "《GB150附录B》", centred, 25-point 宋体, plain.
void OpenStatement(ReportWriter& w, const std::function<void()>& takeFocus);

// Left-aligned 15-point 楷体_GB2312, then one paragraph per sentence, from paragraph 3 on; an
// empty sentence is an empty paragraph, so later numbers never shift.
void TypeStatementBody(ReportWriter& w, std::span<const Sentence> body);

// The superscripts of paragraphs first…last of layout (layout[n] is paragraph n), paragraph
// by paragraph; a paragraph without marks is not touched.
void RaiseMarked(ReportWriter& w, std::span<const Sentence> layout, int first, int last);

// The body with the lines of the stated relief conditions inserted as paragraphs after
// layout[after] (layout[n] is paragraph n), so that the later paragraphs move down.
std::vector<Sentence> WithConditionLines(std::span<const Sentence> layout, int after,
                                         const std::vector<std::string>& lines);
// A stated condition's text as its line prints it: the number read, or the text as typed.
std::string ConditionValue(const std::string& text);

// The header "ValdoriaV2.0", the page numbers in the footer (not in a statement of release
// 2.0.0, which had none), then CloseReport.
void CloseStatement(ReportWriter& w, StatementWording wording = StatementWording::Current);

}  // namespace valdoria
