// The account record qmxACCTS.DTA: name, next check number and book balance.
#pragma once

#include "records/records.h"

#include <string>

extern AccountRec Account;

// Reads the account record of the data directory, or asks to create the file;
// declining ends the program.
void LoadAccount();
// Writes the account record to the file the last LoadAccount read, and makes it reach
// the disk.
void SaveAccount();
// Saves the account record when its book balance or next check number differs from
// before: those must not wait for the exit, as the entry file already holds the change.
void SaveAccountWhenMoved(const AccountRec& before);
void ShowAccountName();
// The F8 window: rename the account and set the balance at the current entry.
void AccountsWindow();
