// An entry change left unfinished by a failure: the next start finishes it on the files it was
// made for, and leaves any other files alone.
#include "register/register_files.h"
#include "support/file_fault.h"
#include "support/scripted_run.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {
// A deposit of 40.00 stored after a check of 5.00 on an opening balance of 100.00, with the
// named data file's write failing: the intent is in place and the change is not finished.
void StartDeposit(const TempDir& dir, const char* failingFile) {
    WriteRegister(dir, {MakeEntry({.Item = "100", .Cents = 500})}, 101, 10000);
    FileFault fault(FileFault::Write, failingFile, EIO);
    RunOutcome run = RunScript("d{Tab}{Tab}4000{F10}");
    ASSERT_TRUE(run.Ended);
    ASSERT_EQ(run.ExitCode, 162) << run.Message;
    ASSERT_TRUE(dir.Exists("qmxINTENT.DTA"));
}

AccountRec OtherAccount() {
    AccountRec a{};
    a.AccountName.Set("Savings");
    a.Balance = ToReal6(777);
    return a;
}
} // namespace

TEST(EntryCommit, AnUnfinishedChangeIsFinishedOnlyOnTheFilesItWasMadeFor) {
    struct Case {
        const char* Name;
        const char* FailingFile;
        void (*Then)(const TempDir&); // what happened to the folder before the next start
        bool Finished;
    };
    const Case cases[] = {
        {"neither file written", "qmxENTRY.DTA", [](const TempDir&) {}, true},
        {"entry written, account not", "qmxACCTS.DTA", [](const TempDir&) {}, true},
        {"both written, intent not yet removed", "qmxENTRY.DTA",
         [](const TempDir& dir) {
             Bytes intent = dir.Read("qmxINTENT.DTA");
             ASSERT_FALSE(RunScript("").Ended);
             dir.Write("qmxINTENT.DTA", intent);
         },
         true},
        {"another register in place", "qmxENTRY.DTA",
         [](const TempDir& dir) {
             dir.Write("qmxENTRY.DTA", EntryFileOf({MakeEntry({.Item = "7", .Cents = 1}),
                                                    MakeEntry({.Item = "8", .Cents = 2}),
                                                    MakeEntry({.Item = "9", .Cents = 3})}));
         },
         false},
        {"the register one record shorter", "qmxENTRY.DTA",
         [](const TempDir& dir) { dir.Write("qmxENTRY.DTA", {}); }, false},
        {"another account record in place", "qmxENTRY.DTA",
         [](const TempDir& dir) { dir.Write("qmxACCTS.DTA", BytesOf(OtherAccount())); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        StartDeposit(dir, c.FailingFile);
        c.Then(dir);
        Bytes entries = dir.Read("qmxENTRY.DTA");
        Bytes account = dir.Read("qmxACCTS.DTA");

        RunOutcome run = RunScript("");
        ASSERT_FALSE(run.Ended) << run.Message;
        EXPECT_FALSE(dir.Exists("qmxINTENT.DTA"));
        if (!c.Finished) {
            EXPECT_EQ(dir.Read("qmxENTRY.DTA"), entries);
            EXPECT_EQ(dir.Read("qmxACCTS.DTA"), account);
            continue;
        }
        std::vector<EntryRec> stored = ReadEntries(dir);
        ASSERT_EQ(stored.size(), 2u);
        EXPECT_EQ(stored[1].Item.Text(), "Deposit ");
        EXPECT_EQ(RealValue(stored[1].Amount), 4000);
        EXPECT_EQ(RealValue(ReadAccount(dir).Balance), 10000 - 500 + 4000);
    }
}
