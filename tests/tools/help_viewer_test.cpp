// Tests of the help viewer: the page each place shows, the title page and its check, a
// missing or short help file, and the screen given back.
#include "tools/help_viewer.h"

#include "app/qmx.h"
#include "register/register_files.h"
#include "screen/date_field.h"
#include "screen/desk.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"
#include "settings/settings.h"
#include "support/scripted_run.h"

#include "built_help_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {
constexpr uint8_t HelpAttr = 0x1F;   // class 4 set to white on blue
constexpr uint8_t NoticeAttr = 0x4E; // class 5 set to yellow on red

Bytes BuiltHelp() {
    std::ifstream in(BuiltHelpFile, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The 80 characters of row (1-based) of page p of a help file.
std::string PageRow(const Bytes& file, int p, int row) {
    const uint8_t* start = file.data() + p * HelpPageBytes + (row - 1) * 80;
    return std::string(start, start + 80);
}

// Standard files with the help and notice classes in colours of their own, so that the
// test can tell them apart from the grey of everything else.
void WriteColouredFiles(const TempDir& dir, const char* helpPath = "") {
    UserSettings settings = DefaultSettings();
    settings.WindowColors[3].Foreground.Set(15);
    settings.WindowColors[3].Background.Set(1);
    settings.WindowColors[4].Foreground.Set(14);
    settings.WindowColors[4].Background.Set(4);
    settings.HelpPath.Set(helpPath);
    WriteRegister(dir, {MakeEntry({.Item = "101", .Cents = 2500})});
    dir.Write("qmxUSERS.DTA", BytesOf(settings));
}

// True when rows 1..24 of the screen are page p of the file, every cell in the help colours.
::testing::AssertionResult ShowsPage(const Bytes& file, int p) {
    for (int row = 1; row <= 24; ++row) {
        if (ScreenRow(row) != PageRow(file, p, row))
            return ::testing::AssertionFailure() << "row " << row << " is \"" << ScreenRow(row)
                                                 << "\", not row " << row << " of page " << p;
        for (int col = 1; col <= 80; ++col)
            if (ScreenAttr(row, col) != HelpAttr)
                return ::testing::AssertionFailure() << "attribute at " << row << "," << col;
    }
    return ::testing::AssertionSuccess();
}

std::string Prompt() {
    return ScreenRow(25);
}

std::string Centred(const std::string& text) {
    size_t left = (80 - text.size()) / 2;
    return std::string(left, ' ') + text + std::string(80 - left - text.size(), ' ');
}

struct PlaceCase {
    const char* Name;
    const char* Keys; // typed after the title page
    int Page;
};

class HelpPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(HelpPlace, ShowsItsPage) {
    TempDir dir;
    WriteColouredFiles(dir);
    Bytes help = BuiltHelp();
    dir.Write("QMXHELP.DTA", help);
    ASSERT_FALSE(RunScript(GetParam().Keys).Ended);
    EXPECT_TRUE(ShowsPage(help, GetParam().Page));
    EXPECT_EQ(Prompt(), Centred("press SPACE bar to continue"));
    EXPECT_EQ(ScreenAttr(25, 1), NoticeAttr);
}

INSTANTIATE_TEST_SUITE_P(
    Help, HelpPlace,
    ::testing::Values(PlaceCase{"NewEntryLine", "{F1}", 0}, PlaceCase{"MainLoop", "{Up}{F1}", 3},
                      PlaceCase{"DateField", "c{F1}", 3},
                      PlaceCase{"DescriptionField", "c{Enter}{F1}", 3},
                      PlaceCase{"AmountField", "c{Enter}{Enter}{F1}", 3},
                      PlaceCase{"Calculator", "{F3}{F1}", 4},
                      PlaceCase{"CalculatorOverTheCalendar", "{F5}{F3}{F1}", 4},
                      PlaceCase{"CalculatorInAField", "c{Enter}{F3}{F1}", 4},
                      PlaceCase{"Reconciliation", "{Up}{F2}{F1}", 5}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.Name; });

TEST(Help, AnyKeyEndsItAndTheScreenComesBack) {
    TempDir dir;
    WriteColouredFiles(dir);
    dir.Write("QMXHELP.DTA", BuiltHelp());
    ASSERT_FALSE(RunScript("{Up}").Ended);
    ScreenCell before[ScreenRows][ScreenCols];
    std::memcpy(before, VideoRam, sizeof before);
    TextWindowRect window = TextWindow;
    int x = CursorX(), y = CursorY();
    uint8_t attr = TextAttr;

    ScriptTypeAhead = true;
    ScriptKeys("x{F2}yz");
    ShowHelp(3);
    EXPECT_EQ(ScriptKeysLeft(), 0u) << "keys typed ahead are thrown away";
    EXPECT_EQ(std::memcmp(before, VideoRam, sizeof before), 0);
    EXPECT_EQ(TextWindow.Left, window.Left);
    EXPECT_EQ(TextWindow.Top, window.Top);
    EXPECT_EQ(TextWindow.Right, window.Right);
    EXPECT_EQ(TextWindow.Bottom, window.Bottom);
    EXPECT_EQ(CursorX(), x);
    EXPECT_EQ(CursorY(), y);
    EXPECT_EQ(TextAttr, attr);
    EXPECT_TRUE(CursorVisible);

    // A hidden cursor, as the calendar keeps it, stays hidden.
    HideCursor();
    ScriptKeys(" ");
    ShowHelp(3);
    EXPECT_FALSE(CursorVisible);
}

TEST(Help, TitlePageAtStartUp) {
    TempDir dir;
    WriteColouredFiles(dir);
    Bytes help = BuiltHelp();
    dir.Write("QMXHELP.DTA", help);
    // Run without the key the harness types for the title page, to look at it.
    ASSERT_FALSE(RunScript("", RunQmx).Ended);
    EXPECT_TRUE(ShowsPage(help, TitlePage));
    EXPECT_EQ(Prompt(), Centred("press SPACE bar to continue"));
}

TEST(Help, AnyKeyPassesTheTitlePage) {
    TempDir dir;
    WriteColouredFiles(dir);
    dir.Write("QMXHELP.DTA", BuiltHelp());
    ASSERT_FALSE(RunScript("q", RunQmx).Ended);
    EXPECT_EQ(Prompt(), Centred("Check  Deposit  Service  Machine  Assign"));
}

TEST(Help, EditedTitlePageShowsTheCreditInstead) {
    TempDir dir;
    WriteColouredFiles(dir);
    Bytes help = BuiltHelp();
    // One character of the title page changed: "q   m   x" becomes "Q   m   x".
    size_t at = TitlePage * HelpPageBytes + PageRow(help, TitlePage, 5).find('q') + 4 * 80;
    ASSERT_EQ(help[at], 'q');
    help[at] = 'Q';
    dir.Write("QMXHELP.DTA", help);
    ASSERT_FALSE(RunScript("", RunQmx).Ended);

    for (int row = 1; row <= 24; ++row) {
        if (row != 12) {
            EXPECT_EQ(ScreenRow(row), std::string(80, ' ')) << row;
        }
    }
    // Centred between columns 20 and 60, blinking white on black.
    const std::string credit = "qmx, a checkbook manager for the terminal";
    int col = int(20 + 60 + 1 - credit.size()) / 2;
    EXPECT_EQ(ScreenText(12, col, int(credit.size())), credit);
    EXPECT_EQ(ScreenAttr(12, col), 143);
    EXPECT_EQ(ScreenAttr(12, col + int(credit.size()) - 1), 143);
    EXPECT_EQ(ScreenAttr(12, col - 1), HelpAttr);
    EXPECT_EQ(Prompt(), Centred("press SPACE bar to continue"));
}

TEST(Help, AKeyWaitingCutsTheTitlePageTotalShort) {
    InitVideo();
    InitWindows(7, 0);
    Settings = DefaultSettings();
    Bytes help = BuiltHelp();
    ASSERT_GE(help.size(), size_t(3 * HelpPageBytes));
    const uint8_t* title = help.data() + TitlePage * HelpPageBytes;
    EXPECT_TRUE(TitlePageIntact(title));
    EXPECT_EQ(Prompt(), Centred("Loading support files.."));

    ScriptTypeAhead = true;
    ScriptKeys("x");
    EXPECT_FALSE(TitlePageIntact(title));
}

TEST(Help, TheDeliveredFileIsEightWholePages) {
    Bytes help = BuiltHelp();
    ASSERT_EQ(help.size(), size_t(8 * HelpPageBytes));
    for (int p = 0; p < 8; ++p) {
        // The bytes past the screen are unused and zero; row 25 is left to the prompt line.
        for (int i = 2000; i < HelpPageBytes; ++i)
            ASSERT_EQ(help[size_t(p * HelpPageBytes + i)], 0) << p;
        EXPECT_EQ(PageRow(help, p, 25), std::string(80, ' ')) << p;
    }
}

// Page p of a fixture file is filled with the digit p, so a row tells which page shows.
void WriteDigitPages(const std::string& name, int pages) {
    Bytes file;
    for (int p = 0; p < pages; ++p) {
        Bytes one(HelpPageBytes, uint8_t('0' + p));
        file.insert(file.end(), one.begin(), one.end());
    }
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

struct HelpPageCase {
    int Asked;
    int Context;
    int Pages;
    char Shown;
};

TEST(Help, PageNumbersOutsideTheFile) {
    const HelpPageCase cases[] = {
        {0, 3, 8, '0'},  {7, 3, 8, '7'},  {7, 3, 6, '5'},  {99, 3, 6, '5'},
        {-1, 1, 8, '1'}, {-1, 7, 8, '7'}, {-9, 3, 8, '3'}, {-1, 7, 6, '5'},
    };
    for (const HelpPageCase& c : cases) {
        TempDir dir;
        WriteDigitPages("QMXHELP.DTA", c.Pages);
        InitVideo();
        InitWindows(7, 0);
        Settings = DefaultSettings();
        HelpContext = c.Context;
        EXPECT_THROW(ShowHelp(c.Asked), ScriptEnd);
        EXPECT_EQ(ScreenRow(1), std::string(80, c.Shown))
            << "page " << c.Asked << ", context " << c.Context << ", " << c.Pages << " pages";
        EXPECT_EQ(HelpContext, c.Context);
    }
}

// The category editor sets the context to the register's page when it closes; a date field
// it was opened from puts back the context the field was entered with.
TEST(Help, DateFieldPutsTheContextBackAfterEachTool) {
    TempDir dir;
    WriteDigitPages("QMXHELP.DTA", 8);
    InitVideo();
    InitWindows(7, 0);
    Settings = DefaultSettings();
    HelpContext = 7;
    LStr<8> date{};
    date.Set("01-01-88");
    int key = 0;
    ScriptKeys("{F6}{Esc}{F3}{Esc}{F5}{Esc}{F6}{Esc}{F1}");
    EXPECT_THROW(EditDate(date, key, 14, 2), ScriptEnd);
    EXPECT_EQ(ScreenRow(1), std::string(80, '7'));
    EXPECT_EQ(HelpContext, 7);
}

struct MissingCase {
    const char* Name;
    const char* HelpPath;
    int FileBytes; // -1: no file at all
    const char* Notice;
};

class MissingHelp : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingHelp, SaysSoInTheHelpColours) {
    const MissingCase& c = GetParam();
    TempDir dir;
    WriteColouredFiles(dir, c.HelpPath);
    if (c.FileBytes >= 0) dir.Write("QMXHELP.DTA", Bytes(size_t(c.FileBytes), 'x'));
    ASSERT_FALSE(RunScript("{F1}").Ended);
    EXPECT_EQ(Prompt(), Centred(c.Notice));
    EXPECT_EQ(ScreenAttr(25, 1), NoticeAttr);
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(ScreenRow(row), std::string(80, ' ')) << row;
        EXPECT_EQ(ScreenAttr(row, 40), HelpAttr) << row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Help, MissingHelp,
    ::testing::Values(MissingCase{"NoFile", "", -1, "Unable to find QMXHELP.DTA press SPACE bar.."},
                      MissingCase{"InTheHelpPath", "HELP\\", -1,
                                  "Unable to find HELP\\QMXHELP.DTA press SPACE bar.."},
                      MissingCase{"ShorterThanAPage", "", HelpPageBytes - 1,
                                  "Unable to find QMXHELP.DTA press SPACE bar.."},
                      MissingCase{"Empty", "", 0, "Unable to find QMXHELP.DTA press SPACE bar.."}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return info.param.Name; });

} // namespace
