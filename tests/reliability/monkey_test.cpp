// A keystroke monkey: long random key streams over every screen, many seeds. After each
// run the program has ended only by its own paths, the entry file holds whole records,
// and, unless the accounts window could have set it, the book balance is the one its
// entries imply.
#include "register/register_files.h"
#include "support/scripted_run.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <random>

namespace {
struct WeightedKey {
    const char* Keys;
    int Weight;
};

// Weighted toward what the screens use: digits and letters for fields, the kind letters,
// Y and N for questions, the editing and cursor keys, and every function key.
constexpr WeightedKey KeyTable[] = {
    {"0", 3},     {"1", 3},      {"5", 3},      {"9", 2},      {"c", 3},        {"d", 3},
    {"s", 1},     {"m", 1},      {"a", 1},      {"y", 3},      {"n", 2},        {"x", 1},
    {"-", 1},     {".", 1},      {"+", 1},      {" ", 2},      {"{Enter}", 8},  {"{Tab}", 5},
    {"{Esc}", 6}, {"{Up}", 6},   {"{Down}", 6}, {"{Left}", 2}, {"{Right}", 4},  {"{Home}", 1},
    {"{End}", 1}, {"{PgUp}", 2}, {"{PgDn}", 2}, {"{Ins}", 2},  {"{Del}", 3},    {"{Bksp}", 2},
    {"{F1}", 1},  {"{F2}", 1},   {"{F3}", 1},   {"{F4}", 1},   {"{F5}", 1},     {"{F6}", 1},
    {"{F7}", 1},  {"{F8}", 1},   {"{F9}", 1},   {"{F10}", 1},  {"{Ctrl-Y}", 1}, {"{#251}", 1},
};

std::string RandomKeys(std::mt19937& random, int count, bool& pressedF8) {
    int total = 0;
    for (const WeightedKey& k : KeyTable)
        total += k.Weight;
    std::uniform_int_distribution<int> pick(0, total - 1);
    std::string keys;
    pressedF8 = false;
    for (int i = 0; i < count; ++i) {
        int n = pick(random);
        for (const WeightedKey& k : KeyTable) {
            if (n < k.Weight) {
                keys += k.Keys;
                pressedF8 = pressedF8 || std::string(k.Keys) == "{F8}";
                break;
            }
            n -= k.Weight;
        }
    }
    return keys;
}

int SeedCount() {
    const char* soak = std::getenv("QMX_MONKEY_SEEDS");
    return soak ? std::atoi(soak) : 40;
}
} // namespace

TEST(Reliability, KeystrokeMonkeyLosesNothing) {
    int seeds = SeedCount();
    long keysTyped = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        TempDir dir;
        std::vector<EntryRec> entries = {
            MakeEntry({.Item = "100", .Description = "Rent", .Cents = 500}),
            MakeEntry({.Item = "Deposit ", .Description = "Pay", .Cents = 20000}),
            MakeEntry({.Item = "*101", .Cents = 700}),
            MakeEntry({.Item = "Assign  ", .Cents = 300})};
        entries[1].Date.Set("01-02-99");
        WriteRegister(dir, entries, 102, 10000);
        AddExpenseDefinition(dir, "HOME", "RENT", "Rent");
        std::mt19937 random{unsigned(seed)};
        bool pressedF8 = false;
        std::string keys = RandomKeys(random, 300, pressedF8);
        keysTyped += 300;
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + keys);
        RunOutcome run = RunScript(keys);
        // F10 ends the program; a path typed on the setup screen may name a folder that
        // is not there, where creating a file is "path not found".
        if (run.Ended) {
            EXPECT_TRUE(run.ExitCode == 0 || run.ExitCode == 3) << run.Message;
        }

        Bytes file = dir.Read("qmxENTRY.DTA");
        EXPECT_EQ(file.size() % sizeof(EntryRec), 0u);
        if (!pressedF8) {
            double balance = 10000;
            for (const EntryRec& e : ReadEntries(dir))
                balance += EntryEffect(e);
            EXPECT_EQ(RealValue(ReadAccount(dir).Balance), balance);
        }
    }
    RecordProperty("seeds", seeds);
    RecordProperty("keys", int(keysTyped));
}
