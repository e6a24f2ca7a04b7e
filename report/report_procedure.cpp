#include "report/report_procedure.h"

#include <chrono>

namespace valdoria {

std::vector<CharPos> PosItem::Expand() const {
  if (first_.fromEnd || last_.fromEnd) return {first_};
  std::vector<CharPos> out;
  for (int i = first_.value; i <= last_.value; ++i) out.emplace_back(i);
  return out;
}

namespace {

std::string Describe(CharPos pos) {
  return pos.fromEnd ? "段长减" + std::to_string(pos.value) + "处的字符"
                     : "第" + std::to_string(pos.value) + "个字符";
}

}  // namespace

template <class Op>
void ParagraphRange::ApplyOne(CharPos pos, const char* purpose, Op op) {
  writer_->Step([&] {
    (void)writer_->Doc();
    if (!fetched_) {
      throw ReportError("第" + std::to_string(n_) + "段不存在，" + Describe(pos) + "无法" +
                        purpose + "。");
    }
    op(writer_->Resolve(n_, pos));
  });
}

template <class Op>
void ParagraphRange::Apply(std::initializer_list<PosItem> positions, const char* purpose, Op op) {
  for (const PosItem& item : positions) {
    for (CharPos pos : item.Expand()) ApplyOne(pos, purpose, op);
  }
}

namespace {

constexpr const char* kRaise = "设为上标";
constexpr const char* kMakeRed = "设为红色";

}  // namespace

void ParagraphRange::Superscript(std::initializer_list<PosItem> positions) {
  Apply(positions, kRaise, [this](int i) { writer_->Doc().SuperscriptCharacter(n_, i); });
}

void ParagraphRange::Superscript(std::span<const CharPos> positions) {
  for (CharPos pos : positions) {
    ApplyOne(pos, kRaise, [this](int i) { writer_->Doc().SuperscriptCharacter(n_, i); });
  }
}

void ParagraphRange::Color(std::initializer_list<PosItem> positions) {
  Apply(positions, kMakeRed, [this](int i) { writer_->Doc().ColorCharacter(n_, i); });
}

void ParagraphRange::Color(std::span<const CharPos> positions) {
  for (CharPos pos : positions) {
    ApplyOne(pos, kMakeRed, [this](int i) { writer_->Doc().ColorCharacter(n_, i); });
  }
}

void ParagraphRange::ColorAll() {
  writer_->Step([&] {
    (void)writer_->Doc();
    if (!fetched_) throw ReportError("第" + std::to_string(n_) + "段不存在，无法设为红色。");
    writer_->Doc().ColorParagraph(n_);
  });
}

ReportWriter::ReportWriter(ReportMessages& messages, StatementTarget* target, std::string title,
                           const StatementFormat& format)
    : procedure_(messages), target_(target), title_(std::move(title)), format_(&format) {}

ReportDocument& ReportWriter::Doc() {
  if (!document_) throw ReportError("计算书文档没有打开。");
  return *document_;
}

// Position i of paragraph n; FromEnd(k) counts back from the paragraph mark.
int ReportWriter::Resolve(int n, CharPos i) {
  return i.fromEnd ? Doc().ParagraphLength(n) - i.value : i.value;
}

void ReportWriter::OpenReport() {
  // An in-memory document cannot fail to start; the three steps are kept so that a statement
  // has the same shape whatever produces the document.
  std::optional<ReportDocument> created;
  Step([&] { created.emplace(); });
  Step([&] {
    if (!created) throw ReportError("无法新建计算书文档。");
    document_ = std::move(created);
  });
  Step([&] { (void)Doc(); });
}

void ReportWriter::SetBold(bool on) {
  Step([&] { Doc().SetBold(on); });
}
void ReportWriter::SetItalic(bool on) {
  Step([&] { Doc().SetItalic(on); });
}
void ReportWriter::SetUnderline(bool single) {
  Step([&] { Doc().SetUnderline(single); });
}
void ReportWriter::SetFontName(std::string_view name) {
  Step([&] { Doc().SetFontName(name); });
}
void ReportWriter::SetFontSize(float points) {
  Step([&] { Doc().SetFontSize(points); });
}
void ReportWriter::SetAlignment(Alignment alignment) {
  Step([&] { Doc().SetAlignment(alignment); });
}
void ReportWriter::TypeText(std::string_view utf8) {
  Step([&] { Doc().TypeText(utf8); });
}
void ReportWriter::TypeParagraph(std::string_view utf8) {
  Step([&] { Doc().TypeParagraph(utf8); });
}

void ReportWriter::InsertTable(const std::vector<std::vector<std::string>>& cells,
                               const std::vector<int>& columnTwips,
                               const std::vector<int>& rowTwips) {
  Step([&] { Doc().InsertTable(cells, columnTwips, rowTwips); });
}

std::optional<int> ReportWriter::ParagraphLength(int n) {
  return procedure_.Evaluate([&] { return Doc().ParagraphLength(n); });
}

void ReportWriter::SuperscriptCharacter(int n, CharPos i) {
  Step([&] { Doc().SuperscriptCharacter(n, Resolve(n, i)); });
}
void ReportWriter::ColorCharacter(int n, CharPos i) {
  Step([&] { Doc().ColorCharacter(n, Resolve(n, i)); });
}
void ReportWriter::ColorParagraph(int n) {
  Step([&] { Doc().ColorParagraph(n); });
}

ParagraphRange ReportWriter::Range(int n) {
  bool fetched = false;
  Step([&] {
    (void)Doc().paragraph(n);
    fetched = true;
  });
  return ParagraphRange(*this, n, fetched);
}

void ReportWriter::SetPageNumbers() {
  if (document_) document_->SetPageNumbers(true);
}

void ReportWriter::SetPageHeader(std::string_view utf8) {
  if (Test([&] { return Doc().protectionType() == ReportDocument::kUnprotected; })) {
    bool obtained = false;
    Step([&] {
      (void)Doc();
      obtained = true;
    });
    const auto header = [&]() -> ReportDocument& {
      if (!obtained) throw ReportError("无法取得页眉。");
      return Doc();
    };
    Step([&] { header().SetHeaderText(utf8); });
    Step([&] { header().SetHeaderAlignment(Alignment::Center); });
  }
}

void ReportWriter::CloseReport() {
  if (target_ == nullptr) return;
  std::optional<std::string> path = procedure_.Evaluate([&] {
    const StatementMetadata metadata{title_, std::chrono::system_clock::now(), case_};
    return target_->Save(title_, format_->Serialize(Doc(), metadata));
  });
  if (!path) return;  // nothing was written, so there is nothing to open
  savedPath_ = path;
  Step([&] { target_->Open(*path); });
}

}  // namespace valdoria
