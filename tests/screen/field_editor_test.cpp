// Tests of the field editor and the extended-key translation, driven by scripted keys.
#include "screen/field_editor.h"

#include "platform/scripted_host.h"
#include "records/records.h"
#include "screen/prompt.h"
#include "screen/video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// The field sits at (5, 3) of a text window whose top-left cell is (11, 6), so it
// covers screen row 8 from column 15.
constexpr int FieldX = 5, FieldY = 3;
constexpr int FieldRow = 8, FieldCol = 15;

class FieldEditor : public ::testing::Test {
  protected:
    void SetUp() override {
        InitVideo();
        while (ScriptKeysLeft() > 0)
            GetKey();
        SetTextWindow(11, 6, 70, 20);
        Settings.WindowColors[5].Foreground.Set(14);
        Settings.WindowColors[5].Background.Set(1);
        SetColours(7, 0);
        ScriptTones.clear();
    }

    static int Clicks() {
        return int(std::count_if(ScriptTones.begin(), ScriptTones.end(),
                                 [](const ToneEvent& t) { return t.Hz == 500; }));
    }

    // Runs one field over the keys, which it must use up exactly.
    std::string Edit(const std::string& initial, int capacity, const std::string& keys, int& key,
                     bool upperCase = false) {
        LStr<35> text{};
        text.Set(initial);
        ScriptKeys(keys);
        EditField(text, FieldX, FieldY, capacity, FieldExits, upperCase, key);
        EXPECT_EQ(ScriptKeysLeft(), 0u) << keys;
        return text.Text();
    }

    // Runs a field until the keys run out, to look at it while it is being edited.
    void EditUntilKeysEnd(const std::string& initial, int capacity, const std::string& keys,
                          int entryKey = EditKey::Return) {
        LStr<35> text{};
        text.Set(initial);
        ScriptKeys(keys);
        int key = entryKey;
        EXPECT_THROW(EditField(text, FieldX, FieldY, capacity, FieldExits, false, key), ScriptEnd);
    }
};

struct ExtKeyCase {
    const char* Keys;
    int Code;
};

TEST_F(FieldEditor, ReadExtKeyMapsEveryExtendedKey) {
    const ExtKeyCase cases[] = {
        {"{Home}", 1},     {"{Right}", 4},  {"{Up}", 5},      {"{End}", 6},     {"{Del}", 7},
        {"{PgDn}", 10},    {"{Left}", 19},  {"{PgUp}", 21},   {"{Ins}", 22},    {"{Down}", 24},
        {"{F1}", 'q'},     {"{F2}", 'r'},   {"{F3}", 's'},    {"{F4}", 't'},    {"{F5}", 'u'},
        {"{F6}", 'v'},     {"{F7}", 'w'},   {"{F8}", 'x'},    {"{F9}", 'y'},    {"{F10}", 26},
        {"{#0}{#133}", 0}, {"{#0}{#0}", 0}, {"{#0}{#58}", 0}, {"{#0}{#84}", 0}, {"{#0}{#255}", 0},
    };
    for (const ExtKeyCase& c : cases) {
        ScriptKeys(c.Keys);
        ASSERT_EQ(GetKey(), 0) << c.Keys;
        ASSERT_TRUE(KeyWaiting()) << c.Keys;
        int key = -1;
        ReadExtKey(key);
        EXPECT_EQ(key, c.Code) << c.Keys;
    }
    EXPECT_EQ(ScriptKeysLeft(), 0u);
}

TEST(RepeatChar, CountsAreClampedToZeroAndEighty) {
    EXPECT_EQ(RepeatChar('_', 3), "___");
    EXPECT_EQ(RepeatChar('x', 0), "");
    EXPECT_EQ(RepeatChar('x', -2), "");
    EXPECT_EQ(RepeatChar('*', 200), std::string(80, '*'));
}

TEST(FieldExits, HoldsExactlyTheSixFieldExitKeys) {
    EXPECT_EQ(FieldExits, MakeKeySet({5, 9, 13, 24, 26, 27}));
    EXPECT_EQ(FieldExits.count(), 6u);
}

struct EditCase {
    const char* Initial;
    int Capacity;
    int EntryKey;
    const char* Keys;
    const char* Text;
    int Key;
    int Clicks;
};

TEST_F(FieldEditor, EditingKeys) {
    const EditCase cases[] = {
        // Overtype from the first position; End then Right leaves downwards.
        {"ABC", 8, 13, "X{End}{Right}", "XBC", 24, 0},
        {"ABC", 8, 13, "{End}XY{Enter}", "ABCXY", 13, 0},
        // Typing the last free place ends the field as Tab, without reading on.
        {"", 3, 13, "abc", "abc", 9, 0},
        {"AB", 3, 13, "{End}C", "ABC", 9, 0},
        {"ABC", 3, 13, "{End}", "ABC", 9, 0},
        // Entered from below: at the end, or on the last character of a full field.
        {"AB", 8, 5, "Z{Enter}", "ABZ", 13, 0},
        {"ABC", 3, 5, "Z", "ABZ", 9, 0},
        {"", 3, 5, "Z{Enter}", "Z", 13, 0},
        // Leaving through the edges, without a click.
        {"AB", 8, 13, "{Left}", "AB", 5, 0},
        {"AB", 8, 13, "{Right}{Right}{Right}", "AB", 24, 0},
        {"ABC", 8, 13, "{End}{Left}X{Enter}", "ABX", 13, 0},
        {"ABC", 8, 13, "{End}{Home}X{Enter}", "XBC", 13, 0},
        // Deleting.
        {"ABC", 8, 13, "{Del}{Enter}", "BC", 13, 0},
        {"ABC", 8, 13, "{End}{Del}{Enter}", "ABC", 13, 0},
        {"ABC", 8, 13, "{End}{Bksp}{Enter}", "AB", 13, 0},
        {"ABC", 8, 13, "{Right}{#127}{Enter}", "BC", 13, 0},
        {"ABC", 8, 13, "{Bksp}{Enter}", "ABC", 13, 1},
        {"ABCDE", 8, 13, "{Right}{Right}{Ctrl-Y}{Enter}", "AB", 13, 0},
        {"ABCDE", 8, 13, "{Ctrl-Y}x{Enter}", "x", 13, 0},
        // Ins opens one place; not in an empty or a full field.
        {"ABC", 8, 13, "{Right}{Ins}X{Enter}", "AXBC", 13, 0},
        {"ABC", 8, 13, "{Ins}{Ins}{Enter}", "  ABC", 13, 0},
        {"", 8, 13, "{Ins}{Enter}", "", 13, 0},
        {"ABC", 3, 13, "{Ins}{Enter}", "ABC", 13, 0},
        // Control keys are the cursor keys.
        {"ABC", 8, 13, "{Ctrl-F}{Ctrl-S}{Ctrl-G}{Enter}", "AB", 13, 0},
        {"ABC", 8, 13, "{Ctrl-D}{Ctrl-A}Z{Ctrl-V}{Enter}", "Z BC", 13, 0},
        {"ABC", 8, 13, "{Ctrl-E}", "ABC", 5, 0},
        {"ABC", 8, 13, "{Ctrl-Z}", "ABC", 26, 0},
        // Refused keys click and change nothing; an unknown extended key is silent.
        // A character without a code page 437 code arrives as Ctrl-\ (28), refused too.
        {"AB", 8, 13, "{PgUp}{PgDn}{#28}{Ctrl-B}{Enter}", "AB", 13, 4},
        // Code page 437's letters and signs above 127 are typed like ASCII ones.
        {"Caf", 8, 13, "{End}{#130} {#171}{#255}{Enter}", "Caf\x82 \xAB\xFF", 13, 0},
        {"AB", 8, 13, "{#0}{#133}{F2}{Enter}", "AB", 13, 0},
        // "q" typed is a letter; Esc keeps what was typed.
        {"", 8, 13, "q{Enter}", "q", 13, 0},
        {"ABC", 8, 13, "XY{Esc}", "XYC", 27, 0},
        {"AB", 8, 13, "{Tab}", "AB", 9, 0},
        {"AB", 8, 13, "{F10}", "AB", 26, 0},
        {"AB", 8, 13, "{Up}", "AB", 5, 0},
        {"AB", 8, 13, "{Down}", "AB", 24, 0},
    };
    for (const EditCase& c : cases) {
        ScriptTones.clear();
        int key = c.EntryKey;
        EXPECT_EQ(Edit(c.Initial, c.Capacity, c.Keys, key), c.Text) << c.Initial << " " << c.Keys;
        EXPECT_EQ(key, c.Key) << c.Initial << " " << c.Keys;
        EXPECT_EQ(Clicks(), c.Clicks) << c.Initial << " " << c.Keys;
    }
}

TEST_F(FieldEditor, UpperCaseTurnsTypedLettersButNotFunctionKeys) {
    int key = EditKey::Return;
    EXPECT_EQ(Edit("", 8, "ab1q{Enter}", key, true), "AB1Q");
    // F1 arrives as "q" after the conversion, so it opens help and types nothing.
    EXPECT_EQ(Edit("", 8, "{F1} {Enter}", key, true), "");
    EXPECT_EQ(key, EditKey::Return);
}

TEST_F(FieldEditor, ShowsUnderscoresWhileEditingAndBlanksAfter) {
    WriteText(FieldRow, FieldCol + 8, 7, "#");
    EditUntilKeysEnd("ABC", 8, "X");
    EXPECT_EQ(ScreenText(FieldRow, FieldCol, 9), "XBC_____#");
    EXPECT_EQ(CursorX(), FieldX + 1);
    EXPECT_EQ(CursorY(), FieldY);

    int key = EditKey::Return;
    Edit("AB", 8, "{Enter}", key);
    EXPECT_EQ(ScreenText(FieldRow, FieldCol, 9), "AB      #");
    EXPECT_EQ(CursorX(), FieldX + 8);
}

struct ScreenCase {
    const char* Initial;
    int EntryKey;
    const char* Keys;
    const char* Screen;
    int CursorX;
};

TEST_F(FieldEditor, RedrawsTheRestOfTheFieldAfterAnEdit) {
    const ScreenCase cases[] = {
        {"ABCD", 13, "", "ABCD____", 1},
        {"ABCD", 5, "", "ABCD____", 5},
        {"ABCD", 13, "{Right}{Del}", "ACD_____", 2},
        {"ABCD", 13, "{End}{Bksp}", "ABC_____", 4},
        {"ABCD", 13, "{Right}{Right}{Bksp}", "ACD_____", 2},
        {"ABCD", 13, "{Right}{Ctrl-Y}", "A_______", 2},
        {"ABCD", 13, "{Right}{Ins}", "A BCD___", 2},
    };
    for (const ScreenCase& c : cases) {
        EditUntilKeysEnd(c.Initial, 8, c.Keys, c.EntryKey);
        EXPECT_EQ(ScreenText(FieldRow, FieldCol, 8), c.Screen) << c.Initial << " " << c.Keys;
        EXPECT_EQ(CursorX(), FieldX - 1 + c.CursorX) << c.Initial << " " << c.Keys;
    }
}

TEST_F(FieldEditor, WritesInTheCurrentColours) {
    SetColours(15, 4);
    int key = EditKey::Return;
    Edit("A", 3, "{Enter}", key);
    for (int col = FieldCol; col < FieldCol + 3; ++col)
        EXPECT_EQ(ScreenAttr(FieldRow, col), MakeAttr(15, 4));
}

TEST_F(FieldEditor, FunctionKeysOpenToolsAndLeaveClassSixColours) {
    // Each key with the keys that close the tool it opens.
    for (const char* fkey :
         {"{F1} ", "{F2}", "{F3}{Esc}", "{F4}", "{F5}{Esc}", "{F6}{Esc}", "{F7}", "{F8}", "{F9}"}) {
        SetColours(7, 0);
        ScriptTones.clear();
        int key = EditKey::Return;
        EXPECT_EQ(Edit("ABC", 8, std::string(fkey) + "X{Enter}", key), "XBC") << fkey;
        EXPECT_EQ(key, EditKey::Return) << fkey;
        EXPECT_EQ(Clicks(), 0) << fkey;
        EXPECT_EQ(TextAttr, MakeAttr(14, 1)) << fkey;
    }
}

TEST_F(FieldEditor, KeepsBytesPastTheLength) {
    LStr<35> text{};
    std::memcpy(text.Chars, "ABCDEFGH", 8);
    text.Len = 3;
    int key = EditKey::Return;
    ScriptKeys("{End}{Bksp}{Enter}");
    EditField(text, FieldX, FieldY, 8, FieldExits, false, key);
    EXPECT_EQ(text.Text(), "AB");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text.Chars), 8), "ABCDEFGH");

    ScriptKeys("{Ctrl-Y}{Enter}");
    EditField(text, FieldX, FieldY, 8, FieldExits, false, key);
    EXPECT_EQ(text.Len, 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text.Chars), 8), "ABCDEFGH");
}

// A field wider than its text's storage stops at the storage: the record's next
// field is never written.
TEST_F(FieldEditor, EditsInsideARecordWithinTheFieldsStorage) {
    EntryRec rec;
    std::memset(&rec, 0xA5, sizeof rec);
    rec.Description.Set("Groceries");
    EntryRec before = rec;

    int key = EditKey::Return;
    ScriptKeys("{End}" + std::string(40, 'x'));
    EditField(rec.Description, FieldX, FieldY, 40, FieldExits, false, key);
    EXPECT_EQ(key, EditKey::Tab);
    EXPECT_EQ(rec.Description.Text(), "Groceries" + std::string(26, 'x'));
    EXPECT_EQ(ScriptKeysLeft(), 14u);
    while (ScriptKeysLeft() > 0)
        GetKey();

    const auto* a = reinterpret_cast<const uint8_t*>(&rec);
    const auto* b = reinterpret_cast<const uint8_t*>(&before);
    size_t first = offsetof(EntryRec, Description), last = first + sizeof rec.Description;
    for (size_t i = 0; i < sizeof rec; ++i) {
        if (i < first || i >= last) {
            EXPECT_EQ(a[i], b[i]) << "byte " << i;
        }
    }
}

} // namespace
