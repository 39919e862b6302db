// The data files of one directory read whole into memory, never written, for an export.
//
// The directory is locked while it is read, as a qmx holds it, so a running qmx cannot
// change the register between the reads of its files; the lock is released when the
// reading is done. Whatever is wrong with the files is told before any output exists.
#pragma once

#include "records/records.h"

#include <string>
#include <vector>

// A reason the directory cannot be exported, told to the user as it stands.
struct ExportFailure {
    std::string Message;
};

struct DataFolder {
    std::string Dir; // as the user named it, for messages; "" is the current directory
    AccountRec Account;
    std::vector<EntryRec> Entries;
    std::vector<ExpenseDef> Definitions; // the ones qmx loads, in file order
    std::vector<std::string> Warnings;   // told on standard error; the export goes on
};

// The data directory to read when none is named: the one the settings file of the current
// directory names (a DOS path), else the current directory ("").
std::string DefaultDataDir();

// Reads the entry, account and expense-definition files of dir (a host path, or a DOS path
// from the settings; "" is the current directory). Throws ExportFailure when a file is
// missing or damaged or the directory is in use.
DataFolder ReadDataFolder(const std::string& dir);

// The definition an entry's code belongs to: the first whose IdCode equals it exactly; null
// when there is none.
const ExpenseDef* FindDefinition(const DataFolder& folder, const EntryRec& entry);
