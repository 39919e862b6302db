// The entries a report reads: the register's records held in memory for one report,
// the date range test both reports apply, and the lookup of an entry's definition.
#pragma once

#include "records/records.h"

#include <cstdint>
#include <vector>

// The number of records in the entry file when the report screen opened; the reports
// read records 0 up to this number.
extern int16_t ReportEntriesInFile;
// The records a report works on, read in large blocks so that the detail report's
// pass per definition never goes back to the file.
extern std::vector<EntryRec> ReportEntries;

// Reads the first ReportEntriesInFile records of the entry file into ReportEntries.
void LoadReportEntries();

// The key by which report dates compare: the year (characters 7 and 8) as SortYear orders
// it, then "MM-DD", so that keys order as the texts "YYYYMM-DD" do and a range can run
// across 1999 and 2000. The eight stored characters count, whatever the length byte says
// (every date qmx writes has all eight).
uint64_t ReportDateKey(const LStr<8>& date);

// The keys of ReportStartDate and ReportEndDate, taken once for a report's pass.
struct ReportRange {
    uint64_t First;
    uint64_t Last;
};
ReportRange ReportRangeKeys();
inline bool InRange(const ReportRange& range, const LStr<8>& date) {
    uint64_t key = ReportDateKey(date);
    return range.First <= key && key <= range.Last;
}
// True when the entry's date lies between ReportStartDate and ReportEndDate, both
// included.
inline bool InReportRange(const EntryRec& entry) {
    return InRange(ReportRangeKeys(), entry.Date);
}

// The definitions' codes hashed once per report, so that an entry's definition costs
// one probe and not a scan of up to 250 codes. Holds, for each code of the table, the
// first slot that has it: what FindExpense answers, without touching CurrentExpense.
struct ExpenseCodeIndex {
    static constexpr int Size = 512; // a power of two, at least twice ExpenseSlots
    uint64_t Keys[Size];
    int16_t Slots[Size];
};
// Indexes ExpenseTable[1..ExpenseCount] as it stands; a change of the table needs a new
// index.
void IndexExpenseCodes(ExpenseCodeIndex& index);
// The first slot (1..ExpenseCount) whose IdCode equals code exactly, 0 when none does.
int IndexedExpense(const ExpenseCodeIndex& index, const LStr<5>& code);
