// Tests of the date field editor, driven by scripted keys.
#include "screen/date_field.h"

#include "platform/scripted_host.h"
#include "screen/desk.h"
#include "screen/field_editor.h"
#include "screen/video.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The date sits at (12, 2) of a text window whose top-left cell is (3, 4): screen row 5
// from column 14.
constexpr int DateX = 12, DateY = 2;
// Window coordinates start at 1, so the row is 4 + 2 - 1 and the column 3 + 12 - 1.
constexpr int DateRow = 5, DateCol = 14;

class DateField : public ::testing::Test {
  protected:
    void SetUp() override {
        InitVideo();
        // The key script is shared between tests, so keys a failed test left unread are drained
        // before they can reach this one.
        while (ScriptKeysLeft() > 0)
            GetKey();
        SetTextWindow(3, 4, 78, 22);
        ScriptTones.clear();
    }

    // Runs the editor over the keys, which it must use up exactly.
    std::string Edit(const char* initial, const std::string& keys, int& key) {
        LStr<8> date{};
        date.Set(initial);
        ScriptKeys(keys);
        // The key goes in as the one that led to the field, which picks the starting digit, and
        // comes back as the one that left it.
        EditDate(date, key, DateX, DateY);
        EXPECT_EQ(ScriptKeysLeft(), 0u) << keys;
        return date.Text();
    }

    // The cursor position (1..8 in the date) once the keys have run out.
    int PosAfter(const std::string& keys, int entryKey = EditKey::Return) {
        LStr<8> date{};
        date.Set("01-01-88");
        ScriptKeys(keys);
        int key = entryKey;
        // The keys must hold no exit key: the editor then asks for one more, the script throws,
        // and the cursor stays where the editor was waiting.
        EXPECT_THROW(EditDate(date, key, DateX, DateY), ScriptEnd);
        EXPECT_EQ(CursorY(), DateY);
        return CursorX() - DateX + 1;
    }
};

struct DateCase {
    int EntryKey;
    const char* Keys;
    const char* Date;
    int Key;
};

TEST_F(DateField, Keys) {
    // Typing overwrites and stops at the last digit: after End, 1 makes the year 81 and 2
    // overwrites the same place, giving 82. Two Rights go from position 1 to 2 to 4, and Bksp from
    // there returns to 2 without erasing, so 9 gives 09.
    const DateCase cases[] = {
        {13, "123188{Enter}", "12-31-88", 13},
        {24, "9{Tab}", "91-01-88", 9},
        {5, "9{Enter}", "01-01-89", 13}, // entered from below: on the last digit
        {13, "{End}12{Enter}", "01-01-82", 13},
        {13, "{Right}{Right}5{Enter}", "01-51-88", 13},
        {13, "{Right}{Right}{Bksp}9{Enter}", "09-01-88", 13},
        {13, "{Bksp}9{Enter}", "91-01-88", 13},
        {13, "{End}{Left}{Left}9{Enter}", "01-09-88", 13},
        {13, "{End}{Home}7{Enter}", "71-01-88", 13},
        {13, "{Left}", "01-01-88", 5},
        {13, "{End}{Right}", "01-01-88", 24},
        {13, "{Up}", "01-01-88", 5},
        {13, "{Down}", "01-01-88", 24},
        {13, "{F10}", "01-01-88", 26},
        {13, "12{Esc}", "12-01-88", 27},
        // Typed control codes are not the cursor keys here.
        {13, "{End}{Ctrl-A}{Ctrl-S}{Ctrl-E}{Ctrl-X}{Ctrl-Z}{Ctrl-F}5{Enter}", "01-01-85", 13},
        {13, "a -{Del}{Ins}{PgUp}{PgDn}{#0}{#133}{#200}3{Enter}", "31-01-88", 13},
    };
    for (const DateCase& c : cases) {
        ScriptTones.clear();
        int key = c.EntryKey;
        EXPECT_EQ(Edit("01-01-88", c.Keys, key), c.Date) << c.Keys;
        EXPECT_EQ(key, c.Key) << c.Keys;
        EXPECT_TRUE(ScriptTones.empty()) << c.Keys;
    }
}

struct PosCase {
    int EntryKey;
    const char* Keys;
    int Pos;
};

TEST_F(DateField, CursorJumpsTheSeparators) {
    const PosCase cases[] = {
        {13, "", 1},
        {5, "", 8},
        {24, "", 1},
        {13, "12", 4},
        {13, "1231", 7},
        {13, "123188", 8},
        {13, "{Right}{Right}", 4},
        {13, "{End}{Bksp}{Bksp}", 5},
        {13, "{Right}{Right}{Bksp}", 2},
        {13, "{Bksp}", 1},
        {5, "{Home}", 1},
        {13, "{End}{Left}", 7},
    };
    for (const PosCase& c : cases)
        EXPECT_EQ(PosAfter(c.Keys, c.EntryKey), c.Pos) << c.Keys;
}

TEST_F(DateField, ShowsTheDateAndEachTypedDigit) {
    // The date is 8 wide, so the last two marks must survive. Only four digits are typed, so the
    // year on screen comes from drawing the whole date at entry.
    FillBox(DateRow, DateCol, 1, 10, 7, '#');
    int key = EditKey::Return;
    Edit("01-01-88", "1231{Enter}", key);
    EXPECT_EQ(ScreenText(DateRow, DateCol, 10), "12-31-88##");
}

TEST_F(DateField, ToolKeysKeepTheFieldAndTheCursor) {
    int key = EditKey::Return;
    // The 3 replaces the first digit only if every tool before it gave the cursor back. Each Esc
    // closes a tool, not the field, so the exit key is still Return.
    EXPECT_EQ(Edit("01-01-88", "{F1} {F3}{Esc}{F5}{Esc}{F6}{Esc}{F2}3{F6}{Esc}{Enter}", key),
              "31-01-88");
    EXPECT_EQ(key, EditKey::Return);
    EXPECT_TRUE(ScriptTones.empty());
}

TEST_F(DateField, ShortDateIsCompletedFromTheForm) {
    LStr<8> date{};
    // With a length of 5, XYZ is leftover storage that must not show: position 6 becomes the dash,
    // 7 a blank, and End still reaches 8 for the 9.
    std::memcpy(date.Chars, "12-31XYZ", 8);
    date.Len = 5;
    int key = EditKey::Return;
    ScriptKeys("{End}9{Enter}");
    EditDate(date, key, DateX, DateY);
    EXPECT_EQ(date.Text(), "12-31- 9");
}

} // namespace
