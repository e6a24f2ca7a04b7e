// The project data a case carries (工程名称 … 日期). The type itself lives with the engineering
// values in calc/, below the statements that print it; the case and the front ends take it
// from here.
#pragma once

#include "calc/project_data.h"
