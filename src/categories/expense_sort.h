// Putting the expense definitions in order in memory: the Shell sort and its "Sort By" window.
//
// A sort never writes the file; the new order reaches it with the editor's next save.
#pragma once

#include "records/expense_order.h"

// Sorts slots 1..n of ExpenseTable in place.
void SortExpenses(ExpenseOrder order, int n);
// Asks for the order in the "Sort By" window and sorts slots 1..ExpenseCount; Esc sorts nothing.
void SortByDialog();
