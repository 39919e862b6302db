// The report date range: dates compare by year in full, then month and day.
#include "reports/report_dates.h"
#include "reports/report_entries.h"

#include <gtest/gtest.h>

TEST(ReportDateRange, ComparesYearsInFull) {
    struct {
        const char* Start;
        const char* End;
        const char* Date;
        bool In;
    } cases[] = {
        {"01-01-88", "12-31-88", "12-31-88", true},  {"01-01-88", "12-31-88", "01-01-88", true},
        {"01-01-88", "12-31-88", "01-01-89", false}, {"01-01-88", "12-31-88", "12-31-87", false},
        {"12-01-88", "01-31-89", "12-15-88", true},  {"12-01-88", "01-31-89", "01-15-89", true},
        {"12-01-99", "01-31-00", "12-31-99", true},  {"12-01-99", "01-31-00", "01-01-00", true},
        {"12-01-99", "01-31-00", "02-01-00", false}, {"01-01-69", "12-31-68", "06-15-99", true},
        {"01-01-69", "12-31-68", "06-15-00", true},  {"01-01-00", "12-31-68", "01-01-69", false},
        {"02-01-26", "01-01-26", "01-15-26", false}, // a start after the end takes nothing
    };
    for (const auto& c : cases) {
        ReportStartDate.Set(c.Start);
        ReportEndDate.Set(c.End);
        EntryRec e{};
        e.Date.Set(c.Date);
        EXPECT_EQ(InReportRange(e), c.In) << c.Date << " in " << c.Start << ".." << c.End;
    }
}
