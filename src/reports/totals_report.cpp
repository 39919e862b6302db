// The totals report, one pass over the entries and one line per definition.
#include "reports/totals_report.h"

#include "categories/expense_file.h"
#include "records/lstr.h"
#include "records/real6.h"
#include "reports/report_dates.h"
#include "reports/report_entries.h"
#include "reports/report_output.h"
#include "screen/aligned_text.h"
#include "screen/prompt.h"
#include "screen/video.h"

#include <string>

namespace {
struct CategoryTotal {
    Real6 Deposits;
    Real6 Expenses;
};
// Pair i (1..ExpenseCount) belongs to ExpenseTable[i]; pair 0 collects the entries
// whose code matches no definition.
CategoryTotal CategoryTotals[ExpenseSlots + 1];
// The sums of the family group being printed, and its family.
Real6 FamilyDeposits;
Real6 FamilyExpenses;
LStr<5> CurrentFamily;

constexpr Real6 Zero = {};
constexpr int CategoryWidth = 28;

// Every body line starts with the left margin, one blank at the least.
std::string Margin() {
    int width = Settings.LeftMargin.Get();
    return std::string(size_t(width > 1 ? width : 1), ' ');
}

// A body line: the category text in 28 columns, then deposits, expenses and net.
void AmountsLine(const std::string& category, const Real6& deposits, const Real6& expenses) {
    double in = RealValue(deposits), out = RealValue(expenses);
    ReportLine(Margin() + category + ReportAmount(in) + "  " + ReportAmount(out) + "  " +
               ReportAmount(in - out));
}

void RuleLine(char c) {
    std::string rule(11, c);
    ReportLine(Margin() + std::string(CategoryWidth, ' ') + rule + "  " + rule + "  " + rule);
}

void AddTo(Real6& sum, const Real6& amount) {
    AddToReal(sum, RealValue(amount));
}

// Sums the entries of the date range into CategoryTotals, TotalDeposits and
// TotalExpenses; deleted entries count nowhere.
void ComputeTotals() {
    for (CategoryTotal& pair : CategoryTotals)
        pair = {Zero, Zero};
    TotalDeposits = TotalExpenses = Zero;
    LoadReportEntries();
    const ReportRange range = ReportRangeKeys();
    ExpenseCodeIndex index;
    IndexExpenseCodes(index);
    int lastFound = 0;
    for (const EntryRec& entry : ReportEntries) {
        if (!InRange(range, entry.Date)) continue;
        uint8_t kind = EntryKind(entry);
        if (kind == DeletedMark) continue;
        int found = IndexedExpense(index, entry.Code);
        if (found != 0) lastFound = found;
        CategoryTotal& pair = CategoryTotals[found];
        if (ClassOfKind(kind) == EntryClass::Deposit) {
            AddTo(pair.Deposits, entry.Amount);
            AddTo(TotalDeposits, entry.Amount);
        } else {
            AddTo(pair.Expenses, entry.Amount);
            AddTo(TotalExpenses, entry.Amount);
        }
    }
    // A FindExpense per entry would have left the last definition found here.
    if (lastFound != 0) CurrentExpense = ExpenseTable[lastFound];
}

void TotalsPageHeader() {
    ReportPageStart();
    ReportLine(
        RightAligned("Totals for " + ReportStartDate.Text() + " through " + ReportEndDate.Text(),
                     58) +
        RightAligned("Page ", 12) + RightAligned(std::to_string(PageNumber), 2));
    ReportLine();
    ReportLine(Margin() + "Category                       Deposits    -Expenses          Net");
    ReportLine(Margin() + std::string(65, '-'));
    // The bottom margin is charged in advance, so the body stops short of it. With both margins 3
    // the count starts at 13, and a page length of 66 takes 53 body lines.
    LineCount = Settings.TopMargin.Get() + 7 + Settings.BottomMargin.Get();
}

// Prints the subtotal block of CurrentFamily and clears the family sums.
void FamilySubtotal() {
    if (LineCount >= Settings.PageLength.Get() - 4) TotalsPageHeader();
    RuleLine('-');
    AmountsLine(RightAligned(CurrentFamily.Text(), 26) + "  ", FamilyDeposits, FamilyExpenses);
    RuleLine('-');
    ReportLine();
    LineCount += 4;
    FamilyDeposits = FamilyExpenses = Zero;
}
} // namespace

void TotalsReport() {
    HideCursor();
    ShowPrompt("Preparing report..", PanelColours);
    ComputeTotals();
    OpenReportOutput();
    if (!ReportOk) {
        ShowCursor();
        return;
    }
    PageNumber = 0;
    FamilyDeposits = FamilyExpenses = Zero;
    ShowPrompt("", RegisterColours);
    TotalsPageHeader();
    // With no definitions the closing family block shows an empty family name, not
    // whatever an earlier table left in slot 1.
    CurrentFamily = ExpenseCount > 0 ? ExpenseTable[1].Family : LStr<5>{};
    for (int i = 1; i <= ExpenseCount; ++i) {
        const ExpenseDef& def = ExpenseTable[i];
        if (def.Family.Text() != CurrentFamily.Text()) FamilySubtotal();
        AmountsLine(LeftAligned(def.Definition.Text(), CategoryWidth), CategoryTotals[i].Deposits,
                    CategoryTotals[i].Expenses);
        CurrentFamily = def.Family;
        AddTo(FamilyDeposits, CategoryTotals[i].Deposits);
        AddTo(FamilyExpenses, CategoryTotals[i].Expenses);
        if (++LineCount >= Settings.PageLength.Get()) TotalsPageHeader();
        if (ReportKeyWaiting()) {
            PauseReport();
            if (!ReportOk) {
                ReportAbortEnd();
                return;
            }
        }
    }
    if (LineCount >= Settings.PageLength.Get() - 5) TotalsPageHeader();
    FamilySubtotal();
    AmountsLine(LeftAligned("Unknown definitions", CategoryWidth), CategoryTotals[0].Deposits,
                CategoryTotals[0].Expenses);
    ReportLine();
    RuleLine('-');
    AmountsLine(RightAligned("Totals  ", CategoryWidth), TotalDeposits, TotalExpenses);
    RuleLine('=');
    ReportEnd();
}
