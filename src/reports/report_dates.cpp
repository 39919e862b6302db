// The report date range, kept between reports for the whole run.
#include "reports/report_dates.h"

LStr<8> ReportStartDate;
LStr<8> ReportEndDate;
