// The totals report: deposits, expenses and net per expense definition, a subtotal
// block per family, the entries whose code has no definition, and the grand totals.
#pragma once

#include "categories/expense_file.h"
#include "records/lstr.h"
#include "records/real6.h"

struct CategoryTotal {
    Real6 Deposits;
    Real6 Expenses;
};
// Pair i (1..ExpenseCount) belongs to ExpenseTable[i]; pair 0 collects the entries
// whose code matches no definition.
extern CategoryTotal CategoryTotals[ExpenseSlots + 1];
// The sums of the family group being printed, and its family.
extern Real6 FamilyDeposits;
extern Real6 FamilyExpenses;
extern LStr<5> CurrentFamily;

void TotalsReport();
// Sums the entries of the date range into CategoryTotals, TotalDeposits and
// TotalExpenses; deleted entries count nowhere.
void ComputeTotals();
void TotalsPageHeader();
// Prints the subtotal block of CurrentFamily and clears the family sums.
void FamilySubtotal();
