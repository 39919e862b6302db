// The register window and the running balance.
//
// Invariant: while the cursor stands on entry n (n < EntryCount) RunningBalance equals
// Account.Balance minus the effects of the entries after n; on the new-entry line it
// equals Account.Balance. It is never summed from the file: each step moves it by one
// entry's effect, and a jump moves it as the steps it stands for would, one entry at a
// time, so that it rounds as they do.
//
// The window holds the entries around the cursor one a line, in file order, the new-entry
// line below the last entry and blank lines below that: stepping and jumping keep it so.
#pragma once

#include "records/real6.h"

#include <string>

constexpr int RegisterLines = 14;

// One entry's line, in window columns (the screen column is one more).
constexpr int ItemColumn = 2, DateColumn = 12, DescriptionColumn = 22, AmountColumn = 59,
              CodeColumn = 71, ClearedColumn = 77;

// The cells of the Account Statistics box that the register writes, in screen rows and
// columns: the current entry's expense definition, and the two balances.
constexpr int PanelLeft = 42, PanelWidth = 38;
constexpr int CategoryRow = 20, IdCodeColumn = 43, FamilyColumn = 49, DefinitionColumn = 55;
constexpr int BalanceRow = 22, RunningBalanceColumn = 42, BookBalanceColumn = 70;

// The balance just after the entry under the cursor, in cents.
extern Real6 RunningBalance;

// Moves the cursor one entry (+1 down, -1 up), scrolling and stepping the balance;
// on the new-entry line it runs the new-entry prompt until the user leaves it.
void RegisterStep(int direction);
// Moves the cursor from an entry to entry target (0..EntryCount) as that many steps
// would, leaving the window, the balances and the category row as they leave them; the
// new-entry line runs the new-entry prompt, as a step onto it does.
void RegisterJump(int target);
// Draws the window with the cursor on the last entry (in the entry buffer) and the
// entries above it, the last on the line right above where the new-entry line goes.
void ShowRegisterEnd();
// Writes the entry buffer on the cursor's line and parks the cursor at column 1.
void ShowEntryLine();
// Applies the balance step the key state asks for, then shows both balances.
void StepAndShowBalances();
// Writes the running balance into the left balance box.
void ShowRunningBalance();
// Shows the expense definition of the entry buffer's code on the panel, or "?"s.
void ShowEntryCategory();

// A message for the prompt line that stays until the next key: the register's loops
// show it in place of their prompt the next time they wait.
void HoldPromptMessage(const std::string& text);
// Shows the held message, if any, and lets it go; false when there was none.
bool ShowHeldPromptMessage();
