// The detail report written to disk: a whole report for a small register, and where
// its pages break.
#include "reports/report_files.h"

#include <gtest/gtest.h>

namespace {
// Runs one detail report over 01-01-88 through 12-31-88, sends it to disk and hands back the text
// of REPORT.TXT. The register and the definitions must already be in dir, so callers use
// WriteReportData first. An entry dated 01-01-89 lies one day past the end of the range.
std::string DetailOf1988(const TempDir& dir) {
    // The two d answers pick the detail report and the disk. The space and Esc are typed after the
    // report has been started, and no F10 follows them to end the program.
    RunOutcome run = RunScript(ReportKeys("010188", "123188", "d", "d") + " {Esc}");
    // The script is meant to run out of keys while the program is still running; Ended would be
    // true if the run had stopped, for instance with a run-time error. This is EXPECT and not
    // ASSERT because a fatal GoogleTest assertion returns without a value, which a function
    // returning a string cannot do.
    EXPECT_FALSE(run.Ended);
    return TextOf(dir.Read("REPORT.TXT"));
}
} // namespace

// Compares the complete file, so a change in spacing, in the order of the blocks or in which
// entries are chosen fails here. An entry is listed under a definition when their codes match, and
// the entries inside a block keep the order in which they were written.
TEST(DetailReport, ListsEachDefinitionsEntriesInFileOrderWithTheirBlock) {
    TempDir dir;
    // Three entries must not show up at all: *1002 is deleted, 1005 is dated in the next year, and
    // 1003 carries XYZ, which no definition has. The last is not gathered under Undefined either;
    // that block takes the Paycheck entry, whose code is left blank. GAS is defined twice on
    // purpose, and TIRE has no entries, so it prints nothing.
    WriteReportData(dir,
                    {
                        MakeEntry({.Item = "1001",
                                   .Date = "02-01-88",
                                   .Description = "Shell station",
                                   .Cents = 2500,
                                   .Code = "GAS",
                                   .Cleared = ClearedMark}),
                        MakeEntry({.Item = "Deposit ",
                                   .Date = "02-15-88",
                                   .Description = "Paycheck",
                                   .Cents = 150000}),
                        MakeEntry({.Item = "*1002",
                                   .Date = "03-01-88",
                                   .Description = "Deleted one",
                                   .Cents = 1000,
                                   .Code = "GAS"}),
                        MakeEntry({.Item = "Assign  ",
                                   .Date = "03-05-88",
                                   .Description = "Set aside",
                                   .Cents = 5000,
                                   .Code = "FOOD",
                                   .Cleared = 0}),
                        MakeEntry({.Item = "1003",
                                   .Date = "04-01-88",
                                   .Description = "No such code",
                                   .Cents = 700,
                                   .Code = "XYZ"}),
                        MakeEntry({.Item = "1004",
                                   .Date = "05-01-88",
                                   .Description = "Thirty-five characters of text here",
                                   .Cents = 123456,
                                   .Code = "FOOD"}),
                        MakeEntry({.Item = "1005",
                                   .Date = "01-01-89",
                                   .Description = "Next year",
                                   .Cents = 999,
                                   .Code = "GAS"}),
                        MakeEntry({.Item = "Deposit ",
                                   .Date = "06-01-88",
                                   .Description = "Refund",
                                   .Cents = 300,
                                   .Code = "GAS"}),
                        MakeEntry({.Item = "1006",
                                   .Date = "07-01-88",
                                   .Description = "Free sample",
                                   .Cents = 0,
                                   .Code = "FOOD"}),
                        MakeEntry({.Item = "1007",
                                   .Date = "09-01-88",
                                   .Description = "Nothing",
                                   .Cents = 0,
                                   .Code = "GIFT"}),
                    },
                    {Undefined,
                     {"HOME", "FOOD", "Groceries"},
                     {"AUTO", "GAS", "Gasoline"},
                     {"AUTO", "GAS", "Fuel (dup)"},
                     {"AUTO", "TIRE", "Tires"},
                     {"HOME", "GIFT", "Gifts"}});
    // An Assign entry counts as an expense: its 50.00 and the 1,234.56 of entry 1004 make the
    // 1,284.56 under Groceries.
    std::string clearedZero =
        "    FOOD  Assign   03-05-88 Set aside                                50.00 ";
    // A Cleared value of 0 reaches the file as a zero byte in the C column, not as a space. It has
    // to be appended as a character, since a string built from a plain literal would stop at the
    // zero and lose it.
    clearedZero += '\0';
    // The blocks do not follow the list of definitions above: Fuel (dup) comes before Gasoline,
    // and GIFT before FOOD, as they would when ordered by group and then by description. Both GAS
    // blocks repeat the same two entries, 3.00 in and 25.00 out, for a net of 22.00 with the minus
    // sign at the end. GIFT has just one entry of 0.00, so its line is printed without totals or a
    // blank line after it, while the zero entry 1006 sits in a block that does have totals.
    EXPECT_EQ(DetailOf1988(dir),
              ReportText({
                  "",
                  "",
                  "",
                  "                                    Checking",
                  "",
                  "                      Detail for 01-01-88 through 12-31-88           Page  1",
                  "",
                  "    Code  Item     Date     Description                            Amount  C",
                  "    ----- -------- -------- ---------------------------------- ----------- -",
                  "          Deposit  02-15-88 Paycheck                              1,500.00  ",
                  "                                                               -----------",
                  "                                         Undefined   Deposits     1,500.00",
                  "                                                     Expenses         0.00",
                  "                                                          Net     1,500.00",
                  "                                                               ===========",
                  "",
                  "    GAS   1001     02-01-88 Shell station                            25.00 c",
                  "    GAS   Deposit  06-01-88 Refund                                    3.00  ",
                  "                                                               -----------",
                  "                                         Fuel (dup)  Deposits         3.00",
                  "                                                     Expenses        25.00",
                  "                                                          Net       22.00-",
                  "                                                               ===========",
                  "",
                  "    GAS   1001     02-01-88 Shell station                            25.00 c",
                  "    GAS   Deposit  06-01-88 Refund                                    3.00  ",
                  "                                                               -----------",
                  "                                           Gasoline  Deposits         3.00",
                  "                                                     Expenses        25.00",
                  "                                                          Net       22.00-",
                  "                                                               ===========",
                  "",
                  "    GIFT  1007     09-01-88 Nothing                                   0.00  ",
                  clearedZero,
                  "    FOOD  1004     05-01-88 Thirty-five characters of text here   1,234.56  ",
                  "    FOOD  1006     07-01-88 Free sample                               0.00  ",
                  "                                                               -----------",
                  "                                          Groceries  Deposits         0.00",
                  "                                                     Expenses     1,284.56",
                  "                                                          Net    1,284.56-",
                  "                                                               ===========",
                  "",
              }));
}

// With the page layout 62 / 3 / 6 a page header leaves the line count at 15: a page
// holds 47 entry lines, and a definition block starting at 55 or more goes to a new
// page first.
struct DetailPageCase {
    const char* Name;
    int Entries;               // of the one definition
    // An empty string also switches the test to its one-page check, so a case with two pages needs
    // the real line here.
    const char* BeforePageTwo; // the line before page 2's top margin; "" for one page
    // Not looked at when BeforePageTwo is empty.
    const char* AfterHeader;   // the first line after page 2's header
};

class DetailPages : public testing::TestWithParam<DetailPageCase> {};

// Fills one definition with a chosen number of entries and looks only at the lines around the page
// 2 header. That is enough to tell whether the break came before an entry, before the totals or
// not at all.
TEST_P(DetailPages, BreakWhereTheLineCountSays) {
    const DetailPageCase& c = GetParam();
    TempDir dir;
    std::vector<EntryRec> entries;
    for (int i = 1; i <= c.Entries; ++i) {
        // Numbers below ten get a leading zero, so entry 7 reads "Entry 07" and the expected lines
        // can name an entry by its two digits.
        std::string text = (i < 10 ? "Entry 0" : "Entry ") + std::to_string(i);
        entries.push_back(MakeEntry(
            {.Item = "1001", .Date = "03-01-88", .Description = text, .Cents = 100, .Code = "X"}));
    }
    // With a single definition that matches every entry, the entry lines start right after the
    // page 1 header and nothing but their number moves the line count before the totals.
    WriteReportData(dir, entries, {{"F", "X", "Extras"}});
    std::vector<std::string> lines = LinesOf(DetailOf1988(dir));
    // Zero stands for "no page 2". It cannot be mistaken for a real position, because the page 1
    // header comes first in the file.
    size_t page2 = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("Page  2") != std::string::npos) page2 = i;
    // The one-page case ends here; the index arithmetic below would have no page 2 header to start
    // from.
    if (*c.BeforePageTwo == 0) {
        EXPECT_EQ(page2, 0u) << "a second page";
        return;
    }
    // The indexes are unsigned, so page2 - 6 would wrap round to a huge number if the header were
    // missing. The fatal assertion leaves the test before that can happen.
    ASSERT_GE(page2, 6u) << "no second page";
    // The "Page  2" line is the sixth of its page, after three blank lines, the account name and
    // another blank line. Six lines back is therefore the last line of page 1.
    EXPECT_EQ(lines[page2 - 6], c.BeforePageTwo);
    // Joining the four lines checks in one step that each is empty: the three of the top margin
    // and the one above the "Page  2" line. The line at page2 - 2 is left out because it holds the
    // account name.
    EXPECT_EQ(lines[page2 - 5] + lines[page2 - 4] + lines[page2 - 3] + lines[page2 - 1], "");
    // After the "Page  2" line come a blank line, the column titles and the dashes, so the first
    // line of the body is four further on.
    EXPECT_EQ(lines[page2 + 4], c.AfterHeader);
}

// Each case sits on an edge of the count. With 39 entries it stands at 15 + 39 = 54 and the totals
// still fit on page 1. One more entry makes it 55, so entry 40 ends page 1 and the rule above the
// totals opens page 2. With 48 entries the count reaches 15 + 47 = 62 after entry 47, and entry 48
// is the first to move over.
INSTANTIATE_TEST_SUITE_P(
    PageLength62, DetailPages,
    testing::Values(
        DetailPageCase{"ABlockAtFiftyFourStaysOnThePage", 39, "", ""},
        DetailPageCase{
            "ABlockAtFiftyFiveStartsAPage", 40,
            "    X     1001     03-01-88 Entry 40                                  1.00  ",
            "                                                               -----------"},
        DetailPageCase{
            "TheFortySeventhEntryEndsThePage", 48,
            "    X     1001     03-01-88 Entry 47                                  1.00  ",
            "    X     1001     03-01-88 Entry 48                                  1.00  "}),
    [](const testing::TestParamInfo<DetailPageCase>& info) {
        // The name becomes part of the test's name, so it must be unique within the suite and hold
        // only letters, digits and underscores.
        return std::string(info.param.Name);
    });

// Years 00-68 are 2000-2068 and 69-99 are 1969-1999, so a range may run across a new
// year and across 1999 and 2000.
struct RangeCase {
    const char* Name;
    const char* Start; // as typed, six digits
    const char* End;
    // The whole expected file, line by line, header included.
    std::vector<std::string> Report;
};

class DetailRanges : public testing::TestWithParam<RangeCase> {};

// Every case runs over the same ten entries, so the two dates typed are all that decides what is
// listed.
TEST_P(DetailRanges, TakeTheEntriesBetweenTheDates) {
    TempDir dir;
    // For each range there is an entry just before it, two inside and one just after: 11-30-88 and
    // 02-01-89 surround the first, 11-30-99 and 02-01-00 the second. The entries of 2068 and 1969
    // are the two ends of the century rule and belong in neither report.
    WriteReportData(dir,
                    {
                        MakeEntry({.Item = "1001",
                                   .Date = "11-30-88",
                                   .Description = "November 88",
                                   .Cents = 100,
                                   .Code = "R"}),
                        MakeEntry({.Item = "1002",
                                   .Date = "12-15-88",
                                   .Description = "December 88",
                                   .Cents = 200,
                                   .Code = "R"}),
                        MakeEntry({.Item = "1003",
                                   .Date = "01-15-89",
                                   .Description = "January 89",
                                   .Cents = 300,
                                   .Code = "R"}),
                        MakeEntry({.Item = "1004",
                                   .Date = "02-01-89",
                                   .Description = "February 89",
                                   .Cents = 400,
                                   .Code = "R"}),
                        MakeEntry({.Item = "1005",
                                   .Date = "11-30-99",
                                   .Description = "November 99",
                                   .Cents = 500,
                                   .Code = "R"}),
                        MakeEntry({.Item = "1006",
                                   .Date = "12-15-99",
                                   .Description = "December 99",
                                   .Cents = 600,
                                   .Code = "R"}),
                        MakeEntry({.Item = "1007",
                                   .Date = "01-15-00",
                                   .Description = "January 00",
                                   .Cents = 700,
                                   .Code = "R"}),
                        MakeEntry({.Item = "1008",
                                   .Date = "02-01-00",
                                   .Description = "February 00",
                                   .Cents = 800,
                                   .Code = "R"}),
                        MakeEntry({.Item = "1009",
                                   .Date = "12-31-68",
                                   .Description = "Year 2068",
                                   .Cents = 900,
                                   .Code = "R"}),
                        MakeEntry({.Item = "1010",
                                   .Date = "01-01-69",
                                   .Description = "Year 1969",
                                   .Cents = 1000,
                                   .Code = "R"}),
                    },
                    {{"F", "R", "Range"}});
    // Fatal, so that the file is not compared after a run that stopped early.
    ASSERT_FALSE(RunScript(ReportKeys(GetParam().Start, GetParam().End, "d", "d") + " ").Ended);
    EXPECT_EQ(TextOf(dir.Read("REPORT.TXT")), ReportText(GetParam().Report));
}

// Both ranges start in December and end in January, so comparing month before year would find the
// start later than the end and list nothing. In the second one the two-digit years also run
// backwards, 99 to 00, and it works only when they are read as 1999 and 2000. It then takes 1006
// and 1007, whose 6.00 and 7.00 give expenses of 13.00.
INSTANTIATE_TEST_SUITE_P(
    Years, DetailRanges,
    testing::Values(
        RangeCase{
            "AcrossANewYear",
            "120188",
            "013189",
            {
                "",
                "",
                "",
                "                                    Checking",
                "",
                "                      Detail for 12-01-88 through 01-31-89           Page  1",
                "",
                "    Code  Item     Date     Description                            Amount  C",
                "    ----- -------- -------- ---------------------------------- ----------- -",
                "    R     1002     12-15-88 December 88                               2.00  ",
                "    R     1003     01-15-89 January 89                                3.00  ",
                "                                                               -----------",
                "                                              Range  Deposits         0.00",
                "                                                     Expenses         5.00",
                "                                                          Net        5.00-",
                "                                                               ===========",
                "",
            }},
        RangeCase{
            "Across1999And2000",
            "120199",
            "013100",
            {
                "",
                "",
                "",
                "                                    Checking",
                "",
                "                      Detail for 12-01-99 through 01-31-00           Page  1",
                "",
                "    Code  Item     Date     Description                            Amount  C",
                "    ----- -------- -------- ---------------------------------- ----------- -",
                "    R     1006     12-15-99 December 99                               6.00  ",
                "    R     1007     01-15-00 January 00                                7.00  ",
                "                                                               -----------",
                "                                              Range  Deposits         0.00",
                "                                                     Expenses        13.00",
                "                                                          Net       13.00-",
                "                                                               ===========",
                "",
            }}),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.Name); });
