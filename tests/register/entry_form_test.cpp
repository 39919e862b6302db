// The entry form through whole runs: the adding-machine amount field, moving between the
// fields, the cleared mark, the code's definition, and the colours of the edited line.
#include "register/register_files.h"
#include "support/scripted_run.h"

#include <gtest/gtest.h>

namespace {
// Shown is ten columns wide and the cents end in its last column. A trailing minus takes that
// column and moves the digits one place left, so -50 reads "     0.50-" while 5 reads "
// 0.05". A new case needs its leading blanks counted out to ten.
struct AmountCase {
    const char* Name;
    const char* Keys; // typed in the amount field of a new check
    double Cents;
    const char* Shown;
};

class AmountTyped : public ::testing::TestWithParam<AmountCase> {};

// The amount is checked in the stored record and on the screen, since a value stored right could
// still be drawn wrong.
TEST_P(AmountTyped, EntersDigitsFromTheRightAsCents) {
    const AmountCase& c = GetParam();
    TempDir dir;
    WriteRegister(dir, {}, 1001);
    // c opens a new check with the form on the date. The first Tab goes to the description, the
    // second to the amount, and F10 stores the entry so that it can be read back.
    ASSERT_FALSE(RunScript(std::string("c{Tab}{Tab}") + c.Keys + "{F10}").Ended);
    std::vector<EntryRec> entries = ReadEntries(dir);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(RealValue(entries[0].Amount), c.Cents);
    EXPECT_EQ(ScreenText(3, 60, 10), c.Shown);
}

// A minus counts only before the digits, so "5-" stays 5, and a zero typed after it takes it away,
// so "-05" is 5. The ninth digit is dropped and does not push the first one out: 123456789 gives
// 12345678, not 23456789.
INSTANTIATE_TEST_SUITE_P(
    EntryForm, AmountTyped,
    ::testing::Values(AmountCase{"Digits", "12345", 12345, "    123.45"},
                      AmountCase{"Negative", "-50", -50, "     0.50-"},
                      AmountCase{"Zero", "0", 0, "      0.00"},
                      AmountCase{"LeadingZero", "05", 5, "      0.05"},
                      AmountCase{"NinthDigitIgnored", "123456789", 12345678, "123,456.78"},
                      AmountCase{"MinusTakenBack", "-{Bksp}5", 5, "      0.05"},
                      AmountCase{"LeadingZeroDropsTheMinus", "-05", 5, "      0.05"},
                      AmountCase{"DelAsBackspace", "12{Del}", 1, "      0.01"},
                      AmountCase{"MinusAfterDigits", "5-", 5, "      0.05"},
                      AmountCase{"MinusAlone", "-", 0, "      0.00"},
                      AmountCase{"OtherKeysIgnored", "12x{PgUp}3", 123, "      1.23"}),
    [](const ::testing::TestParamInfo<AmountCase>& info) { return info.param.Name; });

// Stored is compared exactly, so the amounts must be ones a Real6 holds without rounding: 1e12
// lies below 2^40, and 12.5 is a short binary fraction.
struct KeptCase {
    const char* Name;
    double Cents;     // a check's amount
    const char* Keys; // typed in its amount field, reached from the date with Enter, Enter
    double Stored;
};

class AmountWalkedThrough : public ::testing::TestWithParam<KeptCase> {};

// The field holds 8 digits, but an amount wider than that, or one between whole cents,
// stays as it was while its digits are not changed; the book balance stays with it.
TEST_P(AmountWalkedThrough, KeepsAnAmountWhoseDigitsAreNotChanged) {
    const KeptCase& c = GetParam();
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "100", .Cents = c.Cents})});
    // Up selects the stored entry and Right opens it. The F10 at the end stores it again, so an
    // amount cut to the field's width on the way through would show in the file.
    ASSERT_FALSE(RunScript(std::string("{Up}{Right}{Enter}{Enter}") + c.Keys + "{F10}").Ended);
    EXPECT_EQ(RealValue(ReadEntries(dir)[0].Amount), c.Stored);
    // The balance starts from zero and a check takes its amount off it, so a check of 123456789
    // leaves -123456789 and the negative one of -99999999 leaves 99999999. Where the keys do
    // change the amount, the balance has to follow: 12345678 leaves -12345678.
    EXPECT_EQ(RealValue(ReadAccount(dir).Balance), -c.Stored);
}

// A wide amount takes no further digit but can be shortened: one Backspace turns 123456789 into
// 12345678. Two Backspaces clear the digits of 12.5, so the 7 typed next stands alone and the half
// cent does not come back.
INSTANTIATE_TEST_SUITE_P(
    EntryForm, AmountWalkedThrough,
    ::testing::Values(KeptCase{"Wide", 123456789, "{Enter}", 123456789},
                      KeptCase{"WideNegative", -99999999, "{Enter}", -99999999},
                      KeptCase{"ThirteenDigits", 1e12, "{Tab}", 1e12},
                      KeptCase{"BetweenCents", 12.5, "{Right}", 12.5},
                      KeptCase{"FitsTheField", 12345678, "{Enter}", 12345678},
                      // What is typed still stops at 8 digits.
                      KeptCase{"WideTakenBack", 123456789, "{Bksp}{Enter}", 12345678},
                      KeptCase{"NoDigitAddedToAWideAmount", 123456789, "5{Enter}", 123456789},
                      KeptCase{"RetypedBetweenCents", 12.5, "{Bksp}{Bksp}7{Enter}", 7}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return info.param.Name; });

// The letters after the exit key show where it led, because they end up in the field that then has
// the cursor.
struct ExitCase {
    const char* Name;
    const char* Keys; // typed in the amount field after the description "Ab"
    const char* Description;
    const char* Code;
};

class AmountExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(AmountExit, MovesToTheFieldOfItsKey) {
    const ExitCase& c = GetParam();
    TempDir dir;
    WriteRegister(dir, {}, 1001);
    ASSERT_FALSE(RunScript(std::string("c{Tab}Ab{Tab}5") + c.Keys + "{F10}").Ended);
    std::vector<EntryRec> entries = ReadEntries(dir);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Description.Text(), c.Description);
    EXPECT_EQ(entries[0].Code.Text(), c.Code);
    // The amount stays 5 whichever key leaves it, so neither the exit key nor the letters after it
    // were taken as part of the number.
    EXPECT_EQ(RealValue(entries[0].Amount), 5);
}

// Backwards lands behind the description's text; forwards on the code.
INSTANTIATE_TEST_SUITE_P(EntryForm, AmountExit,
                         ::testing::Values(ExitCase{"Left", "{Left}X", "AbX", ""},
                                           ExitCase{"Up", "{Up}X", "AbX", ""},
                                           ExitCase{"Right", "{Right}QQ", "Ab", "QQ"},
                                           ExitCase{"Down", "{Down}QQ", "Ab", "QQ"},
                                           ExitCase{"Enter", "{Enter}QQ", "Ab", "QQ"},
                                           ExitCase{"Tab", "{Tab}QQ", "Ab", "QQ"}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) {
                             return info.param.Name;
                         });

// 251 is the byte of the cleared mark and a space stands for not cleared. A zero byte found in the
// file is stored as a space when the field is left.
struct ClearedCase {
    const char* Name;
    uint8_t Before;
    // Each text brings its own finishing key. Enter in this field stores the entry without F10, as
    // the emptied case shows.
    const char* Keys; // typed in the cleared field of an existing entry
    uint8_t After;
};

class ClearedField : public ::testing::TestWithParam<ClearedCase> {};

TEST_P(ClearedField, StoresTheMarkOrABlank) {
    const ClearedCase& c = GetParam();
    TempDir dir;
    WriteRegister(
        dir, {MakeEntry({.Item = "5", .Description = "x", .Cents = 100, .Cleared = c.Before})});
    // Right opens the form on the date; Up twice reaches the cleared field.
    ASSERT_FALSE(RunScript(std::string("{Up}{Right}{Up}{Up}") + c.Keys).Ended);
    EXPECT_EQ(ReadEntries(dir)[0].Cleared, c.After);
    // The cast matters where char is signed: the mark would read as -5 there and never equal 251.
    EXPECT_EQ(uint8_t(ScreenText(2, 78, 1)[0]), c.After);
}

INSTANTIATE_TEST_SUITE_P(EntryForm, ClearedField,
                         ::testing::Values(ClearedCase{"MarkKept", 251, "{Enter}", 251},
                                           ClearedCase{"LowerY", ' ', "y{F10}", 251},
                                           ClearedCase{"UpperY", ' ', "Y{F10}", 251},
                                           ClearedCase{"N", 251, "N{F10}", ' '},
                                           ClearedCase{"Blank", 251, " {F10}", ' '},
                                           ClearedCase{"Emptied", 251, "{Ctrl-Y}{Enter}", ' '},
                                           ClearedCase{"ZeroByte", 0, "{Enter}", ' '}),
                         [](const ::testing::TestParamInfo<ClearedCase>& info) {
                             return info.param.Name;
                         });
} // namespace

// The new check gets item 1001 from the register's next number. Up puts the cursor behind that
// text, so the 9 makes it 10019; the second Up goes round from the item, the first field, to the
// cleared field, the last.
TEST(EntryForm, UpFromTheDateReachesTheItemAtItsEndThenWrapsToCleared) {
    TempDir dir;
    WriteRegister(dir, {}, 1001);
    ASSERT_FALSE(RunScript("c{Up}9{Up}y{F10}").Ended);
    std::vector<EntryRec> entries = ReadEntries(dir);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Item.Text(), "10019");
    EXPECT_EQ(entries[0].Cleared, 251);
}

// Five letters fill the code and the cursor moves on by itself, so y lands in the cleared field.
// That y moves it on again, to the start of the item, where Z replaces the first character of 1001
// and gives Z001.
TEST(EntryForm, AFullCodeMovesOnToClearedAndALetterThereOnToTheItem) {
    TempDir dir;
    WriteRegister(dir, {}, 1001);
    ASSERT_FALSE(RunScript("c{Tab}{Tab}{Tab}ABCDEyZ{F10}").Ended);
    std::vector<EntryRec> entries = ReadEntries(dir);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Code.Text(), "ABCDE");
    EXPECT_EQ(entries[0].Cleared, 251);
    EXPECT_EQ(entries[0].Item.Text(), "Z001");
}

// The description is passed over empty, which is the condition for the definition's text to be put
// there. Both the stored record and the drawn line must have it.
TEST(EntryForm, ACodeFillsAnEmptyDescriptionWithItsDefinition) {
    TempDir dir;
    WriteRegister(dir, {}, 1001);
    AddExpenseDefinition(dir, "HOME", "FOOD", "Groceries");
    // The code is typed in lower case and stored in upper case.
    ASSERT_FALSE(RunScript("c{Tab}{Tab}{Tab}food{Enter}{F10}").Ended);
    ASSERT_EQ(ReadEntries(dir).size(), 1u);
    EXPECT_EQ(ReadEntries(dir)[0].Description.Text(), "Groceries");
    EXPECT_EQ(ScreenText(3, 23, 9), "Groceries");
    EXPECT_EQ(ScreenText(20, 43, 4), "FOOD");
}

// The code has a definition here too, so a fill that did not look for typed text first would
// replace "Mine" with "Groceries".
TEST(EntryForm, ACodeLeavesATypedDescriptionAlone) {
    TempDir dir;
    WriteRegister(dir, {}, 1001);
    AddExpenseDefinition(dir, "HOME", "FOOD", "Groceries");
    ASSERT_FALSE(RunScript("c{Tab}Mine{Tab}{Tab}food{F10}").Ended);
    ASSERT_EQ(ReadEntries(dir).size(), 1u);
    EXPECT_EQ(ReadEntries(dir)[0].Description.Text(), "Mine");
}

namespace {
// Class 1 yellow on cyan, class 6 white on red.
void WriteColouredRegister(const TempDir& dir, const std::vector<EntryRec>& entries) {
    // The settings file has to exist before it is changed. It is read back, altered in four places
    // and written whole, so the other settings keep the values WriteRegister gave them.
    WriteRegister(dir, entries, 1001);
    UserSettings settings{};
    Bytes stored = dir.Read("qmxUSERS.DTA");
    std::memcpy(&settings, stored.data(), sizeof settings);
    // The array counts from 0, so class 1 is element 0 and class 6 is element 5. A screen
    // attribute is background times 16 plus foreground: 3 and 14 give 0x3E, 4 and 15 give 0x4F.
    settings.WindowColors[0].Foreground.Set(14);
    settings.WindowColors[0].Background.Set(3);
    settings.WindowColors[5].Foreground.Set(15);
    settings.WindowColors[5].Background.Set(4);
    dir.Write("qmxUSERS.DTA", BytesOf(settings));
}
} // namespace

TEST(EntryForm, TheLineBeingEditedAndItsPromptAreInTheEditColours) {
    TempDir dir;
    WriteColouredRegister(dir, {});
    // There is no F10, so the form is still open when the colours are read: the item at column 3,
    // the description at column 23 and the prompt on row 25.
    ASSERT_FALSE(RunScript("c{Tab}Abc").Ended);
    EXPECT_EQ(ScreenAttr(3, 3), 0x4F);
    EXPECT_EQ(ScreenAttr(3, 23), 0x4F);
    EXPECT_EQ(ScreenAttr(25, 1), 0x4F);
}

// The keys are those of the edit colour test with F10 added, so the change from 0x4F to 0x3E comes
// from storing the entry.
TEST(EntryForm, AStoredLineIsRedrawnInTheRegisterColours) {
    TempDir dir;
    WriteColouredRegister(dir, {});
    ASSERT_FALSE(RunScript("c{Tab}Abc{F10}").Ended);
    for (int col : {3, 23, 70})
        EXPECT_EQ(ScreenAttr(3, col), 0x3E) << "column " << col;
}

// The check of 2500 on an opening 10000 leaves 7500, in the account file and in the running
// balance on the screen. Both are checked because one could be restored without the other.
TEST(EntryForm, DelTwiceRestoresTheItemAndBothBalances) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "123", .Cents = 2500})}, 124, 10000);
    ASSERT_FALSE(RunScript("{Up}{Del}{Del}").Ended);
    EXPECT_EQ(ReadEntries(dir)[0].Item.Text(), "123");
    EXPECT_EQ(RealValue(ReadAccount(dir).Balance), 7500);
    EXPECT_EQ(RunningShown(), "     75.00");
}
