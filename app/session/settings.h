// What the program remembers for the user between runs (QSettings, organisation and application
// "Valdoria"): the project data of the 项目信息 dialog, the folder statements go to, and the
// formats a window writes. Nothing here is needed to calculate; a missing or unreadable value
// is its default.
#pragma once

#include <string>

#include "case/project_data.h"

namespace valdoria::app {

// Which files the statement button writes.
enum class StatementFormats { Word, Pdf, Both };

// The project data last accepted in the dialog. The date is not remembered: a statement is
// dated the day it is made, never a day a dialog was filled in (it comes back empty); the
// statement's number and revision are its own, and come back empty too.
ProjectData LoadProjectData();
void SaveProjectData(const ProjectData& data);

// The statement folder (UTF-8); DefaultStatementFolder() (Documents/计算书) until one is set,
// and again after it is set to the empty text.
std::string StatementFolder();
void SetStatementFolder(const std::string& folder);

// Word until set.
StatementFormats LoadStatementFormats();
void SaveStatementFormats(StatementFormats formats);

}  // namespace valdoria::app
