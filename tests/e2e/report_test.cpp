// Reports in a real terminal: the totals on the screen as a console stream, written to
// a disk file, and printed through a private print service, byte for byte.
#include "e2e/print_service.h"
#include "e2e/tmux_harness.h"
#include "records/records.h"
#include "settings/settings.h"
#include "support/entry_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace {
// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// is complete before a session can open it.
void WriteFile(const std::string& path, const void* bytes, size_t size) {
    std::ofstream(path, std::ios::binary)
        .write(static_cast<const char*>(bytes), std::streamsize(size));
}

// A data directory with two definitions and three entries (one of them after 1988),
// with the page layout given.
void WriteData(const std::string& dir, int pageLength = 62, int topMargin = 3,
               int bottomMargin = 6) {
    UserSettings settings = DefaultSettings();
    settings.PageLength.Set(pageLength);
    settings.TopMargin.Set(topMargin);
    settings.BottomMargin.Set(bottomMargin);
    WriteFile(dir + "/qmxUSERS.DTA", &settings, sizeof settings);
    ExpenseDef defs[2] = {};
    defs[0].Definition.Set(" Undefined ");
    defs[1].Family.Set("HOME");
    defs[1].IdCode.Set("FOOD");
    defs[1].Definition.Set("Groceries");
    WriteFile(dir + "/qmxEXPEN.DTA", defs, sizeof defs);
    EntryRec entries[3] = {
        MakeEntry({.Item = "Deposit ", .Date = "06-01-88", .Cents = 150000}),
        MakeEntry({.Item = "1001", .Date = "03-03-88", .Cents = 4250, .Code = "FOOD"}),
        MakeEntry({.Item = "1002", .Date = "01-01-89", .Cents = 999, .Code = "FOOD"})};
    WriteFile(dir + "/qmxENTRY.DTA", entries, sizeof entries);
    AccountRec account{};
    account.AccountName.Set("Checking");
    account.Balance = ToReal6(150000 - 4250 - 999);
    WriteFile(dir + "/qmxACCTS.DTA", &account, sizeof account);
}

// A data directory whose detail report fills pages of 66 lines, more than a sheet holds
// at a text filter's usual spacing: 130 entries of one definition, no page margins.
void WriteLongPages(const std::string& dir) {
    WriteData(dir, 66, 0, 0);
    std::vector<EntryRec> entries;
    for (int i = 0; i < 130; ++i)
        entries.push_back(MakeEntry({.Item = std::to_string(1001 + i),
                                     .Date = "03-03-88",
                                     .Cents = double(100 + i),
                                     .Code = "FOOD"}));
    WriteFile(dir + "/qmxENTRY.DTA", entries.data(), entries.size() * sizeof(EntryRec));
}

// A data directory whose totals report fills pages of 62 lines wider than a line of A4
// holds at a text filter's usual spacing: the left margin of 20 that a predecessor's
// settings can hold, and 60 definitions.
void WriteWidePages(const std::string& dir) {
    WriteData(dir, 62, 3, 6);
    UserSettings settings = DefaultSettings();
    settings.PageLength.Set(62);
    settings.LeftMargin.Set(20);
    WriteFile(dir + "/qmxUSERS.DTA", &settings, sizeof settings);
    std::vector<ExpenseDef> defs(60);
    defs[0].Definition.Set(" Undefined ");
    for (size_t i = 1; i < defs.size(); ++i) {
        defs[i].Family.Set("HOME");
        defs[i].IdCode.Set(("C" + std::to_string(i)).c_str());
        defs[i].Definition.Set(("Definition " + std::to_string(i)).c_str());
    }
    WriteFile(dir + "/qmxEXPEN.DTA", defs.data(), defs.size() * sizeof(ExpenseDef));
}

// What pdfinfo tells of the PDF a driver queue's job holds, behind its PJL header.
struct PdfInfo {
    int Pages = -1;
    std::string PaperSize;
    std::string Said; // all of pdfinfo's output, for failure messages
};

PdfInfo ReadPdfInfo(const std::string& job, const std::string& dir) {
    PdfInfo info;
    size_t start = job.find("%PDF-");
    if (start == std::string::npos) return info;
    std::string path = dir + "/job.pdf";
    WriteFile(path, job.data() + start, job.size() - start);
    FILE* out = popen(("pdfinfo '" + path + "' 2>&1").c_str(), "r");
    if (out == nullptr) return info;
    char line[512];
    while (std::fgets(line, sizeof line, out) != nullptr) {
        info.Said += line;
        std::string text = line;
        if (text.rfind("Pages:", 0) == 0) info.Pages = std::stoi(text.substr(6));
        // "Page size:       595 x 842 pts (A4)"
        if (text.rfind("Page size:", 0) == 0 && text.find('(') != std::string::npos)
            info.PaperSize = text.substr(text.find('(') + 1, text.find(')') - text.find('(') - 1);
    }
    pclose(out);
    return info;
}

// The lines of each page of a disk report, whose pages start at the account's title.
std::vector<size_t> PageLines(const std::string& report, const std::string& title) {
    std::vector<size_t> pages;
    for (size_t at = report.find(title); at != std::string::npos;) {
        size_t next = report.find(title, at + 1);
        std::string page = report.substr(at, next == std::string::npos ? next : next - at);
        pages.push_back(size_t(std::count(page.begin(), page.end(), '\n')));
        at = next;
    }
    return pages;
}

// The lines carry no trailing blanks and no line ends: the screen test pads them to 80 cells, the
// file and printer tests add CR LF. The three empty lines at the top go with the default top
// margin of 3, so another layout needs other expectations.
const std::vector<std::string> Totals1988 = {
    "",
    "",
    "",
    "                                    Checking",
    "",
    "                      Totals for 01-01-88 through 12-31-88       Page  1",
    "",
    "       Category                       Deposits    -Expenses          Net",
    "       -----------------------------------------------------------------",
    "        Undefined                     1,500.00         0.00     1,500.00",
    "                                   -----------  -----------  -----------",
    "                                      1,500.00         0.00     1,500.00",
    "                                   -----------  -----------  -----------",
    "",
    "       Groceries                          0.00        42.50       42.50-",
    "                                   -----------  -----------  -----------",
    "                             HOME         0.00        42.50       42.50-",
    "                                   -----------  -----------  -----------",
    "",
    "       Unknown definitions                0.00         0.00         0.00",
    "",
    "                                   -----------  -----------  -----------",
    "                           Totals     1,500.00        42.50     1,457.50",
    "                                   ===========  ===========  ===========",
};

std::string Text(const std::vector<unsigned char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// qmx in the directory, on the register's new-entry line; with a print service, its
// libcups reaches that service and nothing of the machine's printing setup.
// libcups names user as the one who prints, when one is given.
std::vector<std::string> Qmx(const std::string& dir, const PrintService* printing = nullptr,
                             const std::string& user = "") {
    std::vector<std::string> program = {"env", "-u", "PRINTER", "-u", "LPDEST", "HOME=" + dir};
    program.push_back("CUPS_SERVER=" + (printing ? printing->Server() : dir + "/no-cups.sock"));
    if (!user.empty()) program.push_back("CUPS_USER=" + user);
    program.push_back(QMX_BINARY);
    return program;
}

// The helpers return void because gtest's ASSERT macros can only be used in such functions.
void StartOnTheRegister(TmuxSession& qmx) {
    ASSERT_TRUE(qmx.WaitForText("press SPACE bar")) << qmx.Screen();
    qmx.SendKeys(" ");
    ASSERT_TRUE(qmx.WaitForText("Check  Deposit  Service  Machine  Assign")) << qmx.Screen();
}

// F4, the 1988 range, the report's key (none: the totals), the device key and F10; waits for
// the closing prompt.
void RunReport(TmuxSession& qmx, const std::string& kindKey, const std::string& deviceKey) {
    qmx.SendKeys("{F4}");
    ASSERT_TRUE(qmx.WaitForText("Report starting date  MM-DD-YY")) << qmx.Screen();
    qmx.SendKeys("010188{Enter}123188{Enter}" + kindKey + "{Enter}" + deviceKey + "{F10}");
    ASSERT_TRUE(qmx.WaitForText("Press SPACE bar to continue..")) << qmx.Screen();
}

void RunTotals(TmuxSession& qmx, const std::string& deviceKey) {
    RunReport(qmx, "", deviceKey);
}

// Space at the report's end, Esc in the dialog, F10 on the register.
void Finish(TmuxSession& qmx) {
    // Each key waits for the screen it is meant for; sent together, a key could be taken by the
    // screen before. The exit code then shows that qmx left normally.
    qmx.SendKeys(" ");
    ASSERT_TRUE(qmx.WaitForText("press SPACE bar to change")) << qmx.Screen();
    qmx.SendKeys("{Esc}");
    ASSERT_TRUE(qmx.WaitForText("Check  Deposit  Service  Machine  Assign")) << qmx.Screen();
    qmx.SendKeys("{F10}");
    EXPECT_EQ(qmx.WaitForExit(), 0);
}
} // namespace

TEST(ReportSession, TotalsOnTheScreenScrollAsAConsoleStreamToTheClosingPrompt) {
    TempDir work;
    WriteData(work.Path);
    TmuxSession qmx{Qmx(work.Path), work.Path};
    StartOnTheRegister(qmx);
    RunTotals(qmx, "");
    // The 24 lines fill rows 1 to 24; the last line end scrolled the dialog away and
    // left the cursor on row 25, where the prompt stands.
    std::vector<std::string> rows = qmx.Capture();
    // Padding to the full 80 cells also catches remains of the dialog to the right of a short
    // line.
    for (size_t r = 0; r < 24; ++r)
        EXPECT_EQ(rows[r], Totals1988[r] + std::string(80 - Totals1988[r].size(), ' '))
            << "row " << r + 1;
    EXPECT_EQ(RowCells(rows[24], 25, 29), "Press SPACE bar to continue..");
    Finish(qmx);
}

TEST(ReportSession, TotalsToADiskFile) {
    TempDir work;
    WriteData(work.Path);
    TmuxSession qmx{Qmx(work.Path), work.Path};
    StartOnTheRegister(qmx);
    RunTotals(qmx, "d");
    std::string expected;
    for (const std::string& line : Totals1988)
        expected += line + "\r\n";
    // The file is read while qmx still stands at the closing prompt, so the report has to be on
    // disk by then. Unlike the printed copy, it ends without a form feed.
    EXPECT_EQ(Text(ReadFileBytes(work.Path + "/REPORT.TXT")), expected);
    Finish(qmx);
}

TEST(ReportSession, APrintedReportReachesThePrintServiceByteForByte) {
    PrintService printing;
    printing.AddQueue("lpt1");
    TempDir work;
    // A page of 20 lines with 2 kept free at the bottom has room for at most 18, and the report
    // without its top margin has 21, so it has to break.
    WriteData(work.Path, 20, 0, 2); // two pages
    TmuxSession qmx{Qmx(work.Path, &printing), work.Path};
    StartOnTheRegister(qmx);
    // The disk copy is made first because it serves as the reference for the printed one.
    RunTotals(qmx, "d");
    // The dialog comes back on the device field: the same report to the printer.
    qmx.SendKeys(" ");
    ASSERT_TRUE(qmx.WaitForText("press SPACE bar to change")) << qmx.Screen();
    qmx.SendKeys("p{F10}");
    ASSERT_TRUE(qmx.WaitForText("Press SPACE bar to continue..")) << qmx.Screen();
    ASSERT_TRUE(printing.WaitForJobs("lpt1", 1)) << "no job reached the printer";
    std::string disk = Text(ReadFileBytes(work.Path + "/REPORT.TXT"));
    const std::string title = "                                    Checking\r\n";
    // With no top margin the first title stands at offset 0; searching from 1 passes over it and
    // finds the one that opens page 2.
    size_t page2 = disk.find(title, 1);
    ASSERT_NE(page2, std::string::npos) << disk;
    // The file has no form feeds, the printer gets one after each page: page 1, \f, page 2, \f.
    EXPECT_EQ(printing.Jobs("lpt1")[0], disk.substr(0, page2) + "\f" + disk.substr(page2) + "\f");
    Finish(qmx);
    // Counted again after the exit, since leaving qmx must not send a second job.
    EXPECT_EQ(printing.Jobs("lpt1").size(), 1u);
}

TEST(ReportSession, ADriverQueueGetsAPdfOfOneSheetPerReportPageOnLetterAndA4) {
    PrintService printing;
    printing.AddPdfQueue("lpt1");
    TempDir work;
    WriteLongPages(work.Path);
    TmuxSession qmx{Qmx(work.Path, &printing), work.Path};
    StartOnTheRegister(qmx);
    // The detail report to the disk first, for its pages.
    ASSERT_NO_FATAL_FAILURE(RunReport(qmx, "d", "d"));
    std::string disk = Text(ReadFileBytes(work.Path + "/REPORT.TXT"));
    std::vector<size_t> pages = PageLines(disk, "                                    Checking\r\n");
    ASSERT_EQ(pages.size(), 3u) << disk;
    ASSERT_EQ(pages[0], 66u) << disk;
    // Then the same report on the printer, once on each paper.
    const char* papers[] = {"Letter", "A4"};
    for (size_t job = 0; job < std::size(papers); ++job) {
        printing.SetPaper("lpt1", papers[job]);
        qmx.SendKeys(" ");
        ASSERT_TRUE(qmx.WaitForText("press SPACE bar to change")) << qmx.Screen();
        qmx.SendKeys("p{F10}");
        ASSERT_TRUE(qmx.WaitForText("Press SPACE bar to continue..")) << qmx.Screen();
        ASSERT_TRUE(printing.WaitForJobs("lpt1", job + 1)) << "no job reached the printer";
        std::string kept = printing.Jobs("lpt1")[job];
        ASSERT_NE(kept.find("%PDF-"), std::string::npos) << kept.substr(0, 200);
        PdfInfo pdf = ReadPdfInfo(kept, work.Path);
        EXPECT_EQ(pdf.Pages, int(pages.size())) << papers[job] << ": " << pdf.Said;
        EXPECT_EQ(pdf.PaperSize, job == 0 ? "letter" : "A4") << pdf.Said;
    }
    Finish(qmx);
}

// Lines of 85 characters wrap on A4 at the filter's 10 characters per inch, and a wrapped
// page spills onto a second sheet: the job asks for the spacing its widest line needs.
TEST(ReportSession, ADriverQueueFitsTheWidestLineOntoA4) {
    PrintService printing;
    printing.AddPdfQueue("lpt1");
    printing.SetPaper("lpt1", "A4");
    TempDir work;
    WriteWidePages(work.Path);
    TmuxSession qmx{Qmx(work.Path, &printing), work.Path};
    StartOnTheRegister(qmx);
    ASSERT_NO_FATAL_FAILURE(RunTotals(qmx, "d"));
    std::string disk = Text(ReadFileBytes(work.Path + "/REPORT.TXT"));
    std::vector<size_t> pages = PageLines(disk, "                                    Checking\r\n");
    ASSERT_GE(pages.size(), 2u) << disk;
    ASSERT_NE(disk.find(std::string(20, ' ') + "-----"), std::string::npos) << disk;
    qmx.SendKeys(" ");
    ASSERT_TRUE(qmx.WaitForText("press SPACE bar to change")) << qmx.Screen();
    qmx.SendKeys("p{F10}");
    ASSERT_TRUE(qmx.WaitForText("Press SPACE bar to continue..")) << qmx.Screen();
    ASSERT_TRUE(printing.WaitForJobs("lpt1", 1)) << "no job reached the printer";
    PdfInfo pdf = ReadPdfInfo(printing.Jobs("lpt1")[0], work.Path);
    EXPECT_EQ(pdf.PaperSize, "A4") << pdf.Said;
    EXPECT_EQ(pdf.Pages, int(pages.size())) << pdf.Said;
    Finish(qmx);
}

TEST(ReportSession, ARawQueueGetsCodePage437NotUtf8) {
    PrintService printing;
    printing.AddQueue("lpt1");
    TempDir work;
    WriteData(work.Path);
    AccountRec account{};
    account.AccountName.Set("Caf\x82 fund"); // é
    account.Balance = ToReal6(150000 - 4250 - 999);
    WriteFile(work.Path + "/qmxACCTS.DTA", &account, sizeof account);
    TmuxSession qmx{Qmx(work.Path, &printing), work.Path};
    StartOnTheRegister(qmx);
    RunTotals(qmx, "p");
    ASSERT_TRUE(printing.WaitForJobs("lpt1", 1)) << "no job reached the printer";
    EXPECT_NE(printing.Jobs("lpt1")[0].find("   Caf\x82 fund\r\n"), std::string::npos)
        << printing.Jobs("lpt1")[0];
    Finish(qmx);
}

namespace {
// The totals of 1988 printed as user on lpt1, which takes no job at first: the question of a
// printer that is not ready stays through a Space while it does not, and after letIn the job
// arrives whole after the next Space.
void PrintedOnceTheQueueTakesIt(PrintService& printing, const std::string& user,
                                const std::function<void()>& letIn) {
    TempDir work;
    WriteData(work.Path);
    TmuxSession qmx{Qmx(work.Path, &printing, user), work.Path};
    StartOnTheRegister(qmx);
    qmx.SendKeys("{F4}");
    ASSERT_TRUE(qmx.WaitForText("Report starting date  MM-DD-YY")) << qmx.Screen();
    qmx.SendKeys("010188{Enter}123188{Enter}{Enter}p{F10}");
    const std::string notReady = "Printer not ready. SPACE when ready or Esc to abort";
    ASSERT_TRUE(qmx.WaitForText(notReady)) << qmx.Screen();
    qmx.SendKeys(" ");
    ASSERT_FALSE(qmx.WaitForText("Press SPACE bar to continue..", 1s)) << qmx.Screen();
    ASSERT_TRUE(qmx.WaitForText(notReady)) << qmx.Screen();
    EXPECT_TRUE(printing.Jobs("lpt1").empty());
    letIn();
    qmx.SendKeys(" ");
    ASSERT_TRUE(qmx.WaitForText("Press SPACE bar to continue..")) << qmx.Screen();
    ASSERT_TRUE(printing.WaitForJobs("lpt1", 1)) << "no job reached the printer";
    std::string expected;
    for (const std::string& line : Totals1988)
        expected += line + "\r\n";
    EXPECT_EQ(printing.Jobs("lpt1")[0], expected + "\f");
    Finish(qmx);
}
} // namespace

// A stopped queue is not ready: the report does not start until it is enabled.
TEST(ReportSession, AStoppedQueueIsNotReadyUntilItIsEnabled) {
    PrintService printing;
    printing.AddQueue("lpt1");
    printing.Disable("lpt1");
    PrintedOnceTheQueueTakesIt(printing, "", [&] { printing.Enable("lpt1"); });
}

// A queue that is ready but refuses the finished report's job, as one that does not let the
// user print does: the job is offered again, and taken once the queue lets the user in.
TEST(ReportSession, ARefusedJobIsTakenAfterSpace) {
    PrintService printing;
    printing.AddQueue("lpt1");
    printing.RefuseUser("lpt1", "ann");
    PrintedOnceTheQueueTakesIt(printing, "ann", [&] { printing.AllowUsers("lpt1"); });
}

TEST(ReportSession, PortOnePrintsOnTheDefaultQueueWhenThereIsNoLpt1) {
    PrintService printing;
    // This queue is the default one, and no lpt1 exists beside it.
    printing.AddQueue("office", true);
    TempDir work;
    WriteData(work.Path);
    TmuxSession qmx{Qmx(work.Path, &printing), work.Path};
    StartOnTheRegister(qmx);
    RunTotals(qmx, "p");
    ASSERT_TRUE(printing.WaitForJobs("office", 1)) << "no job reached the default queue";
    // The job opens with the report's own empty top lines, with nothing sent ahead of them: one
    // whole CR LF and the start of the next.
    EXPECT_EQ(printing.Jobs("office")[0].substr(0, 3), "\r\n\r");
    EXPECT_EQ(printing.Jobs("office")[0].back(), '\f');
    Finish(qmx);
}
