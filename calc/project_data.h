// The project data a statement is signed under: which plant and vessel it is for, the
// statement's number and revision, who designed, checked and approved it, and when. Every field is
// text as typed; all of them may be empty, and a case without any is a case as before.
#pragma once

#include <string>
#include <string_view>

namespace valdoria {

struct ProjectData {
  std::string project;    // 工程名称
  std::string equipment;  // 设备名称
  std::string tag;        // 设备位号 (also the start of the statement's file name)
  std::string designer;   // 设计
  std::string checker;    // 校核
  std::string approver;   // 审核
  std::string date;       // 日期; the dialog offers today as YYYY-MM-DD
  std::string number;     // 计算书编号
  std::string revision;   // 版次

  bool operator==(const ProjectData&) const = default;
};

// The text without its leading and trailing blanks (ASCII blanks, tabs, line ends and the
// ideographic space U+3000 a Chinese input method types).
std::string_view TrimmedField(std::string_view text);

// True when some field holds more than blanks.
bool AnyProjectField(const ProjectData& data);

}  // namespace valdoria
