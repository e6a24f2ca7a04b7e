#include "calc/project_data.h"

namespace valdoria {

namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

bool StartsBlank(std::string_view text, std::size_t& width) {
  if (text.empty()) return false;
  const char c = text.front();
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
    width = 1;
    return true;
  }
  if (text.starts_with(kIdeographicSpace)) {
    width = kIdeographicSpace.size();
    return true;
  }
  return false;
}

bool EndsBlank(std::string_view text, std::size_t& width) {
  if (text.empty()) return false;
  const char c = text.back();
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
    width = 1;
    return true;
  }
  if (text.ends_with(kIdeographicSpace)) {
    width = kIdeographicSpace.size();
    return true;
  }
  return false;
}

}  // namespace

std::string_view TrimmedField(std::string_view text) {
  std::size_t width = 0;
  while (StartsBlank(text, width)) text.remove_prefix(width);
  while (EndsBlank(text, width)) text.remove_suffix(width);
  return text;
}

bool AnyProjectField(const ProjectData& data) {
  for (const std::string* text :
       {&data.project, &data.equipment, &data.tag, &data.number, &data.revision, &data.designer,
        &data.checker, &data.approver, &data.date}) {
    if (!TrimmedField(*text).empty()) return true;
  }
  return false;
}

}  // namespace valdoria
