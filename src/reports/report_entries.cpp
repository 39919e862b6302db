// Reading the register for a report, and the report date range.
#include "reports/report_entries.h"

#include "records/run_error.h"
#include "register/entry_file.h"
#include "reports/report_dates.h"

#include <new>

int16_t ReportEntriesInFile = 0;
std::vector<EntryRec> ReportEntries;

void LoadReportEntries() {
    int count = ReportEntriesInFile > 0 ? ReportEntriesInFile : 0;
    try {
        ReportEntries.assign(size_t(count), EntryRec{});
    } catch (const std::bad_alloc&) {
        RunError(203, "report entries");
    }
    if (count > 0) ReadRecords(EntryFile, 0, count, ReportEntries.data());
}

std::string ReportDateKey(const LStr<8>& date) {
    // The eight stored characters, whatever the length byte says (every date qmx
    // writes has all eight).
    std::string key(7, ' ');
    const uint8_t* c = date.Chars;
    key[0] = char(c[6]);
    key[1] = char(c[7]);
    for (int i = 0; i < 5; ++i)
        key[size_t(2 + i)] = char(c[i]);
    bool early = key.compare(0, 2, "69") < 0;
    return (early ? "20" : "19") + key;
}

bool InReportRange(const EntryRec& entry) {
    std::string key = ReportDateKey(entry.Date);
    return ReportDateKey(ReportStartDate) <= key && key <= ReportDateKey(ReportEndDate);
}
