// The account record qmxACCTS.DTA: name, next check number and book balance.
#pragma once

#include "records/records.h"

#include <string>

extern AccountRec Account;

// The account file of the settings' data directory.
std::string DataAccountFileName();
// Reads the account record of the data directory, or asks to create the file;
// declining ends the program.
void LoadAccount();
// Writes the account record to the file the last LoadAccount read, and makes it reach
// the disk.
void SaveAccount();
// Saves the account record when any of its fields differs from before: a change must
// not wait for the exit, which a crash or Ctrl-Break never reaches.
void SaveAccountWhenChanged(const AccountRec& before);
void ShowAccountName();
// NextCheck as the Item of a new check shows it: whole, at most 8 characters.
std::string NextCheckText();
// The F8 window: rename the account, set the balance at the current entry and the number
// of the next check.
void AccountsWindow();
