// The intent file qmxINTENT.DTA: a change to both the entry file and the account file of a
// data directory, written whole and synced before the first of them is touched and removed
// once both are on the disk, so that a crash or a failure at any moment leaves the pair in
// step.
//
// It holds one of three changes. qmx's entry change is a record of the entry file and the new
// account record, with the entry file's length and the account record as they were: it is
// finished only on files still in that state or already in the new one, never on files put in
// their place meanwhile. qmxconv's conversion is the converted entry file's length and hash
// and the new account record: once the entry file is the converted one, the account record
// follows it. qmximport's import is the same for an imported entry file, and carries besides
// the whole new record of imported transactions, which follows the entry file too. qmx,
// qmxconv and qmximport settle a pending intent as soon as they hold the directory's lock.
#pragma once

#include "records/records.h"

#include <span>
#include <string>
#include <vector>

// The intent file of a data directory ("" is the current one).
std::string IntentFileName(const std::string& dir);

// Records that record n of dir's entry file becomes entry and its account record becomes
// account, with what both files hold now.
void WriteChangeIntent(const std::string& dir, int n, const EntryRec& entry,
                       const AccountRec& account);

// A converted register and account record, and the names of the files they replace in the
// directory, as spelled on its disk. The entry file is to be replaced first.
struct Conversion {
    std::string EntryFile;
    std::string AccountFile;
    std::vector<EntryRec> Entries;
    AccountRec Account;
};
void WriteConversionIntent(const std::string& dir, const Conversion& conversion);

// The record of imported transactions of dir (qmxIMPORT.DTA), qmximport's own file.
std::string ImportRecordFileName(const std::string& dir);

// An imported register: the whole new entry file, written beside the old one before the intent,
// and what follows it once it is in place: the new account record and the whole new record of
// imported transactions. A failed rename removes every new file not yet renamed, so these two
// travel in the intent itself.
struct ImportChange {
    std::span<const uint8_t> EntryFile; // held by the caller
    AccountRec Account;
    std::string ImportRecord;
};
void WriteImportIntent(const std::string& dir, const ImportChange& change);
// Writes the account record (in place, synced) and the import record (whole, beside and
// renamed) of dir: the part of an import that follows its entry file.
void CompleteImport(const std::string& dir, const ImportChange& change);

// Settles the intent a crash or a failure left in dir, if any, and removes it: either kind is
// completed when the files are in the state it was made for or part way to the new one, and
// dropped otherwise.
void SettlePendingIntent(const std::string& dir);
