// Keeping two accounts in a real terminal: F7 moves to a second data directory (its
// files created there), a deposit and a new name for it, F7 back to the first; the
// files of both directories afterwards.
#include "e2e/tmux_harness.h"
#include "records/records.h"
#include "settings/settings.h"
#include "support/entry_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {
using Bytes = std::vector<unsigned char>;

template <typename T> void WriteRecord(const std::string& path, const T& record) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(&record), sizeof record);
}

template <typename T> T RecordAt(const Bytes& bytes, size_t n = 0) {
    T record{};
    if (bytes.size() >= (n + 1) * sizeof record)
        std::memcpy(&record, bytes.data() + n * sizeof record, sizeof record);
    return record;
}

// The household account in the directory itself, with its rent check.
void WriteHousehold(const std::string& dir) {
    UserSettings settings = DefaultSettings();
    WriteRecord(dir + "/qmxUSERS.DTA", settings);
    ExpenseDef undefined{};
    undefined.Definition.Set(" Undefined ");
    WriteRecord(dir + "/qmxEXPEN.DTA", undefined);
    AccountRec account{};
    account.AccountName.Set("Household");
    account.NextCheck = ToReal6(102);
    account.Balance = ToReal6(-50000);
    WriteRecord(dir + "/qmxACCTS.DTA", account);
    WriteRecord(
        dir + "/qmxENTRY.DTA",
        MakeEntry({.Item = "101", .Date = "03-01-26", .Description = "Rent", .Cents = 50000}));
}

// Sends keys and waits for a text to appear.
void Type(TmuxSession& qmx, const std::string& keys, const std::string& text) {
    qmx.SendKeys(keys);
    ASSERT_TRUE(qmx.WaitForText(text)) << "after " << keys << "\n" << qmx.Screen();
}
} // namespace

TEST(Setup, SwitchesToASecondAccountAndBackWithEverythingOnDisk) {
    TempDir work;
    WriteHousehold(work.Path);
    std::filesystem::create_directory(work.Path + "/savings");
    Bytes householdAccount = ReadFileBytes(work.Path + "/qmxACCTS.DTA");
    Bytes householdEntries = ReadFileBytes(work.Path + "/qmxENTRY.DTA");
    const std::string newEntry = "Check  Deposit  Service  Machine  Assign";
    {
        TmuxSession qmx{{QMX_BINARY}, work.Path};
        ASSERT_TRUE(qmx.WaitForText("press SPACE bar")) << qmx.Screen();
        Type(qmx, " ", newEntry);
        ASSERT_TRUE(qmx.WaitForText("Household")) << qmx.Screen();

        // To the empty directory: its three files are offered, as at a first start.
        Type(qmx, "{F7}", "Set these according to your likes and type of");
        Type(qmx, "savings", "Data Drive & Path :savings");
        Type(qmx, "{F10}", "Expense file does not exist.");
        Type(qmx, "y", "No Accounts in this drive/directory.");
        Type(qmx, "y", "No data in this drive/directory.");
        Type(qmx, "y", newEntry);
        std::vector<std::string> rows = qmx.Capture();
        EXPECT_EQ(RowCells(rows[17], 41, 38),
                  std::string(15, ' ') + "Checking" + std::string(15, ' '));
        EXPECT_EQ(RowCells(rows[18], 41, 38),
                  std::string(15, ' ') + "savings/" + std::string(15, ' '));
        EXPECT_EQ(RowCells(rows[1], 1, 78), std::string(78, ' ')); // an empty register

        // A deposit and a name for the new account.
        Type(qmx, "d", "Enter transaction date");
        Type(qmx, "{Enter}Interest", "Description of where money went to or came from");
        Type(qmx, "{Enter}1234", "Enter the amount");
        Type(qmx, "{F10}", "Function key or arrows");
        Type(qmx, "{F8}", "Account name, number, etc..");
        Type(qmx, "{Ctrl-Y}Savings{F10}", "Function key or arrows");
        ASSERT_TRUE(qmx.WaitForText("Savings")) << qmx.Screen();
        rows = qmx.Capture();
        EXPECT_EQ(RowCells(rows[21], 41, 38), "     12.34   ◄ Balances ►        12.34");

        // Back to the household account: its register and balances as they were.
        Type(qmx, "{F7}", "Data Drive & Path :savings/");
        Type(qmx, "{Ctrl-Y}{F10}", newEntry);
        ASSERT_TRUE(qmx.WaitForText("Household")) << qmx.Screen();
        rows = qmx.Capture();
        EXPECT_EQ(RowCells(rows[1], 2, 8), "101     ");
        EXPECT_EQ(RowCells(rows[1], 22, 4), "Rent");
        EXPECT_EQ(RowCells(rows[21], 41, 38), "   500.00-   ◄ Balances ►      500.00-");
        EXPECT_EQ(RowCells(rows[18], 41, 38), std::string(38, ' '));

        qmx.SendKeys("{F10}");
        ASSERT_EQ(qmx.WaitForExit(), 0) << qmx.Screen();
    }

    // The settings point at the household directory again; its files are as they were.
    UserSettings settings = RecordAt<UserSettings>(ReadFileBytes(work.Path + "/qmxUSERS.DTA"));
    EXPECT_EQ(settings.DataPath.Length(), 0);
    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxACCTS.DTA"), householdAccount);
    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxENTRY.DTA"), householdEntries);

    // The savings directory holds its own account, its deposit and its definitions.
    Bytes savingsAccount = ReadFileBytes(work.Path + "/savings/qmxACCTS.DTA");
    ASSERT_EQ(savingsAccount.size(), sizeof(AccountRec));
    AccountRec savings = RecordAt<AccountRec>(savingsAccount);
    EXPECT_EQ(savings.AccountName.Text(), "Savings");
    EXPECT_EQ(RealValue(savings.Balance), 1234);
    Bytes savingsEntries = ReadFileBytes(work.Path + "/savings/qmxENTRY.DTA");
    ASSERT_EQ(savingsEntries.size(), sizeof(EntryRec));
    EntryRec deposit = RecordAt<EntryRec>(savingsEntries);
    EXPECT_EQ(deposit.Item.Text(), "Deposit ");
    EXPECT_EQ(deposit.Description.Text(), "Interest");
    EXPECT_EQ(RealValue(deposit.Amount), 1234);
    EXPECT_EQ(ReadFileBytes(work.Path + "/savings/qmxEXPEN.DTA").size(), sizeof(ExpenseDef));
}
