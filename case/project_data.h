// The project data a case carries (工程名称 … 日期). The type itself lives with the engineering
// values in calc/, below the statements that print it; the case and the front ends take it
// from here, with each field's caption and key.
#pragma once

#include <array>
#include <string>

#include "calc/project_data.h"

namespace valdoria {

// One field: its caption in the statement and the dialog, and its key (the command-line option
// without "--", the batch key, the settings key).
struct ProjectField {
  const char* caption;
  const char* key;
  std::string ProjectData::*member;
};

// In the dialog's order; 日期 comes last.
inline constexpr std::array<ProjectField, 9> kProjectFields{{
    {"工程名称", "project", &ProjectData::project},
    {"设备名称", "equipment", &ProjectData::equipment},
    {"设备位号", "tag", &ProjectData::tag},
    {"计算书编号", "statement-number", &ProjectData::number},
    {"版次", "revision", &ProjectData::revision},
    {"设计", "designer", &ProjectData::designer},
    {"校核", "checker", &ProjectData::checker},
    {"审核", "approver", &ProjectData::approver},
    {"日期", "date", &ProjectData::date},
}};

}  // namespace valdoria
