// Data directories for the register's scripted runs: entries made, written and read back.
#pragma once

#include "records/records.h"
#include "support/entry_builder.h"
#include "support/scripted_run.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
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

// key n times over, in the key notation.
inline std::string Repeated(const std::string& key, int n) {
    std::string keys;
    for (int i = 0; i < n; ++i)
        keys += key;
    return keys;
}

// The register's window as start-up, the reconciliation and the sort leave it: the last
// entries of the file (up to 13) on the first lines, the cursor on the last, the lines
// below blank.
inline void ExpectRegisterEnd(const std::vector<EntryRec>& entries) {
    int shown = std::min(int(entries.size()), 13);
    for (int line = 1; line <= 14; ++line) {
        int k = int(entries.size()) - shown + line - 1;
        std::string row = ScreenText(line + 1, 2, 78);
        if (line <= shown)
            EXPECT_EQ(row.substr(1, 8),
                      entries[size_t(k)].Item.Text() +
                          std::string(size_t(8 - entries[size_t(k)].Item.Length()), ' '))
                << "line " << line;
        else
            EXPECT_EQ(row, std::string(78, ' ')) << "line " << line;
    }
    EXPECT_EQ(CursorRow, shown + 1);
    EXPECT_EQ(CursorCol, 2);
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
