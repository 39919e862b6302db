// The entry sort through whole runs: the order, deleted entries dropped, the register
// and both balances afterwards, the memory test, and the old file kept whole when any
// of its file operations fails.
#include "register/register_files.h"
#include "support/scripted_run.h"

#include "platform/files.h"
#include "records/records.h"
#include "register/entry_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string ItemOnLine(int line) {
    return ScreenText(line + 1, 3, 8);
}
int AlertTones() {
    int alerts = 0;
    for (const ToneEvent& t : ScriptTones)
        alerts += t.Hz == 500;
    return alerts;
}

// Ten entries, three of them deleted, in no order; each description names its place
// in the sorted file.
std::vector<EntryRec> TenEntries() {
    return {MakeEntry({.Item = "Service ", .Date = "01-02-88", .Description = "g", .Cents = 300}),
            MakeEntry({.Item = "*1003", .Date = "01-01-88", .Description = "x", .Cents = 100}),
            MakeEntry({.Item = "999", .Date = "01-02-88", .Description = "d", .Cents = 200}),
            MakeEntry({.Item = "Deposit ", .Date = "01-02-88", .Description = "f", .Cents = 50000}),
            MakeEntry({.Item = "1002", .Date = "01-02-88", .Description = "c", .Cents = 400}),
            MakeEntry({.Item = "*Deposit", .Date = "01-02-88", .Description = "x", .Cents = 900}),
            MakeEntry({.Item = "500", .Date = "02-01-88", .Description = "h", .Cents = 500}),
            MakeEntry({.Item = "501", .Date = "01-31-88", .Description = "e", .Cents = 600}),
            MakeEntry({.Item = "*77", .Date = "12-31-87", .Description = "x", .Cents = 700}),
            MakeEntry({.Item = "12", .Date = "12-31-87", .Description = "b", .Cents = 800})};
}

// The seven kept, by year, month and day, then Item: 12-31-87 before 01-02-88, 01-31-88
// before 02-01-88; on one date 1002 before 999 before the kind words.
std::vector<EntryRec> TenEntriesSorted() {
    std::vector<EntryRec> all = TenEntries();
    return {all[9], all[4], all[2], all[3], all[0], all[7], all[6]};
}

TEST(EntrySort, DropsDeletedEntriesAndPutsTheRestInDateOrder) {
    TempDir dir;
    WriteRegister(dir, TenEntries(), 0, 100000);
    Bytes account = dir.Read("qmxACCTS.DTA");
    // From the third entry from the end, whose running balance is not the book's.
    RunOutcome run = RunScript("{Up}{Up}{Up}{F9}y");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), EntryFileOf(TenEntriesSorted()));
    EXPECT_EQ(dir.Read("qmxACCTS.DTA"), account);
    // The register stands on the last entry, with the entries above it.
    ExpectRegisterEnd(TenEntriesSorted());
    EXPECT_EQ(RunningShown(), "  1,472.00");
    EXPECT_EQ(BalanceShown(), "  1,472.00");
    EXPECT_TRUE(ScreenRow(25).find("Function key or arrows") != std::string::npos);
}

TEST(EntrySort, TheSortedFileIsTheOpenRegister) {
    TempDir dir;
    WriteRegister(dir, TenEntries(), 0, 100000);
    // After the sort: Up walks the sorted entries, Down twice reaches the new-entry line
    // below the seventh, where a deposit of 1.00 becomes the eighth record.
    RunOutcome run = RunScript("{Up}{F9}y{Up}{Up}{Down}{Down}{Down}d{Tab}{Tab}100{F10}");
    ASSERT_FALSE(run.Ended) << run.Message;
    std::vector<EntryRec> entries = ReadEntries(dir);
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(EntryFileOf(std::vector<EntryRec>(entries.begin(), entries.begin() + 7)),
              EntryFileOf(TenEntriesSorted()));
    EXPECT_EQ(entries[7].Item.Text(), "Deposit ");
    EXPECT_EQ(RealValue(entries[7].Amount), 100);
    EXPECT_EQ(RealValue(ReadAccount(dir).Balance), 147300);
}

TEST(EntrySort, EqualEntriesTakeTheOrderOfTheShellSort) {
    TempDir dir;
    // Already in order; the last two are equal in date and Item, so the sort exchanges
    // them and leaves everything else as it was.
    std::vector<EntryRec> entries = {
        MakeEntry({.Item = "5", .Date = "12-31-99", .Description = "a", .Cents = 100}),
        MakeEntry({.Item = "5", .Date = "01-05-00", .Description = "b", .Cents = 200}),
        MakeEntry({.Item = "5", .Date = "01-05-00", .Description = "c", .Cents = 300})};
    WriteRegister(dir, entries);
    RunOutcome run = RunScript("{Up}{F9}");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), EntryFileOf({entries[0], entries[2], entries[1]}));
    EXPECT_EQ(ScreenText(4, 60, 10), "      2.00");
}

TEST(EntrySort, ASortedRegisterStaysByteForByte) {
    TempDir dir;
    std::vector<EntryRec> entries = TenEntriesSorted();
    // The bytes no field shows survive the rewrite.
    for (int i = 0; i < 12; ++i)
        entries[3].Reserved[i] = uint8_t(0xA0 + i);
    std::memcpy(entries[3].Code.Chars, "HIDE", 4);
    WriteRegister(dir, entries);
    Bytes before = dir.Read("qmxENTRY.DTA");
    RunOutcome run = RunScript("{Up}{F9}");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), before);
    // No deleted entries, no question; the backup is written all the same.
    EXPECT_EQ(dir.Read("qmxENTRY.DTA~"), before);
}

TEST(EntrySort, EveryEntryDeletedLeavesAnEmptyRegisterOnTheNewEntryLine) {
    TempDir dir;
    WriteRegister(dir,
                  {MakeEntry({.Item = "*1", .Date = "01-01-26", .Cents = 100}),
                   MakeEntry({.Item = "*2", .Date = "01-02-26", .Cents = 200})},
                  0, 5000);
    RunOutcome run = RunScript("{Up}{F9}y");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_TRUE(dir.Read("qmxENTRY.DTA").empty());
    for (int row = 2; row <= 15; ++row)
        EXPECT_EQ(ScreenText(row, 2, 78), std::string(78, ' ')) << "row " << row;
    EXPECT_EQ(CursorRow, 3);
    EXPECT_EQ(CursorCol, 3);
    EXPECT_EQ(ScreenText(25, 21, 40), "Check  Deposit  Service  Machine  Assign");
    EXPECT_EQ(RunningShown(), "     50.00");
    EXPECT_EQ(BalanceShown(), "     50.00");
    EXPECT_EQ(ScreenText(20, 42, 38), std::string(38, ' '));
}

TEST(EntrySort, EveryEntryDeletedThenANewOneIsTheFirstRecord) {
    TempDir dir;
    WriteRegister(dir,
                  {MakeEntry({.Item = "*1", .Date = "01-01-26", .Cents = 100}),
                   MakeEntry({.Item = "*2", .Date = "01-02-26", .Cents = 200})},
                  0, 5000);
    RunOutcome run = RunScript("{Up}{F9}y{Up}d{Tab}{Tab}100{F10}");
    ASSERT_FALSE(run.Ended) << run.Message;
    std::vector<EntryRec> entries = ReadEntries(dir);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Item.Text(), "Deposit ");
    EXPECT_EQ(AlertTones(), 1); // Up on the empty register
    EXPECT_EQ(ItemOnLine(2), "Deposit ");
}

struct Question {
    const char* Name;
    std::vector<EntryRec> Entries;
    const char* Prompt;
};

class SortQuestion : public ::testing::TestWithParam<Question> {};

// Deleted entries go for good: the sort says how many before it reads on.
TEST_P(SortQuestion, CountsTheDeletedEntriesBeforeAnythingChanges) {
    const Question& c = GetParam();
    TempDir dir;
    WriteRegister(dir, c.Entries);
    Bytes before = dir.Read("qmxENTRY.DTA");
    RunOutcome run = RunScript("{Up}{F9}");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_NE(ScreenRow(25).find(c.Prompt), std::string::npos) << ScreenRow(25);
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), before);
    EXPECT_FALSE(dir.Exists("qmxENTRY.DTA~"));
}

INSTANTIATE_TEST_SUITE_P(
    EntrySort, SortQuestion,
    ::testing::Values(Question{"Three", TenEntries(),
                               "The sort removes 3 deleted entries for good. Sort? Y/N"},
                      Question{"One",
                               {MakeEntry({.Item = "2", .Date = "01-02-26", .Cents = 100}),
                                MakeEntry({.Item = "*1", .Date = "01-01-26", .Cents = 100})},
                               "The sort removes 1 deleted entry for good. Sort? Y/N"}),
    [](const ::testing::TestParamInfo<Question>& info) { return std::string(info.param.Name); });

class SortDeclined : public ::testing::TestWithParam<const char*> {};

TEST_P(SortDeclined, LeavesTheRegisterAsItWas) {
    TempDir dir;
    WriteRegister(dir, TenEntries(), 0, 100000);
    Bytes before = dir.Read("qmxENTRY.DTA");
    // Keys of no answer first: a letter and an extended key.
    RunOutcome run = RunScript(std::string("{Up}{F9}x{F1}") + GetParam());
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), before);
    EXPECT_FALSE(dir.Exists("qmxENTRY.DTA~"));
    EXPECT_EQ(ScreenText(CursorRow, 3, 8), "12      "); // still on the last entry
    EXPECT_NE(ScreenRow(25).find("Function key or arrows"), std::string::npos) << ScreenRow(25);
    EXPECT_EQ(AlertTones(), 0);
}

INSTANTIATE_TEST_SUITE_P(EntrySort, SortDeclined, ::testing::Values("n", "N", "{Esc}"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param[0] == 'n'   ? "LowerN"
                                                : info.param[0] == 'N' ? "UpperN"
                                                                       : "Esc");
                         });

// The register as it was, partial record included, stays beside the sorted one as
// qmxENTRY.DTA~, as private as the register; what stood under that name before (here a
// planted link) is replaced, never written through.
TEST(EntrySort, KeepsTheRegisterAsItWasBesideTheSortedOne) {
    TempDir dir;
    WriteRegister(dir, TenEntries(), 0, 100000);
    Bytes before = dir.Read("qmxENTRY.DTA");
    before.insert(before.end(), {1, 2, 3, 4, 5});
    dir.Write("qmxENTRY.DTA", before);
    ASSERT_EQ(chmod("qmxENTRY.DTA", 0600), 0);
    dir.Write("victim.txt", Bytes(4, 'v'));
    ASSERT_EQ(symlink("victim.txt", "qmxENTRY.DTA~"), 0);
    RunOutcome run = RunScript("{Up}{F9}Y");
    ASSERT_FALSE(run.Ended) << run.Message;
    Bytes sorted = EntryFileOf(TenEntriesSorted());
    sorted.insert(sorted.end(), {1, 2, 3, 4, 5});
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), sorted);
    struct stat st;
    ASSERT_EQ(lstat("qmxENTRY.DTA~", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(dir.Read("qmxENTRY.DTA~"), before);
    EXPECT_EQ(dir.Read("victim.txt"), Bytes(4, 'v'));
}

// Fifty records, in reverse order, ask for 4,900 bytes of free memory.
std::vector<EntryRec> FiftyEntries() {
    std::vector<EntryRec> entries;
    for (int day = 28; day >= 1; --day)
        entries.push_back(MakeEntry(
            {.Item = std::to_string(day),
             .Date =
                 (std::string("03-") + (day < 10 ? "0" : "") + std::to_string(day) + "-26").c_str(),
             .Cents = 100}));
    for (int day = 22; day >= 1; --day)
        entries.push_back(
            MakeEntry({.Item = "*" + std::to_string(day), .Date = "02-01-26", .Cents = 100}));
    return entries;
}

TEST(EntrySort, TooLittleFreeMemoryRefusesAndChangesNothing) {
    TempDir dir;
    WriteRegister(dir, FiftyEntries());
    Bytes before = dir.Read("qmxENTRY.DTA");
    ScriptFreeMemory = 50 * 98 - 1;
    RunOutcome run = RunScript("{Up}{F9}");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), before);
    EXPECT_EQ(AlertTones(), 1);
    EXPECT_GE(ScriptClockMs, 1500u);
    ExpectRegisterEnd(FiftyEntries()); // the register as it was
}

TEST(EntrySort, JustEnoughFreeMemorySorts) {
    TempDir dir;
    WriteRegister(dir, FiftyEntries());
    ScriptFreeMemory = 50 * 98;
    RunOutcome run = RunScript("{Up}{F9}y");
    ASSERT_FALSE(run.Ended) << run.Message;
    std::vector<EntryRec> entries = ReadEntries(dir);
    ASSERT_EQ(entries.size(), 28u);
    EXPECT_EQ(entries.front().Item.Text(), "1");
    EXPECT_EQ(entries.back().Item.Text(), "28");
    EXPECT_EQ(AlertTones(), 0);
}
} // namespace
