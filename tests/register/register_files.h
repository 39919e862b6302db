// Data directories for the register's scripted runs: entries made, written and read back.
#pragma once

#include "records/records.h"
#include "support/entry_builder.h"
#include "support/scripted_run.h"

#include <cstring>
#include <string>
#include <vector>

inline Bytes EntryFileOf(const std::vector<EntryRec>& entries) {
    Bytes bytes;
    for (const EntryRec& e : entries) {
        Bytes one = BytesOf(e);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

inline std::vector<EntryRec> ReadEntries(const TempDir& dir) {
    Bytes bytes = dir.Read("qmxENTRY.DTA");
    std::vector<EntryRec> entries(bytes.size() / sizeof(EntryRec));
    std::memcpy(entries.data(), bytes.data(), entries.size() * sizeof(EntryRec));
    return entries;
}

inline AccountRec ReadAccount(const TempDir& dir) {
    AccountRec account;
    Bytes bytes = dir.Read("qmxACCTS.DTA");
    std::memcpy(&account, bytes.data(), sizeof account);
    return account;
}

// A data directory holding these entries and a book balance equal to their effects.
inline void WriteRegister(const TempDir& dir, const std::vector<EntryRec>& entries,
                          double nextCheck = 0, double opening = 0) {
    double balance = opening;
    for (const EntryRec& e : entries)
        balance += EntryEffect(e);
    WriteStandardFiles(dir, balance, nextCheck);
    dir.Write("qmxENTRY.DTA", EntryFileOf(entries));
}

// The two balances of the panel as shown.
inline std::string RunningShown() {
    return ScreenText(22, 42, 10);
}
inline std::string BalanceShown() {
    return ScreenText(22, 70, 10);
}

// Appends a definition to the expense file of the directory.
inline void AddExpenseDefinition(const TempDir& dir, const char* family, const char* code,
                                 const char* text) {
    ExpenseDef d{};
    d.Family.Set(family);
    d.IdCode.Set(code);
    d.Definition.Set(text);
    Bytes file = dir.Read("qmxEXPEN.DTA");
    Bytes one = BytesOf(d);
    file.insert(file.end(), one.begin(), one.end());
    dir.Write("qmxEXPEN.DTA", file);
}
