// The date range of the next report, "MM-DD-YY" texts: from the first of January of the
// session's year to its today, until the user types another.
#pragma once

#include "records/lstr.h"

extern LStr<8> ReportStartDate;
extern LStr<8> ReportEndDate;

// Sets the range for a session the first time its report screen opens; later openings
// keep what the user typed.
void TakeSessionReportDates();
