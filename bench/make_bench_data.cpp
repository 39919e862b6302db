// make_bench_data: writes the household of n entries in every form the bench reads.
//
//   OUT/register/     qmx's four data files, most entries cleared
//   OUT/outstanding/  the same register with no entry cleared, for the reconciliation
//   OUT/journal.ledger  the same entries for ledger and hledger (deleted ones left out)
//   OUT/legacy/       the predecessor's four files, for qmxconv
//   OUT/statement.csv a bank statement of 5,000 lines for qmximport: the register's
//                     uncleared entries first, then new ones; with its rules for
//                     qmximport (import.toml) and for hledger (statement.rules)
//
// The journal books each entry against an account named by its definition's family
// and code, so that ledger's balance and register do the work of qmx's totals and
// detail reports: one account per definition, one posting per counted entry.
#include "convert/legacy_records.h"
#include "household.h"
#include "records/records.h"
#include "settings/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {
const char* const AccountName = "Household Checking";

void Fail(const std::string& what) {
    std::fprintf(stderr, "make_bench_data: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

template <typename T> void WriteFile(const std::string& path, const std::vector<T>& records) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(records.data()),
              std::streamsize(records.size() * sizeof(T)));
    if (!out) Fail(path);
}

template <typename T> void WriteRecord(const std::string& path, const T& record) {
    WriteFile(path, std::vector<T>{record});
}

// A whole number as the predecessor stored it: its digits from the top of the field.
Decimal10 DecimalOf(int64_t value) {
    Decimal10 d{};
    if (value == 0) return d;
    std::string digits = std::to_string(value < 0 ? -value : value);
    d.Bytes[0] = uint8_t((63 + digits.size()) | (value < 0 ? 0x80 : 0));
    digits.resize(18, '0');
    for (int i = 0; i < 9; ++i)
        d.Bytes[9 - i] =
            uint8_t((digits[size_t(2 * i)] - '0') << 4 | (digits[size_t(2 * i + 1)] - '0'));
    return d;
}

std::vector<ExpenseDef> ExpenseFile(const std::vector<HouseholdDefinition>& defs) {
    std::vector<ExpenseDef> records;
    for (const HouseholdDefinition& d : defs) {
        ExpenseDef r{};
        r.Family.Set(d.Family);
        r.IdCode.Set(d.Code);
        r.Definition.Set(d.Text);
        records.push_back(r);
    }
    return records;
}

EntryRec EntryOf(const HouseholdEntry& e, bool cleared) {
    EntryRec r{};
    r.Item.Set(ItemText(e));
    r.Date.Set(DateText(e));
    r.Description.Set(e.Description);
    r.Amount = ToReal6(double(e.Cents));
    r.Code.Set(e.Code);
    r.Cleared = cleared ? ClearedMark : ' ';
    return r;
}

struct Totals {
    int64_t Balance = 0;
    int NextCheck = 0;
};

Totals TotalsOf(const std::vector<HouseholdEntry>& entries) {
    Totals t;
    for (const HouseholdEntry& e : entries) {
        t.Balance += BalanceEffect(e);
        if (e.Kind == EntryKindOf::Check && !e.Deleted) t.NextCheck = e.CheckNumber + 1;
    }
    return t;
}

void WriteRegister(const std::string& dir, const std::vector<HouseholdDefinition>& defs,
                   const std::vector<HouseholdEntry>& entries, bool keepCleared) {
    std::filesystem::create_directories(dir);
    WriteRecord(dir + "/qmxUSERS.DTA", DefaultSettings());
    WriteFile(dir + "/qmxEXPEN.DTA", ExpenseFile(defs));
    std::vector<EntryRec> records;
    records.reserve(entries.size());
    for (const HouseholdEntry& e : entries)
        records.push_back(EntryOf(e, keepCleared && e.Cleared));
    WriteFile(dir + "/qmxENTRY.DTA", records);
    Totals t = TotalsOf(entries);
    AccountRec account{};
    account.AccountName.Set(AccountName);
    account.NextCheck = ToReal6(double(t.NextCheck));
    account.Balance = ToReal6(double(t.Balance));
    WriteRecord(dir + "/qmxACCTS.DTA", account);
}

void WriteLegacy(const std::string& dir, const std::vector<HouseholdDefinition>& defs,
                 const std::vector<HouseholdEntry>& entries) {
    std::filesystem::create_directories(dir);
    std::vector<LegacyEntryRec> records;
    records.reserve(entries.size());
    for (const HouseholdEntry& e : entries) {
        LegacyEntryRec r{};
        r.Item.Set(ItemText(e));
        r.Date.Set(DateText(e));
        r.Description.Set(e.Description);
        r.Amount = DecimalOf(e.Cents);
        r.Code.Set(e.Code);
        r.Cleared = e.Cleared ? ClearedMark : ' ';
        records.push_back(r);
    }
    WriteFile(dir + "/rvdentry.dta", records);
    Totals t = TotalsOf(entries);
    LegacyAccountRec account{};
    account.AccountName.Set(AccountName);
    account.NextCheck = DecimalOf(t.NextCheck);
    account.Balance = DecimalOf(t.Balance);
    WriteRecord(dir + "/rvdaccts.dta", account);
    // The settings and definitions kept their layout between the two programs.
    WriteRecord(dir + "/rvdusers.dta", DefaultSettings());
    WriteFile(dir + "/rvdexpen.dta", ExpenseFile(defs));
}

std::string Money(int64_t cents) {
    char text[32];
    std::snprintf(text, sizeof text, "$%s%lld.%02lld", cents < 0 ? "-" : "",
                  (long long)(std::llabs(cents) / 100), (long long)(std::llabs(cents) % 100));
    return text;
}

void WriteJournal(const std::string& path, const std::vector<HouseholdDefinition>& defs,
                  const std::vector<HouseholdEntry>& entries) {
    std::map<std::string, std::string> familyOf;
    for (const HouseholdDefinition& d : defs)
        familyOf[d.Code] = d.Family;
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) Fail(path);
    std::fprintf(out, "; %s: %zu register entries\n\n", AccountName, entries.size());
    for (const HouseholdEntry& e : entries) {
        // Deleted entries count in no report, so the journal does not have them.
        if (e.Deleted) continue;
        auto family = familyOf.find(e.Code);
        bool deposit = e.Kind == EntryKindOf::Deposit;
        std::string category =
            std::string(deposit ? "Income:" : "Expenses:") +
            (family == familyOf.end() ? "Unknown" : family->second + ":" + e.Code);
        std::string code =
            e.Kind == EntryKindOf::Check ? " (" + std::to_string(e.CheckNumber) + ")" : "";
        std::fprintf(out, "%04d/%02d/%02d%s%s %s\n", e.Year, e.Month, e.Day, e.Cleared ? " *" : "",
                     code.c_str(), e.Description.c_str());
        // An assignment books an expense without moving the bank balance.
        const char* other = e.Kind == EntryKindOf::Assign ? "Equity:Assigned" : "Assets:Checking";
        if (deposit)
            std::fprintf(out, "    Assets:Checking  %s\n    %s\n\n", Money(e.Cents).c_str(),
                         category.c_str());
        else
            std::fprintf(out, "    %s  %s\n    %s\n\n", category.c_str(), Money(e.Cents).c_str(),
                         other);
    }
    if (std::fclose(out) != 0) Fail(path);
}
// The bank's lines: what the register has not seen cleared yet, then what it has not
// seen at all, over the last two months, as a bank's CSV export gives them.
void WriteStatement(const std::string& out, const std::vector<HouseholdEntry>& entries) {
    constexpr size_t Lines = 5000;
    std::FILE* csv = std::fopen((out + "/statement.csv").c_str(), "w");
    if (!csv) Fail(out + "/statement.csv");
    std::fprintf(csv, "Date,Description,Amount,Check\n");
    size_t written = 0;
    auto line = [&](int y, int m, int d, const std::string& what, int64_t cents,
                    const std::string& check) {
        std::fprintf(csv, "%02d/%02d/%04d,\"%s\",%s%lld.%02lld,%s\n", m, d, y, what.c_str(),
                     cents < 0 ? "-" : "", (long long)(std::llabs(cents) / 100),
                     (long long)(std::llabs(cents) % 100), check.c_str());
        ++written;
    };
    for (const HouseholdEntry& e : entries) {
        if (written == Lines) break;
        if (e.Cleared || e.Deleted || e.Kind == EntryKindOf::Assign) continue;
        int64_t cents = e.Kind == EntryKindOf::Deposit ? e.Cents : -e.Cents;
        line(e.Year, e.Month, e.Day, e.Description, cents,
             e.Kind == EntryKindOf::Check ? std::to_string(e.CheckNumber) : "");
    }
    static const char* const Payees[] = {"SHELL OIL 4471",   "SAFEWAY #1123",  "ACME CORP PAYROLL",
                                         "PG&E WEB PAYMENT", "ATM WITHDRAWAL", "MONTHLY FEE"};
    for (int i = 0; written < Lines; ++i) {
        int payee = i % 6;
        // The pay of six lines matches the other five's spending, as the household's does.
        int64_t cents = payee == 2 ? 67000 + i % 997 : -(1000 + (i * 7919) % 25000);
        line(2026, 11 + (i / 28) % 2, 1 + i % 28, Payees[payee], cents, "");
    }
    if (std::fclose(csv) != 0) Fail(out + "/statement.csv");
    std::ofstream(out + "/import.toml") << "[csv]\nskip = 1\ndate = 1\ndate-format = \"%m/%d/%Y\"\n"
                                           "description = 2\namount = 3\ncheck = 4\n\n"
                                           "[[match]]\npattern = \"shell\"\ncode = \"AUT01\"\n";
    std::ofstream(out + "/statement.rules") << "skip 1\nfields date, description, amount, code\n"
                                               "date-format %m/%d/%Y\naccount1 Assets:Checking\n";
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::atoi(argv[2]) < 1 || std::atoi(argv[2]) > 32767) {
        std::fputs("usage: make_bench_data OUT N   (1 <= N <= 32767)\n", stderr);
        return 2;
    }
    std::string out = argv[1];
    int n = std::atoi(argv[2]);
    std::vector<HouseholdDefinition> defs = HouseholdDefinitions();
    std::vector<HouseholdEntry> entries = HouseholdEntries(n);
    WriteRegister(out + "/register", defs, entries, true);
    WriteRegister(out + "/outstanding", defs, entries, false);
    WriteLegacy(out + "/legacy", defs, entries);
    WriteJournal(out + "/journal.ledger", defs, entries);
    WriteStatement(out, entries);
    return 0;
}
