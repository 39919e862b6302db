// A bank statement as qmximport reads it, whatever its form (an OFX download or a CSV
// export), and the rules file that says how to read a CSV and which code a new entry gets.
#pragma once

#include "platform/calendar_date.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace re2 {
class RE2;
}

// A reason a statement or a rules file cannot be read, naming the place, as it stands.
struct StatementFailure {
    std::string Message;
};

// The day the bank posted a transaction, as the statement states it.
using PostedDay = CalendarDate;

// The bank's own kind of a transaction (OFX TRNTYPE); a CSV line is a Credit or a Debit
// by its sign, a Check when it has a check number.
enum class BankKind { Credit, Debit, Check, Atm, Cash, Fee, ServiceCharge, Other };

// A statement's closing balance: what the bank says the account held at the end of a day.
struct StatementBalance {
    int64_t Cents = 0;
    std::optional<PostedDay> AsOf; // OFX DTASOF; none when the statement gives no valid day
    bool operator==(const StatementBalance&) const = default;
};

struct StatementLine {
    // OFX FITID; for a CSV line a key of its date, amount and description and how often
    // that same line came before it in the file.
    std::string Id;
    PostedDay Posted;
    int64_t Cents = 0;       // signed: money in is positive, money out negative
    std::string Payee;       // UTF-8: OFX NAME, else MEMO; the CSV description
    std::string CheckNumber; // digits as the statement gives them; empty when none
    // A check number the statement gives that is no number: the line is read without one.
    std::string NotCheckNumber;
    BankKind Kind = BankKind::Other;
    std::string Where; // the place in the file, for messages: "line 12", "transaction 3"
};

struct Statement {
    // The bank account the statement is of (OFX BANKID and ACCTID); empty for a CSV.
    std::string AccountKey;
    std::vector<StatementLine> Lines; // in statement order
    // OFX LEDGERBAL, or a CSV's balance column after its latest line, when given.
    std::optional<StatementBalance> Closing;
};

// How the columns of a CSV statement are read; columns count from 1, 0 is none.
struct CsvRules {
    int Skip = 0; // header lines
    char Separator = ',';
    int Date = 0;
    std::string DateFormat; // strptime's: "%m/%d/%Y"
    int Description = 0;
    int Amount = 0; // signed; or Debit and Credit, each positive
    int Debit = 0;
    int Credit = 0;
    int Check = 0;
    char DecimalMark = '.';
    int Direction = 0;            // a column saying money in or out, beside Amount
    std::vector<std::string> Out; // its values that mean money out, in upper case
    bool Negate = false;          // every amount's sign turned (spending shown positive)
    int Balance = 0;              // the running balance after each line
};

// A [[match]] rule: a case-insensitive regular expression (RE2) searched in the payee, and
// the expense code and description a new entry it fits gets (either may be empty).
struct MatchRule {
    std::string Pattern;
    std::shared_ptr<const re2::RE2> Expression;
    std::string Code;
    std::string Description; // in code page 437, as the entry stores it
    std::string Where;       // the rule's place in the rules file, "bank.toml:7"
};

// A pattern compiled as the rules file's are: RE2's syntax, without regard to case. Null, with
// problem set to RE2's reason, when RE2 refuses it.
std::shared_ptr<const re2::RE2> CompilePattern(const std::string& pattern, std::string& problem);
// True when the rule's pattern is found anywhere in the payee.
bool RuleFits(const MatchRule& rule, std::string_view payee);

struct ImportRules {
    std::optional<CsvRules> Csv;  // the [csv] table, when the file has one
    std::vector<MatchRule> Match; // first match wins
};

// Reads a rules file (TOML). Throws StatementFailure naming the line and key of what is
// not valid.
ImportRules ReadImportRules(const std::string& path);

// Reads an OFX or QFX statement (1.x SGML or 2.x XML) of a bank account or credit card: the one
// it holds, or the one whose ACCTID (or BANKID/ACCTID) is account. Throws StatementFailure when
// the file cannot be read, holds no such statement or several with no account chosen, is an
// investment statement, holds more transactions than a register, or a transaction lacks its
// date, amount or id.
Statement ReadOfxStatement(const std::string& path, const std::string& account = "");

// Reads a CSV statement by its rules (RFC 4180 quoting). Throws StatementFailure naming the
// line of one that does not fit them, or whose date, amount or balance does not parse, and
// for a statement of more lines than a register holds.
Statement ReadCsvStatement(const std::string& path, const CsvRules& rules);
