// The totals report written to disk: whole reports for small registers, where its pages
// break, and the definition it leaves current.
#include "categories/expense_file.h"
#include "reports/report_files.h"

#include <gtest/gtest.h>

namespace {
// The report of a 1988 range from the register, answered with Space at its end and
// Esc in the dialog that comes back.
std::string TotalsOf1988(const TempDir& dir) {
    // The dates are typed as six digits, month, day and two-digit year, without separators: 010188
    // comes out as 01-01-88 in the report's title line.
    RunOutcome run = RunScript(ReportKeys("010188", "123188", "t", "d") + " {Esc}");
    // An EXPECT, not an ASSERT: ASSERT_FALSE returns without a value on failure, which does not
    // compile in a function that returns a string. If this check fails, the file is therefore
    // still read and compared.
    EXPECT_FALSE(run.Ended);
    return TextOf(dir.Read("REPORT.TXT"));
}
} // namespace

// The expected text comes from SampleTotals, so it has to match the register that
// WriteSampleRegister stores. A change to either helper needs the same change in the other.
TEST(TotalsReport, SumsTheRangeByDefinitionFamilyAndUnknownCode) {
    TempDir dir;
    WriteSampleRegister(dir);
    EXPECT_EQ(TotalsOf1988(dir), ReportText(SampleTotals()));
}

// The three pages carry 11 category lines, then 7, then the blocks that remain. The first break
// comes from a full page in the middle of a family, the second from a subtotal that no longer fits
// although category lines still would.
TEST(TotalsReport, SmallPagesWithoutMarginsBreakAfterLinesAndBeforeASubtotal) {
    TempDir dir;
    std::vector<Definition> definitions;
    // Eighteen definitions are 11 for page 1 and 7 for page 2. Changing the number moves the
    // second break.
    for (int i = 1; i <= 18; ++i) {
        // Pads to two digits, so 3 gives code C03 and text "Item 03".
        std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        definitions.push_back({"ONE", "C" + number, "Item " + number});
    }
    // The change of family from ONE to TWO is what makes the report print the subtotal of ONE
    // before this line.
    definitions.push_back({"TWO", "L1", "Last"});
    // An entry whose item is "Deposit " lands in the Deposits column, and the numbered ones land
    // under -Expenses. Net is deposits less expenses, with a trailing minus when negative: 0.00 -
    // 12.34 prints as 12.34-, and the totals are 500.00 - 22.33 = 477.67.
    WriteReportData(
        dir,
        {MakeEntry({.Item = "1001", .Date = "03-01-88", .Cents = 1234, .Code = "C01"}),
         MakeEntry({.Item = "Deposit ", .Date = "03-02-88", .Cents = 50000, .Code = "C18"}),
         MakeEntry({.Item = "1002", .Date = "03-03-88", .Cents = 999, .Code = "L1"})},
        definitions);
    // With 11 lines filling a page of 20, the count after the header is 9. The limits 58 and 57
    // for length 62 lie 4 and 5 below it, so here they are 16 and 15. On page 2, 9 + 7 = 16 moves
    // the subtotal of ONE. On page 3, four lines of subtotal and one category give 9 + 4 + 1 = 14,
    // so the closing still fits.
    WritePageLayout(dir, 20, 0, 2, 0);
    WriteAccountName(dir, "Household");
    EXPECT_EQ(TotalsOf1988(dir),
              ReportText({
                  "                                   Household",
                  "",
                  "                      Totals for 01-01-88 through 12-31-88       Page  1",
                  "",
                  " Category                       Deposits    -Expenses          Net",
                  " -----------------------------------------------------------------",
                  " Item 01                            0.00        12.34       12.34-",
                  " Item 02                            0.00         0.00         0.00",
                  " Item 03                            0.00         0.00         0.00",
                  " Item 04                            0.00         0.00         0.00",
                  " Item 05                            0.00         0.00         0.00",
                  " Item 06                            0.00         0.00         0.00",
                  " Item 07                            0.00         0.00         0.00",
                  " Item 08                            0.00         0.00         0.00",
                  " Item 09                            0.00         0.00         0.00",
                  " Item 10                            0.00         0.00         0.00",
                  " Item 11                            0.00         0.00         0.00",
                  "                                   Household",
                  "",
                  "                      Totals for 01-01-88 through 12-31-88       Page  2",
                  "",
                  " Category                       Deposits    -Expenses          Net",
                  " -----------------------------------------------------------------",
                  " Item 12                            0.00         0.00         0.00",
                  " Item 13                            0.00         0.00         0.00",
                  " Item 14                            0.00         0.00         0.00",
                  " Item 15                            0.00         0.00         0.00",
                  " Item 16                            0.00         0.00         0.00",
                  " Item 17                            0.00         0.00         0.00",
                  " Item 18                          500.00         0.00       500.00",
                  "                                   Household",
                  "",
                  "                      Totals for 01-01-88 through 12-31-88       Page  3",
                  "",
                  " Category                       Deposits    -Expenses          Net",
                  " -----------------------------------------------------------------",
                  "                             -----------  -----------  -----------",
                  "                        ONE       500.00        12.34       487.66",
                  "                             -----------  -----------  -----------",
                  "",
                  " Last                               0.00         9.99        9.99-",
                  "                             -----------  -----------  -----------",
                  "                        TWO         0.00         9.99        9.99-",
                  "                             -----------  -----------  -----------",
                  "",
                  " Unknown definitions                0.00         0.00         0.00",
                  "",
                  "                             -----------  -----------  -----------",
                  "                     Totals       500.00        22.33       477.67",
                  "                             ===========  ===========  ===========",
              }));
}

// The expected text differs from what other orders would leave: Gasoline belongs to the first
// entry and is also the last row of the table, and Repairs would mean that the entry out of the
// range or the deleted one had been looked up.
TEST(TotalsReport, LeavesTheLastDefinitionFoundAsTheCurrentOne) {
    TempDir dir;
    // After the last entry counted with a known code come one with an unknown code,
    // one out of the range and a deleted one, which look nothing up.
    WriteReportData(dir,
                    {MakeEntry({.Item = "1001", .Date = "03-01-88", .Cents = 100, .Code = "GAS"}),
                     MakeEntry({.Item = "1002", .Date = "03-02-88", .Cents = 200, .Code = "FOOD"}),
                     MakeEntry({.Item = "1003", .Date = "03-03-88", .Cents = 300, .Code = "XYZ"}),
                     MakeEntry({.Item = "1004", .Date = "03-04-89", .Cents = 400, .Code = "REP"}),
                     MakeEntry({.Item = "*1005", .Date = "03-05-88", .Cents = 500, .Code = "REP"})},
                    {Undefined,
                     {"HOME", "FOOD", "Groceries"},
                     {"AUTO", "REP", "Repairs"},
                     {"AUTO", "GAS", "Gasoline"}});
    // Stops the test on failure, because the next line reads global state that means something
    // only after this run.
    ASSERT_FALSE(RunScript(ReportKeys("010188", "123188", "t", "d")).Ended);
    EXPECT_EQ(CurrentExpense.Definition.Text(), "Groceries");
}

// With no definitions there is no family name to print, yet the subtotal block appears with a
// blank name and zeros. The deposit has no code, so its 20.00 is counted under unknown definitions
// and still reaches the totals.
TEST(TotalsReport, AnEmptyDefinitionTableStillEndsWithAFamilyBlock) {
    TempDir dir;
    WriteReportData(dir, {MakeEntry({.Item = "Deposit ", .Date = "05-05-88", .Cents = 2000})}, {});
    EXPECT_EQ(TotalsOf1988(dir),
              ReportText({
                  "",
                  "",
                  "",
                  "                                    Checking",
                  "",
                  "                      Totals for 01-01-88 through 12-31-88       Page  1",
                  "",
                  "       Category                       Deposits    -Expenses          Net",
                  "       -----------------------------------------------------------------",
                  "                                   -----------  -----------  -----------",
                  "                                          0.00         0.00         0.00",
                  "                                   -----------  -----------  -----------",
                  "",
                  "       Unknown definitions               20.00         0.00        20.00",
                  "",
                  "                                   -----------  -----------  -----------",
                  "                           Totals        20.00         0.00        20.00",
                  "                                   ===========  ===========  ===========",
              }));
}

// With the page layout 62 / 3 / 6 a page header leaves the line count at 16: a page
// holds 46 category lines, a subtotal block starting at 58 or more and the closing
// lines starting at 57 or more go to a new page first.
struct PageCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits or underscores.
    const char* Name;
    // At most two families make sense here: the test names the first A and every later one B, so a
    // third would run on into the second.
    std::vector<int> Families; // definitions per family, in order
    const char* BeforePageTwo; // the line before page 2's top margin; "" for one page
    const char* AfterHeader;   // the first line after page 2's header
};

class TotalsPages : public testing::TestWithParam<PageCase> {};

// The register is left empty, so every amount is zero and only the number of definitions and
// families decides where the pages break.
TEST_P(TotalsPages, BreakWhereTheLineCountSays) {
    const PageCase& c = GetParam();
    TempDir dir;
    std::vector<Definition> definitions;
    for (size_t f = 0; f < c.Families.size(); ++f)
        for (int i = 1; i <= c.Families[f]; ++i) {
            // Gives texts of equal width, such as "A def 07" or "B def 01", for up to 99
            // definitions in a family.
            std::string text =
                std::string(1, char('A' + f)) + (i < 10 ? " def 0" : " def ") + std::to_string(i);
            definitions.push_back({f == 0 ? "A" : "B", "", text});
        }
    WriteReportData(dir, {}, definitions);
    std::vector<std::string> lines = LinesOf(TotalsOf1988(dir));
    // Zero doubles as "not found", since the title with the page number is never the first line of
    // a report.
    size_t page2 = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("Page  2") != std::string::npos) page2 = i;
    // Returns before the indexing below, which needs a second page. AfterHeader is not looked at
    // in this case.
    if (*c.BeforePageTwo == 0) {
        EXPECT_EQ(page2, 0u) << "a second page";
        return;
    }
    // Must be an ASSERT: page2 is unsigned, so page2 - 6 would wrap to a huge index when no second
    // page was found.
    ASSERT_GE(page2, 6u) << "no second page";
    // Three empty lines of top margin, the account name and an empty line come first.
    EXPECT_EQ(lines[page2 - 6], c.BeforePageTwo);
    // The joined text is empty only if all four lines are. The line at page2 - 2 is left out
    // because it holds the account name.
    EXPECT_EQ(lines[page2 - 5] + lines[page2 - 4] + lines[page2 - 3] + lines[page2 - 1], "");
    // After the title come an empty line, the column headings and their rule, so the first line of
    // the page's body is four further on.
    EXPECT_EQ(lines[page2 + 4], c.AfterHeader);
}

// The line that opens a subtotal block. Finding it right after a header shows that the block moved
// to the new page whole.
const char* const Rule = "                                   -----------  -----------  -----------";

// The cases sit on both sides of each limit. The last family's subtotal belongs to the closing
// lines and follows their limit: 16 + 40 = 56 stays, 16 + 41 = 57 moves. A subtotal between
// families stays at 57 and moves at 16 + 42 = 58. In the {41, 1} case the subtotal of A therefore
// stays on page 1, B def 01 follows it, and the closing opens page 2.
INSTANTIATE_TEST_SUITE_P(
    PageLength62, TotalsPages,
    testing::Values(
        PageCase{"FortyLinesFitWithTheirClosing", {40}, "", ""},
        PageCase{"FortyOneLinesPushTheClosingOn",
                 {41},
                 "       A def 41                           0.00         0.00         0.00",
                 Rule},
        PageCase{"TheFortySixthLineEndsThePage",
                 {47},
                 "       A def 46                           0.00         0.00         0.00",
                 "       A def 47                           0.00         0.00         0.00"},
        PageCase{"ASubtotalAtFiftyEightStartsAPage",
                 {42, 1},
                 "       A def 42                           0.00         0.00         0.00",
                 Rule},
        PageCase{"ASubtotalAtFiftySevenStaysOnThePage",
                 {41, 1},
                 "       B def 01                           0.00         0.00         0.00",
                 Rule}),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.Name); });
