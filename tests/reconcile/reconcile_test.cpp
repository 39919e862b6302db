// The reconciliation through whole runs: the outstanding list, its order and scrolling,
// the statement balance as items are marked, F10 writing the marks and Esc leaving
// without them, and an edit through the entry form.
#include "register/register_files.h"
#include "support/scripted_run.h"

#include "platform/files.h"
#include "records/records.h"

#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>

namespace {
// The Item text on a line of the register window.
std::string ItemOnLine(int line) {
    return ScreenText(line + 1, 3, 8);
}
uint8_t MarkOnLine(int line) {
    return uint8_t(ScreenText(line + 1, 78, 1)[0]);
}
int CursorLine() {
    return CursorRow - 1;
}
int AlertTones() {
    int alerts = 0;
    for (const ToneEvent& t : ScriptTones)
        alerts += t.Hz == 500;
    return alerts;
}

const char* const MarkingPrompt = "Return key if item is on your statement, SPACE bar if not";

bool PromptReads(const std::string& text) {
    return ScreenRow(25).find(text) != std::string::npos;
}

// A book balance of 1,000.00 with a deposit of 50.00 and a check of 100.00 outstanding.
void WriteStatementExample(const TempDir& dir) {
    WriteRegister(dir,
                  {MakeEntry({.Item = "Deposit ", .Date = "03-01-26", .Cents = 5000}),
                   MakeEntry({.Item = "101", .Date = "03-02-26", .Cents = 10000})},
                  0, 105000);
}

struct StatementStep {
    const char* Name;
    const char* Keys;
    const char* Statement;
    int Line;
    uint8_t CheckMark;
};

class StatementExample : public ::testing::TestWithParam<StatementStep> {};

TEST_P(StatementExample, TheLeftBoxFollowsTheMarks) {
    const StatementStep& c = GetParam();
    TempDir dir;
    WriteStatementExample(dir);
    Bytes before = dir.Read("qmxENTRY.DTA");
    RunOutcome run = RunScript(c.Keys);
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(RunningShown(), c.Statement);
    EXPECT_EQ(BalanceShown(), "  1,000.00");
    // Both of one year: the check comes before the deposit.
    EXPECT_EQ(ItemOnLine(1), "101     ");
    EXPECT_EQ(ItemOnLine(2), "Deposit ");
    EXPECT_EQ(MarkOnLine(1), c.CheckMark);
    EXPECT_EQ(CursorLine(), c.Line);
    EXPECT_TRUE(PromptReads(MarkingPrompt)) << ScreenRow(25);
    EXPECT_EQ(AlertTones(), 0);
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), before); // marks live in the list until F10
}

INSTANTIATE_TEST_SUITE_P(
    Reconcile, StatementExample,
    ::testing::Values(StatementStep{"Listed", "{Up}{F2}", "  1,050.00", 1, ' '},
                      StatementStep{"CheckOnStatement", "{Up}{F2}{Enter}", "    950.00", 2, 251},
                      StatementStep{"CheckNotAfterAll", "{Up}{F2}{Enter}{Up} ", "  1,050.00", 2,
                                    ' '}),
    [](const ::testing::TestParamInfo<StatementStep>& info) {
        return std::string(info.param.Name);
    });

// The statement's own balance on the bottom line of the register window's frame: from the
// closing balance qmximport recorded, or typed with S; it follows every mark.
std::string FrameLine() {
    return ScreenText(16, 2, 78);
}

struct BankBalanceStep {
    const char* Name;
    const char* Record; // qmxIMPORT.DTA; none when null
    const char* Keys;
    const char* Line; // as the frame's bottom line shows it
};

class BankBalance : public ::testing::TestWithParam<BankBalanceStep> {};

TEST_P(BankBalance, IsShownBesideTheLeftBox) {
    const BankBalanceStep& c = GetParam();
    TempDir dir;
    WriteStatementExample(dir);
    if (c.Record) dir.Write("qmxIMPORT.DTA", Bytes(c.Record, c.Record + std::strlen(c.Record)));
    Bytes before = dir.Read("qmxENTRY.DTA");
    RunOutcome run = RunScript(std::string("{Up}{F2}") + c.Keys);
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_NE(FrameLine().find(c.Line), std::string::npos) << FrameLine();
    // Centred on the rule, whose ends stay.
    EXPECT_EQ(FrameLine().front(), '\xC4');
    EXPECT_EQ(FrameLine().back(), '\xC4');
    EXPECT_TRUE(PromptReads(MarkingPrompt)) << ScreenRow(25);
    EXPECT_EQ(AlertTones(), 0);
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), before);
}

const char* const Imported = "qmximport 1\nclosing 95000 2026-03-31\naccount\n";

INSTANTIATE_TEST_SUITE_P(
    Reconcile, BankBalance,
    ::testing::Values(
        BankBalanceStep{"Imported", Imported, "",
                        " Statement of 03-31-26: 950.00, 100.00 less than the left box "},
        BankBalanceStep{"InStepOnceTheCheckIsMarked", Imported, "{Enter}",
                        " Statement of 03-31-26: 950.00, in step "},
        BankBalanceStep{"OffAgainWhenItIsNot", Imported, "{Enter}{Up} ",
                        " Statement of 03-31-26: 950.00, 100.00 less than the left box "},
        BankBalanceStep{"MoreThanTheLeftBox", "qmximport 1\nclosing 110000\naccount\n", "",
                        " Statement: 1,100.00, 50.00 more than the left box "},
        BankBalanceStep{"NoneRecorded", nullptr, "", " S types the statement's balance "},
        BankBalanceStep{"ARecordOfBeforeClosingBalances", "qmximport 1\naccount\n", "",
                        " S types the statement's balance "},
        BankBalanceStep{"ADamagedRecord", "qmximport 1\nclosing x\n", "",
                        " S types the statement's balance "},
        BankBalanceStep{"Typed", nullptr, "s95000{Enter}", " Statement: 950.00, 100.00 less "},
        BankBalanceStep{"TypedThenMarked", nullptr, "S95000{Tab}{Enter}",
                        " Statement: 950.00, in step "},
        BankBalanceStep{"TypedOverTheImported", Imported, "s105000{Up}{F10}",
                        " Statement: 1,050.00, in step "},
        BankBalanceStep{"EscLeavesItAsItWas", Imported, "s1{Esc}",
                        " Statement of 03-31-26: 950.00, 100.00 less than the left box "},
        BankBalanceStep{"NoDigitsLeaveItAsItWas", Imported, "s{Enter}",
                        " Statement of 03-31-26: 950.00, 100.00 less than the left box "}),
    [](const ::testing::TestParamInfo<BankBalanceStep>& info) {
        return std::string(info.param.Name);
    });

// The field of S stands on the prompt line, which it gives back.
TEST(Reconcile, TheStatementBalanceIsTypedOnThePromptLine) {
    TempDir dir;
    WriteStatementExample(dir);
    RunOutcome run = RunScript("{Up}{F2}s95");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_NE(ScreenRow(25).find("Statement balance       0.95  Enter keeps it, Esc leaves it"),
              std::string::npos)
        << ScreenRow(25);
    EXPECT_EQ(CursorRow, 25);
    run = RunScript("{Up}{F2}s95{Esc}");
    EXPECT_TRUE(PromptReads(MarkingPrompt)) << ScreenRow(25);
}

// Leaving gives the frame its rule back.
TEST(Reconcile, TheFrameIsWholeAgainAfterwards) {
    for (const char* leave : {"{Esc}", "{F10}"}) {
        TempDir dir;
        WriteStatementExample(dir);
        RunOutcome run = RunScript(std::string("{Up}{F2}") + leave);
        ASSERT_FALSE(run.Ended) << run.Message;
        EXPECT_EQ(FrameLine(), std::string(78, '\xC4')) << leave;
    }
}

// Outstanding, cleared, deleted and assign entries of three years around 2000.
std::vector<EntryRec> MixedRegister() {
    // Its cleared field was never reached.
    EntryRec marked = MakeEntry({.Item = "1001", .Date = "05-01-87", .Cents = 200, .Cleared = 0});
    for (int i = 0; i < 12; ++i)
        marked.Reserved[i] = uint8_t(i + 1);
    std::memcpy(marked.Description.Chars, "kept past the length", 20);
    marked.Description.Len = 4;
    return {MakeEntry({.Item = "Deposit ", .Date = "01-01-88", .Cents = 5000}),
            MakeEntry({.Item = "999", .Date = "03-01-87", .Cents = 100}),
            marked,
            MakeEntry({.Item = "Service ", .Date = "02-01-87", .Cents = 300}),
            MakeEntry({.Item = "1002", .Date = "02-01-87", .Cents = 400, .Cleared = ClearedMark}),
            MakeEntry({.Item = "*1003", .Date = "02-01-87", .Cents = 500}),
            MakeEntry({.Item = "*1004", .Date = "02-01-87", .Cents = 600, .Cleared = ClearedMark}),
            MakeEntry({.Item = "Machine ", .Date = "02-01-87", .Cents = 700}),
            MakeEntry({.Item = "Assign  ", .Date = "02-01-87", .Cents = 800}),
            MakeEntry({.Item = "500", .Date = "01-05-00", .Cents = 900}),
            MakeEntry({.Item = "600", .Date = "12-31-99", .Cents = 1000})};
}

// Balance 100,000 + 5,000 - 100 - 200 - 300 - 400 - 700 - 900 - 1,000 cents.
constexpr const char* MixedBalance = "  1,014.00";

TEST(Reconcile, ListsTheOutstandingEntriesByYearThenItem) {
    TempDir dir;
    WriteRegister(dir, MixedRegister(), 0, 100000);
    RunOutcome run = RunScript("{Up}{F2}");
    ASSERT_FALSE(run.Ended) << run.Message;
    const char* expected[] = {"1001    ", "999     ", "Assign  ", "Machine ",
                              "Service ", "Deposit ", "600     ", "500     "};
    for (int line = 1; line <= 8; ++line)
        EXPECT_EQ(ItemOnLine(line), expected[line - 1]) << "line " << line;
    EXPECT_EQ(ScreenText(10, 2, 78), std::string(78, ' '));
    // Every listed debit goes back in, the deposit out; the assignment moves nothing.
    EXPECT_EQ(RunningShown(), "    996.00");
    EXPECT_EQ(BalanceShown(), MixedBalance);
}

TEST(Reconcile, ReturnOnEveryItemBringsTheStatementToTheBookAndStopsOnTheLast) {
    TempDir dir;
    WriteRegister(dir, MixedRegister(), 0, 100000);
    std::string keys = "{Up}{F2}";
    for (int i = 0; i < 8; ++i)
        keys += "{Enter}";
    RunOutcome run = RunScript(keys);
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(RunningShown(), MixedBalance);
    EXPECT_EQ(CursorLine(), 8);
    EXPECT_EQ(MarkOnLine(8), ClearedMark);
    EXPECT_EQ(AlertTones(), 1); // only the Return on the last item
}

TEST(Reconcile, F10WritesEveryItemWithItsMarkAndReturnsToTheRegister) {
    TempDir dir;
    std::vector<EntryRec> entries = MixedRegister();
    WriteRegister(dir, entries, 0, 100000);
    Bytes account = dir.Read("qmxACCTS.DTA");
    // 1001 on the statement, 999 passed over, Space on the assignment, Machine on it.
    RunOutcome run = RunScript("{Up}{F2}{Enter}{Down} {Enter}{F10}");
    ASSERT_FALSE(run.Ended) << run.Message;
    entries[2].Cleared = ClearedMark;
    entries[7].Cleared = ClearedMark;
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), EntryFileOf(entries));
    EXPECT_EQ(dir.Read("qmxACCTS.DTA"), account);
    // F10 here does not end the program: the register stands on its last entry.
    EXPECT_TRUE(PromptReads("Function key or arrows")) << ScreenRow(25);
    ExpectRegisterEnd(entries);
    EXPECT_EQ(RunningShown(), MixedBalance);
    EXPECT_EQ(BalanceShown(), MixedBalance);
}

TEST(Reconcile, EscAfterMarksWritesNothing) {
    TempDir dir;
    WriteRegister(dir, MixedRegister(), 0, 100000);
    Bytes before = dir.Read("qmxENTRY.DTA");
    RunOutcome run = RunScript("{Up}{F2}{Enter}{Enter}{Enter}{Esc}");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), before);
    EXPECT_TRUE(PromptReads("Function key or arrows")) << ScreenRow(25);
    ExpectRegisterEnd(MixedRegister());
    EXPECT_EQ(RunningShown(), MixedBalance);
}

struct Refusal {
    const char* Name;
    const char* Keys;
    int Line;
    int Alerts;
};

class ReconcileRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ReconcileRefusal, ChangesNothing) {
    const Refusal& c = GetParam();
    TempDir dir;
    WriteStatementExample(dir);
    RunOutcome run = RunScript(c.Keys);
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(AlertTones(), c.Alerts);
    EXPECT_EQ(CursorLine(), c.Line);
    EXPECT_EQ(RunningShown(), "  1,050.00");
    EXPECT_EQ(MarkOnLine(1), ' ');
    EXPECT_EQ(MarkOnLine(2), ' ');
    EXPECT_TRUE(PromptReads(MarkingPrompt)) << ScreenRow(25);
}

INSTANTIATE_TEST_SUITE_P(
    Reconcile, ReconcileRefusal,
    ::testing::Values(Refusal{"UpOnTheFirst", "{Up}{F2}{Up}", 1, 1},
                      Refusal{"DownOnTheLast", "{Up}{F2}{Down}{Down}", 2, 1},
                      Refusal{"OrdinaryKey", "{Up}{F2}x", 1, 1},
                      Refusal{"OtherExtendedKey", "{Up}{F2}{F4}{Left}{Del}", 1, 0},
                      Refusal{"F2Again", "{Up}{F2}{F2}", 1, 0}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.Name); });

// Sixteen outstanding checks 101..116: more than the window's fourteen lines.
std::vector<EntryRec> SixteenChecks() {
    std::vector<EntryRec> entries;
    for (int n = 116; n >= 101; --n)
        entries.push_back(MakeEntry({.Item = std::to_string(n), .Date = "03-01-26", .Cents = 100}));
    return entries;
}

std::string Repeat(const char* key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i)
        keys += key;
    return keys;
}

struct Scroll {
    int Downs, Ups;
    int First, Last; // the checks shown from line 1 on; the lines below are blank
    int Line;
};

class ReconcileScroll : public ::testing::TestWithParam<Scroll> {};

TEST_P(ReconcileScroll, TheListScrollsAtTheWindowEdges) {
    const Scroll& c = GetParam();
    TempDir dir;
    WriteRegister(dir, SixteenChecks());
    RunOutcome run = RunScript("{Up}{F2}" + Repeat("{Down}", c.Downs) + Repeat("{Up}", c.Ups));
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(CursorLine(), c.Line);
    for (int line = 1; line <= 14; ++line) {
        int check = c.First + line - 1;
        std::string want = check <= c.Last ? std::to_string(check) : "";
        EXPECT_EQ(ItemOnLine(line), want + std::string(8 - want.size(), ' ')) << "line " << line;
    }
    EXPECT_EQ(AlertTones(), 0);
}

// The first 13 items leave the last line empty; Down below it scrolls the list up, Up
// above the first line scrolls it down.
INSTANTIATE_TEST_SUITE_P(Reconcile, ReconcileScroll,
                         ::testing::Values(Scroll{0, 0, 101, 113, 1}, Scroll{13, 0, 101, 114, 14},
                                           Scroll{15, 0, 103, 116, 14}, Scroll{15, 13, 103, 116, 1},
                                           Scroll{15, 14, 102, 115, 1},
                                           Scroll{15, 15, 101, 114, 1}));
struct ItemEdit {
    const char* Name;
    const char* Keys;
    double Amount;
    double Balance;
    const char* Statement; // the left box at the end
};

class ReconcileEdit : public ::testing::TestWithParam<ItemEdit> {};

// Right marks the item and opens the entry form on it; what the form keeps is written at
// once and stays written, marked cleared, whichever way the list is left.
TEST_P(ReconcileEdit, TheEntryIsWrittenAtOnceAndStaysCleared) {
    const ItemEdit& c = GetParam();
    TempDir dir;
    WriteStatementExample(dir);
    std::vector<EntryRec> entries = ReadEntries(dir);
    RunOutcome run = RunScript(c.Keys);
    ASSERT_FALSE(run.Ended) << run.Message;
    entries[1].Cleared = ClearedMark;
    entries[1].Amount = ToReal6(c.Amount);
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), EntryFileOf(entries));
    EXPECT_EQ(RealValue(ReadAccount(dir).Balance), c.Balance);
    EXPECT_EQ(RunningShown(), c.Statement);
}

// The amount field holds the digits 10000; five Backspaces empty it.
INSTANTIATE_TEST_SUITE_P(
    Reconcile, ReconcileEdit,
    ::testing::Values(
        ItemEdit{"FormKept", "{Up}{F2}{Right}{Tab}{Tab}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}20000{F10}",
                 20000, 90000, "    850.00"},
        ItemEdit{"FormKeptThenEsc",
                 "{Up}{F2}{Right}{Tab}{Tab}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}20000{F10}{Esc}", 20000,
                 90000, "    900.00"},
        ItemEdit{"FormAbandonedThenEsc", "{Up}{F2}{Right}{Esc}{Esc}", 10000, 100000, "  1,000.00"},
        ItemEdit{"ClearedTakenOffInTheForm", "{Up}{F2}{Right}{Up}{Up}N{F10}{F10}", 10000, 100000,
                 "  1,000.00"}),
    [](const ::testing::TestParamInfo<ItemEdit>& info) { return std::string(info.param.Name); });

TEST(Reconcile, NothingOutstandingListsNothingAndSavesTheScanStart) {
    TempDir dir;
    std::vector<EntryRec> entries = {
        MakeEntry({.Item = "101", .Date = "03-01-26", .Cents = 100, .Cleared = ClearedMark}),
        MakeEntry({.Item = "*102", .Date = "03-02-26", .Cents = 200}),
        MakeEntry({.Item = "Deposit ", .Date = "03-03-26", .Cents = 300, .Cleared = ClearedMark})};
    WriteRegister(dir, entries);
    AccountRec account = ReadAccount(dir);
    account.ReconcileStart.Set(1);
    dir.Write("qmxACCTS.DTA", BytesOf(account));
    Bytes before = dir.Read("qmxENTRY.DTA");
    RunOutcome run = RunScript("{Up}{Up}{F2}");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), before);
    EXPECT_EQ(ReadAccount(dir).ReconcileStart.Get(), 0);
    ExpectRegisterEnd(entries);
    EXPECT_EQ(RunningShown(), "      2.00");
    EXPECT_EQ(BalanceShown(), "      2.00");
    EXPECT_TRUE(PromptReads("Function key or arrows")) << ScreenRow(25);
    EXPECT_EQ(AlertTones(), 0);
}

TEST(Reconcile, RunningOutOfMemoryForTheListIsRuntimeError203) {
    TempDir dir;
    WriteStatementExample(dir);
    Bytes before = dir.Read("qmxENTRY.DTA");
    // Enough for the screen's windows, not for the first block of the list.
    ScriptFreeMemory = 8000;
    RunOutcome run = RunScript("{Up}{F2}");
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 203);
    EXPECT_EQ(run.Message.rfind("Runtime error 203 at ", 0), 0u) << run.Message;
    EXPECT_EQ(dir.Read("qmxENTRY.DTA"), before);
}

// The list's room grows by 256, 256, 512 ... items, each step counted against the free
// memory as it is taken, whatever the register's size: 30,000 bytes hold the first two
// steps and not the third, which the 513th outstanding item needs.
struct ListRoomCase {
    const char* Name;
    int Outstanding;
    bool Fits;
};

class ReconcileListRoom : public ::testing::TestWithParam<ListRoomCase> {};

TEST_P(ReconcileListRoom, EachStepIsCountedAgainstTheFreeMemory) {
    const ListRoomCase& c = GetParam();
    TempDir dir;
    std::vector<EntryRec> entries;
    for (int k = 0; k < c.Outstanding; ++k) {
        entries.push_back(
            MakeEntry({.Item = std::to_string(1000 + k), .Date = "03-01-26", .Cents = 100}));
        // Cleared entries between them make the register far larger than its list.
        entries.push_back(MakeEntry(
            {.Item = "Deposit ", .Date = "03-02-26", .Cents = 100, .Cleared = ClearedMark}));
    }
    WriteRegister(dir, entries);
    Bytes before = dir.Read("qmxENTRY.DTA");
    ScriptFreeMemory = 30000;
    RunOutcome run = RunScript("{Up}{F2}");
    if (c.Fits) {
        ASSERT_FALSE(run.Ended) << run.Message;
        EXPECT_TRUE(PromptReads(MarkingPrompt)) << ScreenRow(25);
        EXPECT_EQ(ItemOnLine(1), "1000    ");
    } else {
        ASSERT_TRUE(run.Ended);
        EXPECT_EQ(run.ExitCode, 203);
        EXPECT_EQ(dir.Read("qmxENTRY.DTA"), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Reconcile, ReconcileListRoom,
                         ::testing::Values(ListRoomCase{"FirstStep", 256, true},
                                           ListRoomCase{"SecondStep", 257, true},
                                           ListRoomCase{"SecondStepFull", 512, true},
                                           ListRoomCase{"ThirdStep", 513, false}),
                         [](const ::testing::TestParamInfo<ListRoomCase>& info) {
                             return std::string(info.param.Name);
                         });

// Keys typed ahead count from the moment the reconciliation saves the account (the
// title page of the start drops whatever is waiting).
int OpenTypingAhead(const char* path, int flags, int mode) {
    if ((flags & (O_WRONLY | O_RDWR)) != 0 && std::strstr(path, "qmxACCTS.DTA"))
        ScriptTypeAhead = true;
    return ::open(path, flags, mode);
}

TEST(Reconcile, KeysTypedAheadAreEachTheirOwnKey) {
    TempDir dir;
    WriteStatementExample(dir);
    AccountRec account = ReadAccount(dir);
    account.ReconcileStart.Set(1);
    dir.Write("qmxACCTS.DTA", BytesOf(account));
    OsCallTable saved = OsCalls;
    OsCalls.Open = OpenTypingAhead;
    RunOutcome run = RunScript("{Up}{F2}{Enter}{Enter}{F10}");
    OsCalls = saved;
    ASSERT_FALSE(run.Ended) << run.Message;
    ASSERT_TRUE(ScriptTypeAhead);
    std::vector<EntryRec> entries = ReadEntries(dir);
    EXPECT_EQ(entries[0].Cleared, ClearedMark);
    EXPECT_EQ(entries[1].Cleared, ClearedMark);
}
} // namespace
