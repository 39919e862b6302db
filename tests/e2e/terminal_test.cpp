// qmx in the terminals it meets: 80 x 24 beside 80 x 25, typed text, the Esc wait, the
// terminals it cannot use, and the converter's output where there is no terminal.
#include "convert/legacy_files.h"
#include "e2e/tmux_harness.h"
#include "export/program_run.h"
#include "records/records.h"
#include "settings/settings.h"
#include "support/entry_builder.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// A checking account with two definitions and three entries, and the help pages.
void WriteHousehold(const std::string& dir) {
    std::vector<unsigned char> help = ReadFileBytes(QMX_HELP_FILE);
    WriteBytes(dir + "/QMXHELP.DTA", help.data(), help.size());
    UserSettings settings = DefaultSettings();
    WriteBytes(dir + "/qmxUSERS.DTA", &settings, sizeof settings);
    // The braces zero both records, so the first definition keeps an empty ID code and only the
    // named fields differ from zero bytes.
    ExpenseDef defs[2] = {};
    defs[0].Definition.Set(" Undefined ");
    defs[1].Family.Set("HOME");
    defs[1].IdCode.Set("FOOD");
    defs[1].Definition.Set("Groceries");
    WriteBytes(dir + "/qmxEXPEN.DTA", defs, sizeof defs);
    EntryRec entries[3] = {
        MakeEntry({.Item = "Deposit ", .Date = "06-01-26", .Cents = 150000}),
        MakeEntry({.Item = "1001", .Date = "06-03-26", .Cents = 4250, .Code = "FOOD"}),
        MakeEntry({.Item = "1002", .Date = "06-09-26", .Cents = 999, .Code = "FOOD"})};
    WriteBytes(dir + "/qmxENTRY.DTA", entries, sizeof entries);
    AccountRec account{};
    account.AccountName.Set("Checking");
    // The balance must equal the sum of the three entries: 150000 - 4250 - 999 = 144751 cents.
    // Changing an entry above means changing this line too.
    account.Balance = ToReal6(150000 - 4250 - 999);
    // One past the highest check number among the entries, 1002.
    account.NextCheck = ToReal6(1003);
    WriteBytes(dir + "/qmxACCTS.DTA", &account, sizeof account);
}

// One look at the pane: its text and where the cursor stands. Two looks count as equal only when
// all four fields agree.
struct View {
    std::vector<std::string> Rows;
    int CursorRow = 0; // from 0
    int CursorCol = 0;
    bool CursorShown = false;
};

// The pane once it has stopped changing: two looks a moment apart that agree.
View Settled(TmuxSession& session) {
    // Starts without rows, while a capture has as many rows as the session is high, so the first
    // look cannot match and at least two are taken.
    View last;
    WaitUntil([&] {
        View now;
        now.Rows = session.Capture();
        now.CursorRow = std::stoi(session.PaneFormat("#{cursor_y}"));
        now.CursorCol = std::stoi(session.PaneFormat("#{cursor_x}"));
        now.CursorShown = session.PaneFormat("#{cursor_flag}") == "1";
        bool same = now.Rows == last.Rows && now.CursorRow == last.CursorRow &&
                    now.CursorCol == last.CursorCol && now.CursorShown == last.CursorShown;
        last = now;
        // With the 20 ms sleep inside WaitUntil, two looks are about 170 ms apart. A shorter gap
        // could take a pause in the drawing for its end.
        if (!same) usleep(150000);
        return same;
    });
    // If the wait runs out first, this is simply the latest look and no failure is reported; the
    // caller's own checks have to notice.
    return last;
}

// A row with nothing to read: blanks and the upright lines of frames.
bool HoldsNoText(const std::string& row) {
    // Works by erasing from a copy: "│  ║" ends up empty and counts as a row without text, while a
    // horizontal frame line leaves its glyphs behind and does not. The frame glyphs take several
    // bytes in UTF-8, hence the erase by strlen. An empty row gives true.
    std::string rest = row;
    for (const char* glyph : {"│", "║", " "})
        for (size_t at; (at = rest.find(glyph)) != std::string::npos;)
            rest.erase(at, std::strlen(glyph));
    return rest.empty();
}

// Ends each row with a line break, which makes failure output readable and keeps a searched text
// from matching across the seam of two rows.
std::string Joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows)
        text += row + "\n";
    return text;
}
} // namespace

// Every screen reached by the same keys at 80 x 25 and at 80 x 24: the smaller view is the
// larger with one row left out, a row with nothing to read whenever the screen has one
// besides the cursor's, and the cursor on the same cell of the same screen row.
TEST(Terminal, EveryScreenAt80x24ShowsAllBut1RowWithNothingToRead) {
    // A leading blank in Keys is the key that leaves the title page. Household = false leaves the
    // directory with the help pages alone, which brings up the question about the missing users
    // file instead of the title page.
    const struct {
        const char* Name;
        const char* Keys;
        const char* Shows; // what the screen holds once the keys are taken ("": no check)
        bool Household = true;
    } cases[] = {
        {"first-start question", "", "USERS DATA file does not exist", false},
        {"title page", "", "press SPACE bar to continue"},
        {"register", " ", "Check  Deposit  Service  Machine  Assign"},
        {"entry form", " C", "Enter transaction date"},
        {"help in a field", " C{F1}", "press SPACE bar to continue"},
        {"help on the register", " {F1}", "press SPACE bar to continue"},
        {"reconciliation", " {Up}{F2}", "Return key if item is on your statement"},
        {"help in the reconciliation", " {Up}{F2}{F1}", "F2 lists every entry that has not"},
        {"calculator", " {F3}12+", ""},
        {"help in the calculator", " {F3}{F1}", "The calculator works like a printing"},
        {"report dialog", " {F4}", "Report starting date  MM-DD-YY"},
        {"help in the report dialog", " {F4}{F1}", "F4 reports the entries between two dates"},
        {"calendar", " {F5}", ""},
        {"categories", " {F6}", "Expense Definitions"},
        {"category sort", " {F6}{F9}", ""},
        {"help in the categories", " {F6}{F1}", "Each category has an ID code"},
        {"setup screen", " {F7}", "Data Drive & Path"},
        {"help on the setup screen", " {F7}{F1}", "press SPACE bar to continue"},
        {"accounts", " {F8}", "Account name, number, etc.."},
        {"register after a sort", " {F9}", "Check  Deposit  Service  Machine  Assign"},
    };
    for (const auto& c : cases) {
        // Each session gets its own directory, so neither program sees files the other has written
        // and both start from the same data.
        TempDir work25, work24;
        for (const std::string& dir : {work25.Path, work24.Path}) {
            if (c.Household) {
                WriteHousehold(dir);
            } else {
                std::vector<unsigned char> help = ReadFileBytes(QMX_HELP_FILE);
                WriteBytes(dir + "/QMXHELP.DTA", help.data(), help.size());
            }
        }
        TmuxSession tall{{QMX_BINARY}, work25.Path, 25};
        TmuxSession low{{QMX_BINARY}, work24.Path, 24};
        // The title page throws away what was typed with its key: that key goes alone.
        std::string keys = c.Keys;
        // Both sessions take the same steps. Waiting for a settled pane before the first key makes
        // sure the program is up and reading; the second wait lets the title page go before the
        // remaining keys arrive.
        for (TmuxSession* s : {&tall, &low}) {
            Settled(*s);
            if (keys.starts_with(" ")) {
                s->SendKeys(" ");
                Settled(*s);
            }
            // Nothing may be left to send, as for the title page or the plain register; SendKeys
            // then makes no call to tmux.
            s->SendKeys(keys.starts_with(" ") ? keys.substr(1) : keys);
        }
        View full = Settled(tall);
        View shown = Settled(low);
        ASSERT_EQ(full.Rows.size(), 25u);
        ASSERT_EQ(shown.Rows.size(), 24u);
        // An empty Shows is found at position 0 of any text, so those cases pass here and rely on
        // the comparison of the two views below.
        EXPECT_NE(Joined(full.Rows).find(c.Shows), std::string::npos) << c.Name << ": not reached\n"
                                                                      << Joined(full.Rows);
        // Finds the missing row by trial: take row r out of the 25 and compare the other 24 with
        // the low view. When neighbouring rows are equal, leaving out either gives the same
        // picture and the upper one is reported. A value of -1 means that no single row explains
        // the difference.
        int left = -1;
        for (int r = 0; r < 25 && left < 0; ++r) {
            std::vector<std::string> without = full.Rows;
            without.erase(without.begin() + r);
            if (without == shown.Rows) left = r;
        }
        ASSERT_GE(left, 0) << c.Name << ": 80 x 25\n"
                           << Joined(full.Rows) << "80 x 24\n"
                           << Joined(shown.Rows);
        // Index 24 is the last of the 25 rows, the one holding the prompt.
        EXPECT_NE(left, 24) << c.Name << ": the prompt line is left out";
        bool anyEmpty = false;
        // Looks for a row that could have been spared. The prompt line is outside the loop, and a
        // textless row does not count while a visible cursor stands in it.
        for (int r = 0; r < 24; ++r)
            anyEmpty |=
                HoldsNoText(full.Rows[size_t(r)]) && !(full.CursorShown && r == full.CursorRow);
        // On a screen without such a row, a row with text has to go, so the demand applies only
        // when a better choice existed.
        if (anyEmpty) {
            EXPECT_TRUE(HoldsNoText(full.Rows[size_t(left)]))
                << c.Name << ": row " << left + 1 << " left out: " << full.Rows[size_t(left)];
        }
        EXPECT_EQ(shown.CursorShown, full.CursorShown) << c.Name;
        if (full.CursorShown) {
            EXPECT_NE(left, full.CursorRow) << c.Name << ": the cursor's row is left out";
            // The comparison adds 0 or 1: rows below the gap move up by one. With row 4 left out,
            // a cursor on row 10 appears on row 9; with row 15 left out it stays on row 10.
            EXPECT_EQ(shown.CursorRow, full.CursorRow - (full.CursorRow > left)) << c.Name;
            EXPECT_EQ(shown.CursorCol, full.CursorCol) << c.Name;
        }
    }
}

TEST(Terminal, BelowTheSmallestSizeANoticeSaysHowToLeave) {
    TempDir work;
    WriteHousehold(work.Path);
    // One row fewer than the 24 the notice asks for.
    TmuxSession qmx{{QMX_BINARY}, work.Path, 23};
    ASSERT_TRUE(qmx.WaitForText(
        "qmx needs at least 80 x 24 cells: enlarge the terminal, or press Ctrl-C to leave"))
        << qmx.Screen();
    // Narrower, the notice is wrapped at blanks, and still says how to leave.
    qmx.Resize(40, 23);
    // This line is exactly 40 cells long. "enlarge" could not stay on the line above, because 34
    // cells and its 7 letters make 41, and "leave" drops to the third line for the same reason.
    ASSERT_TRUE(qmx.WaitForText("enlarge the terminal, or press Ctrl-C to")) << qmx.Screen();
    std::vector<std::string> rows = qmx.Capture();
    EXPECT_EQ(rows[0].substr(0, 34), "qmx needs at least 80 x 24 cells: ");
    EXPECT_EQ(rows[1].substr(0, 40), "enlarge the terminal, or press Ctrl-C to");
    EXPECT_EQ(rows[2].substr(0, 6), "leave ");
    qmx.SendKeys("{Break}");
    // 130 is 128 plus 2, the number of SIGINT: the status a shell reports for a program ended by
    // Ctrl-C.
    EXPECT_EQ(qmx.WaitForExit(), 130);
}

// These runs go through RunProgram and not through tmux, since tmux would set a TERM of its own
// for the pane.
TEST(Terminal, ATerminalQmxCannotUseIsNamedOnOneLineWithExitCode78) {
    const struct {
        std::vector<std::string> Env;
        const char* Said;
    } cases[] = {
        {{"-u", "TERM"}, "qmx: TERM is not set"},
        {{"TERM="}, "qmx: TERM is empty"},
        {{"TERM=dumb"}, "qmx: TERM=dumb cannot place the cursor"},
        {{"TERM=no-such-terminal"}, "qmx: TERM=no-such-terminal names no terminal"},
    };
    for (const auto& c : cases) {
        TempDir work;
        // The env command applies the words of the case and then starts qmx: "-u TERM" removes the
        // variable, "TERM=" leaves it set but empty, and the two get different messages.
        std::vector<std::string> argv = {"/usr/bin/env"};
        argv.insert(argv.end(), c.Env.begin(), c.Env.end());
        argv.push_back(QMX_BINARY);
        ProgramResult run = RunProgram(argv, work.Path);
        EXPECT_EQ(run.ExitCode, 78) << c.Said;
        EXPECT_EQ(run.Out, "") << c.Said;
        EXPECT_TRUE(run.Err.starts_with(c.Said)) << run.Err;
        // A single line break, together with the prefix checked above, proves that the message is
        // one line with nothing after it.
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        // The directory started empty and must still be so: qmx has to give up before it creates
        // any of its data files.
        EXPECT_EQ(EntriesIn(work.Path), 0) << c.Said;
    }
}

TEST(Terminal, QmxconvWritesPlainLinesWhenItsOutputIsNoTerminal) {
    TempDir work;
    // One check and one account are enough to make the converter report a record number. It gets
    // no arguments and finds the files in its working directory.
    WriteRecords(work.Path + "/rvdentry.dta", std::vector<LegacyEntryRec>{LegacyEntry(
                                                  "101", "03-15-89", "Rent", 50000, "", ' ')});
    WriteRecords(work.Path + "/rvdaccts.dta",
                 std::vector<LegacyAccountRec>{LegacyAccount("Checking", 102, 100000)});
    ProgramResult run = RunProgram({QMXCONV_BINARY}, work.Path);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    // Every terminal control sequence starts with the escape byte, so its absence shows that the
    // output is plain text.
    EXPECT_EQ(run.Out.find('\x1b'), std::string::npos) << run.Out;
    // The line break belongs to the searched text: the title must end its line, with no padding
    // behind it.
    EXPECT_NE(run.Out.find("RVD to qmx file conversion program ver 1.0\n"), std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("Converting record number :   1\n"), std::string::npos) << run.Out;
}

TEST(Terminal, TypedUnicodeIsEnteredAsCodePage437AndTheKeypadEnterIsEnter) {
    TempDir work;
    WriteHousehold(work.Path);
    TmuxSession qmx{{QMX_BINARY}, work.Path};
    ASSERT_TRUE(qmx.WaitForText("press SPACE bar")) << qmx.Screen();
    qmx.SendKeys(" ");
    ASSERT_TRUE(qmx.WaitForText("Check  Deposit  Service  Machine  Assign")) << qmx.Screen();
    // € has no code page 437 code: refused, the rest typed as it stands.
    qmx.SendKeys("D{Enter}Café Größe ½€{F10}");
    ASSERT_TRUE(qmx.WaitForText("Café Größe ½")) << qmx.Screen();
    // The text on the screen does not prove that the entry is saved, so the test waits for the
    // file to grow to four records of 79 bytes, the three from WriteHousehold and the new one.
    ASSERT_TRUE(
        WaitUntil([&] { return ReadFileBytes(work.Path + "/qmxENTRY.DTA").size() == 4 * 79; }));
    std::vector<unsigned char> bytes = ReadFileBytes(work.Path + "/qmxENTRY.DTA");
    EntryRec added{};
    // The new entry is the fourth, at byte 3 * 79 = 237. It is copied out because a byte vector
    // promises no alignment for a record.
    std::memcpy(&added, bytes.data() + 3 * 79, sizeof added);
    // The literal is split after \xE1 because a hex escape takes in every hex digit that follows,
    // and the "e" of "Größe" is one. The codes are 82 for é, 94 for ö, E1 for ß and AB for ½.
    EXPECT_EQ(added.Description.Text(), "Caf\x82 Gr\x94\xE1"
                                        "e \xAB");

    // The calculator totals on the keypad's Enter, which tmux sends as a line feed.
    qmx.SendKeys("{F3}12+3");
    qmx.SendKeys("{KPEnter}");
    EXPECT_TRUE(qmx.WaitForText("T      15.00")) << qmx.Screen();
}

TEST(Terminal, AScreenReportIsReadBackToItsFirstLineAt80x24) {
    TempDir work;
    WriteHousehold(work.Path);
    TmuxSession qmx{{QMX_BINARY}, work.Path, 24};
    ASSERT_TRUE(qmx.WaitForText("press SPACE bar")) << qmx.Screen();
    qmx.SendKeys(" {F4}");
    ASSERT_TRUE(qmx.WaitForText("Report starting date  MM-DD-YY")) << qmx.Screen();
    // The range covers the whole of 2026, so the three June entries of the household fall inside
    // it.
    qmx.SendKeys("010126{Enter}123126{Enter}{Enter}{F10}");
    ASSERT_TRUE(qmx.WaitForText("Press SPACE bar to continue..")) << qmx.Screen();
    // The last line stands above the prompt, not in the row a 24-row terminal leaves out.
    std::vector<std::string> rows = qmx.Capture();
    // Row 22 is the last but one of the 24, directly above the prompt.
    EXPECT_NE(rows[22].find("==========="), std::string::npos) << qmx.Screen();
    qmx.SendKeys("{PgUp}{PgUp}");
    ASSERT_TRUE(qmx.WaitForText("Totals for 01-01-26 through 12-31-26")) << qmx.Screen();
    rows = qmx.Capture();
    EXPECT_EQ(RowCells(rows[3], 36, 8), "Checking") << qmx.Screen();
    // Paging back moves the report only; the prompt keeps the bottom row.
    EXPECT_NE(rows[23].find("Press SPACE bar to continue.."), std::string::npos);
    qmx.SendKeys("{Esc}");
    ASSERT_TRUE(qmx.WaitForText("Check  Deposit  Service  Machine  Assign")) << qmx.Screen();
}

TEST(Terminal, ALargerTerminalShowsTheScreenInItsTopLeftCorner) {
    TempDir work25, workLarge;
    WriteHousehold(work25.Path);
    WriteHousehold(workLarge.Path);
    TmuxSession tall{{QMX_BINARY}, work25.Path, 25};
    TmuxSession large{{QMX_BINARY}, workLarge.Path, 30};
    // Only the width changes here. The height must stay the 30 given at the start, because Capture
    // returns that many rows whatever Resize did.
    large.Resize(100, 30);
    for (TmuxSession* s : {&tall, &large}) {
        Settled(*s);
        s->SendKeys(" {F4}");
    }
    View full = Settled(tall);
    View shown = Settled(large);
    ASSERT_EQ(shown.Rows.size(), 30u);
    // Three areas are checked: the 80 x 25 screen itself, the five rows below it and the 20
    // columns to its right, the last two blank.
    for (size_t r = 0; r < 30; ++r) {
        std::string expected = r < 25 ? full.Rows[r] : std::string(80, ' ');
        EXPECT_EQ(RowCells(shown.Rows[r], 0, 80), expected) << "row " << r + 1;
        EXPECT_EQ(RowCells(shown.Rows[r], 80, 20), std::string(20, ' ')) << "row " << r + 1;
    }
    // Equal positions show that the screen is drawn without an offset; a centred one would move
    // the cursor.
    EXPECT_EQ(shown.CursorRow, full.CursorRow);
    EXPECT_EQ(shown.CursorCol, full.CursorCol);
}

TEST(Terminal, TheEscWaitFollowsEscdelay) {
    TempDir work;
    WriteHousehold(work.Path);
    // env replaces itself with qmx, so the setting reaches qmx alone and no extra process stays
    // between it and the shell.
    TmuxSession qmx{{"env", "ESCDELAY=400", QMX_BINARY}, work.Path};
    ASSERT_TRUE(qmx.WaitForText("press SPACE bar")) << qmx.Screen();
    qmx.SendKeys(" ");
    ASSERT_TRUE(qmx.WaitForText("Check  Deposit  Service  Machine  Assign")) << qmx.Screen();
    // F1 as a slow link delivers it: Esc, then "OP" 100 ms later.
    qmx.SendKeys("{Esc}");
    usleep(100000);
    qmx.SendKeys("OP");
    // The 100 ms gap is well inside the 400 ms wait, so Esc, O and P must join into F1 and open
    // the help. A shorter wait would deliver Esc and two letters.
    EXPECT_TRUE(qmx.WaitForText("press SPACE bar to continue")) << qmx.Screen();
}
