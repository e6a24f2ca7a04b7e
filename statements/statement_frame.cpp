#include "statements/statement_frame.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "calc/numbers/calc_value.h"

namespace valdoria {

namespace {

// Characters (code points) of UTF-8 text: every byte that does not continue a sequence.
int Characters(std::string_view utf8) {
  int count = 0;
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace

void Sentence::Append(std::string_view marked) {
  if (text_.capacity() < 128) text_.reserve(128);
  bool inMark = false;
  bool red = false;
  std::size_t plainFrom = 0;
  const auto flush = [&](std::size_t to) {
    text_.append(marked.substr(plainFrom, to - plainFrom));
  };
  for (std::size_t k = 0; k < marked.size(); ++k) {
    const char c = marked[k];
    if (!inMark && (c == '^' || c == '~') && k + 1 < marked.size() && marked[k + 1] == '{') {
      flush(k);
      inMark = true;
      red = c == '~';
      plainFrom = k + 2;
      ++k;
      continue;
    }
    if (inMark && c == '}') {
      flush(k);
      inMark = false;
      plainFrom = k + 1;
      continue;
    }
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;  // inside a character
    ++length_;
    ++position_;
    if (inMark) AddMark({freeValue_ ? length_ : position_, freeValue_, red});
  }
  if (inMark) throw std::logic_error("a sentence mark is not closed");
  flush(marked.size());
}

Sentence& Sentence::operator+=(const Value& value) {
  // A mark already counted back from the end would no longer be at the end.
  for (std::size_t k = 0; k < markCount_; ++k) {
    if (marks_[k].fromEnd) throw std::logic_error("a sentence mark stands between two values");
  }
  text_ += value.text;
  const int characters = Characters(value.text);
  length_ += characters;
  if (value.width >= 0 && !freeValue_) {
    position_ += value.width;
  } else {
    freeValue_ = true;
  }
  return *this;
}

Sentence& Sentence::operator+=(Blanks blanks) {
  text_.append(static_cast<std::size_t>(blanks.count), ' ');
  length_ += blanks.count;
  position_ += blanks.count;
  return *this;
}

void Sentence::AddMark(Mark mark) {
  if (markCount_ == marks_.size()) throw std::logic_error("a sentence has too many marks");
  marks_[markCount_++] = mark;
}

Sentence::Positions Sentence::Marked(bool red) const {
  Positions out;
  const std::span<const Mark> marks(marks_.data(), markCount_);
  for (const Mark& mark : marks) {
    // ParagraphLength is length_ + 1 (the mark), so character a stands at FromEnd(length_+1−a).
    if (mark.red == red && mark.fromEnd) {
      out.items_[out.count_++] = FromEnd(length_ + 1 - mark.position);
    }
  }
  for (const Mark& mark : marks) {
    if (mark.red == red && !mark.fromEnd) out.items_[out.count_++] = CharPos(mark.position);
  }
  return out;
}

Sentence RatioLine(bool critical, const std::string& ratio, const std::string& criticalRatio) {
  // The ratio is held as three-decimal text, five characters for every ratio below 10; the
  // exponent's positions are fixed on that width.
  return Sentence("判断：P0/Pd=") + Value(ratio, 5) +
         (critical ? "≤(2/(k+1))^{k/(k-1)}=" : "＞(2/(k+1))^{k/(k-1)}=") + Value(criticalRatio);
}

Sentence AreaLine(bool critical, const std::string& area) {
  // The subcritical area as it is computed: one square root over M/ZT times the bracket, and
  // the coefficient 55.85 that meets the critical formula at the critical ratio.
  const char* formula =
      critical ? "最小排放面积：A=Ws/[7.6×10^{-2}CKPd（M/ZT）^{1/2}]="
               : "最小排放面积：A=Ws/55.85KPd[M/ZT((k/(k-1))(P0/Pd)^{2/k}-(P0/Pd)^{k+1/k})]^{1/2}=";
  return Sentence(formula) + Value(area) + "mm^{2}";
}

Sentence ThroatLine(const std::string& throat) {
  return Sentence("安全的喉径：dt=（A/0.785）^{1/2}=") + Value(throat) + "mm";
}

void OpenStatement(ReportWriter& w, const std::function<void()>& takeFocus) {
  w.OpenReport();
  if (takeFocus) w.Step(takeFocus);
  w.SetBold(false);
  w.SetItalic(false);
  w.SetUnderline(false);
  w.SetFontName("宋体");
  w.SetFontSize(25);
  w.SetAlignment(Alignment::Center);
  w.TypeParagraph("Valdoria说明书");
  w.TypeParagraph("《GB150附录B》");
}

void TypeStatementBody(ReportWriter& w, std::span<const Sentence> body) {
  w.SetAlignment(Alignment::Left);
  w.SetFontSize(15);
  w.SetFontName("楷体_GB2312");
  for (const Sentence& sentence : body) w.TypeParagraph(sentence.text());
}

void RaiseMarked(ReportWriter& w, std::span<const Sentence> layout, int first, int last) {
  for (int n = first; n <= last; ++n) {
    const Sentence::Positions positions = layout[static_cast<std::size_t>(n)].superscripts();
    if (!positions.empty()) w.Range(n).Superscript(positions.all());
  }
}

void CloseStatement(ReportWriter& w, StatementWording wording) {
  w.SetPageHeader("ValdoriaV2.0");
  if (wording == StatementWording::Current) w.SetPageNumbers();
  w.CloseReport();
}

std::vector<Sentence> WithConditionLines(std::span<const Sentence> layout, int after,
                                         const std::vector<std::string>& lines) {
  const auto split = layout.begin() + after + 1;
  std::vector<Sentence> body(layout.begin(), split);
  for (const std::string& line : lines) body.push_back(Sentence() + Value(line));
  body.insert(body.end(), split, layout.end());
  return body;
}

std::string ConditionValue(const std::string& text) {
  const std::optional<double> value = StrictNumber(text);
  return value && std::isfinite(*value) ? NumberTextForm(*value) : text;
}

}  // namespace valdoria
