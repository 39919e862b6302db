// A directory converted by qmxconv, opened by qmx: the register and balances the legacy data held.
#include "convert/converter.h"
#include "convert/legacy_files.h"
#include "platform/plain_console.h"
#include "records/records.h"
#include "support/scripted_run.h"

#include <gtest/gtest.h>

TEST(QmxconvThenQmx, ConvertedDirectoryOpensWithItsRegisterAndBalances) {
    TempDir dir;
    UserSettings settings{};
    settings.PrinterNumber = 1;
    for (ColourPair& p : settings.WindowColors)
        p.Foreground.Set(7);
    settings.CalcDecimals.Set(2);
    settings.PageLength.Set(62);
    settings.PageWidth.Set(80);
    dir.Write("rvdusers.dta", BytesOf(settings));
    ExpenseDef food{};
    food.Family.Set("HOME");
    food.IdCode.Set("FOOD");
    food.Definition.Set("Groceries");
    dir.Write("rvdexpen.dta", BytesOf(food));
    WriteRecords("rvdentry.dta",
                 std::vector<LegacyEntryRec>{
                     LegacyEntry("Deposit ", "01-02-92", "Salary", 250000, "", 32),
                     LegacyEntry("1001", "01-05-92", "Corner grocery", 4550, "FOOD", 251),
                     LegacyEntry("1002", "01-20-92", "Power company", 5000, "", 0)});
    LegacyAccountRec account = LegacyAccount("Household", 1003, 123456);
    WriteBytes("rvdaccts.dta", &account, sizeof account);

    std::string output;
    ConsoleCapture = &output;
    ASSERT_EQ(RunQmxConv(), 0);
    ConsoleCapture = nullptr;

    // Past the title page, then from the new-entry line up to the last entry and one more.
    RunOutcome run = RunScript(" {Up}{Up}");
    ASSERT_FALSE(run.Ended) << run.ExitCode << " " << run.Message;
    EXPECT_EQ(ScreenText(3, 3, 4), "1001");
    EXPECT_EQ(ScreenText(3, 13, 8), "01-05-92");
    EXPECT_EQ(ScreenText(3, 23, 14), "Corner grocery");
    EXPECT_EQ(ScreenText(3, 60, 10), "     45.50");
    EXPECT_EQ(ScreenText(3, 72, 4), "FOOD");
    EXPECT_EQ(uint8_t(ScreenText(3, 78, 1)[0]), ClearedMark);
    EXPECT_EQ(ScreenText(4, 3, 4), "1002");
    EXPECT_EQ(ScreenText(4, 60, 10), "     50.00");
    EXPECT_NE(ScreenRow(18).find("Household"), std::string::npos);
    EXPECT_EQ(ScreenText(20, 43, 21), "FOOD  HOME  Groceries");
    // The book balance, and the running balance before the last check took its 50.00.
    EXPECT_EQ(ScreenText(22, 70, 10), "  1,234.56");
    EXPECT_EQ(ScreenText(22, 42, 10), "  1,284.56");
}
