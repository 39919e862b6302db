// Finding entries with /, n and N: what a text matches, and the finds through whole runs.
#include "register/register_files.h"
#include "support/scripted_run.h"

#include "records/records.h"
#include "register/register_find.h"
#include "register/register_screen.h"
#include "screen/prompt.h"

#include <gtest/gtest.h>

TEST(RegisterFind, WhatATextMatches) {
    EntryRec rent = MakeEntry({.Item = "1042",
                               .Description = "Caf\x90 Rent",
                               .Cents = 4250,
                               .Code = "HOME"}); // "Café Rent", É upper
    EntryRec pay = MakeEntry({.Item = "Deposit ",
                              .Description = "Payroll 42.50",
                              .Cents = 104250,
                              .Code = "INC"}); // 1,042.50
    EntryRec gone = MakeEntry({.Item = "*1043", .Description = "Old", .Cents = 999});
    gone.Date.Set("12-01-26");
    const struct {
        const char* Text;
        bool Rent, Pay, Gone;
    } cases[] = {
        {"caf\x82", true, false, false}, // "café" finds "CAFÉ" in any case
        {"CAF\x82 r", true, false, false},
        {"cafe", false, false, false}, // an accent is not a case
        {"rent", true, false, false},
        {"home", true, false, false},   // the expense code
        {"1042", true, false, false},   // digits alone are a text: the check number
        {"42.50", true, true, false},   // an amount, and the text in a description
        {"42.5", true, true, false},    // the text "42.5" is in "42.50"
        {"-42.50", true, false, false}, // the sign of a debit as a statement prints it
        {"42.50-", true, false, false},
        {" 42.50 ", true, false, false}, // blanks round an amount, not in the text
        {"1,042.50", false, true, false},
        {"1042.50", false, true, false},
        {"9.99", false, false, true},
        {".5", false, true, false}, // 50 cents, and the text
        {"42.505", false, false, false},
        {"*", false, false, true}, // the deleted entries
        {"1043", false, false, true},
        {"12-01-26", false, false, true}, // a whole date
        {"12-01", false, false, false},
        {"03-15-26", true, true, false},
        {"deposit", false, true, false},
        {"zzz", false, false, false},
    };
    for (const auto& c : cases) {
        FindPattern p = MakeFindPattern(c.Text);
        EXPECT_EQ(EntryMatches(p, rent), c.Rent) << c.Text;
        EXPECT_EQ(EntryMatches(p, pay), c.Pay) << c.Text;
        EXPECT_EQ(EntryMatches(p, gone), c.Gone) << c.Text;
    }
}

namespace {
// Ten entries; "Rent" at 1, 4 and 8, deleted at 4.
std::vector<EntryRec> Household() {
    std::vector<EntryRec> entries;
    for (int i = 0; i < 10; ++i) {
        bool rent = i == 1 || i == 4 || i == 8;
        std::string item = std::to_string(100 + i);
        entries.push_back(MakeEntry({.Item = i == 4 ? "*" + item : item,
                                     .Description = rent ? "Rent" : "Groceries",
                                     .Cents = double(1000 + i)}));
    }
    return entries;
}

int CursorLine() {
    return CursorRow - 1;
}
std::string Prompt() {
    return ScreenRow(25);
}
bool PromptSays(const std::string& text) {
    return Prompt().find(text) != std::string::npos;
}
} // namespace

TEST(RegisterFind, SlashFindsUpwardFromTheNewEntryLineAndNAndShiftNFindAgain) {
    TempDir dir;
    WriteRegister(dir, Household(), 0, 100000);
    // Lines 1 to 10 hold entries 0 to 9.
    const struct {
        const char* Keys;
        int Line;
        const char* Prompt;
    } cases[] = {
        {"/rent{Enter}", 9, "Function key or arrows"},
        {"/RENT{Enter}n", 5, "Function key or arrows"}, // the deleted one too
        {"/rent{Enter}nn", 2, "Function key or arrows"},
        {"/rent{Enter}nnn", 9, "Search wrapped to bottom."},
        {"/rent{Enter}nnN", 5, "Function key or arrows"},
        {"/rent{Enter}N", 2, "Search wrapped to top."},
        {"/rent{Enter}{Up}{Up}/{Enter}", 5, "Function key or arrows"}, // empty: the last again
        {"/10.05{Enter}", 6, "Function key or arrows"},                // an amount
        {"/zzz{Enter}", 11, "Not found: zzz"},
        {"/rent{Enter}/zzz{Enter}", 9, "Not found: zzz"},
        {"/rent{Esc}", 11, "Check  Deposit  Service  Machine  Assign"},
        {"/rent{Enter}/x{Esc}n", 5, "Function key or arrows"}, // Esc keeps the last find
    };
    for (const auto& c : cases) {
        StartAfresh();
        RunOutcome run = RunScript(c.Keys);
        ASSERT_FALSE(run.Ended) << run.Message;
        EXPECT_EQ(CursorLine(), c.Line) << c.Keys;
        EXPECT_TRUE(PromptSays(c.Prompt)) << c.Keys << ": " << Prompt();
        EXPECT_EQ(ScriptBells, 0) << c.Keys;
    }
}

TEST(RegisterFind, AMessageStaysUntilTheNextKeyAndTheCursorStaysWhenNothingIsFound) {
    TempDir dir;
    WriteRegister(dir, Household(), 0, 100000);
    RunOutcome run = RunScript("{Up}{Up}/nothing{Enter}");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(CursorLine(), 9);
    EXPECT_TRUE(PromptSays("Not found: nothing")) << Prompt();
    // The next key is taken as usual and the loop's own prompt comes back.
    StartAfresh();
    run = RunScript("{Up}{Up}/nothing{Enter}{Up}");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(CursorLine(), 8);
    EXPECT_TRUE(PromptSays("Function key or arrows")) << Prompt();
}

TEST(RegisterFind, TheFieldSitsOnThePromptLineAndNWithoutAFindAlerts) {
    TempDir dir;
    WriteRegister(dir, Household(), 0, 100000);
    RunOutcome run = RunScript("{Up}/ab");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(ScreenText(25, 20, 10), "Find: ab__");
    EXPECT_EQ(ScreenAttr(25, 26), ClassAttr(6));
    StartAfresh();
    // In the main loop n and N alert before any find; on the new-entry line they are as
    // silent as other letters there.
    run = RunScript("{Up}nN{Down}nN");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(ScriptBells, 2);
    EXPECT_EQ(CursorLine(), 11);
}

TEST(RegisterFind, TheBalanceAfterAFindIsTheOneTheStepsGive) {
    TempDir dir;
    std::vector<EntryRec> entries = Household();
    entries[2] = MakeEntry({.Item = "Deposit ", .Description = "Big", .Cents = 0x1p40 - 1});
    entries[6] = MakeEntry({.Item = "Service ", .Description = "Half a cent", .Cents = 0.5});
    WriteRegister(dir, entries, 0, 0x1p39);
    RunOutcome run = RunScript("/big{Enter}");
    ASSERT_FALSE(run.Ended);
    Bytes found = BytesOf(RunningBalance);
    std::vector<std::string> rows;
    for (int row = 1; row <= 24; ++row)
        rows.push_back(ScreenRow(row));
    StartAfresh();
    run = RunScript(Repeated("{Up}", 8));
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(BytesOf(RunningBalance), found);
    for (int row = 1; row <= 24; ++row)
        EXPECT_EQ(ScreenRow(row), rows[size_t(row - 1)]) << "row " << row;
}

TEST(RegisterFind, AFullRegisterIsSearchedWholeAndFoundAtItsOtherEnd) {
    TempDir dir;
    std::vector<EntryRec> entries;
    for (int i = 0; i < 32767; ++i)
        entries.push_back(MakeEntry(
            {.Item = std::to_string(i), .Description = "Groceries", .Cents = double(100 + i % 7)}));
    entries[0].Description.Set("First rent");
    WriteRegister(dir, entries, 0, 100000);
    RunOutcome run = RunScript("/nothing{Enter}");
    ASSERT_FALSE(run.Ended);
    EXPECT_TRUE(PromptSays("Not found: nothing")) << Prompt();
    EXPECT_EQ(CursorLine(), 14);
    StartAfresh();
    run = RunScript("/first rent{Enter}");
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(CursorLine(), 1);
    EXPECT_EQ(ScreenText(2, 3, 5), "0    ");
    Bytes found = BytesOf(RunningBalance);
    StartAfresh();
    run = RunScript("{Home}");
    EXPECT_EQ(BytesOf(RunningBalance), found);
    // Downward from the first entry the find wraps to it again, past every other entry.
    StartAfresh();
    run = RunScript("{Home}/first{Enter}N");
    EXPECT_EQ(CursorLine(), 1);
    EXPECT_TRUE(PromptSays("Search wrapped to top.")) << Prompt();
}

TEST(RegisterFind, AnEmptyRegisterFindsNothing) {
    TempDir dir;
    WriteRegister(dir, {});
    RunOutcome run = RunScript("/rent{Enter}nN");
    ASSERT_FALSE(run.Ended);
    EXPECT_TRUE(PromptSays("Not found: rent")) << Prompt();
    EXPECT_EQ(CursorLine(), 2);
    EXPECT_EQ(ScriptBells, 0);
}
