// Fuzzes the planner on a small register and statement made from the input, with rules that
// give codes and descriptions, and the table of what it planned.
#include "fuzz_run.h"

#include "import/import_plan.h"
#include "import/import_table.h"

#include <set>

namespace {
const char* const Descriptions[] = {"Olive Garden", "Shell", "Rent", "", "Caf\x82", "olive oil"};
const char* const Payees[] = {"OLIVE GARDEN #1",        "SHELL OIL", "RENT", "", "Caf\xC3\xA9 \xFF",
                              "ONLINE TRANSFER TO SAV", "Olive"};
const char* const Kinds[] = {"Deposit ", "Service ", "Machine ", "Assign  ",
                             "*Machine", "1234",     "1235",     "0042"};

int Pick(uint8_t byte, int count) {
    return byte % count;
}

// Six bytes an entry: kind, day, amount (two), description and cleared mark.
EntryRec Entry(const uint8_t* b) {
    EntryRec e{};
    e.Item.Set(Kinds[Pick(b[0], 8)]);
    char date[9];
    std::snprintf(date, sizeof date, "03-%02d-26", 1 + b[1] % 31);
    e.Date.Set(date);
    e.Amount = ToReal6(double(b[2] | b[3] << 8));
    e.Description.Set(Descriptions[Pick(b[4], 6)]);
    e.Code.Set(b[4] & 8 ? "RENT" : "");
    e.Cleared = b[5] & 1 ? ClearedMark : ' ';
    return e;
}

// Six bytes a line: its id, day, signed amount (two), payee and check number.
StatementLine Line(const uint8_t* b, size_t n) {
    StatementLine line;
    line.Id = std::to_string(b[0] % 8);
    line.Posted = {2026, 3, 1 + b[1] % 31};
    line.Cents = int16_t(b[2] | b[3] << 8);
    line.Payee = Payees[Pick(b[4], 7)];
    if (b[5] % 4 == 1) line.CheckNumber = std::to_string(1230 + b[5] % 8);
    if (b[5] % 4 == 2) line.NotCheckNumber = "A-1";
    line.Kind = BankKind(Pick(b[5] >> 2, 8));
    line.Where = "line " + std::to_string(n + 1);
    return line;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t entries = data[0] % 16, lines = data[1] % 16;
    data += 2;
    size -= 2;
    std::vector<EntryRec> registerEntries;
    for (; entries > 0 && size >= 6; --entries, data += 6, size -= 6)
        registerEntries.push_back(Entry(data));
    Statement statement;
    for (; lines > 0 && size >= 6; --lines, data += 6, size -= 6)
        statement.Lines.push_back(Line(data, statement.Lines.size()));
    // What is left names the ids imported before.
    ImportRecord record;
    record.Accounts.push_back({"", {}});
    for (; size >= 3; data += 3, size -= 3)
        record.Accounts[0].Ids.push_back(
            {std::to_string(data[0] % 8), {2026, 3, 1 + data[1] % 31}, int16_t(data[2] << 4)});
    static const ImportRules Rules = [] {
        ImportRules rules;
        std::string problem;
        rules.Match.push_back({"shell", CompilePattern("shell", problem), "GAS", "", "r:1"});
        rules.Match.push_back(
            {"transfer", CompilePattern("transfer", problem), "", "To savings", "r:2"});
        return rules;
    }();
    AccountRec account{};
    account.Balance = ToReal6(100000);
    try {
        ImportPlan plan = PlanImport(registerEntries, account, {}, statement, record, Rules, {});
        if (plan.Lines.size() != statement.Lines.size() ||
            plan.Entries.size() < registerEntries.size())
            __builtin_trap();
        // Each entry is cleared by one line at most, and never one cleared before.
        std::set<int> cleared;
        for (const PlannedLine& planned : plan.Lines)
            if (planned.Outcome == LineOutcome::Cleared &&
                (!cleared.insert(planned.Entry).second ||
                 registerEntries[size_t(planned.Entry)].Cleared == ClearedMark))
                __builtin_trap();
        ImportTable(statement, plan);
    } catch (const ImportRefusal&) {
    }
    return 0;
}
