// The desk tools in a real terminal: the help title page at start-up, help on the register,
// the calculator over the amount field of a new check, and the calendar of this month.
#include "e2e/tmux_harness.h"
#include "records/records.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

namespace {
// Copies the object's bytes as they lie in memory, so T must be a plain record whose layout is
// already the file's layout. The stream is a temporary: it closes, and so flushes, at the end of
// the statement, before qmx is started on the folder.
template <typename T> void WriteRecord(const std::string& path, const T& record) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(&record), sizeof record);
}

// A data directory that opens on an empty register, with the help file the build made.
void WriteDataAndHelp(const std::string& dir) {
    UserSettings settings = DefaultSettings();
    WriteRecord(dir + "/qmxUSERS.DTA", settings);
    ExpenseDef undefined{};
    undefined.Definition.Set(" Undefined ");
    WriteRecord(dir + "/qmxEXPEN.DTA", undefined);
    AccountRec account{};
    account.AccountName.Set("Checking");
    WriteRecord(dir + "/qmxACCTS.DTA", account);
    // Opening and at once closing the stream leaves a file of zero bytes, which is a register
    // without entries. With no file at all, qmx would stop to ask about the missing data.
    std::ofstream(dir + "/qmxENTRY.DTA");
    // Without the help file the start shows a notice that it is missing instead of the title page,
    // and the waits for "press SPACE bar to continue" would run out.
    std::filesystem::copy_file(QMX_HELP_FILE, dir + "/QMXHELP.DTA");
}

// Text of a row between 0-based columns, as the terminal shows it.
std::string Cells(TmuxSession& qmx, int row, int col, int count) {
    // Row and col both count from 1 and lose 1 here: Cells(qmx, 2, 22, 16) reads rows[1] from
    // offset 21. A new capture is taken per call, so wait for the screen to settle before
    // comparing several cells.
    return RowCells(qmx.Capture()[size_t(row - 1)], col - 1, count);
}

// Shown when the register waits at its new-entry line; the tests wait for it before sending
// register keys.
constexpr const char* RegisterPrompt = "Check  Deposit  Service  Machine  Assign";

TEST(DeskTools, TitlePageThenHelpOnTheRegister) {
    TempDir work;
    WriteDataAndHelp(work.Path);
    TmuxSession qmx{{QMX_BINARY}, work.Path};
    ASSERT_TRUE(qmx.WaitForText("A household checkbook manager for the terminal")) << qmx.Screen();
    std::vector<std::string> rows = qmx.Capture();
    EXPECT_EQ(Cells(qmx, 1, 1, 3), "╔══");
    EXPECT_NE(rows[4].find("q   m   x"), std::string::npos) << qmx.Screen();
    EXPECT_NE(rows[24].find("press SPACE bar to continue"), std::string::npos) << qmx.Screen();

    // The page names the SPACE bar, but another key must dismiss it as well.
    qmx.SendKeys("x");
    ASSERT_TRUE(qmx.WaitForText(RegisterPrompt)) << qmx.Screen();
    // Kept to prove below that closing help restores the whole screen, not just the prompt.
    std::vector<std::string> registerScreen = qmx.Capture();

    qmx.SendKeys("{F1}");
    ASSERT_TRUE(qmx.WaitForText("The Register")) << qmx.Screen();
    EXPECT_TRUE(qmx.WaitForText("Here a letter starts a new entry:")) << qmx.Screen();
    EXPECT_NE(qmx.Capture()[24].find("press SPACE bar to continue"), std::string::npos);

    qmx.SendKeys(" ");
    ASSERT_TRUE(qmx.WaitForText(RegisterPrompt)) << qmx.Screen();
    EXPECT_EQ(qmx.Capture(), registerScreen);
    qmx.SendKeys("{F10}");
    EXPECT_EQ(qmx.WaitForExit(), 0);
}

TEST(DeskTools, CalculatorOverTheAmountField) {
    TempDir work;
    WriteDataAndHelp(work.Path);
    TmuxSession qmx{{QMX_BINARY}, work.Path};
    ASSERT_TRUE(qmx.WaitForText("press SPACE bar to continue")) << qmx.Screen();
    qmx.SendKeys(" ");
    ASSERT_TRUE(qmx.WaitForText(RegisterPrompt)) << qmx.Screen();
    qmx.SendKeys("c");
    ASSERT_TRUE(qmx.WaitForText("Enter transaction date")) << qmx.Screen();
    // The first Enter accepts the date as offered, the second ends the description, which leaves
    // the cursor in the amount field.
    qmx.SendKeys("{Enter}Rent{Enter}");
    ASSERT_TRUE(qmx.WaitForText("Enter the amount")) << qmx.Screen();

    qmx.SendKeys("{F3}");
    ASSERT_TRUE(WaitUntil([&] { return Cells(qmx, 2, 22, 16) == "    +       0.00"; }))
        << qmx.Screen();
    // Row 2 takes 1200, row 3 takes 30 and row 4 the total, 1230.00; a fresh zero line then stands
    // on row 6.
    qmx.SendKeys("1200+30=");
    ASSERT_TRUE(WaitUntil([&] { return Cells(qmx, 4, 22, 16) == "    T    1230.00"; }))
        << qmx.Screen();
    EXPECT_EQ(Cells(qmx, 2, 22, 16), "    +    1200.00");
    EXPECT_EQ(Cells(qmx, 3, 22, 16), "    +      30.00");
    EXPECT_EQ(Cells(qmx, 6, 22, 16), "    +       0.00");

    // Closed, the amount field is there again and takes the digits.
    qmx.SendKeys("{Esc}");
    // Row 4 held the total and the register beneath is still empty there, so sixteen blanks mean
    // the calculator is gone.
    ASSERT_TRUE(WaitUntil([&] { return Cells(qmx, 4, 22, 16) == std::string(16, ' '); }))
        << qmx.Screen();
    // The amount is typed as cents without a point: 123000 shows as 1,230.00. The calculator's
    // total is not relied on here. This F10 stores the entry, the next one ends qmx.
    qmx.SendKeys("123000{F10}");
    ASSERT_TRUE(WaitUntil([&] { return Cells(qmx, 3, 60, 10) == "  1,230.00"; })) << qmx.Screen();
    EXPECT_EQ(Cells(qmx, 3, 23, 4), "Rent");
    qmx.SendKeys("{F10}");
    EXPECT_EQ(qmx.WaitForExit(), 0);
}

TEST(DeskTools, CalendarOfThisMonthAndTheNext) {
    static const char* const Months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    TempDir work;
    WriteDataAndHelp(work.Path);
    std::time_t now = std::time(nullptr);
    // Copied by value because localtime returns a pointer to storage that later calls may
    // overwrite.
    std::tm today = *std::localtime(&now);
    TmuxSession qmx{{QMX_BINARY}, work.Path};
    ASSERT_TRUE(qmx.WaitForText("press SPACE bar to continue")) << qmx.Screen();
    qmx.SendKeys(" ");
    ASSERT_TRUE(qmx.WaitForText(RegisterPrompt)) << qmx.Screen();

    std::vector<std::string> registerScreen = qmx.Capture();
    qmx.SendKeys("{F5}");
    ASSERT_TRUE(qmx.WaitForText("PgUp  PgDn  F5")) << qmx.Screen();
    // The frame's corner is at row 13, column 50, so the inside starts at row 14, column 51, and
    // is 29 cells wide. Row 22 is thus the ninth inside line, with the month after one space and
    // the year at offset 24, columns 75 to 78.
    EXPECT_EQ(Cells(qmx, 13, 50, 1), "┌");
    EXPECT_EQ(Cells(qmx, 14, 51, 29), " Sun Mon Tue Wed Thu Fri Sat ");
    std::string name = Months[today.tm_mon];
    std::string line9 = Cells(qmx, 22, 51, 29);
    EXPECT_EQ(line9.substr(0, name.size() + 1), " " + name) << qmx.Screen();
    EXPECT_EQ(line9.substr(24, 4), std::to_string(today.tm_year + 1900)) << qmx.Screen();

    qmx.SendKeys("{PgUp}");
    // PgUp goes forward a month. In December tm_mon is 11, so next wraps to 0 and the comparison
    // adds 1 to the year: December 2026 leads to January 2027.
    int next = (today.tm_mon + 1) % 12;
    int nextYear = today.tm_year + 1900 + (next == 0);
    std::string nextName = Months[next];
    // Month and year are read from one capture, so a half-drawn line cannot pass; the old month
    // may still be showing when polling starts.
    ASSERT_TRUE(WaitUntil([&] {
        std::string line = Cells(qmx, 22, 51, 29);
        return line.substr(0, nextName.size() + 1) == " " + nextName &&
               line.substr(24, 4) == std::to_string(nextYear);
    })) << qmx.Screen();

    qmx.SendKeys("{Esc}");
    ASSERT_TRUE(WaitUntil([&] { return qmx.Capture() == registerScreen; })) << qmx.Screen();
    qmx.SendKeys("{F10}");
    EXPECT_EQ(qmx.WaitForExit(), 0);
}

} // namespace
