// The report output channel: the overwrite question, the printer's readiness, the pause,
// the console stream, files that cannot be opened or written, and the printed bytes.
#include "reports/report_files.h"

#include "platform/files.h"
#include "reports/report_output.h"
#include "screen/video.h"
#include "support/nth_kill.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <gtest/gtest.h>

namespace {
// The totals of 1988 to the device ("s", "p" or "d"), started with F10 in its field.
std::string TotalsTo(const std::string& device) {
    // The overwrite question comes up only when the directory already holds a report file, so a
    // test that writes one first has to add an answer such as "y" before the key for the closing
    // prompt, and a test that does not must leave it out.
    return ReportKeys("010188", "123188", "t", device);
}

std::string Prompt() {
    // Row 25 is where the program puts its questions and help, so its text without the surrounding
    // blanks tells which state the run stopped in. A row of nothing but spaces gives an empty
    // string; without that check, substr would be called with npos and throw.
    std::string row = ScreenRow(25);
    size_t first = row.find_first_not_of(' '), last = row.find_last_not_of(' ');
    return first == std::string::npos ? "" : row.substr(first, last - first + 1);
}

// True while the dialog waits in its device field.
bool InDeviceField() {
    // Both the cursor cell and the help text must match, so a screen that shows the text with the
    // cursor elsewhere does not count as the device field.
    return CursorRow == 12 && CursorCol == 41 && Prompt() == "press SPACE bar to change";
}

// True on the register, the report screen closed.
bool OnTheRegister() {
    return Prompt() == "Check  Deposit  Service  Machine  Assign";
}

// Files in the directory other than the data files and the report.
std::vector<std::string> StrayFiles(const TempDir& dir) {
    // The comparison is case-sensitive: a report kept under the name "report.txt" is listed as
    // stray, and the overwrite test counts on that. Searching backwards from position 0 can match
    // only at the very start of the name, which makes it a prefix test.
    std::vector<std::string> stray;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        std::string name = e.path().filename().string();
        if (name.rfind("qmx", 0) != 0 && name != "REPORT.TXT") stray.push_back(name);
    }
    return stray;
}

// A key pressed at the given pause check of the report, counted from 1.
int PressAt = 0;
// Counts the calls made since PressKeyAtCheck, so the first check of a report is 1 and a PressAt
// of 0 matches none.
int Checks = 0;
bool KeyPressedAtCheck() {
    // The count goes up on every call, whether or not a key is reported. At other checks the
    // answer comes from KeyWaiting, so keys still left in the script can pause the report as well;
    // the test with the extended key depends on this.
    return ++Checks == PressAt || KeyWaiting();
}
void PressKeyAtCheck(int check) {
    PressAt = check;
    // The counter outlives a single test, so it starts over here; otherwise the checks of an
    // earlier report would shift the one that is meant.
    Checks = 0;
    ReportKeyWaiting = KeyPressedAtCheck;
}
} // namespace

struct OverwriteCase {
    const char* Name;
    // The keys typed at the question. The cases that overwrite add a space for the report's
    // closing prompt, because only after it is the dialog back on the screen.
    const char* Answer;
    bool Overwritten;
    const char* After; // "dialog", "register" or "question"
};

class ReportOverwrite : public testing::TestWithParam<OverwriteCase> {};

TEST_P(ReportOverwrite, AnswersTheQuestion) {
    const OverwriteCase& c = GetParam();
    TempDir dir;
    WriteSampleRegister(dir);
    dir.Write("report.txt", {'o', 'l', 'd'}); // names match whatever their case
    RunOutcome run = RunScript(TotalsTo("d") + c.Answer);
    // The script has run out while the program still waits for a key, so the screen shows the
    // state that the answer led to.
    ASSERT_FALSE(run.Ended);
    // The three known states are tried in turn and anything else falls through to the raw prompt,
    // so a failing case prints what row 25 really showed.
    std::string after = InDeviceField()                                ? "dialog"
                        : OnTheRegister()                              ? "register"
                        : Prompt() == "File Exists! Overwrite it? Y/N" ? "question"
                                                                       : Prompt();
    EXPECT_EQ(after, c.After);
    EXPECT_EQ(TextOf(dir.Read("report.txt")),
              c.Overwritten ? ReportText(SampleTotals()) : std::string("old"));
    // The report goes into the file that is already there, under the spelling it has. An
    // upper-case twin beside it would mean that the name was matched for the question but not for
    // the writing.
    EXPECT_FALSE(dir.Exists("REPORT.TXT"));
    // The lower-case name is not on the list of expected names, so it must appear here, and it
    // must be alone: neither a refused nor a finished report leaves a working file behind.
    EXPECT_EQ(StrayFiles(dir), std::vector<std::string>{"report.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReportOverwrite,
    testing::Values(OverwriteCase{"UpperY", "Y ", true, "dialog"},
                    OverwriteCase{"LowerY", "y ", true, "dialog"},
                    OverwriteCase{"LowerN", "n", false, "dialog"},
                    OverwriteCase{"EscLeavesTheReportScreen", "{Esc}", false, "register"},
                    OverwriteCase{"OtherKeysAskOn", "x{Enter}{F1}", false, "question"}),
    [](const testing::TestParamInfo<OverwriteCase>& info) { return std::string(info.param.Name); });

class ReportBadName : public testing::TestWithParam<const char*> {};

TEST_P(ReportBadName, RunsNothingAndTheDialogComesBack) {
    TempDir dir;
    WriteSampleRegister(dir);
    // The disk, then the name typed over REPORT.TXT, F10 in the name field.
    ASSERT_FALSE(
        RunScript(std::string("{F4}{Tab}{Tab}{Tab}d{Enter}{Ctrl-Y}") + GetParam() + "{F10}").Ended);
    EXPECT_EQ(Prompt(), "Disk file name"); // back in the field, no question, no message
    EXPECT_TRUE(StrayFiles(dir).empty());
}

// A directory in its place is refused with its reason (report_dialog_test.cpp).
INSTANTIATE_TEST_SUITE_P(Names, ReportBadName, testing::Values("NODIR\\OUT.TXT"),
                         [](const testing::TestParamInfo<const char*>&) {
                             return std::string("MissingDirectory");
                         });

TEST(ReportOutput, AFailedWriteEndsTheProgramAndKeepsTheOldFile) {
    TempDir dir;
    WriteSampleRegister(dir);
    dir.Write("REPORT.TXT", {'o', 'l', 'd'});
    // Every positioned write fails as on a full disk. The question has been answered with "y" by
    // then, so the old file is at risk when the error strikes.
    OsCalls.PWrite = [](int, const void*, size_t, off_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    RunOutcome run = RunScript(TotalsTo("d") + "y ");
    EXPECT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 101);
    EXPECT_EQ(run.Message, "Runtime error 101 at write REPORT.TXT.");
    // Agreeing to overwrite is not enough to lose the old report: its content must outlast a write
    // that fails, and no partly written file may stay beside it.
    EXPECT_EQ(TextOf(dir.Read("REPORT.TXT")), "old");
    EXPECT_EQ(StrayFiles(dir), std::vector<std::string>{});
}

// A kill at any moment of a disk report leaves at most REPORT.TXT.new, which the next report of
// that name removes before it writes its own.
TEST(ReportOutput, TheNextReportRemovesWhatAKilledOneLeft) {
    for (long n = 1;; ++n) {
        SCOPED_TRACE("killed before call " + std::to_string(n));
        ASSERT_LT(n, 1000);
        TempDir dir;
        WriteSampleRegister(dir);
        if (!RunKilledBeforeCall(n, [] { RunScript(TotalsTo("d")); })) break;
        std::string answer = dir.Exists("REPORT.TXT") ? "y " : "";
        // In a child of its own too, so that this process's report settings stay as they were.
        ASSERT_FALSE(RunKilledBeforeCall(LONG_MAX, [&] { RunScript(TotalsTo("d") + answer); }));
        EXPECT_EQ(TextOf(dir.Read("REPORT.TXT")), ReportText(SampleTotals()));
        EXPECT_EQ(StrayFiles(dir), std::vector<std::string>{});
    }
}

// A link planted at REPORT.TXT.new goes, and what it points to stays as it was.
TEST(ReportOutput, ALinkAtTheNewFileIsRemovedNeverFollowed) {
    TempDir dir;
    WriteSampleRegister(dir);
    dir.Write("qmxvictim", {'v'});
    std::filesystem::create_symlink("qmxvictim", dir.Path() + "/REPORT.TXT.new");
    ASSERT_FALSE(RunScript(TotalsTo("d")).Ended);
    EXPECT_EQ(TextOf(dir.Read("REPORT.TXT")), ReportText(SampleTotals()));
    EXPECT_EQ(TextOf(dir.Read("qmxvictim")), "v");
    EXPECT_EQ(StrayFiles(dir), std::vector<std::string>{});
}

TEST(ReportOutput, TheScreenReportScrollsTheWholeScreenUpToItsClosingPrompt) {
    TempDir dir;
    WriteSampleRegister(dir);
    ASSERT_FALSE(RunScript(TotalsTo("s")).Ended);
    // The last line's line end leaves the cursor on row 25, where the prompt stands.
    std::vector<std::string> lines = SampleTotals();
    // With 24 lines or fewer the report would not have to scroll, and the rows checked below would
    // prove nothing about it.
    ASSERT_GT(lines.size(), 24u);
    for (int r = 1; r <= 24; ++r) {
        // Row 24 holds the last line and row 1 the one 23 lines earlier. With the 30 sample lines,
        // row 1 is index 30 - 25 + 1 = 6 and row 24 is index 29, so the first six lines have left
        // the screen.
        std::string line = lines[lines.size() - 25 + size_t(r)];
        EXPECT_EQ(ScreenRow(r), line + std::string(80 - line.size(), ' ')) << "row " << r;
    }
    EXPECT_EQ(Prompt(), "Press SPACE bar to continue..");
    // Row 3 now shows index 8, the rule under the column titles. Its first cell is a blank of the
    // left margin and must carry the report's attribute all the same.
    EXPECT_EQ(ScreenAttr(3, 1), ClassAttr(1));
}

// The screen report scrolled at its closing prompt: the keys, the rows the terminal shows,
// and the report line then on screen row 1, counted from the last line.
struct ScrollCase {
    const char* Name;
    const char* Keys;
    // The prompt takes one of the terminal's rows, so 25 rows show 24 report lines and 24 rows
    // show 23. A page key moves by that same number, stopping at either end of the report.
    int Rows;
    // The line on row 1 from the number of lines: the first of the last 24 is count - 24.
    size_t (*First)(size_t count);
};

class ScreenReportScroll : public testing::TestWithParam<ScrollCase> {};

TEST_P(ScreenReportScroll, TheClosingPromptScrollsThroughTheWholeReport) {
    const ScrollCase& c = GetParam();
    std::vector<std::string> lines = SampleTotals();
    // The Up case expects count - 25 on row 1. More than 25 lines keep that above zero, so a step
    // up differs from a jump to the top.
    ASSERT_GT(lines.size(), 25u);
    TempDir dir;
    WriteSampleRegister(dir);
    ScriptScreenRows = c.Rows;
    ASSERT_FALSE(RunScript(TotalsTo("s") + c.Keys).Ended);
    // The row count is shared with later runs, so it goes back to the full screen as soon as this
    // run is over.
    ScriptScreenRows = ScreenRows;
    size_t first = c.First(lines.size());
    for (int r = 1; r <= 24; ++r) {
        size_t line = first + size_t(r) - 1;
        // Two things leave a row blank: the terminal does not show it, or the report has no such
        // line. With 24 terminal rows and 30 lines the last view starts at index 7, so rows 1 to
        // 23 show indexes 7 to 29 and row 24 stays empty.
        std::string text = r < c.Rows && line < lines.size() ? lines[line] : "";
        EXPECT_EQ(ScreenRow(r), text + std::string(80 - text.size(), ' ')) << "row " << r;
    }
    EXPECT_EQ(Prompt(), "Press SPACE bar to continue..");
}

// For the 30 sample lines the last full view starts at index 6. PgDn from the top would go to 24
// but stops at 6, Up from the end gives 5, and two PgUp stop at 0.
INSTANTIATE_TEST_SUITE_P(
    ReportOutput, ScreenReportScroll,
    testing::Values(
        ScrollCase{"Home", "{Home}", 25, [](size_t) -> size_t { return 0; }},
        ScrollCase{"Down", "{Home}{Down}{Down}", 25, [](size_t) -> size_t { return 2; }},
        ScrollCase{"PgDn", "{Home}{PgDn}", 25,
                   [](size_t n) { return std::min<size_t>(24, n - 24); }},
        ScrollCase{"PgDnStopsAtTheEnd", "{Home}{PgDn}{PgDn}{PgDn}", 25,
                   [](size_t n) { return n - 24; }},
        ScrollCase{"Up", "{Up}", 25, [](size_t n) { return n - 25; }},
        ScrollCase{"UpStopsAtTheTop", "{Home}{Up}", 25, [](size_t) -> size_t { return 0; }},
        ScrollCase{"End", "{Home}{End}", 25, [](size_t n) { return n - 24; }},
        ScrollCase{"PgUp", "{PgUp}{PgUp}", 25, [](size_t) -> size_t { return 0; }},
        // A 24-row terminal leaves out row 24: the report keeps it blank.
        ScrollCase{"At24Rows", "", 24, [](size_t n) { return n - 23; }},
        ScrollCase{"PgDnAt24Rows", "{Home}{PgDn}", 24,
                   [](size_t n) { return std::min<size_t>(23, n - 23); }}),
    [](const testing::TestParamInfo<ScrollCase>& info) { return info.param.Name; });

TEST(ReportOutput, AKeyOtherThanTheScrollKeysBringsTheDialogBack) {
    TempDir dir;
    WriteSampleRegister(dir);
    // The scroll keys are used up by the prompt without closing it; the space after them is the
    // first key that ends the report.
    ASSERT_FALSE(RunScript(TotalsTo("s") + "{Home}{PgDn} ").Ended);
    EXPECT_TRUE(InDeviceField()) << Prompt();
}

class ReportPrinterStatus : public testing::TestWithParam<int> {};

// The status byte has to equal 0x90 as a whole. 0xD0 and 0x98 contain all its bits plus one more
// and 0x10 lacks one, so a test of single bits could let a wrong value through.
TEST_P(ReportPrinterStatus, OnlyTheStatus90hIsReady) {
    TempDir dir;
    WriteSampleRegister(dir);
    ScriptPrinterStatus[1] = uint8_t(GetParam());
    ASSERT_FALSE(RunScript(TotalsTo("p")).Ended);
    EXPECT_EQ(Prompt(), GetParam() == 0x90 ? "Press SPACE bar to continue.."
                                           : "Printer not ready. SPACE when ready or Esc to abort");
}

INSTANTIATE_TEST_SUITE_P(Statuses, ReportPrinterStatus,
                         testing::Values(0x90, 0x10, 0xD0, 0x98, 0x00));

TEST(ReportOutput, APrinterNotReadyIsAskedAgainUntilEscAndNothingIsPrinted) {
    TempDir dir;
    WriteSampleRegister(dir);
    ScriptPrinterStatus[1] = 0xD0;
    // The space and F1 each leave the question standing, since the status never changes; only Esc
    // gives up. It leads back to the dialog, unlike Esc at the overwrite question, which leaves
    // the report screen.
    ASSERT_FALSE(RunScript(TotalsTo("p") + " {F1}{Esc}").Ended);
    EXPECT_TRUE(InDeviceField());
    EXPECT_TRUE(ScriptPrintJobs.empty());
}

// The job is still in memory when the print service refuses it: the question of a printer
// that is not ready offers it again, Space by Space, until the service takes it.
class RefusedJob : public testing::TestWithParam<int> {};

TEST_P(RefusedJob, IsOfferedAgainUntilTaken) {
    const int spaces = GetParam();
    TempDir dir;
    WriteSampleRegister(dir);
    ScriptRefusedJobs = 2;
    RunOutcome run = RunScript(TotalsTo("p") + std::string(size_t(spaces), ' '));
    ASSERT_FALSE(run.Ended) << run.Message;
    if (spaces < 2) {
        EXPECT_EQ(Prompt(), "Printer not ready. SPACE when ready or Esc to abort");
        EXPECT_TRUE(ScriptPrintJobs.empty());
        return;
    }
    EXPECT_EQ(Prompt(), "Press SPACE bar to continue..");
    ASSERT_EQ(ScriptPrintJobs.size(), 1u);
    EXPECT_EQ(ScriptPrintJobs[0].Bytes, ReportText(SampleTotals()) + "\f");
}

INSTANTIATE_TEST_SUITE_P(Spaces, RefusedJob, testing::Values(0, 1, 2));

TEST(ReportOutput, ARefusedJobGivenUpWithEscBringsTheDialogBack) {
    TempDir dir;
    WriteSampleRegister(dir);
    ScriptRefusedJobs = 1;
    RunOutcome run = RunScript(TotalsTo("p") + "{Esc}");
    ASSERT_FALSE(run.Ended) << run.Message;
    EXPECT_TRUE(InDeviceField()) << Prompt();
    EXPECT_TRUE(ScriptPrintJobs.empty());
}

TEST(ReportOutput, PrinterTwoIsAskedAndPrintedOnItsOwnPort) {
    TempDir dir;
    WriteSampleRegister(dir);
    UserSettings s = DefaultSettings();
    s.PrinterNumber = 2;
    dir.Write("qmxUSERS.DTA", BytesOf(s));
    // Printer 1 is deliberately not ready. If its status were asked instead of printer 2's, the
    // run would stop at the printer question and no job would appear.
    ScriptPrinterStatus[1] = 0xD0;
    ScriptPrinterStatus[2] = PrinterReady;
    ASSERT_FALSE(RunScript(TotalsTo("p") + " ").Ended);
    ASSERT_EQ(ScriptPrintJobs.size(), 1u);
    EXPECT_EQ(ScriptPrintJobs[0].Port, 2);
    EXPECT_EQ(ScriptPrintJobs[0].Bytes, ReportText(SampleTotals()) + "\f");
}

TEST(ReportOutput, APrintedReportIsTheDiskReportWithFormFeedsBetweenAndAfterItsPages) {
    TempDir dir;
    std::vector<Definition> definitions;
    for (int i = 1; i <= 30; ++i)
        definitions.push_back({"F", "", "Definition " + std::to_string(i)});
    WriteReportData(dir, {}, definitions);
    // Short pages without a top margin give several page breaks from 30 definitions and make the
    // account name the first line of each page, which the cutting below relies on.
    WritePageLayout(dir, 20, 0, 2, 0);
    // Printed first; the dialog comes back on the device field, where "d" and F10 write
    // the same report to the disk.
    ASSERT_FALSE(RunScript(TotalsTo("p") + " d{F10} {Esc}").Ended);
    std::string disk = TextOf(dir.Read("REPORT.TXT"));
    ASSERT_EQ(ScriptPrintJobs.size(), 1u);
    // The disk file has no form feeds, so it gives the plain text from which the expected printer
    // bytes are built.
    EXPECT_EQ(disk.find('\f'), std::string::npos);
    // A form feed before every page but the first.
    std::string printed;
    const std::string title = "                                    Checking\r\n";
    int pages = 0;
    for (size_t at = 0, next; at < disk.size(); at = next) {
        // The search starts one character further on, otherwise it would find the title of the
        // current page again and never advance. After the last title the piece runs to the end of
        // the file.
        next = disk.find(title, at + 1);
        if (next == std::string::npos) next = disk.size();
        printed += (pages++ > 0 ? "\f" : "") + disk.substr(at, next - at);
    }
    // Fewer pages would leave the rule for form feeds between pages barely tested.
    EXPECT_GE(pages, 3);
    EXPECT_EQ(ScriptPrintJobs[0].Bytes, printed + "\f");
}

TEST(ReportPause, AKeyPausesAfterTheLineAndSpaceGoesOnToTheSameReport) {
    TempDir dir;
    WriteSampleRegister(dir);
    // In the totals report a check follows each category line. The second such line is Gasoline,
    // the 15th line of the report, so it stands on row 15 with row 16 still blank.
    PressKeyAtCheck(2);
    ASSERT_FALSE(RunScript(TotalsTo("s")).Ended);
    EXPECT_EQ(Prompt(), "Paused.. press SPACE to continue or Esc to abort");
    // The page header and two category lines (the first with its family block) so far.
    EXPECT_EQ(ScreenText(15, 1, 20), "       Gasoline     ");
    EXPECT_EQ(ScreenRow(16), std::string(80, ' '));
}

TEST(ReportPause, SpaceAtThePauseWritesTheWholeReport) {
    TempDir dir;
    WriteSampleRegister(dir);
    PressKeyAtCheck(1);
    // No report file exists yet, so the single space goes to the pause. The run then stops at the
    // closing prompt, and the file must be complete by that time.
    ASSERT_FALSE(RunScript(TotalsTo("d") + " ").Ended);
    EXPECT_EQ(Prompt(), "Press SPACE bar to continue..");
    EXPECT_EQ(TextOf(dir.Read("REPORT.TXT")), ReportText(SampleTotals()));
}

TEST(ReportPause, EscAtThePauseDropsTheDiskReportAndTheDialogComesBack) {
    TempDir dir;
    WriteSampleRegister(dir);
    dir.Write("REPORT.TXT", {'o', 'l', 'd'});
    PressKeyAtCheck(3);
    // The "y" agrees to the overwriting and Esc then stops the report after its third category
    // line. The old content must still be there, because an aborted disk report never takes its
    // place.
    ASSERT_FALSE(RunScript(TotalsTo("d") + "y{Esc}").Ended);
    EXPECT_TRUE(InDeviceField());
    EXPECT_EQ(TextOf(dir.Read("REPORT.TXT")), "old");
    EXPECT_EQ(StrayFiles(dir), std::vector<std::string>{});
}

TEST(ReportPause, EscAtThePausePrintsWhatWasWrittenWithoutTheEnd) {
    TempDir dir;
    WriteSampleRegister(dir);
    PressKeyAtCheck(1);
    ASSERT_FALSE(RunScript(TotalsTo("p") + "{Esc}").Ended);
    EXPECT_TRUE(InDeviceField());
    ASSERT_EQ(ScriptPrintJobs.size(), 1u);
    std::vector<std::string> sample = SampleTotals();
    // Paper cannot be taken back, so unlike the disk report the aborted one is still sent: nine
    // header lines and the Undefined line, ten in all, without the form feed that ends a whole
    // report.
    EXPECT_EQ(ScriptPrintJobs[0].Bytes,
              ReportText(std::vector<std::string>(sample.begin(), sample.begin() + 10)));
}

TEST(ReportPause, AnExtendedKeyGoesOnAndItsSecondHalfPausesAgain) {
    TempDir dir;
    WriteSampleRegister(dir);
    PressKeyAtCheck(1);
    // An extended key arrives as two codes. The first answers the pause and lets the report go on;
    // the second is still waiting at check 2, where KeyWaiting reports it, so the report stops
    // again after Gasoline.
    ASSERT_FALSE(RunScript(TotalsTo("s") + "{F1}").Ended);
    EXPECT_EQ(Prompt(), "Paused.. press SPACE to continue or Esc to abort");
    EXPECT_EQ(ScreenText(15, 1, 20), "       Gasoline     ");
}

TEST(ReportPause, TheDetailReportPausesBetweenRecordsWhilePrintingNothing) {
    TempDir dir;
    // The first definition has no entries: its pass prints nothing, yet the key pauses it.
    WriteReportData(dir,
                    {MakeEntry({.Item = "1001", .Date = "03-01-88", .Cents = 100, .Code = "B"}),
                     MakeEntry({.Item = "1002", .Date = "03-02-88", .Cents = 200, .Code = "B"})},
                    {{"A", "A", "First"}, {"B", "B", "Second"}});
    PressKeyAtCheck(2);
    ASSERT_FALSE(RunScript(ReportKeys("010188", "123188", "d", "s")).Ended);
    EXPECT_EQ(Prompt(), "Paused.. press SPACE to continue or Esc to abort");
    EXPECT_EQ(ScreenText(9, 1, 9), "    -----");
    EXPECT_EQ(ScreenRow(10), std::string(80, ' '));
}

TEST(ReportPause, EscAtADetailPauseBringsTheDialogBack) {
    TempDir dir;
    WriteReportData(dir,
                    {MakeEntry({.Item = "1001", .Date = "03-01-88", .Cents = 100, .Code = "A"})},
                    {{"A", "A", "First"}});
    PressKeyAtCheck(1);
    ASSERT_FALSE(RunScript(ReportKeys("010188", "123188", "d", "d") + "{Esc}").Ended);
    EXPECT_TRUE(InDeviceField());
    EXPECT_FALSE(dir.Exists("REPORT.TXT"));
}

// Three records give the pass of A (which lists record 2) checks 1-3 and the pass of B
// (records 1 and 3) checks 4-6; each check comes before its record is listed.
struct DetailCheckCase {
    const char* Name;
    int Check;      // the check at which a key is pressed, then Esc at the pause
    size_t Written; // the body lines printed by then
};

class DetailPauseChecks : public testing::TestWithParam<DetailCheckCase> {};

TEST_P(DetailPauseChecks, ComeAtEveryRecordOfEveryPass) {
    const DetailCheckCase& c = GetParam();
    const std::vector<std::string> header = {
        "",
        "",
        "",
        "                                    Checking",
        "",
        "                      Detail for 01-01-88 through 12-31-88           Page  1",
        "",
        "    Code  Item     Date     Description                            Amount  C",
        "    ----- -------- -------- ---------------------------------- ----------- -",
    };
    const std::vector<std::string> body = {
        "    A     1002     03-02-88 Two                                       2.00  ",
        "                                                               -----------",
        "                                              First  Deposits         0.00",
        "                                                     Expenses         2.00",
        "                                                          Net        2.00-",
        "                                                               ===========",
        "",
        "    B     1001     03-01-88 One                                       1.00  ",
        "    B     1003     03-03-88 Three                                     3.00  ",
        "                                                               -----------",
        "                                             Second  Deposits         0.00",
        "                                                     Expenses         4.00",
        "                                                          Net        4.00-",
        "                                                               ===========",
        "",
    };
    TempDir dir;
    WriteReportData(
        dir,
        {MakeEntry(
             {.Item = "1001", .Date = "03-01-88", .Description = "One", .Cents = 100, .Code = "B"}),
         MakeEntry(
             {.Item = "1002", .Date = "03-02-88", .Description = "Two", .Cents = 200, .Code = "A"}),
         MakeEntry({.Item = "1003",
                    .Date = "03-03-88",
                    .Description = "Three",
                    .Cents = 300,
                    .Code = "B"})},
        {{"B", "B", "Second"}, {"A", "A", "First"}});
    PressKeyAtCheck(c.Check);
    ASSERT_FALSE(RunScript(ReportKeys("010188", "123188", "d", "p") + "{Esc}").Ended);
    std::vector<std::string> written = header;
    written.insert(written.end(), body.begin(), body.begin() + std::ptrdiff_t(c.Written));
    bool whole = c.Written == body.size();
    ASSERT_EQ(ScriptPrintJobs.size(), 1u);
    EXPECT_EQ(ScriptPrintJobs[0].Bytes, ReportText(written) + (whole ? "\f" : ""));
}

INSTANTIATE_TEST_SUITE_P(ThreeRecords, DetailPauseChecks,
                         testing::Values(DetailCheckCase{"FirstRecordOfTheFirstPass", 1, 0},
                                         DetailCheckCase{"BeforeItsOnlyEntry", 2, 0},
                                         DetailCheckCase{"AfterItsOnlyEntry", 3, 1},
                                         DetailCheckCase{"FirstRecordOfTheSecondPass", 4, 7},
                                         DetailCheckCase{"BetweenItsEntries", 5, 8},
                                         DetailCheckCase{"BeforeItsLastEntry", 6, 8},
                                         DetailCheckCase{"NoSeventhCheck", 7, 15}),
                         [](const testing::TestParamInfo<DetailCheckCase>& info) {
                             return std::string(info.param.Name);
                         });

struct ClosingCase {
    const char* Name;
    const char* Key;
    bool Register; // the report screen left; else the dialog is back
};

class ReportClosingKey : public testing::TestWithParam<ClosingCase> {};

TEST_P(ReportClosingKey, DecidesWhetherTheDialogComesBack) {
    TempDir dir;
    WriteSampleRegister(dir);
    ASSERT_FALSE(RunScript(TotalsTo("s") + GetParam().Key).Ended);
    // The two states exclude each other, so both are checked: a run that stopped at some third
    // prompt would fail one of them.
    EXPECT_EQ(OnTheRegister(), GetParam().Register) << Prompt();
    EXPECT_EQ(InDeviceField(), !GetParam().Register) << Prompt();
}

// The key read last stays: Esc leaves; F10 ends on its scan code, which is not F10's
// editing code, so the dialog comes back.
INSTANTIATE_TEST_SUITE_P(Keys, ReportClosingKey,
                         testing::Values(ClosingCase{"Space", " ", false},
                                         ClosingCase{"Esc", "{Esc}", true},
                                         ClosingCase{"F10", "{F10}", false}),
                         [](const testing::TestParamInfo<ClosingCase>& info) {
                             return std::string(info.param.Name);
                         });
