// The register window and the running balance.
//
// Invariant: while the cursor stands on entry n (n < EntryCount) RunningBalance equals
// Account.Balance minus the effects of the entries after n; on the new-entry line it
// equals Account.Balance. It is never summed from the file: each step moves it by one
// entry's effect.
#pragma once

#include "records/real6.h"

constexpr int RegisterLines = 14;

// The balance just after the entry under the cursor, in cents.
extern Real6 RunningBalance;

// Moves the cursor one entry (+1 down, -1 up), scrolling and stepping the balance;
// on the new-entry line it runs the new-entry prompt until the user leaves it.
void RegisterStep(int direction);
// Writes the entry buffer on the cursor's line and parks the cursor at column 1.
void ShowEntryLine();
// Applies the balance step the key state asks for, then shows both balances.
void StepAndShowBalances();
// Shows the expense definition of the entry buffer's code on the panel, or "?"s.
void ShowEntryCategory();
