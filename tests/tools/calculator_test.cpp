// Tests of the calculator: its paper tape for keys typed, the column widths the decimals
// give, the keys that close it, help from inside it and the tape scrolling in its window.

#include "platform/scripted_host.h"
#include "register/register_files.h"
#include "screen/desk.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"
#include "settings/settings.h"
#include "support/scripted_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
// The tape is the window's 22 rows from screen row 2; a tape line takes columns 22 to 37.
constexpr int TapeTop = 2, TapeRows = 22, TapeCol = 22, TapeWidth = 19;

class Calc : public ::testing::Test {
  protected:
    void SetUp() override {
        InitVideo();
        InitWindows(7, 0);
        Settings = DefaultSettings();
    }

    // Opens the calculator over a screen of '#' and types the keys; the calculator is still
    // open when they run out.
    void Type(const std::string& keys, int decimals = 2) {
        Settings.CalcDecimals.Set(decimals);
        FillBox(1, 1, 25, 80, 7, '#');
        ScriptKeys(keys);
        EXPECT_THROW(Calculator(), ScriptEnd) << keys;
    }

    // The tape's rows as far as anything is written on them.
    static std::vector<std::string> Tape() {
        std::vector<std::string> lines;
        for (int row = TapeTop; row < TapeTop + TapeRows; ++row)
            lines.push_back(ScreenText(row, TapeCol, TapeWidth));
        while (!lines.empty() && lines.back() == std::string(TapeWidth, ' '))
            lines.pop_back();
        for (std::string& line : lines)
            line.erase(line.find_last_not_of(' ') + 1);
        return lines;
    }
};

struct TapeCase {
    const char* Keys;
    std::vector<std::string> Tape;
};

TEST_F(Calc, Tapes) {
    const TapeCase cases[] = {
        // 12 + 30 =, with the total, an empty line and a fresh line.
        {"12+30=",
         {"    +      12.00", "    +      30.00", "    T      42.00", "", "    +       0.00"}},
        {"12+30{Enter}",
         {"    +      12.00", "    +      30.00", "    T      42.00", "", "    +       0.00"}},
        // An operator before any number only changes the operator shown.
        {"+", {"    +       0.00"}},
        {"+/*", {"    *       0.00"}},
        // With a zero total a pending "*" is taken as "+", a "-" makes the number negative.
        {"*5+=",
         {"    *       5.00", "    +       0.00", "    T       5.00", "", "    +       0.00"}},
        {"-5=", {"    -       5.00", "    T      -5.00", "", "    +       0.00"}},
        {"-5-2=", {"    -       5.00", "    -       2.00", "    T      -7.00"}},
        {"10-4=", {"    +      10.00", "    -       4.00", "    T       6.00"}},
        {"6*7=", {"    +       6.00", "    *       7.00", "    T      42.00"}},
        {"9/2=", {"    +       9.00", "    /       2.00", "    T       4.50"}},
        // Dividing by zero leaves the total.
        {"8/0=", {"    +       8.00", "    /       0.00", "    T       8.00"}},
        // The same total carries on: the second calculation starts at zero.
        {"5=3=",
         {"    +       5.00", "    T       5.00", "", "    +       3.00", "    T       3.00"}},
        // Subtotals keep the calculation going.
        {"5+3S2M1=",
         {"    +       5.00", "    +       3.00", "    S       8.00", "    +       2.00",
          "    M      10.00", "    +       1.00", "    T      11.00"}},
        {"5s", {"    +       5.00", "    S       5.00", "    +       0.00"}},
        // The ninth digit is refused once the entry has reached 10000000.
        {"123456789", {"    +12345678.00"}},
        {"99999999", {"    +99999999.00"}},
        // Letters other than S and M, and extended keys other than F1, do nothing.
        {"5CXa{PgUp}{F5}{Up}{Del}", {"    +       5.00"}},
        // Backspace takes back the last character, and a point left at the end with it.
        {"123{Bksp}", {"    +      12.00"}},
        {"{Bksp}7", {"    +       7.00"}},
        {"7{Bksp}{Bksp}", {"    +       0.00"}},
        {"12.5{Bksp}3", {"    +     123.00"}},
        // A point may be typed once; the entry reads as the number before it until digits
        // follow.
        {"12.", {"    +      12.00"}},
        {"1.5+2.25=", {"    +       1.50", "    +       2.25", "    T       3.75"}},
        {"1..5", {"    +       1.50"}},
        {".5", {"    +       0.50"}},
        {"0.25*4=", {"    +       0.25", "    *       4.00", "    T       1.00"}},
        {"1234567.891", {"    + 1234567.89"}},
        // The entry shows the Real6 it goes into the total as: .045 is a little above the
        // half there, and a little below it as a double.
        {".045=", {"    +       0.05", "    T       0.05"}},
        {".075+.015=", {"    +       0.08", "    +       0.02", "    T       0.09"}},
    };
    for (const TapeCase& c : cases) {
        SetUp();
        Type(c.Keys);
        std::vector<std::string> tape = Tape();
        if (tape.size() > c.Tape.size()) tape.resize(c.Tape.size());
        EXPECT_EQ(tape, c.Tape) << c.Keys;
    }
}

struct TotalCase {
    const char* Keys;
    const char* Total; // the T line's value, 5 decimals
};

// The arithmetic behind the total: each operator, a division by zero, and a total that is
// rounded to a Real6 at every step, so that 3/11*11 is not 3 again as it is in a double.
TEST_F(Calc, EachStepOfTheTotalIsAReal6) {
    const TotalCase cases[] = {
        {"7+5=", "12.00000"},
        {"7-5=", "2.00000"},
        {"2-7=", "-5.00000"},
        {"7*5=", "35.00000"},
        {"7/8=", "0.87500"},
        {"2/3=", "0.66667"},
        {"7/0=", "7.00000"},
        {"0/0=", "0.00000"},
        {"7/0*2=", "14.00000"},
        // The error of 3/11 stored, times 11, less 3, made large enough to show.
        {"3/11*11-3*9999999*9999999=", "363.79781"},
        {"6/11*11-6*9999999*9999999=", "727.59562"},
    };
    for (const TotalCase& c : cases) {
        SetUp();
        Type(c.Keys, 5);
        std::string total;
        for (const std::string& line : Tape()) {
            size_t t = line.find_first_not_of(' ');
            if (t != std::string::npos && line[t] == 'T')
                total = line.substr(line.find_first_not_of(' ', t + 1));
        }
        EXPECT_EQ(total, c.Total) << c.Keys;
    }
}

struct WidthCase {
    int Decimals;
    const char* Line; // 7 entered
};

TEST_F(Calc, TheDecimalsSetTheColumns) {
    const WidthCase cases[] = {
        {0, "      +        7"}, {1, "     +       7.0"}, {2, "    +       7.00"},
        {5, " +       7.00000"}, {9, " +       7.00000"}, {-3, "      +        7"}, // damaged
    };
    for (const WidthCase& c : cases) {
        SetUp();
        Type("7", c.Decimals);
        EXPECT_EQ(ScreenText(TapeTop, TapeCol, TapeWidth), std::string(c.Line) + "   ")
            << c.Decimals;
    }
}

TEST_F(Calc, ClosingKeysGiveTheScreenBack) {
    for (const char* close : {"{Esc}", "{F3}", "{F10}", "{Ctrl-Z}"}) {
        SetUp();
        FillBox(1, 1, 25, 80, 7, '#');
        ScreenCell before[ScreenRows][ScreenCols];
        std::memcpy(before, VideoRam, sizeof before);
        ScriptKeys(std::string("12+3") + close);
        Calculator();
        EXPECT_EQ(ScriptKeysLeft(), 0u) << close;
        EXPECT_EQ(std::memcmp(before, VideoRam, sizeof before), 0) << close;
        EXPECT_EQ(OpenWindowCount(), 0) << close;
    }
}

TEST_F(Calc, OpensInItsColoursOverTheScreen) {
    Settings.WindowColors[2].Foreground.Set(14);
    Settings.WindowColors[2].Background.Set(1);
    Type("5");
    EXPECT_EQ(ScreenAttr(TapeTop, TapeCol), 0x1E);
    EXPECT_EQ(ScreenAttr(TapeTop + TapeRows - 1, TapeCol + TapeWidth - 1), 0x1E);
    // No frame: the cells around the window are the screen's.
    EXPECT_EQ(ScreenText(1, TapeCol, TapeWidth), std::string(TapeWidth, '#'));
    EXPECT_EQ(ScreenText(TapeTop, TapeCol - 1, 1), "#");
    EXPECT_EQ(ScreenText(TapeTop, TapeCol + TapeWidth, 1), "#");
    EXPECT_EQ(ScreenText(TapeTop + TapeRows, TapeCol, TapeWidth), std::string(TapeWidth, '#'));
}

TEST_F(Calc, TheTapeScrollsInsideItsWindow) {
    std::string keys;
    for (int n = 1; n <= 30; ++n)
        keys += std::to_string(n) + "+";
    Type(keys);
    // 30 finished lines and the one being typed: lines 10 to 31 show.
    EXPECT_EQ(ScreenText(TapeTop, TapeCol, 16), "    +      10.00");
    EXPECT_EQ(ScreenText(TapeTop + 20, TapeCol, 16), "    +      30.00");
    EXPECT_EQ(ScreenText(TapeTop + 21, TapeCol, 16), "    +       0.00");
    EXPECT_EQ(ScreenText(1, 1, 80), std::string(80, '#'));
    EXPECT_EQ(ScreenText(TapeTop + TapeRows, 1, 80), std::string(80, '#'));
    for (int row = TapeTop; row < TapeTop + TapeRows; ++row) {
        EXPECT_EQ(ScreenText(row, 1, TapeCol - 1), std::string(TapeCol - 1, '#')) << row;
        EXPECT_EQ(ScreenText(row, TapeCol + TapeWidth, 80 - 40), std::string(40, '#')) << row;
    }
}

TEST_F(Calc, F1ShowsItsHelpPageAndTheTapeGoesOn) {
    TempDir dir;
    Bytes file;
    for (int page = 0; page < 8; ++page) {
        Bytes one(2048, uint8_t('0' + page));
        file.insert(file.end(), one.begin(), one.end());
    }
    dir.Write("QMXHELP.DTA", file);
    Type("5{F1}");
    EXPECT_EQ(ScreenRow(1), std::string(80, '4'));
    SetUp();
    Type("5{F1} 3+");
    EXPECT_EQ(Tape(), (std::vector<std::string>{"    +      53.00", "    +       0.00"}));
}

// Over the amount field of a new check: the calculator hands nothing to the field, which
// goes on with the digits typed after it.
TEST(CalcInTheAmountField, OpensOverTheField) {
    TempDir dir;
    WriteRegister(dir, {});
    ASSERT_FALSE(RunScript("c{Enter}{Enter}12{F3}12+30=").Ended);
    EXPECT_EQ(ScreenText(4, TapeCol, 16), "    T      42.00");
}

TEST(CalcInTheAmountField, TheFieldGoesOnAsItWas) {
    TempDir dir;
    WriteRegister(dir, {});
    ASSERT_FALSE(RunScript("c{Enter}{Enter}12{F3}12+30={Esc}3{F10}").Ended);
    EXPECT_EQ(ScreenText(3, 60, 10), "      1.23");
    EXPECT_EQ(ScreenText(4, TapeCol, 16), std::string(16, ' '));
    std::vector<EntryRec> entries = ReadEntries(dir);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(RealValue(entries[0].Amount), 123);
}

} // namespace
