// Data directories for the export tests: a register, its definitions and its account,
// written as qmx writes them.
#pragma once

#include "records/records.h"
#include "support/entry_builder.h"
#include "support/scripted_run.h"

#include <string>
#include <vector>

struct TestEntry {
    std::string Item;
    std::string Date;
    double Cents;
    std::string Code;
    std::string Description;
    bool Cleared = false;
};

struct TestDefinition {
    std::string Family;
    std::string Code;
    std::string Text;
};

template <typename Record> Bytes FileOf(const std::vector<Record>& records) {
    Bytes bytes;
    for (const Record& r : records) {
        Bytes one = BytesOf(r);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

// The settings, entry, expense and account files of a qmx data directory in dir; the
// book balance is opening plus the effects of the entries. Returns that balance.
inline double WriteDataFolder(const TempDir& dir, const std::vector<TestEntry>& entries,
                              const std::vector<TestDefinition>& definitions,
                              const std::string& accountName = "Checking", double opening = 0) {
    WriteStandardFiles(dir);
    std::vector<EntryRec> records;
    double balance = opening;
    for (const TestEntry& t : entries) {
        records.push_back(MakeEntry({.Item = t.Item,
                                     .Date = t.Date,
                                     .Description = t.Description,
                                     .Cents = t.Cents,
                                     .Code = t.Code,
                                     .Cleared = t.Cleared ? ClearedMark : uint8_t(' ')}));
        balance += EntryEffect(records.back());
    }
    dir.Write("qmxENTRY.DTA", FileOf(records));
    std::vector<ExpenseDef> defs;
    for (const TestDefinition& d : definitions) {
        ExpenseDef def{};
        def.Family.Set(d.Family);
        def.IdCode.Set(d.Code);
        def.Definition.Set(d.Text);
        defs.push_back(def);
    }
    dir.Write("qmxEXPEN.DTA", FileOf(defs));
    AccountRec account{};
    account.AccountName.Set(accountName);
    account.Balance = ToReal6(balance);
    dir.Write("qmxACCTS.DTA", BytesOf(account));
    return balance;
}
