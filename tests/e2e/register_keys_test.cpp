// The register's page, end and find keys as two terminals send them: xterm's sequences and
// screen's, typed into qmx running under each TERM.
#include "convert/legacy_files.h"
#include "e2e/tmux_harness.h"
#include "records/records.h"
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Thirty checks of 1.00 from a balance of 1,000.00, "Rent" the sixth of them.
void WriteRegisterOf30(const std::string& dir) {
    std::vector<unsigned char> help = ReadFileBytes(QMX_HELP_FILE);
    WriteBytes(dir + "/QMXHELP.DTA", help.data(), help.size());
    UserSettings settings = DefaultSettings();
    WriteBytes(dir + "/qmxUSERS.DTA", &settings, sizeof settings);
    ExpenseDef undefined{};
    undefined.Definition.Set(" Undefined ");
    WriteBytes(dir + "/qmxEXPEN.DTA", &undefined, sizeof undefined);
    std::vector<EntryRec> entries(30);
    for (int i = 0; i < 30; ++i) {
        EntryRec& e = entries[size_t(i)];
        e.Item.Set(std::to_string(100 + i));
        e.Date.Set("03-15-26");
        e.Description.Set(i == 5 ? "Rent" : "Groceries");
        e.Amount = ToReal6(100);
        e.Cleared = ' ';
    }
    WriteBytes(dir + "/qmxENTRY.DTA", entries.data(), entries.size() * sizeof(EntryRec));
    AccountRec account{};
    account.AccountName.Set("Checking");
    account.Balance = ToReal6(100000 - 30 * 100);
    WriteBytes(dir + "/qmxACCTS.DTA", &account, sizeof account);
}

// The check number on window line (1..14).
std::string ItemOnLine(TmuxSession& qmx, int line) {
    return RowCells(qmx.Capture()[size_t(line)], 2, 3);
}

std::string RunningBalance(TmuxSession& qmx) {
    return RowCells(qmx.Capture()[21], 41, 10);
}
} // namespace

TEST(RegisterKeys, PagesEndsAndFindAsXtermAndScreenSendThem) {
    const struct {
        const char* Term;
        const char *PgUp, *PgDn, *Home, *End, *CtrlHome, *CtrlEnd;
    } terminals[] = {
        // xterm in the application cursor mode that the keypad switch puts it in.
        {"xterm-256color", "\x1b[5~", "\x1b[6~", "\x1bOH", "\x1bOF", "\x1b[1;5H", "\x1b[1;5F"},
        // screen names no Ctrl-Home of its own and passes on xterm's.
        {"screen", "\x1b[5~", "\x1b[6~", "\x1b[1~", "\x1b[4~", "\x1b[1;5H", "\x1b[1;5F"},
    };
    const std::string mainPrompt = "Function key or arrows";
    const std::string newEntryPrompt = "Check  Deposit  Service  Machine  Assign";
    for (const auto& t : terminals) {
        SCOPED_TRACE(t.Term);
        TempDir work;
        WriteRegisterOf30(work.Path);
        TmuxSession qmx{{"/usr/bin/env", std::string("TERM=") + t.Term, QMX_BINARY}, work.Path};
        ASSERT_TRUE(qmx.WaitForText("press SPACE bar")) << qmx.Screen();
        qmx.SendKeys(" ");
        ASSERT_TRUE(qmx.WaitForText(newEntryPrompt)) << qmx.Screen();
        // The full window: the last 13 checks above the new-entry line.
        EXPECT_EQ(ItemOnLine(qmx, 1), "117");
        EXPECT_EQ(ItemOnLine(qmx, 13), "129");

        // PgUp: 14 entries up from the new-entry line, onto 116 at the top.
        qmx.SendBytes(t.PgUp);
        ASSERT_TRUE(WaitUntil([&] { return ItemOnLine(qmx, 1) == "116"; })) << qmx.Screen();
        EXPECT_TRUE(qmx.WaitForText(mainPrompt)) << qmx.Screen();
        EXPECT_EQ(RunningBalance(qmx), "    983.00");
        qmx.SendBytes(t.Home);
        ASSERT_TRUE(WaitUntil([&] { return ItemOnLine(qmx, 1) == "100"; })) << qmx.Screen();
        EXPECT_EQ(RunningBalance(qmx), "    999.00");
        qmx.SendBytes(t.PgDn);
        ASSERT_TRUE(WaitUntil([&] { return RunningBalance(qmx) == "    985.00"; })) << qmx.Screen();
        EXPECT_EQ(ItemOnLine(qmx, 14), "114");
        qmx.SendBytes(t.CtrlEnd);
        ASSERT_TRUE(qmx.WaitForText(newEntryPrompt)) << qmx.Screen();
        EXPECT_EQ(ItemOnLine(qmx, 13), "129");
        EXPECT_EQ(RunningBalance(qmx), "    970.00");
        qmx.SendBytes(t.CtrlHome);
        ASSERT_TRUE(WaitUntil([&] { return ItemOnLine(qmx, 1) == "100"; })) << qmx.Screen();
        EXPECT_TRUE(qmx.WaitForText(mainPrompt)) << qmx.Screen();
        qmx.SendBytes(t.End);
        ASSERT_TRUE(qmx.WaitForText(newEntryPrompt)) << qmx.Screen();

        // From the new-entry line / finds the nearest "rent" above; n finds it again past
        // the first entry, and says so.
        qmx.SendKeys("/");
        ASSERT_TRUE(qmx.WaitForText("Find: ")) << qmx.Screen();
        qmx.SendKeys("RENT{Enter}");
        ASSERT_TRUE(WaitUntil([&] { return ItemOnLine(qmx, 1) == "105"; })) << qmx.Screen();
        EXPECT_EQ(RunningBalance(qmx), "    994.00");
        qmx.SendKeys("n");
        EXPECT_TRUE(qmx.WaitForText("Search wrapped to bottom.")) << qmx.Screen();
        qmx.SendKeys("/zzz{Enter}");
        EXPECT_TRUE(qmx.WaitForText("Not found: zzz")) << qmx.Screen();
        qmx.SendKeys("{F10}");
        EXPECT_EQ(qmx.WaitForExit(), 0) << qmx.Screen();
    }
}
