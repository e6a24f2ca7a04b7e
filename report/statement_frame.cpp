#include "report/statement_frame.h"

namespace valdoria {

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

void TypeStatementBody(ReportWriter& w, std::span<const std::string> paragraphs) {
  w.SetAlignment(Alignment::Left);
  w.SetFontSize(15);
  w.SetFontName("楷体_GB2312");
  for (const std::string& text : paragraphs) w.TypeParagraph(text);
}

void CloseStatement(ReportWriter& w) {
  w.SetPageHeader("ValdoriaV2.0");
  w.CloseReport();
}

}  // namespace valdoria
