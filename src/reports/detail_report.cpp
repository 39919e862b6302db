// The detail report, one pass over the entries held in memory per definition.
#include "reports/detail_report.h"

#include "categories/expense_file.h"
#include "reports/report_dates.h"
#include "reports/report_entries.h"
#include "reports/report_output.h"
#include "screen/prompt.h"
#include "screen/video.h"

#include <cstring>
#include <string>

namespace {
constexpr Real6 Zero = {};
// The amounts stand in columns 64-74.
constexpr int AmountColumn = 64;

// Same length and same bytes: no case folding, no trimming.
bool SameCode(const LStr<5>& code, const LStr<5>& idCode) {
    int length = code.Length();
    return length == idCode.Length() && std::memcmp(code.Chars, idCode.Chars, size_t(length)) == 0;
}

void EntryLine(const EntryRec& e) {
    // The cleared mark 251 prints as "c"; a blank stays a blank and 0 stays 0.
    char cleared = char(e.Cleared % 152);
    ReportLine("    " + LeftAligned(e.Code.Text(), 6) + LeftAligned(e.Item.Text(), 9) +
               LeftAligned(e.Date.Text(), 8) + " " + LeftAligned(e.Description.Text(), 35) +
               ReportAmount(RealValue(e.Amount)) + " " + std::string(1, cleared));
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
} // namespace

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

void DetailReport() {
    HideCursor();
    PageNumber = 0;
    LineCount = 1;
    ShowPrompt("", 1);
    LoadReportEntries();
    OpenReportOutput();
    if (!ReportOk) {
        ShowCursor();
        return;
    }
    DetailPageHeader();
    for (int d = 1; d <= ExpenseCount; ++d) {
        const ExpenseDef& def = ExpenseTable[d];
        TotalDeposits = TotalExpenses = Zero;
        for (const EntryRec& entry : ReportEntries) {
            // A pause can come between any two records, also while nothing is printed.
            if (ReportKeyWaiting()) {
                PauseReport();
                if (!ReportOk) {
                    ReportAbortEnd();
                    return;
                }
            }
            if (!SameCode(entry.Code, def.IdCode)) continue;
            uint8_t kind = EntryKind(entry);
            if (kind == DeletedMark || !InReportRange(entry)) continue;
            AddToReal(kind == 'D' ? TotalDeposits : TotalExpenses, RealValue(entry.Amount));
            EntryLine(entry);
            if (++LineCount >= Settings.PageLength.Get()) DetailPageHeader();
        }
        if (RealValue(TotalDeposits) == 0 && RealValue(TotalExpenses) == 0) continue;
        if (LineCount >= Settings.PageLength.Get() - 7) DetailPageHeader();
        DefinitionBlock(def);
        LineCount += 6;
    }
    ReportEnd();
}
