// Writing an import: the register, the account record and the record of imported transactions
// change as one, whatever file operation fails or is killed, and the next start of qmx or
// qmximport settles what was left.
#include "folder/data_folder.h"
#include "import/import_apply.h"
#include "import/import_ids.h"
#include "import/import_plan.h"
#include "records/change_intent.h"
#include "records/record_file.h"
#include "register/register_files.h"
#include "support/nth_fault.h"
#include "support/nth_kill.h"
#include "support/scripted_run.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>

namespace {
constexpr std::string_view EarlierRecord = "qmximport 1\naccount 111:222\n2026-03-01 -100 A\n";

// The three files an import changes; an absent file is empty.
struct Files {
    Bytes Entries, Account, Record;
    bool operator==(const Files&) const = default;
};

Files FilesOf(const TempDir& dir) {
    return {dir.Read("qmxENTRY.DTA"), dir.Read("qmxACCTS.DTA"),
            dir.Exists("qmxIMPORT.DTA") ? dir.Read("qmxIMPORT.DTA") : Bytes{}};
}

StatementLine Line(const std::string& id, int day, int64_t cents, const std::string& check = "") {
    StatementLine line;
    line.Id = id;
    line.Posted = {2026, 3, day};
    line.Cents = cents;
    line.Payee = "Payee " + id;
    line.CheckNumber = check;
    line.Where = "transaction " + id;
    return line;
}

// A register of two entries, and optionally the record of an earlier import.
void WriteFolder(const TempDir& dir, bool earlierImport) {
    WriteRegister(
        dir,
        {MakeEntry({.Item = "100", .Cents = 500}), MakeEntry({.Item = "Deposit ", .Cents = 20000})},
        101, 10000);
    if (earlierImport)
        dir.Write("qmxIMPORT.DTA", Bytes(EarlierRecord.begin(), EarlierRecord.end()));
}

// Clears the check, adds a check and a deposit.
ImportPlan PlanFor(const std::string& dir) {
    Statement statement;
    statement.AccountKey = "111:222";
    statement.Lines = {Line("B", 15, -500, "100"), Line("C", 16, -2500, "102"),
                       Line("D", 17, 7000)};
    DataFolder folder = ReadLockedDataFolder(dir);
    return PlanImport(folder.Entries, folder.Account, folder.Definitions, statement,
                      ReadImportRecord(dir), {}, {});
}

Files PlannedFiles(const ImportPlan& plan) {
    std::string record = ImportRecordText(plan.Record);
    return {EntryFileOf(plan.Entries), BytesOf(plan.Account), Bytes(record.begin(), record.end())};
}

bool Leftovers() {
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().string().ends_with(".new")) return true;
    return false;
}
} // namespace

TEST(ImportApply, TheRegisterTheAccountAndTheRecordChange) {
    for (bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "an earlier import" : "the first import");
        TempDir dir;
        WriteFolder(dir, earlier);
        ImportPlan plan = PlanFor("");
        ApplyImport("", plan);
        Files now = FilesOf(dir);
        EXPECT_EQ(now, PlannedFiles(plan));
        std::vector<EntryRec> entries = ReadEntries(dir);
        ASSERT_EQ(entries.size(), 4u);
        EXPECT_EQ(entries[0].Cleared, ClearedMark);
        EXPECT_EQ(entries[2].Item.Text(), "102");
        AccountRec account = ReadAccount(dir);
        EXPECT_EQ(RealValue(account.Balance), 10000 - 500 + 20000 - 2500 + 7000);
        EXPECT_EQ(RealValue(account.NextCheck), 103);
        std::string record(now.Record.begin(), now.Record.end());
        EXPECT_TRUE(record.starts_with(earlier ? EarlierRecord : "qmximport 1\naccount 111:222\n"))
            << record;
        EXPECT_FALSE(dir.Exists("qmxINTENT.DTA"));
        EXPECT_FALSE(Leftovers());
    }
}

// qmx never reads a partial record at the end of the register, and its next new entry takes
// its place: an import that only clears keeps it, one that adds writes over it.
TEST(ImportApply, APartialRecordStaysUntilANewEntryTakesItsPlace) {
    for (bool adds : {false, true}) {
        SCOPED_TRACE(adds ? "adding" : "only clearing");
        TempDir dir;
        WriteFolder(dir, false);
        Bytes entries = dir.Read("qmxENTRY.DTA");
        Bytes partial = {1, 2, 3, 4, 5};
        entries.insert(entries.end(), partial.begin(), partial.end());
        dir.Write("qmxENTRY.DTA", entries);
        Statement statement;
        statement.Lines = {adds ? Line("X", 15, -999) : Line("X", 15, -500, "100")};
        DataFolder folder = ReadLockedDataFolder("");
        ImportPlan plan =
            PlanImport(folder.Entries, folder.Account, folder.Definitions, statement, {}, {}, {});
        ApplyImport("", plan);
        Bytes expected = EntryFileOf(plan.Entries);
        if (!adds) expected.insert(expected.end(), partial.begin(), partial.end());
        EXPECT_EQ(dir.Read("qmxENTRY.DTA"), expected);
    }
}

// Stopped at any of its file operations, by a failure or by a kill, an import leaves the old
// files or, once the new register is in place, an intent that the next start completes: qmx's
// after a failure, qmximport's after a kill.
TEST(ImportApply, TheFilesChangeAsOneWhateverCallFailsOrIsKilled) {
    for (bool kill : {false, true}) {
        for (bool earlier : {false, true}) {
            int stops = 0;
            for (long n = 1;; ++n) {
                SCOPED_TRACE(std::string(kill ? "killed before" : "failed at") + " call " +
                             std::to_string(n) + (earlier ? ", an earlier import" : ""));
                ASSERT_LT(n, 1000);
                TempDir dir;
                WriteFolder(dir, earlier);
                Files before = FilesOf(dir);
                ImportPlan plan = PlanFor("");
                Files after = PlannedFiles(plan);
                bool stopped;
                if (kill) {
                    stopped = RunKilledBeforeCall(n, [&] { ApplyImport("", plan); });
                } else {
                    NthFault fault(n, EIO);
                    // Some failures are let pass (a directory's close): those runs go through.
                    RunScript("", [&] { ApplyImport("", plan); });
                    stopped = !fault.Failed().empty();
                }
                if (!stopped) {
                    EXPECT_EQ(FilesOf(dir), after);
                    break;
                }
                ++stops;
                if (kill) {
                    RunOutcome settle = RunScript("", [] { SettlePendingIntent(""); });
                    ASSERT_FALSE(settle.Ended) << settle.Message;
                } else {
                    RunOutcome start = RunScript("");
                    ASSERT_FALSE(start.Ended) << start.Message;
                    EXPECT_FALSE(Leftovers());
                }
                Files now = FilesOf(dir);
                EXPECT_TRUE(now == before || now == after)
                    << now.Entries.size() << " bytes of entries, " << now.Record.size()
                    << " of the record";
                EXPECT_FALSE(dir.Exists("qmxINTENT.DTA"));
            }
            EXPECT_GT(stops, 10);
        }
    }
}

TEST(ImportApply, AnIntentIsCompletedOnlyOnTheRegisterItWasMadeFor) {
    const struct {
        const char* Name;
        bool NewRegister; // the register in place when the intent is settled
        bool Damaged;     // a byte of the intent changed
        bool Completed;
    } cases[] = {
        {"the new register", true, false, true},
        {"the old register", false, false, false},
        {"another register", false, false, false},
        {"a damaged intent", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        WriteFolder(dir, true);
        Files before = FilesOf(dir);
        ImportPlan plan = PlanFor("");
        Files after = PlannedFiles(plan);
        ImportChange change{after.Entries, plan.Account,
                            std::string(after.Record.begin(), after.Record.end())};
        WriteImportIntent("", change);
        if (c.Damaged) {
            Bytes intent = dir.Read("qmxINTENT.DTA");
            intent[intent.size() / 2] ^= 1;
            dir.Write("qmxINTENT.DTA", intent);
        }
        Bytes entries = c.NewRegister ? after.Entries : before.Entries;
        if (std::string(c.Name) == "another register") entries.push_back(0);
        dir.Write("qmxENTRY.DTA", entries);
        SettlePendingIntent("");
        Files now = FilesOf(dir);
        EXPECT_EQ(now.Account, c.Completed ? after.Account : before.Account);
        EXPECT_EQ(now.Record, c.Completed ? after.Record : before.Record);
        EXPECT_FALSE(dir.Exists("qmxINTENT.DTA"));
    }
}
