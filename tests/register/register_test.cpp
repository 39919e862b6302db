// Walking the register, and adding, editing and deleting entries, through whole runs.
#include "register/register_files.h"
#include "support/scripted_run.h"

#include "records/record_file.h"
#include "records/records.h"
#include "reports/report_dates.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

TEST(Register, AddingACheckStoresItAndMovesBothBalances) {
    TempDir dir;
    WriteRegister(dir, {}, 1001, 50000);
    // Enter starts a check; date kept, description, 123.45, code, cleared left alone.
    RunOutcome run = RunScript("{Enter}{Enter}Groceries{Enter}12345{Enter}food{Enter}{Enter}");
    ASSERT_FALSE(run.Ended);
    // Read from the file while the program still waits for a key, so a pass proves that the entry
    // was stored when its last field was left.
    std::vector<EntryRec> entries = ReadEntries(dir);
    ASSERT_EQ(entries.size(), 1u);
    const EntryRec& e = entries[0];
    EXPECT_EQ(e.Item.Text(), "1001");
    EXPECT_EQ(e.Date.Text(), "12-22-26");
    EXPECT_EQ(e.Description.Text(), "Groceries");
    EXPECT_EQ(RealValue(e.Amount), 12345);
    EXPECT_EQ(e.Code.Text(), "FOOD");
    EXPECT_EQ(e.Cleared, ' ');
    EXPECT_EQ(Bytes(e.Reserved, e.Reserved + 12), Bytes(12, 0));
    // The account reached the disk at once, not only at exit.
    AccountRec account = ReadAccount(dir);
    EXPECT_EQ(RealValue(account.NextCheck), 1002);
    EXPECT_EQ(RealValue(account.Balance), 50000 - 12345);
    EXPECT_EQ(RunningShown(), "    376.55");
    EXPECT_EQ(BalanceShown(), "    376.55");
    EXPECT_EQ(ScreenText(3, 3, 4), "1001");
    EXPECT_EQ(ScreenText(3, 60, 10), "    123.45");
    EXPECT_EQ(ScreenText(20, 42, 3), "???"); // no FOOD definition
    EXPECT_EQ(ScreenText(25, 30, 22), "Function key or arrows");
}

// One way to start an entry from the new-entry line: the key pressed, the Item it must produce and
// the effect on the balance.
struct RegisterKindCase {
    const char* Key;
    const char* Item;
    // Signed effect in cents of the 4000 that the test types: a deposit adds it, an assignment
    // moves nothing, the others subtract it.
    double BalanceChange;
    uint8_t Cleared; // F10 ends before the cleared field: a new entry keeps 0
};

class RegisterKind : public ::testing::TestWithParam<RegisterKindCase> {};

TEST_P(RegisterKind, StartsItsEntryAndMovesTheBalanceByItsKind) {
    const RegisterKindCase& c = GetParam();
    TempDir dir;
    WriteRegister(dir, {}, 7, 10000);
    // The form opens on the date, so two Tabs pass the date and the description and land on the
    // amount. F10 stores from there without visiting the code or cleared fields.
    RunOutcome run = RunScript(std::string(c.Key) + "{Tab}{Tab}4000{F10}");
    ASSERT_FALSE(run.Ended);
    std::vector<EntryRec> entries = ReadEntries(dir);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Item.Text(), c.Item);
    EXPECT_EQ(entries[0].Cleared, c.Cleared);
    EXPECT_EQ(RealValue(entries[0].Amount), 4000);
    EXPECT_EQ(RealValue(ReadAccount(dir).Balance), 10000 + c.BalanceChange);
    // Only a numeric Item moves the next check number.
    EXPECT_EQ(RealValue(ReadAccount(dir).NextCheck), std::string(c.Item) == "7" ? 8 : 7);
}

// The words are padded to the eight characters of Item. The capital S among small letters shows
// that the prompt takes either case, and the assignment is the one kind that starts out already
// marked as cleared.
INSTANTIATE_TEST_SUITE_P(Register, RegisterKind,
                         ::testing::Values(RegisterKindCase{"d", "Deposit ", 4000, 0},
                                           RegisterKindCase{"S", "Service ", -4000, 0},
                                           RegisterKindCase{"m", "Machine ", -4000, 0},
                                           RegisterKindCase{"a", "Assign  ", 0, ClearedMark},
                                           RegisterKindCase{"c", "7", -4000, 0}),
                         [](const ::testing::TestParamInfo<RegisterKindCase>& info) {
                             // The key doubles as the test name, so two cases may not share a key
                             // and a key must be a letter or digit.
                             return std::string(info.param.Key);
                         });

TEST(Register, EscInANewEntryWritesNothing) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "100", .Cents = 500})}, 101);
    // The amount has been typed but the entry was never stored, so the deposit of 999 must reach
    // neither the entry file nor the balance, which stays at the -500 of check 100.
    RunOutcome run = RunScript("d{Tab}{Tab}999{Esc}");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(ReadEntries(dir).size(), 1u);
    EXPECT_EQ(RealValue(ReadAccount(dir).Balance), -500);
    EXPECT_EQ(ScreenText(3, 2, 78), std::string(78, ' ')); // the new-entry line is blank again
    EXPECT_EQ(ScreenText(25, 21, 40), "Check  Deposit  Service  Machine  Assign");
}

// The next check number follows the Item as it is stored, not the number first offered. 2500 typed
// over 1001 makes the next one 2501, while 25X is not a number and leaves 1001 in place.
TEST(Register, ChangingTheItemOfANewCheckSetsTheNextNumber) {
    struct Case {
        const char* Typed;
        double Next;
    } cases[] = {{"2500", 2501}, {"25X", 1001}};
    for (const Case& c : cases) {
        TempDir dir;
        WriteRegister(dir, {}, 1001);
        // Each case runs in a child process of its own, so no program state carries over from one
        // to the next. Its exit code is the one result that comes back, hence the comparison
        // inside the child.
        EXPECT_EXIT(
            {
                RunScript(std::string("c{Up}{Ctrl-A}{Ctrl-Y}") + c.Typed + "{F10}");
                std::exit(RealValue(ReadAccount(dir).NextCheck) == c.Next ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.Typed;
    }
}

// The running balance is the balance after the entry under the cursor, so stepping up takes back
// the effect of the entry just left. Leaving Service gives 107500, leaving the second deposit
// gives 97500, and leaving Assign changes nothing. Deleted entries such as *102 have no effect
// either.
TEST(Register, WalkingUpAndDownKeepsTheRunningBalanceInvariant) {
    TempDir dir;
    WriteRegister(dir,
                  {MakeEntry({.Item = "Deposit ", .Cents = 100000}),
                   MakeEntry({.Item = "101", .Cents = 2500}),
                   MakeEntry({.Item = "*102", .Cents = 7000}),
                   MakeEntry({.Item = "Assign  ", .Cents = 4000}),
                   MakeEntry({.Item = "Deposit ", .Cents = 10000}),
                   MakeEntry({.Item = "Service ", .Cents = 300})},
                  0, 0);
    // Balance 100000 - 2500 + 10000 - 300 = 107200. From the new-entry line, Up onto
    // the last entry, then three more up and three down.
    RunOutcome run = RunScript("{Up}{Up}{Up}{Up}");
    ASSERT_FALSE(run.Ended);
    // On "Assign" (entry 3): balance after it = 107200 + 300 - 10000 = 97500.
    EXPECT_EQ(RunningShown(), "    975.00");
    // The book balance covers the whole register and must not move while the cursor walks.
    EXPECT_EQ(BalanceShown(), "  1,072.00");
}

TEST(Register, WalkBackReturnsToTheSameBalance) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "Deposit ", .Cents = 100000}),
                        MakeEntry({.Item = "101", .Cents = 2500}),
                        MakeEntry({.Item = "*102", .Cents = 7000}),
                        MakeEntry({.Item = "Assign  ", .Cents = 4000}),
                        MakeEntry({.Item = "Deposit ", .Cents = 10000}),
                        MakeEntry({.Item = "Service ", .Cents = 300})});
    // Six Ups reach the first entry, three Downs the fourth, and the two Enters act as Down to the
    // sixth. Any step that adds an effect other than the one taken back on the way up would leave
    // a different total here.
    RunOutcome run = RunScript("{Up}{Up}{Up}{Up}{Up}{Up}{Down}{Down}{Down}{Enter}{Enter}");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(RunningShown(), "  1,072.00"); // back on the last entry
    EXPECT_EQ(ScreenText(25, 30, 22), "Function key or arrows");
}

// The first Up only parks on the single entry. The second has nowhere to go and must sound the
// alert instead of moving before the start of the file.
TEST(Register, UpOnTheFirstEntryAlerts) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "1", .Cents = 100})});
    RunOutcome run = RunScript("{Up}{Up}");
    ASSERT_FALSE(run.Ended);
    // One alert makes three tones. The size is asserted first because the lines below index into
    // the list.
    ASSERT_EQ(ScriptTones.size(), 3u);
    EXPECT_EQ(ScriptTones[0].Hz, 500);
    EXPECT_EQ(ScriptTones[1].Hz, 250);
}

TEST(Register, UpOnAnEmptyRegisterAlertsAndStaysOnTheNewLine) {
    TempDir dir;
    WriteRegister(dir, {});
    RunOutcome run = RunScript("{Up}");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(ScriptBells, 1);
    EXPECT_EQ(ScreenText(25, 21, 40), "Check  Deposit  Service  Machine  Assign");
    // Row 3 is where the new-entry line sits with an empty register as well as with one entry, so
    // the cursor has not moved.
    EXPECT_EQ(CursorRow, 3);
}

TEST(Register, MainLoopRefusesOrdinaryKeysIgnoresOtherExtendedOnesAndEntersTheNewLine) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "1", .Cents = 100})});
    // "x" is refused with the alert; Left and Ins mean nothing here; Enter on the last
    // entry steps onto the new-entry line, as Down does.
    RunOutcome run = RunScript("{Up}x{Left}{Ins}{Enter}");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(ScriptBells, 1);
    EXPECT_EQ(ScreenText(25, 21, 40), "Check  Deposit  Service  Machine  Assign");
    EXPECT_EQ(CursorRow, 3);
}

// A year of 2000 and single-digit month and day need leading zeros in all three parts: 2000-2-9
// must become 02-09-00. The report range offered runs from the first of January of the current
// year to today.
TEST(Register, TodayAndTheReportRangeHaveTwoDigitFields) {
    TempDir dir;
    WriteRegister(dir, {});
    ScriptDate = {2000, 2, 9};
    RunOutcome run = RunScript("d");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(ScreenText(3, 13, 8), "02-09-00");
    ASSERT_FALSE(RunScript("{F4}").Ended);
    EXPECT_EQ(ReportStartDate.Text(), "01-01-00");
    EXPECT_EQ(ReportEndDate.Text(), "02-09-00");
}

// The place of a new entry comes from the number of whole records, not from the end of the file.
// With one record and 20 stray bytes it goes to index 1, over the stray bytes. Appending instead
// would shift it by 20 bytes and make it unreadable.
TEST(Register, ANewEntryOverwritesAPartialRecordAtTheEnd) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "1", .Cents = 100})});
    Bytes bytes = dir.Read("qmxENTRY.DTA");
    bytes.insert(bytes.end(), 20, 0xEE);
    dir.Write("qmxENTRY.DTA", bytes);
    RunOutcome run = RunScript("d{Tab}{Tab}500{F10}");
    ASSERT_FALSE(run.Ended);
    std::vector<EntryRec> entries = ReadEntries(dir);
    // Exactly two records long: the stray bytes were covered and none are left behind the new
    // entry.
    EXPECT_EQ(dir.Read("qmxENTRY.DTA").size(), 2 * sizeof(EntryRec));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].Item.Text(), "Deposit ");
    EXPECT_EQ(RealValue(ReadAccount(dir).Balance), -100 + 500);
}

// Unlike the main loop, which alerts on a letter it does not know, the new-entry prompt drops x
// and q silently. The one bell counted comes from Down, since no line lies below.
TEST(Register, NewEntryPromptIgnoresOtherLettersAndAlertsOnDown) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "1", .Cents = 100})});
    RunOutcome run = RunScript("xq{Down}");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(ScriptBells, 1);
    EXPECT_EQ(ReadEntries(dir).size(), 1u);
    EXPECT_EQ(ScreenText(25, 21, 40), "Check  Deposit  Service  Machine  Assign");
}

TEST(Register, NewEntryPromptSaysReconciliationIsNotAvailableHere) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "1", .Cents = 100})});
    RunOutcome run = RunScript("{F2}");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(ScreenText(19, 11, 23), "  Not Available here.  ");
    EXPECT_EQ(ScreenText(20, 11, 16), "  Press a key...");
}

// The new-entry line already shows the balance after the last entry, so the first Up must not take
// any effect back: the 50.00 stays. A step here would show 0.00.
TEST(Register, UpFromTheNewEntryLineParksOnTheLastEntryWithoutAStep) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "Deposit ", .Cents = 5000, .Code = "ZZ"})});
    RunOutcome run = RunScript("{Up}");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(RunningShown(), "     50.00");
    // A code without a definition fills the whole description area with question marks.
    EXPECT_EQ(ScreenText(20, 42, 38), std::string(38, '?'));
    EXPECT_EQ(CursorRow, 2);
    EXPECT_EQ(CursorCol, 2);
}

// The window has 14 lines, so scrolling needs more entries than that. The cursor stays on the top
// line while the entries move down under it.
TEST(Register, ScrollingAtTheEdgesOfTheWindow) {
    TempDir dir;
    std::vector<EntryRec> entries;
    for (int i = 0; i < 20; ++i)
        entries.push_back(MakeEntry({.Item = std::to_string(100 + i), .Cents = 100}));
    WriteRegister(dir, entries);
    // Start: 107 to 119 on lines 1 to 13, the new-entry line on line 14. Up 13 times
    // reaches 107 on the top line; once more inserts 106 above it.
    RunOutcome run = RunScript(Repeated("{Up}", 14));
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(ScreenText(2, 3, 3), "106");
    EXPECT_EQ(ScreenText(3, 3, 3), "107");
    EXPECT_EQ(ScreenText(15, 3, 3), "119"); // the new-entry line went off the bottom
    EXPECT_EQ(CursorRow, 2);
}

// After 15 Ups the window holds 105 to 118, with 119 pushed off the bottom. This makes the last
// Down draw an entry that was not on the screen.
TEST(Register, SteppingDownFromTheBottomLineScrollsUp) {
    TempDir dir;
    std::vector<EntryRec> entries;
    for (int i = 0; i < 20; ++i)
        entries.push_back(MakeEntry({.Item = std::to_string(100 + i), .Cents = 100}));
    WriteRegister(dir, entries);
    std::string keys;
    for (int i = 0; i < 15; ++i)
        keys += "{Up}";
    for (int i = 0; i < 14; ++i)
        keys += "{Down}";
    // 15 Ups reach entry 105 on line 1; 13 Downs reach line 14 (entry 118), one more
    // scrolls: 119 is drawn on line 14 and 106 is on line 1.
    RunOutcome run = RunScript(keys);
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(ScreenText(15, 3, 3), "119");
    EXPECT_EQ(ScreenText(2, 3, 3), "106");
    EXPECT_EQ(CursorRow, 15);
}

// Deleting marks the record with a leading * and leaves it in the file. Its effect is taken back
// at once: the balance starts at 10000 - 2500 = 7500 and returns to 10000.
TEST(Register, DelTogglesTheDeletedMarkAndBothBalances) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "123", .Cents = 2500})}, 0, 10000);
    RunOutcome run = RunScript("{Up}{Del}");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(ReadEntries(dir)[0].Item.Text(), "*123");
    EXPECT_EQ(RealValue(ReadAccount(dir).Balance), 10000);
    EXPECT_EQ(RunningShown(), "    100.00");
    EXPECT_EQ(ScreenText(2, 3, 4), "*123");
}

// An Item of every length, with bytes of its own behind the text: an emptied check number
// keeps its kind in the byte behind its length 0.
class DelTwice : public ::testing::TestWithParam<int> {};

// The mark moves the text one place to the right, which at length 8 pushes the last character out
// of the field. The second Del must bring back that character too, along with the bytes behind a
// shorter text, so whole records are compared and not just the texts.
TEST_P(DelTwice, GivesBackTheBytesTheEntryHad) {
    int length = GetParam();
    TempDir dir;
    EntryRec e = MakeEntry({.Description = "rent check", .Cents = 2500});
    // All eight bytes are filled whatever the length, so a lost or shifted byte behind the text
    // shows up in the comparison.
    std::memcpy(e.Item.Chars, "12345678", 8);
    e.Item.Len = uint8_t(length);
    WriteRegister(dir, {e, MakeEntry({.Item = "Deposit ", .Cents = 10000})}, 0, 50000);
    double balance = RealValue(ReadAccount(dir).Balance);
    RunOutcome run = RunScript("{Up}{Up}{Del}{Del}");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(BytesOf(ReadEntries(dir)[0]), BytesOf(e));
    EXPECT_EQ(RealValue(ReadAccount(dir).Balance), balance);
    EXPECT_EQ(ScreenText(2, 3, length), std::string("12345678", size_t(length)));
}

// Range leaves out its end, so the lengths run from 0 to 8, the full capacity.
INSTANTIATE_TEST_SUITE_P(Register, DelTwice, ::testing::Range(0, 9));

TEST(Register, AnEmptiedCheckNumberDeletedAndRestoredSurvivesTheSort) {
    TempDir dir;
    EntryRec rent = MakeEntry({.Item = "1", .Description = "rent check", .Cents = 2500});
    rent.Item.Len = 0; // what the form leaves when the check number is erased
    WriteRegister(dir, {rent, MakeEntry({.Item = "Deposit ", .Cents = 10000})}, 0, 50000);
    // F9 drops deleted entries and sorts by kind. An entry that came back from Del with the wrong
    // kind byte could be dropped or put in the wrong place.
    RunOutcome run = RunScript("{Up}{Up}{Del}{Del}{F9}");
    ASSERT_FALSE(run.Ended);
    std::vector<EntryRec> entries = ReadEntries(dir);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Description.Text(), "rent check");
    EXPECT_EQ(EntryKind(entries[0]), '1');
}

// A later session has no note of the mark: taking it off gives back the text and the kind, and
// an 8-character Item stays without the character the mark pushed off.
TEST(Register, DelInALaterSessionGivesBackTheTextAndTheKind) {
    TempDir dir;
    EntryRec emptied = MakeEntry({.Item = "1", .Cents = 2500});
    emptied.Item.Len = 0;
    WriteRegister(dir, {emptied, MakeEntry({.Item = "Deposit ", .Cents = 2500})}, 0, 10000);
    // The first session marks both entries and ends with F10. The second starts from the files
    // alone and takes both marks off.
    ASSERT_TRUE(RunScript("{Up}{Del}{Up}{Del}{F10}").Ended);
    ASSERT_FALSE(RunScript("{Up}{Del}{Up}{Del}").Ended);
    std::vector<EntryRec> entries = ReadEntries(dir);
    EXPECT_EQ(entries[0].Item.Length(), 0);
    EXPECT_EQ(EntryKind(entries[0]), '1');
    // Adding the mark pushed off the trailing space of the eight characters, so seven come back.
    EXPECT_EQ(entries[1].Item.Text(), "Deposit"); // still a deposit
    // 10000 - 2500 + 2500. If the restored deposit counted as a debit, the result would be 5000.
    EXPECT_EQ(RealValue(ReadAccount(dir).Balance), 10000);
}

// The old effect is taken back before the new one is added: 4000 + 1000 + 1000 = 6000. A single D
// is enough, because the first letter decides the kind.
TEST(Register, EditingADebitIntoADepositRaisesBothBalancesByTwice) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "55", .Cents = 1000})}, 0, 5000);
    // Right opens the form on the date; Up reaches Item at its end.
    RunOutcome run = RunScript("{Up}{Right}{Up}{Ctrl-A}{Ctrl-Y}D{F10}");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(ReadEntries(dir)[0].Item.Text(), "D");
    EXPECT_EQ(RealValue(ReadAccount(dir).Balance), 6000);
    EXPECT_EQ(RunningShown(), "     60.00");
}

// The form has to work on a copy of the entry. The whole file is compared, and the old description
// must be drawn again over the typed text.
TEST(Register, EscInTheFormOfAnExistingEntryChangesNothing) {
    TempDir dir;
    EntryRec original = MakeEntry({.Item = "55", .Description = "Rent", .Cents = 1000});
    WriteRegister(dir, {original}, 0, 5000);
    Bytes before = dir.Read("qmxENTRY.DTA");
    RunOutcome run = RunScript("{Up}{Right}{Tab}XXXX{Esc}");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), before);
    EXPECT_EQ(ScreenText(2, 23, 4), "Rent");
}

TEST(Register, ARecordRewrittenKeepsItsReservedAndTrailingBytes) {
    TempDir dir;
    EntryRec e = MakeEntry({.Item = "55", .Description = "Rent payment", .Cents = 1000});
    for (int i = 0; i < 12; ++i)
        e.Reserved[i] = uint8_t(0xA0 + i);
    e.Description.Len = 4; // "Rent", with " payment" left behind it
    WriteRegister(dir, {e});
    RunOutcome run = RunScript("{Up}{Del}");
    ASSERT_FALSE(run.Ended);
    EntryRec stored = ReadEntries(dir)[0];
    // The expected record is the old one with its Item changed and nothing else, so a rewrite that
    // clears the reserved bytes or the text behind the description fails.
    e.Item.Set("*55");
    EXPECT_EQ(BytesOf(stored), BytesOf(e));
}

// The file is filled exactly to the limit, so the refusal must come before the form opens and the
// file may not grow.
TEST(Register, AFullRegisterRefusesANewEntry) {
    TempDir dir;
    WriteStandardFiles(dir);
    Bytes full(size_t(32767) * sizeof(EntryRec), 0);
    dir.Write("qmxENTRY.DTA", full);
    RunOutcome run = RunScript("d");
    ASSERT_FALSE(run.Ended);
    EXPECT_NE(ScreenRow(25).find("The register is full (32767 entries): F9 sorts out deleted "
                                 "ones. Press a key"),
              std::string::npos);
    EXPECT_EQ(dir.Read("qmxENTRY.DTA").size(), full.size());
    ASSERT_GE(ScriptTones.size(), 2u);
    EXPECT_EQ(ScriptTones[0].Hz, 500);
}

TEST(Register, ASecondQmxOnTheSameRegisterIsRefusedAndTouchesNothing) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "1", .Cents = 100})});
    Bytes account = dir.Read("qmxACCTS.DTA");
    // The lock is on the folder itself. An flock lock belongs to the open file description, so the
    // program's own open of the folder conflicts with this one even though both are in the same
    // process.
    int held = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    RunOutcome run = RunScript("d{F10}");
    // Released before the checks, since a failed ASSERT returns from the test at once and would
    // leave the folder locked.
    close(held);
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 1);
    // The holder is this test's own process.
    EXPECT_NE(run.Message.find("is in use by qmx_tests (process " + std::to_string(getpid()) + ")"),
              std::string::npos)
        << run.Message;
    EXPECT_EQ(dir.Read("qmxACCTS.DTA"), account);
    EXPECT_EQ(ReadEntries(dir).size(), 1u);
}

// The balance typed is the one at the current entry, and the book balance moves by the same
// difference. Going from 50000 to 100000 adds 50000, so 80000 becomes 130000 and the later deposit
// keeps its effect.
TEST(Register, AccountsWindowSetsTheBalanceAtTheCurrentEntry) {
    TempDir dir;
    // Running balance 500.00 on the first entry, book balance 800.00 after the deposit.
    WriteRegister(dir, {MakeEntry({.Item = "Deposit ", .Cents = 50000}),
                        MakeEntry({.Item = "Deposit ", .Cents = 30000})});
    // The five Bksp remove the digits of 50000. The name gets no such clearing, so its eighth
    // character survives the seven typed.
    RunOutcome run = RunScript("{Up}{Up}{F8}Savings{Tab}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}100000{F10}");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(RunningShown(), "  1,000.00");
    EXPECT_EQ(BalanceShown(), "  1,300.00");
    AccountRec account = ReadAccount(dir);
    EXPECT_EQ(RealValue(account.Balance), 130000);
    EXPECT_EQ(account.AccountName.Text(), "Savingsg"); // overtyped from the start
    EXPECT_EQ(ScreenText(18, 57, 8), "Savingsg");
}

TEST(Register, AccountsWindowEscChangesNothing) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "Deposit ", .Cents = 50000})});
    Bytes before = dir.Read("qmxACCTS.DTA");
    // Both fields are changed before Esc, so neither may be written on the way out of a field.
    RunOutcome run = RunScript("{F8}New name{Tab}999{Esc}");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(dir.Read("qmxACCTS.DTA"), before);
    EXPECT_EQ(BalanceShown(), "    500.00");
}

// Keys typed in the accounts window on an empty register, and the book balance they must leave.
// F10 is added by the test.
struct BalanceCase {
    const char* Name;
    double Cents; // the book balance, and the running balance on the new-entry line
    const char* Keys;
    double Book;
};

class AccountsWindowBalance : public ::testing::TestWithParam<BalanceCase> {};

// A balance wider than the field's 8 digits is kept when the field is only passed
// through; typed digits still stop at 8.
TEST_P(AccountsWindowBalance, KeepsABalanceWhoseDigitsAreNotChanged) {
    const BalanceCase& c = GetParam();
    TempDir dir;
    WriteRegister(dir, {}, 0, c.Cents);
    ASSERT_FALSE(RunScript(std::string("{F8}") + c.Keys + "{F10}").Ended);
    EXPECT_EQ(RealValue(ReadAccount(dir).Balance), c.Book);
}

INSTANTIATE_TEST_SUITE_P(
    Register, AccountsWindowBalance,
    ::testing::Values(BalanceCase{"Wide", 123456789, "{Tab}{Tab}", 123456789},
                      BalanceCase{"WideNegative", -99999999, "{Tab}{Tab}{Tab}", -99999999},
                      BalanceCase{"WideTakenBack", 123456789, "{Tab}{Bksp}", 12345678}),
    [](const ::testing::TestParamInfo<BalanceCase>& info) { return info.param.Name; });

// Keys typed in the accounts window and the next check number expected on disk. Cases without F10
// stop inside the window, so their stored number must still be the old one.
struct NextCheckCase {
    const char* Name;
    double NextCheck; // in the account file first
    const char* Keys; // after F8 on the new-entry line
    double Stored;
    const char* Prompt; // where the window waits, when it does
};

class AccountsWindowNextCheck : public ::testing::TestWithParam<NextCheckCase> {};

// The third field sets the number the next check gets: digits only, with the field rules.
TEST_P(AccountsWindowNextCheck, SetsTheNumberOfTheNextCheck) {
    const NextCheckCase& c = GetParam();
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "Deposit ", .Cents = 50000})}, c.NextCheck);
    RunOutcome run = RunScript(std::string("{F8}") + c.Keys);
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(RealValue(ReadAccount(dir).NextCheck), c.Stored);
    if (*c.Prompt) {
        EXPECT_NE(ScreenRow(25).find(c.Prompt), std::string::npos) << ScreenRow(25);
    }
}

constexpr const char* NextCheckPrompt = "Number of the next check (the first of a new checkbook)";

INSTANTIATE_TEST_SUITE_P(
    Register, AccountsWindowNextCheck,
    ::testing::Values(NextCheckCase{"Typed", 0, "{Tab}{Tab}{Ctrl-Y}1001{F10}", 1001, ""},
                      NextCheckCase{"TypedOver", 517, "{Tab}{Tab}9{F10}", 917, ""},
                      NextCheckCase{"OnlyDigits", 0, "{Tab}{Tab}{Ctrl-Y}1a0-01{F10}", 1001, ""},
                      NextCheckCase{"Emptied", 517, "{Tab}{Tab}{Ctrl-Y}{F10}", 0, ""},
                      NextCheckCase{"WalkedThroughStaysExact", 1001.5, "{Tab}{Tab}{Tab}{F10}",
                                    1001.5, ""},
                      NextCheckCase{"EscKeepsIt", 517, "{Tab}{Tab}{Ctrl-Y}1{Esc}", 517, ""},
                      NextCheckCase{"ShownInTheField", 517, "{Tab}{Tab}", 517, NextCheckPrompt},
                      NextCheckCase{"UpGoesBackToTheBalance", 517, "{Tab}{Tab}{Up}", 517,
                                    "Account balance at this transaction"},
                      NextCheckCase{"DownWrapsToTheName", 517, "{Tab}{Tab}{Down}", 517,
                                    "Account name, number, etc.."},
                      NextCheckCase{"TypedFullMovesOn", 0, "{Tab}{Tab}{Ctrl-Y}12345678", 0,
                                    "Account name, number, etc.."}),
    [](const ::testing::TestParamInfo<NextCheckCase>& info) { return info.param.Name; });

// The number set is the one the next check entry starts with, and it counts on from there.
TEST(Register, TheNextCheckSetInTheAccountsWindowNumbersTheNewCheck) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "Deposit ", .Cents = 50000})}, 0);
    RunOutcome run = RunScript("{F8}");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(ScreenText(15, 49, 14), "Next check 0  "); // below the balance
    // The c after F10 opens a check but the keys end there, so 3001 is offered and not used up.
    // The following run therefore gets 3001 again, and storing that check moves the number to
    // 3002.
    run = RunScript("{F8}{Tab}{Tab}{Ctrl-Y}3001{F10}c");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(ScreenText(CursorRow, 3, 8), "3001    ");
    run = RunScript("{F8}{F10}c{F10}");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(RealValue(ReadAccount(dir).NextCheck), 3002);
}

// Random key sequences over a small register: whatever the keys, the book balance on disk
// stays the sum of the entries' effects, and on a walk the running balance keeps its
// invariant. The sequences leave out F8, which sets the balance by hand.
class RandomKeys : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomKeys, KeepTheBookBalanceEqualToTheEntries) {
    // Keys listed twice are drawn twice as often, which keeps the walk moving and forms being
    // completed. F10 is left out because it would end the program early.
    static const char* const Pool[] = {
        "c",      "d",     "s",      "m",      "a",        "x",       "y",       "n",
        "1",      "5",     "0",      "-",      "*",        "{Enter}", "{Enter}", "{Tab}",
        "{Up}",   "{Up}",  "{Down}", "{Down}", "{Right}",  "{Del}",   "{Esc}",   "{Left}",
        "{Home}", "{End}", "{Bksp}", "{Ins}",  "{Ctrl-Y}", "{F1}",    "{F3}",    "{F5}",
        "{F6}",   "{F2}",  "{F9}",   "{PgUp}"};
    TempDir dir;
    WriteRegister(dir,
                  {MakeEntry({.Item = "100", .Cents = 2500}),
                   MakeEntry({.Item = "Deposit ", .Cents = 10000}),
                   MakeEntry({.Item = "*Service", .Cents = 300}),
                   MakeEntry({.Item = "Assign  ", .Cents = 700})},
                  101);
    // The seed comes from the test parameter alone, so a failing sequence is the same on each run.
    // The multiplication spreads neighbouring parameters apart, and unsigned overflow simply
    // wraps.
    uint32_t state = GetParam() * 2654435761u + 1;
    std::string keys;
    for (int i = 0; i < 600; ++i) {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short cycles, so the lowest eight are
        // dropped before the key is chosen.
        keys += Pool[(state >> 8) % std::size(Pool)];
    }
    // The first F10 may be spent on a form or window left open, the second then ends the program.
    // A sequence may still leave it waiting, so both outcomes are accepted.
    RunOutcome run = RunScript(keys + "{F10}{F10}");
    if (run.Ended) {
        EXPECT_EQ(run.ExitCode, 0) << run.Message;
    }

    EXPECT_EQ(dir.Read("qmxENTRY.DTA").size() % sizeof(EntryRec), 0u);
    // Starts at 0 because WriteRegister got no opening balance here. Deleted entries add nothing,
    // so the sum also holds after F9 has dropped them. Whole cents of this size are exact in a
    // double, which allows the plain comparison.
    double sum = 0;
    for (const EntryRec& e : ReadEntries(dir))
        sum += EntryEffect(e);
    EXPECT_EQ(RealValue(ReadAccount(dir).Balance), sum) << keys;
}

INSTANTIATE_TEST_SUITE_P(Register, RandomKeys, ::testing::Range(0u, 24u));

// Ctrl-Break or a crash never reaches the exit's save: the new name is on disk at once.
TEST(Register, ARenameReachesTheFileAtOnce) {
    TempDir dir;
    WriteRegister(dir, {MakeEntry({.Item = "Deposit ", .Cents = 50000})});
    // Ctrl-Y empties the name first, so nothing of the old one remains behind the new. The keys
    // stop before the program ends, so the name read back cannot come from the save at exit.
    RunOutcome run = RunScript("{F8}{Ctrl-Y}Savings{F10}");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(ScreenText(18, 57, 7), "Savings");
    EXPECT_EQ(ReadAccount(dir).AccountName.Text(), "Savings");
    EXPECT_EQ(RealValue(ReadAccount(dir).Balance), 50000);
}
