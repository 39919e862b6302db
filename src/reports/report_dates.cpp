// The report date range, kept between reports for the whole session.
#include "reports/report_dates.h"

#include "register/session.h"
#include "screen/date_field.h"

LStr<8> ReportStartDate;
LStr<8> ReportEndDate;

namespace {
int RangeSession = 0; // the session the range was set for
} // namespace

void TakeSessionReportDates() {
    if (RangeSession == SessionCount) return;
    RangeSession = SessionCount;
    ReportStartDate.Set("01-01-" + Today.Text().substr(6, 2));
    ReportEndDate = Today;
}
