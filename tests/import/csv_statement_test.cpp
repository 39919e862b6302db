// Reading CSV statements by their rules: RFC 4180 quoting, header and blank lines, debit and
// credit columns, the ids of repeated lines, and every line that does not fit named.
#include "import/statement.h"
#include "import/statement_files.h"
#include "records/records.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
// Columns are counted from 1, and 0 stands for a column the file does not have. The separator and
// the decimal mark keep their defaults, which the tests rely on to be a comma and a point.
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

// The file is opened by its bare name, which is why every expected message starts with "bank.csv:
// ". The statement is returned by value and outlives the directory.
Statement ReadText(const std::string& text, const CsvRules& rules) {
    TempDir dir;
    WriteText(dir, "bank.csv", text);
    return ReadCsvStatement("bank.csv", rules);
}

// Gives nullopt when the text reads without failure, so comparing the result with a message fails
// the test if a bad line is accepted. Any other exception passes through to the test.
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
    // The first four parts of a text are day, cents, description and the number of earlier lines
    // with the same three. "-3.5" and "-3.50" are both -350 cents, and the blanks around the
    // unquoted COFFEE are dropped, so those lines get 0 and 1; the -50 line starts again from 0.
    // The last line shows that an amount of zero counts as a credit.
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
    // With no header to skip, the byte order mark stands directly before the date. It has to be
    // dropped before the fields are read, or the date would not fit its format.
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

    // Two lines, to match the Skip of DebitCreditRules. In the cases below, a credit of 0,00
    // beside an empty debit still counts as neither, and "1.00" is refused because, with a decimal
    // comma, the point can only part groups of three digits.
    const std::string top = "Account 123\nDay;Text;Out;In\n";
    struct Case debitCredit[] = {
        {top + "03.11.2026;Both;1,00;2,00\n", "bank.csv: line 3: has both a debit and a credit"},
        {top + "03.11.2026;Neither;;0,00\n", "bank.csv: line 3: has neither a debit nor a credit"},
        {top + "03.11.2026;Point;;1.00\n", "bank.csv: line 3: the credit \"1.00\" is not a number"},
    };
    for (const Case& c : debitCredit)
        EXPECT_EQ(Failure(c.Text, DebitCreditRules()), c.Message) << c.Text;
}

TEST(CsvStatement, AmountsAreReadAsExportsWriteThem) {
    // A sign may stand before or after the number or the currency, and parentheses mean minus.
    // Digits may be grouped in threes by one kind of mark throughout: "1,234" is 123400 cents with
    // a decimal point, while "1,234 567" mixes two marks and is refused.
    const struct {
        const char* Text;
        char Mark;
        // As 0 marks a refusal, an amount that really is zero cannot be a case in this table.
        int64_t Cents; // 0: refused as "is not a number"
    } cases[] = {
        {"-$76.00", '.', -7600},
        {"$-76.00", '.', -7600},
        {"\xC2\xA3"
         "500.00",
         '.', 50000},
        {"\xC2\xA3 7.90", '.', 790},
        {"- $21.59", '.', -2159},
        {"($85.00)", '.', -8500},
        {"(85.00)", '.', -8500},
        {"1,234.56", '.', 123456},
        {"21.59-", '.', -2159},
        {"12.00 USD", '.', 1200},
        {"USD -12.00", '.', -1200},
        {"US$5", '.', 500},
        {"+1,000,000", '.', 100000000},
        {"1.000.000,00", ',', 100000000},
        {"1 234,56", ',', 123456},
        {"1\xC2\xA0"
         "234,56 \xE2\x82\xAC",
         ',', 123456},
        {"-12,50 kr", ',', -1250},
        {"1'234.50", '.', 123450},
        {"\xE2\x88\x92"
         "3.00",
         '.', -300},
        {"1,234", '.', 123400},
        {".5", '.', 50},
        // Groups not of three, two signs, a sign beside the parentheses, and other words.
        {"1,23", '.', 0},
        {"1234,567.00", '.', 0},
        {"1,234.567,00", '.', 0},
        {"1,234 567", '.', 0},
        {"--5", '.', 0},
        {"-5-", '.', 0},
        {"(-5)", '.', 0},
        {"(5", '.', 0},
        {"$5$", '.', 0},
        {"5 USD EUR", '.', 0},
        {"5 dollars", '.', 0},
        {"USDX 5", '.', 0},
        {"$", '.', 0},
        {"()", '.', 0},
        {"1.2.3", '.', 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        CsvRules rules = SignedRules();
        // A semicolon between the columns lets amounts such as "1,234.56" stand unquoted in a
        // single field.
        rules.Separator = ';';
        rules.DecimalMark = c.Mark;
        std::string text =
            std::string("Date;Check;Description;Amount\n11/03/2026;;X;") + c.Text + "\n";
        if (c.Cents == 0) {
            EXPECT_EQ(Failure(text, rules), std::string("bank.csv: line 2: the amount \"") +
                                                c.Text + "\" is not a number");
        } else {
            Statement statement = ReadText(text, rules);
            // Stops here if the count is wrong, since the next line reads the first element.
            ASSERT_EQ(statement.Lines.size(), 1u);
            EXPECT_EQ(statement.Lines[0].Cents, c.Cents);
        }
    }
    // A debit is money out and a credit money in, whatever sign the bank decorates them with.
    CsvRules debitCredit = DebitCreditRules();
    // The texts below have no header, so their lines are numbered from 1. The dates still follow
    // the day-first format with points, although the decimal mark becomes a point as well.
    debitCredit.Skip = 0;
    debitCredit.DecimalMark = '.';
    EXPECT_EQ(LineTexts(ReadText("03.11.2026;Out;-$76.00;\n"
                                 "04.11.2026;In;;+$88.55\n"
                                 "05.11.2026;Parenthesised;($1.00);\n",
                                 debitCredit)),
              (std::vector<std::string>{
                  "2026-11-03|-7600|Out|0|2026-11-03|-7600|Out||debit|line 1",
                  "2026-11-04|8855|In|0|2026-11-04|8855|In||credit|line 2",
                  "2026-11-05|-100|Parenthesised|0|2026-11-05|-100|Parenthesised||debit|line 3",
              }));
}

TEST(CsvStatement, TheDirectionColumnAndNegateSignTheAmounts) {
    CsvRules rules = SignedRules();
    // Column 2 now holds the direction, so it must no longer be read as a check number.
    rules.Check = 0;
    rules.Direction = 2;
    // Case and surrounding blanks do not matter: "Af" and "dr" match these words. Any other value
    // in the texts below, such as " bij " or "CR", means money in.
    rules.Out = {"AF", "DR"};
    const std::string text = "Date,Af Bij,Description,Amount\n"
                             "11/03/2026,Af,Rent,1250.00\n"
                             "11/04/2026, bij ,Salary,2500.00\n"
                             "11/05/2026,dr,Fee,-2.00\n" // the column decides, not the sign
                             "11/06/2026,CR,Refund,-3.00\n"
                             "11/07/2026,DR,Nothing,0.00\n";
    // The sign in the file is dropped and the column gives a new one: "CR" with -3.00 becomes 300,
    // and "dr" with -2.00 stays -200. The column also settles the kind, so the zero amount marked
    // DR is a debit, where without a direction column it would be a credit.
    EXPECT_EQ(LineTexts(ReadText(text, rules)),
              (std::vector<std::string>{
                  "2026-11-03|-125000|Rent|0|2026-11-03|-125000|Rent||debit|line 2",
                  "2026-11-04|250000|Salary|0|2026-11-04|250000|Salary||credit|line 3",
                  "2026-11-05|-200|Fee|0|2026-11-05|-200|Fee||debit|line 4",
                  "2026-11-06|300|Refund|0|2026-11-06|300|Refund||credit|line 5",
                  "2026-11-07|0|Nothing|0|2026-11-07|0|Nothing||debit|line 6",
              }));
    // A card's export shows spending positive.
    CsvRules card = SignedRules();
    // Turns every amount round before its kind is chosen: 19.99 becomes -1999, a debit, and the
    // payment of -500.00 becomes 50000, a credit.
    card.Negate = true;
    EXPECT_EQ(LineTexts(ReadText("Date,Check,Description,Amount\n"
                                 "11/03/2026,,Bookshop,19.99\n"
                                 "11/04/2026,,Payment,-500.00\n",
                                 card)),
              (std::vector<std::string>{
                  "2026-11-03|-1999|Bookshop|0|2026-11-03|-1999|Bookshop||debit|line 2",
                  "2026-11-04|50000|Payment|0|2026-11-04|50000|Payment||credit|line 3",
              }));
}

TEST(CsvStatement, TheBalanceAfterTheLatestLineIsTheClosingBalance) {
    CsvRules rules = SignedRules();
    // Column 2 holds the balance in these texts, so the check column is switched off.
    rules.Check = 0;
    rules.Balance = 2;
    // The closing balance belongs to the latest day, whichever way the file runs. When all lines
    // share one day, the balances tell the order: 5.00 less the 10.00 of line C gives -5.00, so C
    // came after B and -500 is the closing balance in both files. A line with an empty or blank
    // balance is passed over, and the day given is that of the line the balance came from.
    const struct {
        const char* Name;
        std::string Text;
        std::optional<StatementBalance> Closing;
    } cases[] = {
        {"oldest first",
         "Date,Balance,Description,Amount\n"
         "11/03/2026,\"$1,000.00\",A,-10.00\n"
         "11/04/2026,\"$1,100.00\",B,100.00\n"
         "11/04/2026,\"$1,090.00\",C,-10.00\n",
         StatementBalance{109000, PostedDay{2026, 11, 4}}},
        {"newest first",
         "Date,Balance,Description,Amount\n"
         "11/04/2026,1090.00,C,-10.00\n"
         "11/04/2026,1100.00,B,100.00\n"
         "11/03/2026,1000.00,A,-10.00\n",
         StatementBalance{109000, PostedDay{2026, 11, 4}}},
        {"one day, newest first by the balances",
         "Date,Balance,Description,Amount\n"
         "11/04/2026,-5.00,C,-10.00\n"
         "11/04/2026,5.00,B,100.00\n",
         StatementBalance{-500, PostedDay{2026, 11, 4}}},
        {"one day, oldest first by the balances",
         "Date,Balance,Description,Amount\n"
         "11/04/2026,5.00,B,100.00\n"
         "11/04/2026,-5.00,C,-10.00\n",
         StatementBalance{-500, PostedDay{2026, 11, 4}}},
        {"the latest line without one",
         "Date,Balance,Description,Amount\n"
         "11/03/2026,12.00,A,-10.00\n"
         "11/04/2026,,Pending,100.00\n",
         StatementBalance{1200, PostedDay{2026, 11, 3}}},
        {"none given",
         "Date,Balance,Description,Amount\n"
         "11/03/2026, ,A,-10.00\n",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ReadText(c.Text, rules).Closing, c.Closing);
    }
    // Only an empty or blank balance may be passed over; one that holds something else makes the
    // whole statement fail, as a bad amount does.
    EXPECT_EQ(Failure("Date,Balance,Description,Amount\n11/03/2026,lots,A,-10.00\n", rules),
              "bank.csv: line 2: the balance \"lots\" is not a number");
    // Negated with the amounts: what a card's export shows owed is money out.
    rules.Negate = true;
    EXPECT_EQ(
        ReadText("Date,Balance,Description,Amount\n11/03/2026,19.99,A,19.99\n", rules).Closing,
        (StatementBalance{-1999, PostedDay{2026, 11, 3}}));
}

TEST(CsvStatement, ACheckValueThatIsNoNumberLeavesTheLineWithoutOne) {
    Statement statement = ReadText("Date,Check,Description,Amount\n"
                                   "11/03/2026,A12,CHECK,-1.00\n"
                                   "11/04/2026, 0042 ,CHECK 42,-2.00\n",
                                   SignedRules());
    // Both lines must be there before they are indexed. A value that is not a number is kept apart
    // in NotCheckNumber and the line stays a plain debit. A number is kept as text without its
    // blanks, so the zeros in front of "0042" survive.
    ASSERT_EQ(statement.Lines.size(), 2u);
    EXPECT_EQ(statement.Lines[0].CheckNumber, "");
    EXPECT_EQ(statement.Lines[0].NotCheckNumber, "A12");
    EXPECT_EQ(statement.Lines[0].Kind, BankKind::Debit);
    EXPECT_EQ(statement.Lines[1].CheckNumber, "0042");
    EXPECT_EQ(statement.Lines[1].NotCheckNumber, "");
}

TEST(CsvStatement, AStatementNoRegisterCouldTakeIsRefusedAsItIsRead) {
    CsvRules rules = SignedRules();
    // With no header, the number of a line is also the count of statement lines read so far.
    rules.Skip = 0;
    std::string text;
    // The loop includes MaxEntries itself, so it writes 32,768 lines, one more than is allowed.
    for (size_t i = 0; i <= size_t(MaxEntries); ++i)
        text += "11/03/2026,,X,-1\n";
    EXPECT_EQ(Failure(text, rules), "bank.csv: line 32768: the statement holds more than the "
                                    "32,767 lines a register could take");
    // Each line is 17 characters with its line end, so this cuts off exactly the last one and
    // leaves 32,767, the largest statement that is still read. Changing the text of the line above
    // means changing this number too.
    text.resize(text.size() - 17);
    EXPECT_EQ(ReadText(text, rules).Lines.size(), size_t(MaxEntries));
}
