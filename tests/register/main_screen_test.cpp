// The main screen after start-up: every row of the map, and the panel's colours.
#include "register/register_files.h"
#include "support/scripted_run.h"

#include "records/records.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {
// A negative count would turn into a huge size_t and make std::string throw, so callers keep n at
// zero or more.
std::string Rep(char c, int n) {
    return std::string(size_t(n), c);
}

// A row of a double-framed box 40 wide holding text at its inner left.
std::string BoxRow(const std::string& inner) {
    // The text may be at most 38 characters, or the padding count goes negative. "Checking" behind
    // 15 blanks takes 23 cells and gets 15 more.
    return "\xBA" + inner + Rep(' ', 38 - int(inner.size())) + "\xBA";
}
} // namespace

TEST(MainScreen, EveryRowAsMapped) {
    TempDir dir;
    // No files are written beforehand, unlike in the tests below, so this run has keys to type
    // where theirs can start with an empty script.
    RunOutcome run = RunScript("y yyy");
    ASSERT_FALSE(run.Ended);
    // One element more than the 25 rows, so that the index is the screen's own row number.
    std::string rows[26];
    rows[1] = "\xDA" + Rep('\xC4', 34) + " Varnholt " + Rep('\xC4', 34) + "\xBF";
    for (int r = 2; r <= 15; ++r)
        rows[r] = "\xB3" + Rep(' ', 78) + "\xB3";
    rows[16] = "\xC0" + Rep('\xC4', 78) + "\xD9";
    // Each box is 40 wide: 1 + 11 + 17 + 10 + 1 on the left, 1 + 8 + 22 + 8 + 1 on the right. The
    // blank after \xB5 also ends the hex escape, which would otherwise swallow a following hex
    // digit such as F.
    rows[17] = "\xC9" + Rep('\xCD', 11) + "\xB5 Function Keys \xC6" + Rep('\xCD', 10) + "\xBB" +
               "\xC9" + Rep('\xCD', 8) + "\xB5 Account Statistics \xC6" + Rep('\xCD', 8) + "\xBB";
    rows[18] = BoxRow("  F1  Help         F2  Balance") + BoxRow(Rep(' ', 15) + "Checking");
    rows[19] = BoxRow("  F3  Calculator   F4  Reports") + BoxRow("");
    rows[20] = BoxRow("  F5  Calendar     F6  Categories") + BoxRow("");
    rows[21] = BoxRow("  F7  Colors etc.  F8  Accounts") + BoxRow("");
    // The blanks on both sides of the legend cover the two balance fields, columns 42 to 51 and 70
    // to 79, which show nothing for an empty register.
    rows[22] =
        BoxRow("  F9  Sort         F10 Finished..") + BoxRow(Rep(' ', 13) + "\x11 Balances \x10");
    rows[23] = "\xC8" + Rep('\xCD', 38) + "\xBC\xC8" + Rep('\xCD', 38) + "\xBC";
    rows[24] = Rep(' ', 80);
    rows[25] = Rep(' ', 20) + "Check  Deposit  Service  Machine  Assign" + Rep(' ', 20);
    for (int r = 1; r <= 25; ++r)
        EXPECT_EQ(ScreenRow(r), rows[r]) << "row " << r;
    // An empty register: the cursor waits on the new-entry line, window line 2.
    EXPECT_EQ(CursorRow, 3);
    EXPECT_EQ(CursorCol, 3);
}

TEST(MainScreen, PanelColoursFollowClass4AndTheValuesAreReversed) {
    TempDir dir;
    WriteStandardFiles(dir);
    UserSettings settings{};
    Bytes stored = dir.Read("qmxUSERS.DTA");
    // Starting from the stored record keeps every setting the test does not change.
    std::memcpy(&settings, stored.data(), sizeof settings);
    // WindowColors counts from 0, so class n is element n - 1. The attribute is background * 16 +
    // foreground: 1 * 16 + 15 = 0x1F here, 3 * 16 + 14 = 0x3E for class 1.
    settings.WindowColors[3].Foreground.Set(15); // class 4: white on blue
    settings.WindowColors[3].Background.Set(1);
    settings.WindowColors[0].Foreground.Set(14); // class 1: yellow on cyan
    settings.WindowColors[0].Background.Set(3);
    settings.DataPath.Set("");
    dir.Write("qmxUSERS.DTA", BytesOf(settings));
    dir.Write("qmxENTRY.DTA", {});
    RunOutcome run = RunScript("");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(ScreenAttr(17, 1), 0x1F);
    EXPECT_EQ(ScreenAttr(18, 8), 0x1F);
    EXPECT_EQ(ScreenAttr(22, 60), 0x1F);
    // Swapping 0x1F would give background 15, but only its low three bits are kept: 7 * 16 + 1 =
    // 113.
    EXPECT_EQ(ScreenAttr(18, 50), 113); // the account name, blue on light grey
    EXPECT_EQ(ScreenAttr(1, 1), 0x3E);
    EXPECT_EQ(ScreenAttr(5, 40), 0x3E);
    // substr counts from 0, so this is columns 41 to 80, the right box with its frame.
    EXPECT_EQ(ScreenRow(19).substr(40, 40), "\xBA" + Rep(' ', 38) + "\xBA"); // empty path
}

namespace {
std::string CategoryRow() {
    return ScreenText(20, 42, 38);
}
} // namespace

TEST(MainScreen, AnEntryLineHoldsEveryFieldAtItsColumnAtFullWidth) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "12345678",
                                   .Description = std::string(35, 'x'),
                                   .Cents = 123456,
                                   .Code = "ABCDE",
                                   .Cleared = 251})});
    ASSERT_FALSE(RunScript("").Ended);
    // The date is MakeEntry's default, and the mark 251 is the character \xFB. With every field
    // full the row still comes to exactly 80 cells.
    EXPECT_EQ(ScreenRow(2),
              "\xB3 12345678  03-15-26  " + std::string(35, 'x') + "    1,234.56  ABCDE \xFB \xB3");
}

struct CategoryCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* Name;
    const char* Keys;
    std::string Shown;
};

class CategoryRowAfter : public ::testing::TestWithParam<CategoryCase> {};

// The register holds 101 (FOOD), 102 (no code) and 103 (ZZ, no such definition).
TEST_P(CategoryRowAfter, ShowsTheDefinitionOfTheEntryAtTheCursor) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "101", .Cents = 700, .Code = "FOOD"}),
                        MakeEntry({.Item = "102", .Cents = 100}),
                        MakeEntry({.Item = "103", .Cents = 100, .Code = "ZZ"})});
    // Has to follow WriteRegister, because it reads the expense file and appends to it.
    AddExpenseDefinition(dir, "HOME", "FOOD", "Groceries and more stuff!");
    ASSERT_FALSE(RunScript(GetParam().Keys).Ended);
    EXPECT_EQ(CategoryRow(), GetParam().Shown);
    EXPECT_EQ(ScreenAttr(20, 43), 0x70); // the panel colours, 7 on 0, reversed
}

// The cursor starts on the new-entry line below 103, so one Up reaches 103, two 102 and three 101.
// The last case walks back down to show that the row is blanked again. The known definition fills
// all 38 cells: 1 + 4 + 2 + 4 + 2 + 25.
INSTANTIATE_TEST_SUITE_P(
    MainScreen, CategoryRowAfter,
    ::testing::Values(CategoryCase{"UnknownCode", "{Up}", std::string(38, '?')},
                      CategoryCase{"EmptyCode", "{Up}{Up}",
                                   std::string(13, ' ') + " Undefined " + std::string(14, ' ')},
                      CategoryCase{"KnownCode", "{Up}{Up}{Up}",
                                   " FOOD  HOME  Groceries and more stuff!"},
                      CategoryCase{"BackOnTheNewEntryLine", "{Up}{Up}{Up}{Down}{Down}{Down}",
                                   std::string(38, ' ')}),
    [](const ::testing::TestParamInfo<CategoryCase>& info) { return info.param.Name; });

TEST(MainScreen, TheValuesOnThePanelAreInTheReversedPanelColours) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "1", .Cents = 100, .Code = "ZZ"})});
    ASSERT_FALSE(RunScript("{Up}").Ended);
    // The first and last columns of the two balance fields; on row 20 all four lie in the one
    // category field.
    for (int col : {42, 51, 70, 79}) {
        EXPECT_EQ(ScreenAttr(22, col), 0x70) << "balances, column " << col;
        EXPECT_EQ(ScreenAttr(20, col), 0x70) << "category, column " << col;
    }
    EXPECT_EQ(ScreenAttr(22, 56), 7); // the "Balances" legend between them
}

TEST(MainScreen, ADataPathStandsCentredOnRow19) {
    TempDir dir;
    WriteRegister(dir, {});
    std::filesystem::create_directory(dir.Path() + "/data");
    for (const char* name : {"qmxEXPEN.DTA", "qmxACCTS.DTA"})
        dir.Write(std::string("data/") + name, dir.Read(name));
    // The register beside the settings file is empty, so a deposit on the screen can only come
    // from the data directory.
    dir.Write("data/qmxENTRY.DTA", BytesOf(MakeEntry({.Item = "Deposit ", .Cents = 12345})));
    UserSettings settings{};
    Bytes stored = dir.Read("qmxUSERS.DTA");
    std::memcpy(&settings, stored.data(), sizeof settings);
    // Stored in capitals with a backslash although the directory was created as "data"; the run
    // must still find it.
    settings.DataPath.Set("DATA\\");
    dir.Write("qmxUSERS.DTA", BytesOf(settings));
    RunOutcome run = RunScript("");
    ASSERT_FALSE(run.Ended) << run.Message;
    // The path leaves 33 of 38 cells blank, and the odd one goes to the right: 16 before, 17
    // after.
    EXPECT_EQ(ScreenText(19, 42, 38), std::string(16, ' ') + "DATA\\" + std::string(17, ' '));
    EXPECT_EQ(ScreenText(2, 3, 8), "Deposit ");
}
