// The data files of one directory read whole into memory, for the programs beside qmx that
// read a register (the export) or change it as qmx would (the import).
//
// The directory is locked while it is read, as a qmx holds it, so a running qmx cannot
// change the register between the reads of its files. Whatever is wrong with the files is
// told before any output exists.
#pragma once

#include "records/record_file.h"
#include "records/records.h"

#include <string>
#include <vector>

// A reason the directory cannot be read, told to the user as it stands.
struct FolderFailure {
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
// directory names (a DOS path, its letters of code page 437 spelled in the locale's
// encoding), else the current directory ("").
std::string DefaultDataDir();

// Reads the entry, account and expense-definition files of dir (a host path, or a DOS path
// from the settings; "" is the current directory), locked while it reads and released
// after. Throws FolderFailure when a file is missing or damaged, the directory is in use,
// or it holds a change qmx did not finish.
DataFolder ReadDataFolder(const std::string& dir);

// Checks that dir exists and is a directory, and locks it; the lock stays with the caller.
// Throws FolderFailure when dir is not there or another program holds it.
void LockDataFolder(const std::string& dir, DirectoryLock& lock);
// Reads the files of dir as ReadDataFolder does, with the lock already held and any
// pending change settled by the caller; Entries has room for entryRoom more.
DataFolder ReadLockedDataFolder(const std::string& dir, size_t entryRoom = 0);

// The definition an entry's code belongs to, as qmx's totals report finds it: of those whose
// IdCode equals it exactly, the first in family order (by family, then definition; two with
// both texts alike book to one account); null when there is none.
const ExpenseDef* FindDefinition(const DataFolder& folder, const EntryRec& entry);
