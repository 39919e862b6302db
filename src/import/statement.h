// A bank statement as qmximport reads it, whatever its form (an OFX download or a CSV
// export), and the rules file that says how to read a CSV and which code a new entry gets.
#pragma once

#include "platform/calendar_date.h"

#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <vector>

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
    BankKind Kind = BankKind::Other;
    std::string Where; // the place in the file, for messages: "line 12", "transaction 3"
};

struct Statement {
    // The bank account the statement is of (OFX BANKID and ACCTID); empty for a CSV.
    std::string AccountKey;
    std::vector<StatementLine> Lines;        // in statement order
    std::optional<StatementBalance> Closing; // OFX LEDGERBAL, when given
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
};

// A [[match]] rule: a case-insensitive regular expression on the description (payee)
// and the expense code a new entry it fits gets.
struct MatchRule {
    std::string Pattern;
    std::regex Expression;
    std::string Code;
};

struct ImportRules {
    std::optional<CsvRules> Csv;  // the [csv] table, when the file has one
    std::vector<MatchRule> Match; // first match wins
};

// Reads a rules file (TOML). Throws StatementFailure naming the line and key of what is
// not valid.
ImportRules ReadImportRules(const std::string& path);

// Reads an OFX or QFX statement (1.x SGML or 2.x XML). Throws StatementFailure when the file
// cannot be read, holds no statement, or a transaction lacks its date, amount or id.
Statement ReadOfxStatement(const std::string& path);

// Reads a CSV statement by its rules (RFC 4180 quoting). Throws StatementFailure naming the
// line of one that does not fit them, or whose date or amount does not parse.
Statement ReadCsvStatement(const std::string& path, const CsvRules& rules);
