// The expense definitions: the in-memory table, its file qmxEXPEN.DTA, lookup by code.
#pragma once

#include "records/records.h"

#include <string>

// Slots 1..ExpenseCount are the list in table order; slot 0 is unused.
extern ExpenseDef ExpenseTable[ExpenseSlots + 1];
extern int ExpenseCount;
// The current definition of the "Expense Definitions" window.
extern int ExpenseCursor;
// The definition found by the last successful FindExpense, or the one being edited.
extern ExpenseDef CurrentExpense;

// The expense file of the settings' data directory.
std::string ExpenseFileName();
// Loads the table from the data directory, or asks to create the file; declining ends
// the program. A file of more than 250 records loads its first 250.
void LoadExpenseFile();
// Writes the table to the file the last LoadExpenseFile read, followed by the bytes of
// that file past the records it loaded, as they were.
void SaveExpenseFile();
// The index (1..ExpenseCount) of the first definition whose IdCode equals code
// exactly, copied into CurrentExpense; 0 when there is none.
int FindExpense(const LStr<5>& code);
