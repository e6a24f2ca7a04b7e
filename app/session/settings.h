// What the program remembers for the user between runs (QSettings, organisation and application
// "Valdoria"): the project data of the 项目信息 dialog, the folder statements go to, and the
// formats a window writes. Nothing here is needed to calculate; a missing or unreadable value
// is its default.
//
// The settings are the user's file, not trusted further: a settings file above 1 MiB is not
// read (the defaults are used and nothing is saved in that run), a statements folder that is
// not an absolute path or not a folder is replaced by the default one, and a save that fails
// is said. Each of these problems is said once in a run, through the handler below.
#pragma once

#include <functional>
#include <string>

#include "case/project_data.h"

namespace valdoria::app {

// Which files the statement button writes.
enum class StatementFormats { Word, Pdf, Both };

// The project data last accepted in the dialog, as far as they stay from one vessel to the next:
// 工程名称, 设计, 校核 and 审核. The equipment's name and tag belong to one case; the date (a
// statement is dated the day it is made), the statement's number and its revision to one
// statement: they come back empty.
ProjectData LoadProjectData();
void SaveProjectData(const ProjectData& data);

// The statement folder (UTF-8); DefaultStatementFolder() (Documents/计算书) until one is set,
// and again after it is set to the empty text, or when the one set is relative or not a folder.
std::string StatementFolder();
void SetStatementFolder(const std::string& folder);

// Word until set.
StatementFormats LoadStatementFormats();
void SaveStatementFormats(StatementFormats formats);

// The largest settings file read, in bytes.
inline constexpr long long kSettingsFileLimit = 1 << 20;

// Where the problems with the settings are said (a message for the user, in Chinese): each
// problem of one file or folder once in a run. Problems met before a handler is set wait for
// it; an empty handler makes them wait again.
void SetSettingsProblemHandler(std::function<void(const std::string&)> handler);

}  // namespace valdoria::app
