// Fuzzes the key stream of a run on a small register of every kind of entry.
#include "fuzz_run.h"

#include "app/qmx.h"
#include "platform/scripted_host.h"
#include "records/records.h"
#include "settings/settings.h"

#include <string>

namespace {
// Writes the same well-formed data files for every input and turns the input's bytes into the keys
// typed, so only the key stream varies between runs. Records are built in memory and written as
// their raw bytes, which is the form the program reads.
std::string Bytes(const void* p, size_t n) {
    return std::string(static_cast<const char*>(p), n);
}

// The record starts zeroed, so bytes that no field sets are the same in each run and a finding can
// be repeated.
EntryRec Entry(const char* item, const char* date, double cents, const char* code, uint8_t mark) {
    EntryRec e{};
    e.Item.Set(item);
    e.Date.Set(date);
    e.Description.Set("Fuzzed");
    e.Amount = ToReal6(cents);
    e.Code.Set(code);
    e.Cleared = mark;
    return e;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FreshDirectory();
    UserSettings settings = DefaultSettings();
    WriteFile("qmxUSERS.DTA", Bytes(&settings, sizeof settings));
    ExpenseDef defs[2] = {};
    defs[0].Definition.Set(" Undefined ");
    defs[1].Family.Set("HOME");
    defs[1].IdCode.Set("RENT");
    defs[1].Definition.Set("Rent");
    WriteFile("qmxEXPEN.DTA", Bytes(defs, sizeof defs));
    EntryRec entries[] = {Entry("100", "12-31-99", 50000, "RENT", 251),
                          Entry("Deposit ", "01-02-00", 250000, "", ' '),
                          Entry("*101", "01-05-00", 700, "", ' '),
                          Entry("Assign  ", "02-01-26", 300, "RENT", 251),
                          Entry("Service ", "03-01-26", 200, "BANK", 0)};
    WriteFile("qmxENTRY.DTA", Bytes(entries, sizeof entries));
    AccountRec account{};
    account.AccountName.Set("Checking");
    // 199800 cents is the deposit of 250000 less the check of 50000 and the service entry of 200;
    // the deleted and the Assign entry are not counted in it.
    account.Balance = ToReal6(199800);
    account.NextCheck = ToReal6(102);
    WriteFile("qmxACCTS.DTA", Bytes(&account, sizeof account));

    FuzzInput input{data, size};
    ScriptKeys(" " + input.Keys());
    RunProgram(RunQmx);
    return 0;
}
