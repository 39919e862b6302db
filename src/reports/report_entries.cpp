// Reading the register for a report, the report date range, and the definitions by code.
#include "reports/report_entries.h"

#include "categories/expense_file.h"
#include "records/run_error.h"
#include "records/stored_date.h"
#include "register/entry_file.h"
#include "reports/report_dates.h"

#include <algorithm>

int16_t ReportEntriesInFile = 0;
std::vector<EntryRec> ReportEntries;

namespace {
static_assert(ExpenseCodeIndex::Size >= 2 * ExpenseSlots &&
              (ExpenseCodeIndex::Size & (ExpenseCodeIndex::Size - 1)) == 0);
constexpr int IndexBits = 9;
static_assert(1 << IndexBits == ExpenseCodeIndex::Size);
// No code gives this key: a key uses six bytes at most.
constexpr uint64_t NoCode = ~uint64_t(0);

// The length, then the characters that count, one byte each: equal keys are codes of
// the same length and the same bytes, whatever lies past the length.
uint64_t CodeKey(const LStr<5>& code) {
    const uint8_t* c = code.Chars;
    uint64_t chars = uint64_t(c[0]) << 8 | uint64_t(c[1]) << 16 | uint64_t(c[2]) << 24 |
                     uint64_t(c[3]) << 32 | uint64_t(c[4]) << 40;
    int length = code.Length();
    uint64_t counted = ((uint64_t(1) << (8 * length)) - 1) << 8;
    return (chars & counted) | uint64_t(length);
}

int HomeOf(uint64_t key) {
    return int((key * 0x9E3779B97F4A7C15u) >> (64 - IndexBits));
}
} // namespace

void LoadReportEntries() {
    int count = ReportEntriesInFile > 0 ? ReportEntriesInFile : 0;
    Allocating("report entries", [&] { ReportEntries.assign(size_t(count), EntryRec{}); });
    if (count > 0) ReadRecords(EntryFile, 0, count, ReportEntries.data());
}

uint64_t ReportDateKey(const LStr<8>& date) {
    const uint8_t* c = date.Chars;
    YearText year = SortYear({reinterpret_cast<const char*>(c) + 6, 2});
    // A year text is settled by its first two characters against any other kind, since no
    // other text begins with the "19" or "20" of a full year; full years then go by "YY".
    uint64_t yy = year.Length == 4 ? 1 + (year.Chars[2] - '0') * 10 + (year.Chars[3] - '0') : 0;
    return uint64_t(uint8_t(year.Chars[0])) << 56 | uint64_t(uint8_t(year.Chars[1])) << 48 |
           yy << 40 | uint64_t(c[0]) << 32 | uint64_t(c[1]) << 24 | uint64_t(c[2]) << 16 |
           uint64_t(c[3]) << 8 | uint64_t(c[4]);
}

ReportRange ReportRangeKeys() {
    return {ReportDateKey(ReportStartDate), ReportDateKey(ReportEndDate)};
}

void IndexExpenseCodes(ExpenseCodeIndex& index) {
    std::fill(std::begin(index.Keys), std::end(index.Keys), NoCode);
    int count = std::clamp(ExpenseCount, 0, ExpenseSlots);
    for (int i = 1; i <= count; ++i) {
        uint64_t key = CodeKey(ExpenseTable[i].IdCode);
        int at = HomeOf(key);
        while (index.Keys[at] != NoCode && index.Keys[at] != key)
            at = (at + 1) & (ExpenseCodeIndex::Size - 1);
        // A later slot with the same code is never the one found.
        if (index.Keys[at] == NoCode) {
            index.Keys[at] = key;
            index.Slots[at] = int16_t(i);
        }
    }
}

int IndexedExpense(const ExpenseCodeIndex& index, const LStr<5>& code) {
    uint64_t key = CodeKey(code);
    for (int at = HomeOf(key);; at = (at + 1) & (ExpenseCodeIndex::Size - 1)) {
        if (index.Keys[at] == key) return index.Slots[at];
        if (index.Keys[at] == NoCode) return 0;
    }
}
