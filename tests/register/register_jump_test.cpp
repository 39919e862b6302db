// PgUp, PgDn, Home and End in the register, held to the single steps they stand for, and
// the full window at start-up.
#include "register/register_files.h"
#include "support/scripted_run.h"

#include "platform/host.h"
#include "records/records.h"
#include "register/register_screen.h"
#include "screen/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace {
// Everything a jump must leave as the steps leave it: every cell of the screen, the cursor
// and the running balance's bytes.
struct RegisterView {
    std::vector<std::string> Rows, Attrs;
    int Row = 0, Col = 0;
    Bytes Running;
};

RegisterView ViewAfter(const std::string& keys) {
    StartAfresh();
    RunOutcome run = RunScript(keys);
    EXPECT_FALSE(run.Ended) << run.Message;
    RegisterView view;
    for (int row = 1; row <= ScreenRows; ++row) {
        view.Rows.push_back(ScreenRow(row));
        std::string attrs;
        for (int col = 1; col <= ScreenCols; ++col)
            attrs += char(ScreenAttr(row, col));
        view.Attrs.push_back(attrs);
    }
    view.Row = CursorRow;
    view.Col = CursorCol;
    view.Running = BytesOf(RunningBalance);
    return view;
}

void ExpectSameView(const RegisterView& jumped, const RegisterView& stepped,
                    const std::string& what) {
    for (size_t r = 0; r < jumped.Rows.size(); ++r) {
        EXPECT_EQ(jumped.Rows[r], stepped.Rows[r]) << what << ", row " << r + 1;
        EXPECT_EQ(jumped.Attrs[r], stepped.Attrs[r]) << what << ", attributes of row " << r + 1;
    }
    EXPECT_EQ(jumped.Row, stepped.Row) << what;
    EXPECT_EQ(jumped.Col, stepped.Col) << what;
    EXPECT_EQ(jumped.Running, stepped.Running) << what;
}

// Where the keys of a jump take the cursor (the new-entry line is entryCount), as Up and
// Down steps: the keys a user would press for the same walk.
struct Walk {
    int Count;
    int At; // starts on the new-entry line, as after start-up
    std::string Steps;

    void Key(const std::string& key) {
        int target = At;
        bool onEntry = At < Count;
        if (key == "{Up}" && At > 0) target = At - 1;
        if (key == "{Down}" && onEntry) target = At + 1;
        if (key == "{PgUp}") target = std::max(0, At - RegisterLines);
        if (key == "{PgDn}" && onEntry) target = std::min(Count, At + RegisterLines);
        if (key == "{Home}" || key == "{Ctrl-Home}") target = 0;
        if ((key == "{End}" || key == "{Ctrl-End}") && onEntry) target = Count;
        Steps += Repeated(target < At ? "{Up}" : "{Down}", std::abs(target - At));
        At = target;
    }
    // Each key of a text of keys in the notation, such as "{Home}{PgDn}".
    void Keys(const std::string& keys) {
        for (size_t i = 0; i < keys.size(); i = keys.find('{', i + 1))
            Key(keys.substr(i, keys.find('}', i) - i + 1));
    }
};

// Entries of every kind and of odd ones, with amounts near the format's limits and past
// them, fractions of a cent and negative amounts, so that the steps round as they go.
EntryRec OddEntry(std::mt19937& rng, int n) {
    static const char* const items[] = {"Deposit ", "1001",     "Service ", "Machine ",
                                        "Assign  ", "*1002",    "*Deposit", "x",
                                        "",         "deposit ", "7",        "#"};
    static const double amounts[] = {
        0,        1,    0x1p40 - 1, 0x1p39,        0x1p39 + 1, 0x1p40 + 3, 0.5,          12345.25,
        1e15 + 1, 1e30, -5000,      -(0x1p40 - 1), 1e39,       0x1p39 - 1, -(0x1p39 - 1)};
    std::uniform_int_distribution<size_t> item(0, std::size(items) - 1);
    std::uniform_int_distribution<int> pick(0, 2);
    std::uniform_int_distribution<size_t> odd(0, std::size(amounts) - 1);
    std::uniform_int_distribution<int> cents(1, 250000);
    double amount = pick(rng) == 0 ? amounts[odd(rng)] : double(cents(rng));
    return MakeEntry({.Item = items[item(rng)],
                      .Description = "Entry " + std::to_string(n),
                      .Cents = amount,
                      .Code = n % 3 == 0 ? "FOOD" : "",
                      .Cleared = uint8_t(n % 2 ? ClearedMark : ' ')});
}

// A register of count entries starting from an opening balance.
std::vector<EntryRec> NumberedEntries(int count) {
    std::vector<EntryRec> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(MakeEntry(
            {.Item = std::to_string(100 + i), .Description = "Entry", .Cents = double(100 + i)}));
    return entries;
}

std::string ItemOnLine(int line) {
    return ScreenText(line + 1, 3, 3);
}
} // namespace

TEST(RegisterJump, JumpsLeaveWhatTheirStepsLeaveOnRandomRegisters) {
    const char* const keys[] = {"{PgUp}",      "{PgDn}",     "{Home}", "{End}",
                                "{Ctrl-Home}", "{Ctrl-End}", "{Up}",   "{Down}"};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        TempDir dir;
        int count = seed <= 3 ? 12 + int(seed) : std::uniform_int_distribution<int>(0, 60)(rng);
        std::vector<EntryRec> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back(OddEntry(rng, i));
        // Balances that cross 2^39, where a Real6 stops holding every sum exactly.
        const double openings[] = {0, -0x1p39, 0x1p40 - 1, 0x1p39 - 1, 1e30, -0x1p39 + 7};
        WriteRegister(dir, entries, 0, openings[seed % 6]);
        AddExpenseDefinition(dir, "HOME", "FOOD", "Groceries");
        Walk walk{count, count, ""};
        std::string jumps;
        for (int k = 0; k < 10; ++k) {
            std::string key = keys[std::uniform_int_distribution<size_t>(0, 7)(rng)];
            jumps += key;
            walk.Key(key);
        }
        std::string what = "seed " + std::to_string(seed) + ", " + std::to_string(count) +
                           " entries, keys " + jumps;
        ExpectSameView(ViewAfter(jumps), ViewAfter(walk.Steps), what);
        if (HasFailure()) return;
    }
}

TEST(RegisterJump, BalancesPastTwoToThe40RoundAsTheStepsRoundThem) {
    // From a small balance on the first entry the deposits carry it past 2^40 cents,
    // where a Real6 holds only every second whole number: the odd sums round.
    TempDir dir;
    std::vector<EntryRec> entries = {MakeEntry({.Item = "1", .Cents = 1})};
    for (int i = 0; i < 3; ++i) {
        entries.push_back(MakeEntry({.Item = "Deposit ", .Cents = 0x1p39 - 1}));
        entries.push_back(
            MakeEntry({.Item = std::to_string(3 + 2 * i), .Cents = double(3 + 2 * i)}));
    }
    // One cent off an even balance there is a tie, which rounds back up to it.
    for (int i = 0; i < 4; ++i)
        entries.push_back(MakeEntry({.Item = std::to_string(9 + i), .Cents = 1}));
    WriteRegister(dir, entries, 0, 0);
    for (const char* keys : {"{Home}{End}", "{Home}{PgDn}{Home}", "{Home}{Down}{End}{PgUp}"}) {
        Walk walk{int(entries.size()), int(entries.size()), ""};
        walk.Keys(keys);
        ExpectSameView(ViewAfter(keys), ViewAfter(walk.Steps), keys);
    }
}

TEST(RegisterJump, StartUpShowsTheEntriesAboveTheNewEntryLine) {
    // The new-entry line right below the last entry, as low as line 14; an empty register
    // keeps its new-entry line on line 2 below a blank one.
    const struct {
        int Count;
        int NewLine;
        const char* TopItem;
    } cases[] = {{0, 2, ""},      {1, 2, "100"},   {5, 6, "100"},
                 {13, 14, "100"}, {14, 14, "101"}, {15, 14, "102"}};
    for (const auto& c : cases) {
        TempDir dir;
        WriteRegister(dir, NumberedEntries(c.Count), 0, 50000);
        ViewAfter("");
        EXPECT_EQ(CursorRow, c.NewLine + 1) << c.Count;
        EXPECT_EQ(CursorCol, 3) << c.Count;
        if (c.Count > 0) {
            EXPECT_EQ(ItemOnLine(1), c.TopItem) << c.Count;
            EXPECT_EQ(ItemOnLine(c.NewLine - 1), std::to_string(99 + c.Count)) << c.Count;
        }
        for (int line = c.NewLine; line <= RegisterLines; ++line)
            EXPECT_EQ(ScreenText(line + 1, 2, 78), std::string(78, ' ')) << c.Count;
        EXPECT_EQ(ScreenText(25, 21, 40), "Check  Deposit  Service  Machine  Assign");
    }
}

TEST(RegisterJump, EachKeyOnRegistersAtTheWindowsEdges) {
    // Each entry n is check 100 + n of 100 + n cents from 500.00; the running balance on
    // entry n is 50,000 - sum of (100 + k) for k <= n.
    auto runningAt = [](int n) {
        double balance = 50000;
        for (int k = 0; k <= n; ++k)
            balance -= 100 + k;
        return FormatAmount(ScreenMoneyMask, balance / 100).substr(0, 10);
    };
    const struct {
        int Count;
        const char* Keys;
        int Entry; // -1: the new-entry line
        int Line;
        const char* TopItem; // "" when line 1 is blank
    } cases[] = {
        {0, "{Home}", -1, 2, ""},
        {0, "{PgUp}", -1, 2, ""},
        {1, "{Home}", 0, 1, "100"},
        {1, "{PgUp}", 0, 1, "100"},
        {1, "{Home}{End}", -1, 2, "100"},
        {1, "{Home}{PgDn}", -1, 2, "100"},
        {13, "{PgUp}", 0, 1, "100"},
        {13, "{Home}{PgDn}", -1, 14, "100"},
        {14, "{PgUp}", 0, 1, "100"},
        {14, "{Home}{PgDn}", -1, 14, "101"},
        {14, "{Ctrl-Home}", 0, 1, "100"},
        {15, "{PgUp}", 1, 1, "101"},
        {15, "{PgUp}{PgUp}", 0, 1, "100"},
        {15, "{Home}{PgDn}", 14, 14, "101"},
        {15, "{Home}{PgDn}{PgDn}", -1, 14, "102"},
        {15, "{Home}{Ctrl-End}", -1, 14, "102"},
        {15, "{Home}{Down}{Down}{PgUp}", 0, 1, "100"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteRegister(dir, NumberedEntries(c.Count), 0, 50000);
        std::string what = std::to_string(c.Count) + " entries, " + c.Keys;
        ViewAfter(c.Keys);
        EXPECT_EQ(CursorRow, c.Line + 1) << what;
        EXPECT_EQ(ItemOnLine(1), std::string(c.TopItem).empty() ? "   " : c.TopItem) << what;
        if (c.Entry < 0) {
            EXPECT_EQ(ScreenText(25, 21, 40), "Check  Deposit  Service  Machine  Assign") << what;
            EXPECT_EQ(RunningShown(), BalanceShown()) << what;
            EXPECT_EQ(ScreenText(20, 42, 38), std::string(38, ' ')) << what;
        } else {
            EXPECT_EQ(ScreenText(25, 30, 22), "Function key or arrows") << what;
            EXPECT_EQ(ItemOnLine(c.Line), std::to_string(100 + c.Entry)) << what;
            EXPECT_EQ(RunningShown(), runningAt(c.Entry)) << what;
            // The entries' empty code is the standard file's " Undefined " definition.
            EXPECT_EQ(ScreenText(20, 55, 11), " Undefined ") << what;
        }
        if (c.Count > 0) {
            EXPECT_EQ(BalanceShown(), runningAt(c.Count - 1)) << what;
        }
    }
}

TEST(RegisterJump, OnTheFirstEntryPgUpAndHomeAlertAndStay) {
    TempDir dir;
    WriteRegister(dir, NumberedEntries(3), 0, 50000);
    ViewAfter("{Home}{PgUp}{Home}{Ctrl-Home}");
    EXPECT_EQ(ScriptBells, 3);
    EXPECT_EQ(CursorRow, 2);
    // On the new-entry line PgDn and End go nowhere, silently; Down still alerts.
    ViewAfter("{PgDn}{End}{Ctrl-End}{Down}");
    EXPECT_EQ(ScriptBells, 1);
    EXPECT_EQ(CursorRow, 5);
}

TEST(RegisterJump, APgDnOntoTheNewEntryLineRunsThePromptThere) {
    TempDir dir;
    WriteRegister(dir, NumberedEntries(5), 0, 50000);
    // PgDn from the third entry stops on the new-entry line, where D starts a deposit.
    RunOutcome run = RunScript("{Up}{Up}{Up}{PgDn}d{Tab}{Tab}700{F10}");
    ASSERT_FALSE(run.Ended) << run.Message;
    std::vector<EntryRec> entries = ReadEntries(dir);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[5].Item.Text(), "Deposit ");
    EXPECT_EQ(RealValue(entries[5].Amount), 700);
    EXPECT_EQ(ItemOnLine(6), "Dep");
}

TEST(RegisterJump, AFullRegisterJumpsEndToEndAsItSteps) {
    TempDir dir;
    std::mt19937 rng(32767);
    std::vector<EntryRec> entries;
    for (int i = 0; i < 32767; ++i)
        entries.push_back(OddEntry(rng, i));
    WriteRegister(dir, entries, 0, 250000);
    AddExpenseDefinition(dir, "HOME", "FOOD", "Groceries");
    // Each jump against the steps it stands for, from start-up.
    for (const char* keys : {"{Home}", "{Home}{End}", "{PgUp}{PgUp}{PgDn}{Up}",
                             "{Ctrl-Home}{PgDn}{PgDn}{Down}{Ctrl-End}"}) {
        Walk walk{32767, 32767, ""};
        walk.Keys(keys);
        ExpectSameView(ViewAfter(keys), ViewAfter(walk.Steps), keys);
    }
}
