// Tests of the calendar: month lengths and first weekdays against the standard library's
// calendar, the drawn month, paging across years and centuries, and the keys around it.
#include "tools/calendar.h"

#include "platform/scripted_host.h"
#include "records/stored_date.h"
#include "register/register_files.h"
#include "screen/desk.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"
#include "settings/settings.h"
#include "support/scripted_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

namespace {
// The calendar's inner area: screen rows 14 to 22, columns 51 to 79.
constexpr int InnerTop = 14, InnerLeft = 51, InnerWidth = 29;

std::string CalendarLine(int line) {
    return ScreenText(InnerTop + line - 1, InnerLeft, InnerWidth);
}

// Weekdays count from Sunday as 0, as c_encoding gives them. The years take in 1900, 2100, 2200
// and 2300, which have no 29 February, and 2000 and 2400, which do.
TEST(Calendar, MonthsAgreeWithTheGregorianCalendar) {
    using namespace std::chrono;
    for (int y = 1800; y <= 2400; ++y) {
        for (unsigned m = 1; m <= 12; ++m) {
            year_month_day first{year{y}, month{m}, day{1}};
            year_month_day_last last{year{y}, month_day_last{month{m}}};
            ASSERT_EQ(FirstWeekday(int(m), y), int(weekday{sys_days{first}}.c_encoding()))
                << m << "-" << y;
            ASSERT_EQ(MonthLength(int(m), y), int(unsigned(last.day()))) << m << "-" << y;
        }
    }
}

// The century turns between 68 and 69: 0 to 68 belong to the 2000s and 69 to 99 to the 1900s. The
// cases hold both ends of each range.
TEST(Calendar, TwoDigitYears) {
    const int cases[][2] = {{0, 2000}, {26, 2026}, {68, 2068}, {69, 1969}, {88, 1988}, {99, 1999}};
    for (const auto& c : cases)
        EXPECT_EQ(FullYear(c[0]), c[1]) << c[0];
}

// Draws straight into a text window set where the opened calendar has its inner area, so DrawMonth
// can be tested without running the program.
class CalendarWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        InitVideo();
        InitWindows(7, 0);
        Settings = DefaultSettings();
        SetTextWindow(InnerLeft, InnerTop, InnerLeft + InnerWidth - 1, InnerTop + 8);
    }
};

TEST_F(CalendarWindow, January1988StartsOnAFriday) {
    DrawMonth(1, 1988);
    const char* lines[] = {
        " Sun Mon Tue Wed Thu Fri Sat ", "                             ",
        "                      1   2  ", "  3   4   5   6   7   8   9  ",
        " 10  11  12  13  14  15  16  ", " 17  18  19  20  21  22  23  ",
        " 24  25  26  27  28  29  30  ", " 31                          ",
        " January                1988 ",
    };
    for (int line = 1; line <= 9; ++line)
        EXPECT_EQ(CalendarLine(line), lines[line - 1]) << line;
}

struct MonthCase {
    int Month, Year;
    int LastDay, LastLine, LastColumn; // where the last day's number ends
    const char* Name;
};

TEST_F(CalendarWindow, LastDaysAndNames) {
    const MonthCase cases[] = {
        {2, 1988, 29, 7, 7, "February"}, // Monday the 29th
        {2, 1900, 28, 7, 15, "February"},
        {2, 2000, 29, 7, 11, "February"},
        {2, 2100, 28, 7, 3, "February"},
        {12, 1999, 31, 7, 23, "December"},
        {12, 2026, 31, 7, 19, "December"},
        // 31 days from a Saturday: the weeks fill lines 3 to 8.
        {10, 2022, 31, 8, 7, "October"},
        {9, 2029, 30, 8, 3, "September"},
    };
    for (const MonthCase& c : cases) {
        DrawMonth(c.Month, c.Year);
        std::string where = std::to_string(c.Month) + "-" + std::to_string(c.Year);
        std::string last = std::to_string(c.LastDay);
        // An end column counted from 1 equals the index just past the number, so 29 ending in
        // column 7 starts at index 5.
        EXPECT_EQ(CalendarLine(c.LastLine).substr(size_t(c.LastColumn) - last.size(), last.size()),
                  last)
            << where;
        EXPECT_EQ(CalendarLine(c.LastLine).substr(size_t(c.LastColumn)),
                  std::string(size_t(InnerWidth - c.LastColumn), ' '))
            << where;
        if (c.LastLine < 8) {
            EXPECT_EQ(CalendarLine(c.LastLine + 1), std::string(InnerWidth, ' ')) << where;
        }
        // One blank, the name padded to 23, four digits of year and one blank make the 29 columns.
        EXPECT_EQ(CalendarLine(9), " " + std::string(c.Name) +
                                       std::string(size_t(23 - std::strlen(c.Name)), ' ') +
                                       std::to_string(c.Year) + " ")
            << where;
    }
}

// The calendar opened from the register, on the date the scripted host gives as today.
struct CalendarPagingCase {
    int Year, Month;
    const char* Keys; // typed in the calendar
    const char* Shown;
};

class CalendarPaging : public ::testing::TestWithParam<CalendarPagingCase> {};

// Ended is false when the script runs out of keys with the program still waiting, which leaves the
// calendar on the screen to be read.
TEST_P(CalendarPaging, ShowsTheMonth) {
    const CalendarPagingCase& c = GetParam();
    TempDir dir;
    WriteRegister(dir, {});
    ScriptDate = {c.Year, c.Month, 15};
    ASSERT_FALSE(RunScript(std::string("{F5}") + c.Keys).Ended);
    EXPECT_EQ(CalendarLine(9), c.Shown) << c.Keys;
}

// PgUp goes to the later month and PgDn to the earlier one. Going from 2068 to 2069 crosses the
// point where FullYear turns to 1969, so paging has to carry the whole year.
INSTANTIATE_TEST_SUITE_P(
    Calendar, CalendarPaging,
    ::testing::Values(
        CalendarPagingCase{2026, 12, "", " December               2026 "},
        CalendarPagingCase{2026, 12, "{PgUp}", " January                2027 "},
        CalendarPagingCase{2026, 12, "{PgDn}{PgDn}", " October                2026 "},
        CalendarPagingCase{1999, 12, "{PgUp}", " January                2000 "},
        CalendarPagingCase{2000, 1, "{PgDn}", " December               1999 "},
        CalendarPagingCase{1988, 12, "{PgUp}", " January                1989 "},
        CalendarPagingCase{1988, 1, "{PgDn}", " December               1987 "},
        CalendarPagingCase{2068, 12, "{PgUp}", " January                2069 "},
        CalendarPagingCase{2026, 3, "{PgUp}{PgDn}{PgUp}", " April                  2026 "},
        // Keys that do not close it change nothing.
        CalendarPagingCase{2026, 3, "ax {Enter}{F1}{F2}{Up}{Home}{Bksp}",
                           " March                  2026 "},
        // The calculator opens over it and the same month is there after.
        CalendarPagingCase{2026, 3, "{PgUp}{F3}5+{Esc}", " April                  2026 "},
        CalendarPagingCase{2026, 3, "{PgUp}{F3}{Esc}{PgUp}", " May                    2026 "}),
    [](const ::testing::TestParamInfo<CalendarPagingCase>& info) {
        // Test names may hold only letters, digits and underscores, so the key strings with their
        // braces cannot serve.
        return "Case" + std::to_string(info.index);
    });

TEST(Calendar, OpensInItsColoursWithItsTitle) {
    TempDir dir;
    WriteRegister(dir, {});
    UserSettings settings = DefaultSettings();
    // The array counts from 0 and the classes from 1, so class 2 is element 1.
    settings.WindowColors[1].Foreground.Set(14); // class 2: the inside
    settings.WindowColors[1].Background.Set(1);
    settings.WindowColors[3].Foreground.Set(15); // class 4: the frame
    settings.WindowColors[3].Background.Set(4);
    dir.Write("qmxUSERS.DTA", BytesOf(settings));
    ASSERT_FALSE(RunScript("{F5}").Ended);
    // The frame lies one cell outside the inner area: rows 13 and 23, columns 50 and 80. Corner, 7
    // dashes, 14 characters of title, 8 dashes and corner fill its 31 columns.
    EXPECT_EQ(ScreenText(13, 50, 31),
              "\xDA" + std::string(7, '\xC4') + "PgUp  PgDn  F5" + std::string(8, '\xC4') + "\xBF");
    EXPECT_EQ(ScreenText(23, 50, 1), "\xC0");
    // An attribute is background * 16 + foreground: 4 and 15 give 0x4F, 1 and 14 give 0x1E. Column
    // 60 falls within the title, which shares the frame's colours.
    EXPECT_EQ(ScreenAttr(13, 50), 0x4F);
    EXPECT_EQ(ScreenAttr(13, 60), 0x4F);
    EXPECT_EQ(ScreenAttr(23, 80), 0x4F);
    EXPECT_EQ(ScreenAttr(14, 51), 0x1E);
    EXPECT_EQ(ScreenAttr(22, 79), 0x1E);
    EXPECT_FALSE(CursorVisible);
}

class CalendarClose : public ::testing::TestWithParam<const char*> {};

// Paging before the close makes the calendar redraw itself, so what comes back must be the screen
// from before it opened, not its first month.
TEST_P(CalendarClose, GivesTheRegisterBack) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "101", .Cents = 2500})});
    // Up stands on the entry after the calendar, so the main loop reads the keys again.
    ASSERT_FALSE(RunScript(std::string("{F5}{PgUp}") + GetParam() + "{Up}").Ended);
    EXPECT_EQ(ScreenText(2, 3, 3), "101");
    EXPECT_EQ(ScreenText(13, 50, 31).find("PgUp"), std::string::npos);
    // The frames and the account name under it are back.
    EXPECT_EQ(ScreenText(16, 50, 31), std::string(30, '\xC4') + "\xD9");
    EXPECT_EQ(ScreenText(14, 80, 1), "\xB3");
    EXPECT_NE(ScreenRow(17).find("Account Statistics"), std::string::npos);
    EXPECT_NE(ScreenRow(18).find("Checking"), std::string::npos);
    EXPECT_EQ(ScreenText(23, 79, 2), "\xCD\xBC");
    // find counts from 0, so the prompt text starts in column 30.
    EXPECT_EQ(ScreenRow(25).find("Function key or arrows"), 29u);
    // The calendar hides the cursor while it is open, so closing it has to show it again.
    EXPECT_TRUE(CursorVisible);
}

INSTANTIATE_TEST_SUITE_P(Calendar, CalendarClose,
                         ::testing::Values("{F5}", "{F10}", "{Esc}", "{Ctrl-Z}"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return "Key" + std::to_string(info.index);
                         });

} // namespace
