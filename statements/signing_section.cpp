#include "statements/signing_section.h"

#include <string_view>

namespace valdoria {

namespace {

constexpr std::string_view kGap = "      ";  // six blanks between fields on one line

std::string Field(const ProjectData& data, std::size_t index) {
  const ProjectField& field = kProjectFields[index];
  const std::string_view value = TrimmedField(data.*field.member);
  return std::string(field.caption) + "：" +
         (value.empty() ? std::string(kSigningBlank) : std::string(value));
}

}  // namespace

std::vector<std::string> SigningLines(const ProjectData& data) {
  if (!AnyProjectField(data)) return {};
  // Fields in kProjectFields order: project, equipment, tag, designer, checker, approver, date.
  return {
      "",
      Field(data, 0),
      Field(data, 1) + std::string(kGap) + Field(data, 2),
      Field(data, 3) + std::string(kGap) + Field(data, 4) + std::string(kGap) + Field(data, 5),
      Field(data, 6),
  };
}

void WriteSigningSection(ReportWriter& w, const ProjectData& data) {
  for (const std::string& line : SigningLines(data)) w.TypeParagraph(line);
}

}  // namespace valdoria
