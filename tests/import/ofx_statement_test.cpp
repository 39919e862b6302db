// Reading OFX statements: every field of an SGML and an XML statement, the posted day as the
// statement states it in any time zone of the machine, and damaged files named to the
// transaction.
#include "import/statement.h"
#include "import/statement_files.h"
#include "records/records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {
// One text for each transaction: FITID, posted day, cents, payee, check number, kind and place,
// with nothing between the bars where a field is empty.
const std::vector<std::string> CheckingSgmlLines = {
    "202611030001|2026-11-03|-12345|CHECK 1042|1042|check|transaction 1",
    "202611040001|2026-11-04|150000|PAYROLL ACME CORP||credit|transaction 2",
    "202611050001|2026-11-05|-4510|SHELL 123 SPRINGFIELD||debit|transaction 3",
    "202611060001|2026-11-06|-8000|CHECK|1043|check|transaction 4",
    "202611070001|2026-11-07|-6000|ATM MAIN ST||atm|transaction 5",
    "202611080001|2026-11-08|20000|FROM SAVINGS||credit|transaction 6",
    "202611300001|2026-11-30|-500|MONTHLY SERVICE CHARGE||service|transaction 7",
};

// Same layout as the SGML list. The check number is kept as text, so "0217" does not lose its
// leading zero although the payee says 217.
const std::vector<std::string> CheckingXmlLines = {
    "FX-0001|2026-11-02|-125000|Rent & Parking||debit|transaction 1",
    "FX-0002|2026-11-12|-875|Café Müller||debit|transaction 2",
    "FX-0003|2026-11-15|-30000|Check 217|0217|check|transaction 3",
    "FX-0004|2026-11-30|42|Interest||credit|transaction 4",
    "FX-0005|2026-11-30|-250|Foreign fee||fee|transaction 5",
    "FX-0006|2026-11-30|-4000|Teller||cash|transaction 6",
    "FX-0007|2026-11-30|-100|Adjustment||other|transaction 7",
};

// Reads by the bare name, which therefore opens every message the tests below compare. The
// temporary directory is the working one while dir lives.
Statement ReadText(const std::string& text) {
    TempDir dir;
    WriteText(dir, "bank.ofx", text);
    return ReadOfxStatement("bank.ofx");
}

// The message the reading of text fails with; none when it is read.
std::optional<std::string> Failure(const std::string& text) {
    try {
        ReadText(text);
    } catch (const StatementFailure& failure) {
        return failure.Message;
    }
    return std::nullopt;
}

// Changes the first occurrence only and works on its own copy of text. A sample that no longer
// holds from is reported, since a damage case that damages nothing would otherwise be hard to
// explain from its message alone.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Touches ASCII letters only, whatever the locale.
std::string Lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// The machine's time zone for a scope, put back after it.
class TimeZone {
  public:
    explicit TimeZone(const char* zone) {
        // Copies the old value at once, because the pointer getenv returns may no longer hold it
        // after setenv.
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        // Makes the C library take up the changed variable for its local time functions.
        tzset();
    }
    // Takes a variable that was not set out again instead of leaving it empty, because an empty TZ
    // is a setting of its own and not the machine's zone. The second tzset puts that zone back
    // into use.
    ~TimeZone() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    // Empty when TZ was not set at all.
    std::optional<std::string> saved_;
};
} // namespace

TEST(OfxStatement, SgmlStatementReadWithEveryField) {
    Statement statement = ReadText(CheckingSgml102);
    EXPECT_EQ(statement.AccountKey, "121000248/5551234");
    // The ledger balance of 1386.45 in cents, with the day of its DTASOF.
    EXPECT_EQ(statement.Closing, (StatementBalance{138645, PostedDay{2026, 11, 30}}));
    EXPECT_EQ(LineTexts(statement), CheckingSgmlLines);
    // SGML tags are not case sensitive, for libofx nor for the text's own days and amounts.
    std::string lowered = CheckingSgml102;
    // Lowers only these tags and leaves the rest in capitals, so the text has both cases mixed.
    for (const char* tag : {"<STMTTRN>", "</STMTTRN>", "<FITID>", "<DTPOSTED>", "<TRNAMT>"}) {
        // The search may resume at the same place: the lowered tag no longer matches, and it is as
        // long as the one it replaced, so nothing after it moves.
        for (size_t at = lowered.find(tag); at != std::string::npos; at = lowered.find(tag, at))
            lowered.replace(at, std::string(tag).size(), Lowered(tag));
    }
    EXPECT_EQ(LineTexts(ReadText(lowered)), CheckingSgmlLines);
    // CHECKNUM may hold another reference than a check's number.
    std::string reference = Replaced(CheckingSgml102, "<CHECKNUM>1042", "<CHECKNUM>ACH-1042");
    Statement withReference = ReadText(reference);
    // The check number is empty but the kind is still check, so the two do not depend on each
    // other.
    EXPECT_EQ(LineText(withReference.Lines[0]),
              "202611030001|2026-11-03|-12345|CHECK 1042||check|transaction 1");
    EXPECT_EQ(withReference.Lines[0].NotCheckNumber, "ACH-1042"); // the table tells it
    EXPECT_EQ(withReference.Lines[1].NotCheckNumber, "");
}

TEST(OfxStatement, XmlStatementReadWithEveryField) {
    Statement statement = ReadText(CheckingXml211);
    EXPECT_EQ(statement.AccountKey, "026009593/0001234567");
    EXPECT_EQ(statement.Closing, (StatementBalance{-160183, PostedDay{2026, 11, 30}}));
    EXPECT_EQ(LineTexts(statement), CheckingXmlLines);

    Statement card = ReadText(CreditCardXml211);
    // A card's key is its number alone, without the bank's number and slash that a checking
    // account has in front.
    EXPECT_EQ(card.AccountKey, "4111111111111111");
    EXPECT_EQ(card.Closing, (StatementBalance{-1999, PostedDay{2026, 11, 30}}));
    EXPECT_EQ(LineTexts(card),
              std::vector<std::string>{"CC-1|2026-11-20|-1999|Bookshop||debit|transaction 1"});

    std::string noBalance = Replaced(CheckingXml211, "<BALAMT>-1601.83</BALAMT>", "");
    // No amount means no closing balance at all, even though the day is still in the file.
    EXPECT_EQ(ReadText(noBalance).Closing, std::nullopt);
    // A DTASOF that is no day leaves the balance without one rather than refusing the file.
    std::string noDay =
        Replaced(CheckingXml211, "<DTASOF>20261130235959.000[-8:PST]", "<DTASOF>2026");
    // The day is optional within the balance: the amount is still given when "2026" yields no
    // month and day.
    EXPECT_EQ(ReadText(noDay).Closing, (StatementBalance{-160183, std::nullopt}));
}

// libofx puts a date alone at 10:59 UTC, which the local time of UTC+14 takes for the next day,
// and a date with a time and zone at its instant, whose UTC day can be another: 23:00 at -5
// and 22:30 at -8 are the next day in UTC, 01:00 at +14 the day before.
TEST(OfxStatement, PostedDayIsTheStatedDayInEveryTimeZone) {
    // POSIX zone names count the hours west of UTC, so HST10 is ten hours behind it and "<+14>-14"
    // is fourteen hours ahead.
    for (const char* zone : {"UTC", "HST10", "<+14>-14"}) {
        // Covers both reads below and is undone at the end of each pass, so one zone does not leak
        // into the next or into later tests.
        TimeZone scope(zone);
        EXPECT_EQ(LineTexts(ReadText(CheckingSgml102)), CheckingSgmlLines) << zone;
        EXPECT_EQ(LineTexts(ReadText(CheckingXml211)), CheckingXmlLines) << zone;
    }
}

TEST(OfxStatement, AmountsAreReadFromTheTextExactly) {
    struct Case {
        std::string Amount;
        // Rounded on the decimal digits: -10.005 is exactly halfway and goes to -1001, while
        // -10.0049 falls short of it and goes to -1000. 10.005 has no exact binary form, so a
        // detour through double could not tell the halfway case reliably.
        int64_t Cents;
    } cases[] = {
        {"-10.005", -1001}, // to the nearest cent, halves away from zero
        {"-10.0049", -1000},
        {"-.5", -50},
        {"+3", 300},
        {"12,34", 1234}, // OFX's other decimal mark
        {"-10995116277.76", -(int64_t(1) << 40)},
    };
    for (const Case& c : cases) {
        // Replaces the amount of the first transaction, hence Lines[0] below.
        std::string text = Replaced(CheckingSgml102, "<TRNAMT>-123.45", "<TRNAMT>" + c.Amount);
        EXPECT_EQ(ReadText(text).Lines[0].Cents, c.Cents) << c.Amount;
    }
}

// Each text is the good SGML sample with one thing damaged, so the message can be traced to that
// one change. Transactions are numbered from 1, and the FITID is added where there is one.
TEST(OfxStatement, DamagedStatementsNameTheFileAndTransaction) {
    const std::string& sgml = CheckingSgml102;
    // Where the third transaction begins its id. The case that cuts four characters later ends the
    // file in "<FIT", in the middle of a tag.
    const std::string third = "<FITID>202611050001";
    struct Case {
        // Shown when a case fails, since the texts are too long to print.
        std::string Name;
        // Some texts sit on a limit met above: 10995116277.77 is one cent more than the 2^40 that
        // is still read. A comma alone is a decimal mark, as in "12,34", but "-1,234.56" has a
        // point as well and is refused. The text with two accounts repeats the whole STMTTRNRS
        // block under another ACCTID.
        std::string Text;
        std::string Message;
    } cases[] = {
        {"not OFX at all", "date,amount\n11/03/2026,-1.00\n",
         "bank.ofx: is not an OFX or QFX statement"},
        {"empty", "", "bank.ofx: is not an OFX or QFX statement"},
        {"cut inside a transaction", sgml.substr(0, sgml.find(third) + 4),
         "bank.ofx: is cut short: it ends before </OFX>"},
        {"cut after a transaction", sgml.substr(0, sgml.find("</BANKTRANLIST>")),
         "bank.ofx: is cut short: it ends before </OFX>"},
        {"no statement", sgml.substr(0, sgml.find("<BANKMSGSRSV1>")) + "</OFX>\n",
         "bank.ofx: holds no bank or credit card statement"},
        {"no FITID", Replaced(sgml, "<FITID>202611040001\n", ""),
         "bank.ofx: transaction 2 has no FITID"},
        {"no DTPOSTED", Replaced(sgml, "<DTPOSTED>20261105010000[+14]\n", ""),
         "bank.ofx: transaction 3 (FITID 202611050001) has no DTPOSTED"},
        {"no TRNAMT", Replaced(sgml, "<TRNAMT>-45.1\n", ""),
         "bank.ofx: transaction 3 (FITID 202611050001) has no TRNAMT"},
        {"a day that is none", Replaced(sgml, "<DTPOSTED>20261103", "<DTPOSTED>20260230"),
         "bank.ofx: transaction 1 (FITID 202611030001) has the DTPOSTED \"20260230\", which is "
         "no date"},
        {"an amount that is no number", Replaced(sgml, "<TRNAMT>-45.1", "<TRNAMT>abc"),
         "bank.ofx: transaction 3 (FITID 202611050001)'s TRNAMT \"abc\" is not a number"},
        {"thousands separated", Replaced(sgml, "<TRNAMT>-45.1", "<TRNAMT>-1,234.56"),
         "bank.ofx: transaction 3 (FITID 202611050001)'s TRNAMT \"-1,234.56\" is not a number"},
        {"beyond 2^40 cents", Replaced(sgml, "<TRNAMT>-45.1", "<TRNAMT>-10995116277.77"),
         "bank.ofx: transaction 3 (FITID 202611050001)'s TRNAMT \"-10995116277.77\" is larger "
         "than qmx holds exactly"},
        {"a transaction not closed", Replaced(sgml, "<NAME>ATM MAIN ST\n</STMTTRN>", ""),
         "bank.ofx: transaction 5 is not closed by </STMTTRN>; the file is damaged"},
        {"a balance that is no number", Replaced(sgml, "<BALAMT>1386.45", "<BALAMT>1386.45.1"),
         "bank.ofx: the LEDGERBAL's BALAMT \"1386.45.1\" is not a number"},
        {"two accounts",
         Replaced(sgml, "</STMTTRNRS>\n",
                  "</STMTTRNRS>\n" +
                      Replaced(sgml.substr(sgml.find("<STMTTRNRS>"),
                                           sgml.find("</STMTTRNRS>") - sgml.find("<STMTTRNRS>")),
                               "<ACCTID>5551234", "<ACCTID>5550000") +
                      "</STMTTRNRS>\n"),
         "bank.ofx: holds statements of 2 accounts, ACCTID 5551234 and ACCTID 5550000; "
         "--account ID imports the one whose ACCTID is ID"},
        {"an account without BANKID", Replaced(sgml, "<BANKID>121000248\n", ""),
         "bank.ofx: its statement's account has no BANKID"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Failure(c.Text), c.Message) << c.Name;

    // An empty directory, so the name below is sure to be missing.
    TempDir dir;
    try {
        ReadOfxStatement("missing.ofx");
        ADD_FAILURE() << "a missing file was read";
    } catch (const StatementFailure& failure) {
        EXPECT_EQ(failure.Message, "missing.ofx: cannot be read: No such file or directory");
    }
}

TEST(OfxStatement, LibofxSaysNothingOnStandardError) {
    // Capturing starts before the first read and ends where the text is fetched, so it covers two
    // good files, one cut after 900 bytes and one that is not OFX. The results are ignored, as
    // only the silence matters.
    testing::internal::CaptureStderr();
    ReadText(CheckingSgml102);
    ReadText(CheckingXml211);
    Failure(CheckingSgml102.substr(0, 900));
    Failure("not OFX");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Two statements in one file, of 121000248/5551234 and of the credit card 4111111111111111.
std::string TwoAccounts() {
    // Puts the card's message set straight after the bank's, inside the same <OFX>. The card's
    // part is XML and closes its elements, which an SGML file may do as well.
    std::string sgml = CheckingSgml102;
    std::string card = CreditCardXml211.substr(CreditCardXml211.find("<CREDITCARDMSGSRSV1>"));
    card = card.substr(0, card.find("</OFX>"));
    return Replaced(sgml, "</BANKMSGSRSV1>\n", "</BANKMSGSRSV1>\n" + card);
}

// Without a choice the file is refused, with the accounts listed in the order of the file. The
// choice may be the bare ACCTID or the whole account key.
TEST(OfxStatement, OneAccountOfSeveralIsChosenByItsAcctid) {
    std::string both = TwoAccounts();
    EXPECT_EQ(Failure(both), "bank.ofx: holds statements of 2 accounts, ACCTID 5551234 and ACCTID "
                             "4111111111111111; --account ID imports the one whose ACCTID is ID");
    TempDir dir;
    WriteText(dir, "bank.ofx", both);
    Statement card = ReadOfxStatement("bank.ofx", "4111111111111111");
    EXPECT_EQ(card.AccountKey, "4111111111111111");
    // Called transaction 8 because the numbers run through the whole file, and the checking
    // account's seven come first.
    EXPECT_EQ(LineTexts(card),
              std::vector<std::string>{"CC-1|2026-11-20|-1999|Bookshop||debit|transaction 8"});
    EXPECT_EQ(card.Closing, (StatementBalance{-1999, PostedDay{2026, 11, 30}}));
    Statement checking = ReadOfxStatement("bank.ofx", "121000248/5551234"); // or by its key
    EXPECT_EQ(LineTexts(checking), CheckingSgmlLines);
    EXPECT_EQ(checking.Closing, (StatementBalance{138645, PostedDay{2026, 11, 30}}));
    try {
        // An id that fits no account is refused rather than falling back on one that is there, and
        // the message lists the ids to choose from.
        ReadOfxStatement("bank.ofx", "999");
        ADD_FAILURE() << "an account the file lacks was read";
    } catch (const StatementFailure& failure) {
        EXPECT_EQ(failure.Message, "bank.ofx: holds no statement of the account 999 (--account), "
                                   "only of ACCTID 5551234 and ACCTID 4111111111111111");
    }
    // A file of one account is read with its ACCTID given too.
    WriteText(dir, "one.ofx", CheckingSgml102);
    EXPECT_EQ(LineTexts(ReadOfxStatement("one.ofx", "5551234")), CheckingSgmlLines);
}

TEST(OfxStatement, WhatQmximportDoesNotReadIsRefusedBeforeLibofxReadsIt) {
    // Renames only the tags around the statement, so the refusal rests on INVSTMTRS and not on
    // what the statement holds.
    std::string investment =
        Replaced(Replaced(CheckingSgml102, "<STMTRS>", "<INVSTMTRS>"), "</STMTRS>", "</INVSTMTRS>");
    EXPECT_EQ(Failure(investment),
              "bank.ofx: is an investment statement (INVSTMTRS), which qmximport does not read: "
              "it reads the statements of bank accounts and credit cards");
    // One transaction more than a register holds.
    std::string block = CheckingSgml102.substr(CheckingSgml102.find("<STMTTRN>"));
    // 11 is the ten characters of </STMTTRN> and the line end after it, so the copies join
    // cleanly.
    block = block.substr(0, block.find("</STMTTRN>") + 11);
    std::string many;
    // The sample already has seven transactions, so 32,761 more make 32,768, one above the limit.
    // The copies share one FITID, and still it is the number of them that is told.
    for (size_t i = 0; i < size_t(MaxEntries) + 1 - 7; ++i)
        many += block;
    EXPECT_EQ(Failure(Replaced(CheckingSgml102, "</BANKTRANLIST>", many + "</BANKTRANLIST>")),
              "bank.ofx: holds 32768 transactions, more than the 32,767 entries a register holds");
    // A MEMO of 64 KiB is read, one a byte longer is not.
    std::string memo = "<MEMO>DIRECT DEP";
    // Steps over the six characters of <MEMO> to the first byte of the text. The offset counts
    // from 0 and the message from 1, hence the at + 1 below.
    size_t at = CheckingSgml102.find(memo) + 6;
    // With the line end after it.
    std::string longest = Replaced(CheckingSgml102, memo, "<MEMO>" + std::string(65535, 'x'));
    // 65,535 letters and the line end are exactly 64 KiB, the longest text that is read.
    EXPECT_EQ(Failure(longest), std::nullopt);
    EXPECT_EQ(Failure(Replaced(CheckingSgml102, memo, "<MEMO>" + std::string(65536, 'x'))),
              "bank.ofx: holds a text of more than 64 KiB between two tags, at byte " +
                  std::to_string(at + 1) +
                  ", where an OFX element holds some hundreds of characters at most");
}

TEST(OfxStatement, AFileLargerThanAnyStatementIsRefusedAtOnce) {
    TempDir dir;
    // Sparse: 64 MiB and a byte in no time, which libofx would take minutes over.
    { std::ofstream("big.ofx"); }
    // Grows the empty file to 67,108,865 bytes, the first size beyond the limit, without writing
    // its contents.
    std::filesystem::resize_file("big.ofx", (uint64_t(64) << 20) + 1);
    try {
        ReadOfxStatement("big.ofx");
        ADD_FAILURE() << "a file of 64 MiB and more was read";
    } catch (const StatementFailure& failure) {
        // The size is reported although the file holds only zero bytes and is no statement either,
        // so it is checked before the contents.
        EXPECT_EQ(failure.Message,
                  "big.ofx: is larger than the 64 MiB that qmximport reads (no bank statement is)");
    }
}
