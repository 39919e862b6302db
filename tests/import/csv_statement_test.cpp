// Reading CSV statements by their rules: RFC 4180 quoting, header and blank lines, debit and
// credit columns, the ids of repeated lines, and every line that does not fit named.
#include "import/statement.h"
#include "import/statement_files.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
CsvRules SignedRules() {
    CsvRules rules;
    rules.Skip = 1;
    rules.Date = 1;
    rules.DateFormat = "%m/%d/%Y";
    rules.Check = 2;
    rules.Description = 3;
    rules.Amount = 4;
    return rules;
}

CsvRules DebitCreditRules() {
    CsvRules rules;
    rules.Skip = 2;
    rules.Separator = ';';
    rules.DecimalMark = ',';
    rules.Date = 1;
    rules.DateFormat = "%d.%m.%Y";
    rules.Description = 2;
    rules.Debit = 3;
    rules.Credit = 4;
    return rules;
}

Statement ReadText(const std::string& text, const CsvRules& rules) {
    TempDir dir;
    WriteText(dir, "bank.csv", text);
    return ReadCsvStatement("bank.csv", rules);
}

std::optional<std::string> Failure(const std::string& text, const CsvRules& rules) {
    try {
        ReadText(text, rules);
    } catch (const StatementFailure& failure) {
        return failure.Message;
    }
    return std::nullopt;
}
} // namespace

TEST(CsvStatement, QuotedFieldsSeparatorsNewlinesAndRepeatedLines) {
    Statement statement = ReadText("Date,Check,Description,Amount\r\n"
                                   "11/03/2026,1042,\"SHELL, \"\"FAST\"\" 123\",-45.10\r\n"
                                   "\r\n"
                                   "11/04/2026,,\"TWO\r\nLINES\",+1500\r\n"
                                   "   \r\n"
                                   "11/05/2026,, COFFEE ,-3.5\r\n"
                                   "11/05/2026,,COFFEE,-3.50\r\n"
                                   "11/05/2026,,\"COFFEE\",-0.50\n"
                                   "11/06/2026,,LAST WITHOUT LINE END,0",
                                   SignedRules());
    EXPECT_EQ(statement.AccountKey, "");
    EXPECT_EQ(statement.Closing, std::nullopt);
    EXPECT_EQ(LineTexts(statement),
              (std::vector<std::string>{
                  "2026-11-03|-4510|SHELL, \"FAST\" 123|0|2026-11-03|-4510|SHELL, \"FAST\" "
                  "123|1042|check|line 2",
                  "2026-11-04|150000|TWO\r\nLINES|0|2026-11-04|150000|TWO\r\nLINES||credit|line 4",
                  "2026-11-05|-350|COFFEE|0|2026-11-05|-350|COFFEE||debit|line 7",
                  "2026-11-05|-350|COFFEE|1|2026-11-05|-350|COFFEE||debit|line 8",
                  "2026-11-05|-50|COFFEE|0|2026-11-05|-50|COFFEE||debit|line 9",
                  "2026-11-06|0|LAST WITHOUT LINE END|0|2026-11-06|0|LAST WITHOUT LINE "
                  "END||credit|line 10",
              }));
}

TEST(CsvStatement, DebitAndCreditColumns) {
    // A byte order mark before the first header line, and an other column of 0,00.
    Statement statement = ReadText("\xEF\xBB\xBF"
                                   "Account 123\n"
                                   "Day;Text;Out;In\n"
                                   "03.11.2026;Rent;1250,00;\n"
                                   "04.11.2026;Salary;;2500,5\n"
                                   "05.11.2026;\"Fee; monthly\";2,00;0,00\n",
                                   DebitCreditRules());
    EXPECT_EQ(LineTexts(statement),
              (std::vector<std::string>{
                  "2026-11-03|-125000|Rent|0|2026-11-03|-125000|Rent||debit|line 3",
                  "2026-11-04|250050|Salary|0|2026-11-04|250050|Salary||credit|line 4",
                  "2026-11-05|-200|Fee; monthly|0|2026-11-05|-200|Fee; monthly||debit|line 5",
              }));
    CsvRules noHeader = SignedRules();
    noHeader.Skip = 0;
    EXPECT_EQ(LineTexts(ReadText("\xEF\xBB\xBF"
                                 "11/03/2026,,A,1\n",
                                 noHeader)),
              std::vector<std::string>{"2026-11-03|100|A|0|2026-11-03|100|A||credit|line 1"});
}

TEST(CsvStatement, LinesThatDoNotFitNameTheirLine) {
    const std::string header = "Date,Check,Description,Amount\n";
    const std::string fine = "11/03/2026,,FINE,-1.00\n";
    const std::string twoLines = "11/03/2026,,\"TWO\nLINES\",-1.00\n";
    struct Case {
        std::string Text;
        std::string Message;
    } cases[] = {
        {header + fine + "11-03-2026,,BAD DATE,-1.00\n",
         "bank.csv: line 3: the date \"11-03-2026\" does not fit the date-format \"%m/%d/%Y\""},
        {header + twoLines + "11/03/2026x,,BAD DATE,-1.00\n",
         "bank.csv: line 4: the date \"11/03/2026x\" does not fit the date-format \"%m/%d/%Y\""},
        {header + "02/30/2026,,NO SUCH DAY,-1.00\n",
         "bank.csv: line 2: the date \"02/30/2026\" is no day of the calendar"},
        {header + fine + "11/03/2026,,THREE DECIMALS,-1.005\n",
         "bank.csv: line 3: the amount \"-1.005\" has more than two decimals"},
        {header + fine + "\n11/03/2026,,WORD,ten\n",
         "bank.csv: line 4: the amount \"ten\" is not a number"},
        {header + "11/03/2026,,EMPTY,\n", "bank.csv: line 2: the amount \"\" is not a number"},
        {header + "11/03/2026,,HUGE,10995116277.77\n",
         "bank.csv: line 2: the amount \"10995116277.77\" is larger than qmx holds exactly"},
        {header + twoLines + "11/03/2026,,SHORT\n",
         "bank.csv: line 4: has 3 columns; the rules read column 4"},
        {header + fine + "11/03/2026,,BAD \"QUOTE\",-1.00\n",
         "bank.csv: line 3: a quote out of place (a field is quoted whole, and a quote inside it "
         "is written twice)"},
        {header + fine + "11/03/2026,,\"CLOSED\"TOO SOON,-1.00\n",
         "bank.csv: line 3: a quote out of place (a field is quoted whole, and a quote inside it "
         "is written twice)"},
        {header + fine + "11/03/2026,,\"NEVER\nCLOSED,-1.00\n\n",
         "bank.csv: line 3: a quoted field is not closed before the end of the file"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Failure(c.Text, SignedRules()), c.Message) << c.Text;

    const std::string top = "Account 123\nDay;Text;Out;In\n";
    struct Case debitCredit[] = {
        {top + "03.11.2026;Both;1,00;2,00\n", "bank.csv: line 3: has both a debit and a credit"},
        {top + "03.11.2026;Neither;;0,00\n", "bank.csv: line 3: has neither a debit nor a credit"},
        {top + "03.11.2026;Point;;1.00\n", "bank.csv: line 3: the credit \"1.00\" is not a number"},
    };
    for (const Case& c : debitCredit)
        EXPECT_EQ(Failure(c.Text, DebitCreditRules()), c.Message) << c.Text;
}
