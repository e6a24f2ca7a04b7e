#include "statements/signing_section.h"

namespace valdoria {

std::vector<std::vector<std::string>> SigningRows(const ProjectData& data) {
  std::vector<std::vector<std::string>> rows;
  if (!AnyProjectField(data)) return rows;
  for (const ProjectField& field : kProjectFields) {
    rows.push_back({field.caption, std::string(TrimmedField(data.*field.member))});
  }
  return rows;
}

void WriteSigningSection(ReportWriter& w, const ProjectData& data) {
  const std::vector<std::vector<std::string>> rows = SigningRows(data);
  if (rows.empty()) return;
  w.TypeParagraph("");
  w.InsertTable(rows, {kSigningColumns.begin(), kSigningColumns.end()}, kSigningRowTwips);
}

}  // namespace valdoria
