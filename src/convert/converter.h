// qmxconv: the one-shot conversion of the predecessor's data files in the current directory.
#pragma once

#include "convert/legacy_records.h"
#include "records/records.h"

// The file names, matched on disk without regard to letter case; new files are
// created as spelled here.
inline constexpr const char* LegacyEntryFile = "rvdentry.dta";
inline constexpr const char* LegacyAccountFile = "rvdaccts.dta";
inline constexpr const char* LegacySettingsFile = "rvdusers.dta";
inline constexpr const char* LegacyExpenseFile = "rvdexpen.dta";
inline constexpr const char* EntryFileName = "qmxentry.dta";
inline constexpr const char* AccountFileName = "qmxaccts.dta";
inline constexpr const char* SettingsFileName = "qmxusers.dta";
inline constexpr const char* ExpenseFileName = "qmxexpen.dta";

EntryRec ConvertEntry(const LegacyEntryRec& old);
AccountRec ConvertAccount(const LegacyAccountRec& old);

// Converts the entry and account files, renames the settings and expense-definition
// files and returns the exit code 0, leaving its lines on the console. Any file
// failure ends the program through RunError and does not return.
int RunQmxConv();
