// Fuzzes the key stream of a run on a small register of every kind of entry.
#include "fuzz_run.h"

#include "app/qmx.h"
#include "platform/scripted_host.h"
#include "records/records.h"
#include "settings/settings.h"
#include "support/entry_builder.h"

#include <string>

namespace {
// Copies exactly n bytes by length, so zero bytes inside a record stay in the string and the file
// written from it is the record's memory image.
std::string Bytes(const void* p, size_t n) {
    return std::string(static_cast<const char*>(p), n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Has to come before the writes below: it empties the directory they write into, so that each
    // input starts from the same four files.
    FreshDirectory();
    UserSettings settings = DefaultSettings();
    WriteFile("qmxUSERS.DTA", Bytes(&settings, sizeof settings));
    ExpenseDef defs[2] = {};
    defs[0].Definition.Set(" Undefined ");
    defs[1].Family.Set("HOME");
    defs[1].IdCode.Set("RENT");
    defs[1].Definition.Set("Rent");
    WriteFile("qmxEXPEN.DTA", Bytes(defs, sizeof defs));
    EntryRec entries[] = {
        MakeEntry({.Item = "100",
                   .Date = "12-31-99",
                   .Description = "Fuzzed",
                   .Cents = 50000,
                   .Code = "RENT",
                   .Cleared = 251}),
        MakeEntry(
            {.Item = "Deposit ", .Date = "01-02-00", .Description = "Fuzzed", .Cents = 250000}),
        MakeEntry({.Item = "*101", .Date = "01-05-00", .Description = "Fuzzed", .Cents = 700}),
        MakeEntry({.Item = "Assign  ",
                   .Date = "02-01-26",
                   .Description = "Fuzzed",
                   .Cents = 300,
                   .Code = "RENT",
                   .Cleared = 251}),
        MakeEntry({.Item = "Service ",
                   .Date = "03-01-26",
                   .Description = "Fuzzed",
                   .Cents = 200,
                   .Code = "BANK",
                   .Cleared = 0})};
    WriteFile("qmxENTRY.DTA", Bytes(entries, sizeof entries));
    // The balance agrees with the entries above: 250000 deposited, less check 100 (50000) and the
    // service charge (200), is 199800. The "*101" and "Assign" entries do not count in it. The
    // next check, 102, follows the 101 already used.
    AccountRec account{};
    account.AccountName.Set("Checking");
    account.Balance = ToReal6(199800);
    account.NextCheck = ToReal6(102);
    WriteFile("qmxACCTS.DTA", Bytes(&account, sizeof account));

    FuzzInput input{data, size};
    // The keys must be queued before the program runs. The leading space is typed whatever the
    // input holds, even when it is empty.
    ScriptKeys(" " + input.Keys());
    RunProgram(RunQmx);
    return 0;
}
