// The date range of the next report, "MM-DD-YY" texts set at every session start.
#pragma once

#include "records/lstr.h"

extern LStr<8> ReportStartDate;
extern LStr<8> ReportEndDate;
