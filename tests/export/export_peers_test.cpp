// qmxexport against its readers: the real ledger, hledger and Python's csv module read the
// export of a register with every kind of entry and hostile texts, and agree with qmx's own
// book balance and totals report.
#include "export/export_files.h"
#include "export/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

namespace {
// The first definition has an empty code and so takes the entries without a code. The others carry
// what a journal gives meaning to: a colon would open a sub-account, a semicolon a comment, and
// two blanks would end the account name.
const std::vector<TestDefinition> Definitions = {
    {"", "", " Undefined "},
    {"HOME", "FOOD", "Food; drink: misc"},
    {"AUTO", "GAS", "  Gas  and  oil"},
    {"A:B", "RENT", "(Rent)"},
    {"PAY", "SAL", "Salary, net"},
    {"TAX", "Tx", "Taxes \"due\""},
};

// XYZ and NOPE are left undefined on purpose for the Unknown accounts. The text starting with two
// NUL bytes needs its explicit length of 6, or the string would end at the first NUL. SetUp edits
// the last entry by its index 15, so an entry added or removed before it moves that index.
const std::vector<TestEntry> Entries = {
    {"1001", "01-05-88", 2500, "FOOD", "He said \"hi\", then; left", true},
    {"Deposit ", "01-06-88", 100000, "SAL", "  Pay\r\nday  ", false},
    {"Service ", "01-07-88", 350, "", "*starred", false},
    {"Machine ", "01-08-88", 4000, "GAS", "(cash)", false},
    {"Assign  ", "01-09-88", 1200, "FOOD", "!budget", true},
    {"*1002", "01-10-88", 9900, "FOOD", "deleted one", false},
    {"1003", "01-11-88", 777, "XYZ", "tab\there\x1b[31m", false},
    {"Deposit ", "01-12-88", 500, "NOPE", "Refund \x81", true},
    {"1004", "02-01-89", 6000, "RENT", "Rent | Feb", false},
    {"1005", "12-31-88", 123, "Tx", "comma,separated", false},
    {"XFER", "06-15-88", 1000, "FOOD", "transfer", false},
    {"*Deposit", "06-16-88", 5000, "SAL", "deleted deposit", false},
    {"1006", "03-01-00", 4200, "GAS", std::string("\0\0nul\xff", 6), false},
    {"1007", "07-04-88", -500, "FOOD", "refund on a check", false},
    {"Deposit ", "12-31-87", 2000, "", "day before the range", false},
    {"1008", "01-01-88", 300, "RENT", "", false}, // its Item emptied below: still a check
};

// The name given in SetUp as the journal writes it: its semicolon has become a comma and its colon
// a full stop.
const std::string Assets = "Assets:Our \"joint\", acct. 2";

// One posting as a reader of the journal sees it.
struct Posting {
    std::string Date, Status, Code, Payee, Account;
    long long Cents;
    bool operator==(const Posting&) const = default;
};

// Lets a failed comparison of postings print readable lines in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const Posting& p) {
    return out << p.Date << " [" << p.Status << "] (" << p.Code << ") \"" << p.Payee << "\" "
               << p.Account << " " << p.Cents;
}

// Every transaction of the journal in file order, two postings each.
std::vector<Posting> ExpectedPostings() {
    struct Txn {
        const char *Date, *Status, *Code, *Payee, *First;
        long long Cents;
        const char* Second;
    };
    // These must be named variables: Txn keeps bare pointers, and the c_str() of a temporary would
    // dangle by the time the loop below reads it.
    const std::string food = "Expenses:HOME:Food, drink. misc", gas = "Expenses:AUTO:Gas and oil";
    const std::string rent = "Expenses:A.B:(Rent)";
    // The opening and the 14 entries that are not deleted, in register order; the caller sorts
    // them. Withdrawals name the expense first, deposits the asset account. The assign and the
    // XFER entry are balanced against Equity:Assigned, so they leave the asset account alone. The
    // opening falls on 1987-12-30, the day before the earliest entry.
    const Txn txns[] = {
        {"1987-12-30", "*", "", "Opening balance", Assets.c_str(), 50000,
         "Equity:Opening Balances"},
        {"1988-01-05", "*", "1001", "He said \"hi\", then, left", food.c_str(), 2500,
         Assets.c_str()},
        {"1988-01-06", "", "", "Pay♪◙day", Assets.c_str(), 100000, "Income:PAY:Salary, net"},
        {"1988-01-07", "", "", "*starred", "Expenses:(no family):Undefined", 350, Assets.c_str()},
        {"1988-01-08", "", "", "(cash)", gas.c_str(), 4000, Assets.c_str()},
        {"1988-01-09", "*", "", "!budget", food.c_str(), 1200, "Equity:Assigned"},
        {"1988-01-11", "", "1003", "tab○here←[31m", "Expenses:Unknown", 777, Assets.c_str()},
        {"1988-01-12", "*", "", "Refund ü", Assets.c_str(), 500, "Income:Unknown"},
        {"1989-02-01", "", "1004", "Rent | Feb", rent.c_str(), 6000, Assets.c_str()},
        {"1988-12-31", "", "1005", "comma,separated", "Expenses:TAX:Taxes \"due\"", 123,
         Assets.c_str()},
        {"1988-06-15", "", "XFER", "transfer", food.c_str(), 1000, "Equity:Assigned"},
        {"2000-03-01", "", "1006", "nul", gas.c_str(), 4200, Assets.c_str()},
        {"1988-07-04", "", "1007", "refund on a check", food.c_str(), -500, Assets.c_str()},
        {"1987-12-31", "", "", "day before the range", Assets.c_str(), 2000,
         "Income:(no family):Undefined"},
        {"1988-01-01", "", "", "", rent.c_str(), 300, Assets.c_str()},
    };
    std::vector<Posting> postings;
    // The second posting negates the first, so each transaction sums to zero. The check of -500
    // thus gives food -500 and the asset account +500.
    for (const Txn& t : txns) {
        postings.push_back({t.Date, t.Status, t.Code, t.Payee, t.First, t.Cents});
        postings.push_back({t.Date, t.Status, t.Code, t.Payee, t.Second, -t.Cents});
    }
    return postings;
}

// The parts of text between separators: "a,,b" has three.
std::vector<std::string> Split(const std::string& text, char separator) {
    // Starting with one empty part means an empty text yields one part, and a separator at the end
    // yields a last empty part, which callers have to skip.
    std::vector<std::string> parts(1);
    for (char c : text)
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    return parts;
}

// The rows of a CSV text as Python's csv module reads them.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
    // newline='' keeps Python from altering line ends before the csv module sees them, and
    // strict=True turns malformed quoting into an error and so a non-zero exit. Fields come back
    // parted by 0x1f and rows by 0x1e, because commas, quotes and line ends may stand inside a
    // field.
    const char* script = "import csv, io, sys\n"
                         "text = sys.stdin.buffer.read().decode('utf-8')\n"
                         "rows = csv.reader(io.StringIO(text, newline=''), strict=True)\n"
                         "out = '\\x1e'.join('\\x1f'.join(row) for row in rows)\n"
                         "sys.stdout.buffer.write(out.encode('utf-8'))\n";
    ProgramResult python = RunProgram({"python3", "-c", script}, "", text);
    EXPECT_EQ(python.ExitCode, 0) << python.Err;
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : Split(python.Out, '\x1e'))
        rows.push_back(Split(line, '\x1f'));
    return rows;
}

// Takes a copy because it strips thousands commas: "1,000.00" gives 100000. Rounding is needed
// since 1.15 * 100 lies just below 115 in binary and a plain cast would lose a cent. std::stod
// throws if the text holds no number.
long long CentsOf(std::string amount) {
    std::erase(amount, ',');
    return std::llround(std::stod(amount) * 100);
}

// account -> cents from a reader's "account<TAB>amount" lines or CSV rows.
using Balances = std::map<std::string, long long>;

class ExportPeers : public testing::Test {
  protected:
    void SetUp() override {
        // The balance is computed before the last entry is changed below. It still holds
        // afterwards, because that entry remains a check and keeps its effect of -300.
        BookBalance = WriteDataFolder(Dir, Entries, Definitions, "Our \"joint\"; acct: 2", 50000);
        // An Item emptied in the entry form keeps its first byte, and so its kind.
        Bytes entries = Dir.Read("qmxENTRY.DTA");
        // Record 15, counted from 0, is the check 1008. Zeroing this single byte leaves the bytes
        // after it as they were, which is why the export must show a check with no number.
        entries[15 * sizeof(EntryRec) + 12] = 0;
        Dir.Write("qmxENTRY.DTA", entries);
        // Taken after the edit above, so that Export compares against the files as qmxexport finds
        // them.
        for (const char* name : {"qmxENTRY.DTA", "qmxACCTS.DTA", "qmxEXPEN.DTA", "qmxUSERS.DTA"})
            Before[name] = Dir.Read(name);
    }

    // The export in the given format, which must succeed without a word on standard error.
    std::string Export(const std::string& format) {
        // The checks here are EXPECT, not ASSERT, because a fatal assertion needs a function
        // returning void. After each run the data files are compared byte for byte with Before: an
        // export may only read them.
        ProgramResult run = RunProgram({QMXEXPORT_BINARY, "--format", format, Dir.Path()});
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        for (const auto& [name, bytes] : Before)
            EXPECT_EQ(Dir.Read(name), bytes) << name << " changed";
        return run.Out;
    }

    std::string WriteJournal() {
        std::string path = Dir.Path() + "/export.journal";
        // The temporary stream is closed at the end of this statement, so the journal is complete
        // on disk before a reader opens the returned path.
        std::ofstream(path) << Export("ledger");
        return path;
    }

    // A reader's run, which must succeed without warnings.
    static std::string Read(const std::vector<std::string>& argv) {
        ProgramResult run = RunProgram(argv);
        EXPECT_EQ(run.ExitCode, 0) << argv[0] << ": " << run.Err;
        EXPECT_EQ(run.Err, "") << argv[0];
        return run.Out;
    }

    static Balances LedgerBalances(const std::string& journal,
                                   const std::vector<std::string>& more) {
        // Account names contain blanks, so a tab parts name from amount; a tab in a qmx text
        // reaches the export as a glyph and cannot confuse the split. quantity() drops the
        // commodity and leaves a plain number for CentsOf. The caller's extra arguments, a date
        // range or an account pattern, follow at the end.
        std::vector<std::string> argv = {"ledger",
                                         "-f",
                                         journal,
                                         "--pedantic",
                                         "balance",
                                         "--flat",
                                         "--no-total",
                                         "--empty",
                                         "--balance-format",
                                         "%(account)\t%(quantity(scrub(display_total)))\n"};
        argv.insert(argv.end(), more.begin(), more.end());
        Balances balances;
        std::string out = Read(argv);
        // Only lines closed by a newline are taken, and a line without a tab is passed over.
        for (size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos;
             start = end + 1) {
            std::string line = out.substr(start, end - start);
            size_t tab = line.find('\t');
            if (tab != std::string::npos)
                balances[line.substr(0, tab)] = CentsOf(line.substr(tab + 1));
        }
        return balances;
    }

    static Balances HledgerBalances(const std::string& journal,
                                    const std::vector<std::string>& more) {
        // The output goes through CsvRows, since the account names hold commas and quotes. -N
        // leaves out the total row, which would otherwise look like one more account.
        std::vector<std::string> argv = {"hledger", "-f", journal, "balance", "--flat",
                                         "-E",      "-N", "-O",    "csv"};
        argv.insert(argv.end(), more.begin(), more.end());
        Balances balances;
        std::vector<std::vector<std::string>> rows = CsvRows(Read(argv));
        // Row 0 is the header.
        for (size_t i = 1; i < rows.size(); ++i)
            if (rows[i].size() == 2) balances[rows[i][0]] = CentsOf(rows[i][1]);
        return balances;
    }

    TempDir Dir;
    double BookBalance = 0;
    // File name to contents at the end of SetUp.
    std::map<std::string, Bytes> Before;
};

// The category lines of qmx's totals report for 1988, written to REPORT.TXT: text -> the
// deposits and expenses columns in cents.
std::map<std::string, std::pair<long long, long long>> TotalsReport1988() {
    // The script types both ends of the range, 01-01-88 and 12-31-88, and the report includes both
    // days.
    RunOutcome run = RunScript("{F4}010188{Enter}123188{Enter}t{Enter}d{F10} {Esc}");
    EXPECT_FALSE(run.Ended) << run.Message;
    std::ifstream in("REPORT.TXT", std::ios::binary);
    std::map<std::string, std::pair<long long, long long>> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Seven blanks of left margin, 28 columns of text, then the three amounts.
        if (line.size() < 7 + 28 + 11 + 2 + 11) continue;
        // Columns 0 to 6 are margin, 7 to 34 text, 35 to 45 deposits and 48 to 58 expenses. Only
        // blanks at the end are trimmed, so the keys keep their leading ones, as in " Undefined".
        std::string text = line.substr(7, 28);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        std::string deposits = line.substr(35, 11), expenses = line.substr(48, 11);
        // Headings have no decimal point in the deposits column; without this test CentsOf would
        // throw on them.
        if (deposits.find('.') == std::string::npos || text.empty()) continue;
        lines[text] = {CentsOf(deposits), CentsOf(expenses)};
    }
    return lines;
}
} // namespace

TEST_F(ExportPeers, LedgerAndHledgerReadEveryTransactionAsItStands) {
    std::string journal = WriteJournal();
    // The journal is in date order, transactions of one day in the register's order.
    std::vector<Posting> expected = ExpectedPostings();
    // The ISO dates sort correctly as plain strings. The sort has to be stable because the two
    // postings of a transaction share a date and must keep their order.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Posting& a, const Posting& b) { return a.Date < b.Date; });

    // ledger lists the postings in file order; its own CSV does not quote, so the fields
    // are parted by a byte no text of the journal holds.
    std::string ledger =
        Read({"ledger", "-f", journal, "--pedantic", "register", "--register-format",
              "%(format_date(date, \"%Y-%m-%d\"))\x1f%(cleared ? \"*\" : \"\")"
              "\x1f%(code)\x1f%(payee)\x1f%(account)\x1f"
              "%(quantity(scrub(display_amount)))\x1e"});
    std::vector<Posting> read;
    for (const std::string& line : Split(ledger, '\x1e')) {
        if (line.empty()) continue; // after the last posting
        std::vector<std::string> f = Split(line, '\x1f');
        // Must be fatal: the lines below index up to f[5].
        ASSERT_EQ(f.size(), 6u) << line;
        // ledger's name for a transaction without payee
        if (f[3] == "<Unspecified payee>") f[3].clear();
        read.push_back({f[0], f[1], f[2], f[3], f[4], CentsOf(f[5])});
    }
    EXPECT_EQ(read, expected);

    // hledger lists them by date, transactions of one day in file order.
    std::vector<std::vector<std::string>> hledger =
        CsvRows(Read({"hledger", "-f", journal, "print", "-O", "csv"}));
    // The vector is reused, so ledger's postings have to go before hledger's are collected.
    read.clear();
    for (size_t i = 1; i < hledger.size(); ++i) {
        const std::vector<std::string>& r = hledger[i];
        ASSERT_GE(r.size(), 9u);
        // txnidx, date, date2, status, code, description, comment, account, amount
        read.push_back({r[1], r[3], r[4], r[5], r[7], CentsOf(r[8])});
    }
    EXPECT_EQ(read, expected);

    // Read already fails on a non-zero exit or a word on standard error; the empty string adds
    // that nothing is printed either. --strict also demands that accounts and commodities be
    // declared, which is what the journal's opening directives are for.
    EXPECT_EQ(Read({"hledger", "-f", journal, "check"}), "");
    EXPECT_EQ(Read({"hledger", "-f", journal, "check", "--strict"}), "");
    EXPECT_EQ(Read({"hledger", "-f", journal, "check", "ordereddates"}), "");
}

TEST_F(ExportPeers, TheAssetAccountEndsOnTheBookBalance) {
    std::string journal = WriteJournal();
    long long book = std::llround(BookBalance);
    // 50000 opening, plus deposits of 100000, 500 and 2000, less checks and charges of 2500, 350,
    // 4000, 777, 6000, 123, 4200, -500 and 300. The assign, the XFER entry and the two deleted
    // entries do not count.
    ASSERT_EQ(book, 134750);
    // Whole maps are compared, so a second account matching "Assets" would fail the test as well
    // as a wrong sum.
    EXPECT_EQ(LedgerBalances(journal, {"Assets"}), (Balances{{Assets, book}}));
    EXPECT_EQ(HledgerBalances(journal, {"Assets"}), (Balances{{Assets, book}}));
}

TEST_F(ExportPeers, CategoryTotalsOverARangeAreThoseOfTheTotalsReport) {
    std::string journal = WriteJournal();
    // The end date of both readers is exclusive, so 1989-01-01 takes in the check of 12-31-88 as
    // the report does.
    std::vector<std::string> range = {"-b", "1988-01-01", "-e", "1989-01-01"};
    Balances ledger = LedgerBalances(journal, range);
    Balances hledger = HledgerBalances(journal, range);
    auto report = TotalsReport1988();
    // Line is the report's own text without its trailing blanks, while Account is the journal's
    // cleaned form of the same family and definition.
    const struct {
        const char* Line;
        const char* Account; // under Expenses: and Income:
    } categories[] = {
        {" Undefined", "(no family):Undefined"}, {"Food; drink: misc", "HOME:Food, drink. misc"},
        {"  Gas  and  oil", "AUTO:Gas and oil"}, {"(Rent)", "A.B:(Rent)"},
        {"Salary, net", "PAY:Salary, net"},      {"Taxes \"due\"", "TAX:Taxes \"due\""},
        {"Unknown definitions", "Unknown"},
    };
    long long deposits = 0, expenses = 0;
    for (const auto& c : categories) {
        // Checked before the lookup, since operator[] on a missing line would insert zeros and
        // hide it.
        ASSERT_TRUE(report.count(c.Line)) << "no report line " << c.Line;
        auto [reportDeposits, reportExpenses] = report[c.Line];
        std::string income = std::string("Income:") + c.Account;
        std::string expense = std::string("Expenses:") + c.Account;
        // Income postings are negative in the journal and the report's deposits positive, hence
        // the minus. An account a reader did not list, such as the income side of (Rent), is
        // inserted as 0 by operator[] and must then match a zero in the report.
        EXPECT_EQ(-ledger[income], reportDeposits) << "ledger " << income;
        EXPECT_EQ(ledger[expense], reportExpenses) << "ledger " << expense;
        EXPECT_EQ(-hledger[income], reportDeposits) << "hledger " << income;
        EXPECT_EQ(hledger[expense], reportExpenses) << "hledger " << expense;
        deposits += reportDeposits;
        expenses += reportExpenses;
    }
    // The range holds every kind: a report of nothing would agree with anything.
    EXPECT_EQ(deposits, 100500);
    // Food gives 2500 + 1200 + 1000 - 500 = 4200, with the assign and XFER entries counted; then
    // 350 undefined, 4000 gas, 777 unknown, 300 rent and 123 taxes make 9750. The deposits above
    // are 100000 + 500, the 2000 of 12-31-87 being out of range.
    EXPECT_EQ(expenses, 9750);
    // "Totals" stands right-aligned in the text columns.
    std::string totals = std::string(20, ' ') + "Totals";
    ASSERT_TRUE(report.count(totals));
    EXPECT_EQ(report[totals], std::make_pair(deposits, expenses));
}

TEST_F(ExportPeers, TheCsvReadsBackIntoTheSameEntries) {
    std::vector<std::vector<std::string>> rows = CsvRows(Export("csv"));
    // Unlike the journal, the CSV keeps colons, semicolons and blanks of the texts, and it keeps
    // the deleted entries with their signed amounts. Their "*" is gone from the check number and
    // shows only in the deleted column.
    std::vector<std::vector<std::string>> expected = {
        {"date", "kind", "check number", "description", "code", "family", "definition", "amount",
         "cleared", "deleted"},
        {"1987-12-30", "opening", "", "Opening balance", "", "", "", "500.00", "true", "false"},
        {"1988-01-05", "check", "1001", "He said \"hi\", then; left", "FOOD", "HOME",
         "Food; drink: misc", "-25.00", "true", "false"},
        {"1988-01-06", "deposit", "", "  Pay♪◙day  ", "SAL", "PAY", "Salary, net", "1000.00",
         "false", "false"},
        {"1988-01-07", "service", "", "*starred", "", "", " Undefined ", "-3.50", "false", "false"},
        {"1988-01-08", "machine", "", "(cash)", "GAS", "AUTO", "  Gas  and  oil", "-40.00", "false",
         "false"},
        {"1988-01-09", "assign", "", "!budget", "FOOD", "HOME", "Food; drink: misc", "-12.00",
         "true", "false"},
        {"1988-01-10", "check", "1002", "deleted one", "FOOD", "HOME", "Food; drink: misc",
         "-99.00", "false", "true"},
        {"1988-01-11", "check", "1003", "tab○here←[31m", "XYZ", "", "", "-7.77", "false", "false"},
        {"1988-01-12", "deposit", "", "Refund ü", "NOPE", "", "", "5.00", "true", "false"},
        {"1989-02-01", "check", "1004", "Rent | Feb", "RENT", "A:B", "(Rent)", "-60.00", "false",
         "false"},
        {"1988-12-31", "check", "1005", "comma,separated", "Tx", "TAX", "Taxes \"due\"", "-1.23",
         "false", "false"},
        {"1988-06-15", "other", "XFER", "transfer", "FOOD", "HOME", "Food; drink: misc", "-10.00",
         "false", "false"},
        {"1988-06-16", "deposit", "", "deleted deposit", "SAL", "PAY", "Salary, net", "50.00",
         "false", "true"},
        {"2000-03-01", "check", "1006", "  nul\u00A0", "GAS", "AUTO", "  Gas  and  oil", "-42.00",
         "false", "false"},
        {"1988-07-04", "check", "1007", "refund on a check", "FOOD", "HOME", "Food; drink: misc",
         "5.00", "false", "false"},
        {"1987-12-31", "deposit", "", "day before the range", "", "", " Undefined ", "20.00",
         "false", "false"},
        {"1988-01-01", "check", "", "", "RENT", "A:B", "(Rent)", "-3.00", "false", "false"},
    };
    // Each row names the asset account of its folder.
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i].push_back(i == 0 ? "account" : "Assets:Our \"joint\", acct. 2");
    ASSERT_EQ(rows.size(), expected.size());
    // The last column, the category account, is the journal's: the next test reads it so.
    for (size_t i = 0; i < rows.size(); ++i) {
        // The ten columns listed above, then account and category. The size is checked first
        // because the comparison drops the last one.
        ASSERT_EQ(rows[i].size(), 12u) << "row " << i;
        EXPECT_EQ(std::vector<std::string>(rows[i].begin(), rows[i].end() - 1), expected[i])
            << "row " << i;
    }
    // The rows a reader keeps, those that move the balance, sum to the book balance.
    double sum = 0;
    // Column 9 is deleted, 1 the kind and 7 the amount. Leaving out the deleted -99.00 and 50.00,
    // the assign and the XFER row gives 134750. CentsOf returns whole cents, so the double sum is
    // exact.
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i][9] == "false" && rows[i][1] != "assign" && rows[i][1] != "other")
            sum += CentsOf(rows[i][7]);
    EXPECT_EQ(sum, BookBalance);
}

TEST_F(ExportPeers, HledgerReadsTheCsvWithTheShippedRulesIntoTheJournalsBalances) {
    std::string csv = Dir.Path() + "/export.csv";
    std::ofstream(csv, std::ios::binary) << Export("csv");
    std::string journal = WriteJournal();
    Balances fromJournal = HledgerBalances(journal, {});
    Balances fromCsv = HledgerBalances(csv, {"--rules-file", QMX_CSV_RULES});
    // Two empty maps would be equal, so the journal must first be seen to yield balances.
    EXPECT_FALSE(fromJournal.empty());
    // Holds only if the rules drop the deleted rows, which the journal does not contain: the
    // deleted check alone would add 99.00 to the food account.
    EXPECT_EQ(fromCsv, fromJournal);
}
