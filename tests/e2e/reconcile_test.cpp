// The reconciliation and the entry sort in a real terminal: two items marked, with the
// keys arriving together, F10 writing the marks, then F9 sorting the register; the
// files on disk afterwards.
#include "e2e/tmux_harness.h"
#include "records/records.h"
#include "support/entry_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {
void WriteFile(const std::string& path, const void* bytes, size_t size) {
    std::ofstream(path, std::ios::binary)
        .write(static_cast<const char*>(bytes), std::streamsize(size));
}

std::vector<unsigned char> BytesOf(const std::vector<EntryRec>& entries) {
    std::vector<unsigned char> bytes(entries.size() * sizeof(EntryRec));
    std::memcpy(bytes.data(), entries.data(), bytes.size());
    return bytes;
}

std::string BalancesRow(const std::string& running, const std::string& book) {
    return running + "   ◄ Balances ►   " + book;
}

// A register of 1,368.00 with three entries outstanding, one deleted and one cleared.
std::vector<EntryRec> WriteFolder(const std::string& dir) {
    UserSettings settings{};
    for (ColourPair& pair : settings.WindowColors)
        pair.Foreground.Set(7);
    settings.SoundOn = 1;
    WriteFile(dir + "/qmxUSERS.DTA", &settings, sizeof settings);
    ExpenseDef undefined{};
    undefined.Definition.Set(" Undefined ");
    WriteFile(dir + "/qmxEXPEN.DTA", &undefined, sizeof undefined);
    // Opening balance 1,000.00 and the entries' effects.
    AccountRec account{};
    account.AccountName.Set("Checking");
    account.Balance = ToReal6(136800);
    WriteFile(dir + "/qmxACCTS.DTA", &account, sizeof account);
    std::vector<EntryRec> entries = {
        MakeEntry({.Item = "Deposit ",
                   .Date = "03-05-26",
                   .Description = "Entry Deposit ",
                   .Cents = 50000}),
        MakeEntry({.Item = "102", .Date = "03-02-26", .Description = "Entry 102", .Cents = 2500}),
        MakeEntry({.Item = "*103", .Date = "03-03-26", .Description = "Entry *103", .Cents = 1000}),
        MakeEntry({.Item = "101",
                   .Date = "03-01-26",
                   .Description = "Entry 101",
                   .Cents = 10000,
                   .Cleared = ClearedMark}),
        MakeEntry({.Item = "104", .Date = "02-28-26", .Description = "Entry 104", .Cents = 700})};
    std::vector<unsigned char> original = BytesOf(entries);
    WriteFile(dir + "/qmxENTRY.DTA", original.data(), original.size());
    return entries;
}

void StartOnTheLastEntry(TmuxSession& qmx) {
    ASSERT_TRUE(qmx.WaitForText("press SPACE bar")) << qmx.Screen();
    qmx.SendKeys(" ");
    ASSERT_TRUE(qmx.WaitForText("Check  Deposit  Service  Machine  Assign")) << qmx.Screen();
    qmx.SendKeys("{Up}");
    ASSERT_TRUE(qmx.WaitForText("Function key or arrows")) << qmx.Screen();
}
} // namespace

TEST(ReconcileSession, TwoItemsMarkedAndWrittenThenTheRegisterSorted) {
    TempDir work;
    std::vector<EntryRec> entries = WriteFolder(work.Path);
    std::vector<unsigned char> original = BytesOf(entries);

    TmuxSession qmx{{QMX_BINARY}, work.Path};
    ASSERT_NO_FATAL_FAILURE(StartOnTheLastEntry(qmx));

    // Listed by Item: 102, 104, then the deposit; the statement leaves all three out.
    qmx.SendKeys("{F2}");
    ASSERT_TRUE(qmx.WaitForText("Return key if item is on your statement, SPACE bar if not"))
        << qmx.Screen();
    ASSERT_TRUE(qmx.WaitForText(BalancesRow("    900.00", "  1,368.00"))) << qmx.Screen();
    std::vector<std::string> rows = qmx.Capture();
    EXPECT_EQ(RowCells(rows[1], 2, 8), "102     ");
    EXPECT_EQ(RowCells(rows[2], 2, 8), "104     ");
    EXPECT_EQ(RowCells(rows[3], 2, 8), "Deposit ");

    // Two Returns in one write: the second is waiting when the first is read.
    qmx.SendKeys("\r\r");
    ASSERT_TRUE(qmx.WaitForText(BalancesRow("    868.00", "  1,368.00"))) << qmx.Screen();
    rows = qmx.Capture();
    EXPECT_EQ(RowCells(rows[1], 77, 1), "√");
    EXPECT_EQ(RowCells(rows[2], 77, 1), "√");
    EXPECT_EQ(RowCells(rows[3], 77, 1), " ");

    qmx.SendKeys("{F10}");
    ASSERT_TRUE(qmx.WaitForText("Function key or arrows")) << qmx.Screen();
    ASSERT_TRUE(qmx.WaitForText(BalancesRow("  1,368.00", "  1,368.00"))) << qmx.Screen();
    entries[1].Cleared = ClearedMark;
    entries[4].Cleared = ClearedMark;
    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxENTRY.DTA"), BytesOf(entries));

    // The sort drops the deleted check and puts the rest by date; the register stands
    // on the deposit, now the last of four entries.
    qmx.SendKeys("{F9}y");
    ASSERT_TRUE(WaitUntil([&] { return RowCells(qmx.Capture()[4], 2, 8) == "Deposit "; }))
        << qmx.Screen();
    EXPECT_EQ(RowCells(qmx.Capture()[1], 2, 3), "104");
    EXPECT_EQ(RowCells(qmx.Capture()[5], 1, 78), std::string(78, ' '));
    qmx.SendKeys("{F10}");
    ASSERT_EQ(qmx.WaitForExit(), 0) << qmx.Screen();

    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxENTRY.DTA"),
              BytesOf({entries[4], entries[3], entries[1], entries[0]}));
    EXPECT_FALSE(FileExistsAt(work.Path + "/qmxENTRY.DTA.new"));
    AccountRec after{};
    std::vector<unsigned char> accountBytes = ReadFileBytes(work.Path + "/qmxACCTS.DTA");
    ASSERT_EQ(accountBytes.size(), sizeof after);
    std::memcpy(&after, accountBytes.data(), sizeof after);
    EXPECT_EQ(RealValue(after.Balance), 136800);
}

// The statement's balance on the frame below the list hides nothing the reconciliation shows,
// in a pane of 25 rows and of 24, where the empty row 24 is the one left out.
TEST(ReconcileSession, TheStatementBalanceHidesNothingAt25And24Rows) {
    for (int height : {25, 24}) {
        SCOPED_TRACE(height);
        TempDir work;
        WriteFolder(work.Path);
        std::ofstream(work.Path + "/qmxIMPORT.DTA")
            << "qmximport 1\nclosing 87500 2026-03-31\naccount\n";
        TmuxSession qmx{{QMX_BINARY}, work.Path, height};
        ASSERT_NO_FATAL_FAILURE(StartOnTheLastEntry(qmx));
        qmx.SendKeys("{F2}");
        ASSERT_TRUE(qmx.WaitForText(BalancesRow("    900.00", "  1,368.00"))) << qmx.Screen();
        ASSERT_TRUE(qmx.WaitForText("Statement of 03-31-26: 875.00, 25.00 less than the left box"))
            << qmx.Screen();
        std::vector<std::string> rows = qmx.Capture();
        EXPECT_EQ(RowCells(rows[3], 2, 8), "Deposit ");
        EXPECT_NE(rows[15].find("Statement of 03-31-26"), std::string::npos) << qmx.Screen();
        EXPECT_NE(rows[16].find("Function Keys"), std::string::npos) << qmx.Screen();
        EXPECT_NE(rows[21].find(BalancesRow("    900.00", "  1,368.00")), std::string::npos)
            << qmx.Screen();
        EXPECT_NE(rows[size_t(height - 1)].find("Return key if item is on your statement"),
                  std::string::npos)
            << qmx.Screen();
        qmx.SendKeys("{Enter}");
        ASSERT_TRUE(qmx.WaitForText("Statement of 03-31-26: 875.00, in step")) << qmx.Screen();
        qmx.SendKeys("{Esc}{F10}");
        EXPECT_EQ(qmx.WaitForExit(), 0);
    }
}
