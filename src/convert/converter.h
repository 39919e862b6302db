// qmxconv: the one-shot conversion of the predecessor's data files in the current directory.
#pragma once

#include "convert/legacy_records.h"
#include "records/records.h"

EntryRec ConvertEntry(const LegacyEntryRec& old);
AccountRec ConvertAccount(const LegacyAccountRec& old);

// Converts the entry and account files, renames the settings and expense-definition
// files and returns the exit code 0, leaving its lines on the console. Any file
// failure ends the program through RunError and does not return.
int RunQmxConv();
