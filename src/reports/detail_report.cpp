// The detail report: the entries held in memory sorted out by definition once, then one
// pass per definition over its own entries, with a pause check at every record.
#include "reports/detail_report.h"

#include "categories/expense_file.h"
#include "records/run_error.h"
#include "reports/report_dates.h"
#include "reports/report_entries.h"
#include "reports/report_output.h"
#include "screen/aligned_text.h"
#include "screen/prompt.h"
#include "screen/video.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
constexpr Real6 Zero = {};
// The amounts stand in columns 64-74.
constexpr int AmountColumn = 64;

// text followed by blanks up to width, as LeftAligned writes it.
template <int N> void AppendAligned(std::string& line, const LStr<N>& text, int width) {
    int length = text.Length();
    line.append(reinterpret_cast<const char*>(text.Chars), size_t(length));
    if (length < width) line.append(size_t(width - length), ' ');
}

// Built in one buffer that every line reuses: a long report writes one line per entry.
void EntryLine(std::string& line, const EntryRec& e, double cents) {
    line.assign(4, ' ');
    AppendAligned(line, e.Code, 6);
    AppendAligned(line, e.Item, 9);
    AppendAligned(line, e.Date, 8);
    line += ' ';
    AppendAligned(line, e.Description, 35);
    line += ReportAmount(cents);
    line += ' ';
    // The cleared mark 251 prints as "c"; a blank stays a blank and 0 stays 0.
    line += char(e.Cleared % 152);
    ReportLine(line);
}

// The pause checks of count records in a row; false when Esc at a pause ended the
// report.
bool CheckForPause(size_t count) {
    // Mostly long runs of checks that find no key: unrolled, a check is little more than
    // its call.
#pragma GCC unroll 8
    for (size_t i = 0; i < count; ++i) {
        if (!ReportKeyWaiting()) continue;
        PauseReport();
        if (!ReportOk) {
            ReportAbortEnd();
            return false;
        }
    }
    return true;
}

// The entries a definition lists, in file order: those not deleted, in the range, and
// grouped by the first slot that has their code, which every slot with that code
// shares. Listed[Start[g]] up to Listed[Start[g + 1]] are group g's.
struct DefinitionLists {
    std::vector<int> Start;
    std::vector<int> Listed;
};

DefinitionLists ListByDefinition(const ExpenseCodeIndex& index) {
    DefinitionLists lists;
    const ReportRange range = ReportRangeKeys();
    int count = std::clamp(ExpenseCount, 0, ExpenseSlots);
    Allocating("report lists", [&] {
        std::vector<int16_t> groupOf(ReportEntries.size());
        lists.Start.assign(size_t(count) + 2, 0);
        size_t listed = 0;
        for (size_t j = 0; j < ReportEntries.size(); ++j) {
            const EntryRec& entry = ReportEntries[j];
            int group = EntryKind(entry) == DeletedMark || !InRange(range, entry.Date)
                            ? 0
                            : IndexedExpense(index, entry.Code);
            groupOf[j] = int16_t(group);
            if (group == 0) continue;
            ++lists.Start[size_t(group) + 1];
            ++listed;
        }
        for (size_t g = 1; g < lists.Start.size(); ++g)
            lists.Start[g] += lists.Start[g - 1];
        lists.Listed.resize(listed);
        std::vector<int> next(lists.Start.begin(), lists.Start.end() - 1);
        for (size_t j = 0; j < ReportEntries.size(); ++j)
            if (groupOf[j] != 0) lists.Listed[size_t(next[size_t(groupOf[j])]++)] = int(j);
    });
    return lists;
}

void DefinitionBlock(const ExpenseDef& def) {
    double in = RealValue(TotalDeposits), out = RealValue(TotalExpenses);
    std::string indent(AmountColumn - 1, ' ');
    ReportLine(indent + std::string(11, '-'));
    ReportLine(RightAligned(def.Definition.Text(), 51) + RightAligned("Deposits  ", 12) +
               ReportAmount(in));
    ReportLine(RightAligned("Expenses  ", 63) + ReportAmount(out));
    ReportLine(RightAligned("Net  ", 63) + ReportAmount(in - out));
    ReportLine(indent + std::string(11, '='));
    ReportLine();
}

void DetailPageHeader() {
    ReportPageStart();
    ReportLine(
        RightAligned("Detail for " + ReportStartDate.Text() + " through " + ReportEndDate.Text(),
                     58) +
        RightAligned("Page ", 16) + RightAligned(std::to_string(PageNumber), 2));
    ReportLine();
    ReportLine("    Code  Item     Date     Description                            Amount  C");
    ReportLine("    ----- -------- -------- ---------------------------------- ----------- -");
    LineCount = Settings.TopMargin.Get() + 6 + Settings.BottomMargin.Get();
}
} // namespace

void DetailReport() {
    HideCursor();
    PageNumber = 0;
    LineCount = 1;
    ShowPrompt("", RegisterColours);
    LoadReportEntries();
    ExpenseCodeIndex index;
    IndexExpenseCodes(index);
    const DefinitionLists lists = ListByDefinition(index);
    OpenReportOutput();
    if (!ReportOk) {
        ShowCursor();
        return;
    }
    DetailPageHeader();
    std::string line;
    for (int d = 1; d <= ExpenseCount; ++d) {
        const ExpenseDef& def = ExpenseTable[d];
        TotalDeposits = TotalExpenses = Zero;
        // Every record of the file gets its check in every pass, also those the pass does
        // not list: a key pressed while nothing prints still pauses at the next record.
        size_t checked = 0;
        int group = IndexedExpense(index, def.IdCode);
        for (int at = lists.Start[size_t(group)]; at < lists.Start[size_t(group) + 1]; ++at) {
            size_t j = size_t(lists.Listed[size_t(at)]);
            if (!CheckForPause(j + 1 - checked)) return;
            checked = j + 1;
            const EntryRec& entry = ReportEntries[j];
            double cents = RealValue(entry.Amount);
            AddToReal(ClassOfKind(EntryKind(entry)) == EntryClass::Deposit ? TotalDeposits
                                                                           : TotalExpenses,
                      cents);
            EntryLine(line, entry, cents);
            if (++LineCount >= Settings.PageLength.Get()) DetailPageHeader();
        }
        if (!CheckForPause(ReportEntries.size() - checked)) return;
        if (RealValue(TotalDeposits) == 0 && RealValue(TotalExpenses) == 0) continue;
        if (LineCount >= Settings.PageLength.Get() - 7) DetailPageHeader();
        DefinitionBlock(def);
        LineCount += 6;
    }
    ReportEnd();
}
