// The benchmarks' data generator: a data directory holding a register of n entries.
#pragma once

#include "records/records.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Writes settings, one expense definition, the account and n entries of mixed kinds
// into a fresh temporary directory and returns its path.
inline std::string MakeBenchRegister(int n) {
    char pattern[] = "/tmp/qmx-bench-XXXXXX";
    std::string dir = mkdtemp(pattern);
    auto write = [&](const std::string& name, const void* data, size_t size) {
        std::ofstream(dir + "/" + name, std::ios::binary)
            .write(static_cast<const char*>(data), std::streamsize(size));
    };
    UserSettings settings{};
    settings.PrinterNumber = 1;
    settings.SoundOn = 1;
    for (ColourPair& p : settings.WindowColors)
        p.Foreground.Set(7);
    write("qmxUSERS.DTA", &settings, sizeof settings);
    ExpenseDef food{};
    food.IdCode.Set("FOOD");
    food.Family.Set("HOME");
    food.Definition.Set("Groceries");
    write("qmxEXPEN.DTA", &food, sizeof food);

    std::vector<EntryRec> entries(static_cast<size_t>(n));
    double balance = 0;
    const char* kinds[] = {"Deposit ", "1001", "Service ", "Machine ", "Assign  ", "*1002"};
    for (int i = 0; i < n; ++i) {
        EntryRec& e = entries[size_t(i)];
        e.Item.Set(kinds[i % 6]);
        char date[9];
        std::snprintf(date, sizeof date, "%02d-%02d-%02d", 1 + i % 12, 1 + i % 28, i % 100);
        e.Date.Set(date);
        e.Description.Set("Entry number " + std::to_string(i));
        e.Amount = ToReal6(double(100 + i % 5000));
        e.Code.Set("FOOD");
        e.Cleared = ' ';
        balance += EntryEffect(e);
    }
    write("qmxENTRY.DTA", entries.data(), entries.size() * sizeof(EntryRec));
    AccountRec account{};
    account.AccountName.Set("Checking");
    account.Balance = ToReal6(balance);
    write("qmxACCTS.DTA", &account, sizeof account);
    return dir;
}

// Every entry not deleted a check of one number and date: the sorts' equal keys.
inline void MakeAllEqual(const std::string& dir) {
    std::ifstream in(dir + "/qmxENTRY.DTA", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at = 0; at + sizeof(EntryRec) <= bytes.size(); at += sizeof(EntryRec)) {
        EntryRec e;
        std::memcpy(&e, bytes.data() + at, sizeof e);
        if (EntryKind(e) == DeletedMark) continue;
        e.Item.Set("1001");
        e.Date.Set("03-15-26");
        std::memcpy(bytes.data() + at, &e, sizeof e);
    }
    std::ofstream(dir + "/qmxENTRY.DTA", std::ios::binary | std::ios::trunc) << bytes;
}
