// The register's entries as an export sees them: kind, full date, texts in UTF-8, the
// definition their code finds and their amount in whole cents.
#pragma once

#include "export/export_text.h"
#include "folder/data_folder.h"

#include <string>
#include <vector>

struct ExportedEntry {
    int Number = 0;                      // from 1, in file order
    bool Deleted = false;                // marked with a leading "*"
    EntryClass Kind = EntryClass::Other; // a deleted entry keeps the kind it had
    std::string CheckNumber;             // the Item text unless it is a kind word
    CalendarDate Date;
    std::string StoredDate; // the stored "MM-DD-YY" when Date had to be made a real day
    std::string Description;
    std::string Code;
    const ExpenseDef* Definition = nullptr; // null: the code finds none
    double Cents = 0;                       // the stored amount, rounded to whole cents
    bool Cleared = false;
};

// An entry the export cannot write, told to the user as it stands.
struct ExportFailure {
    std::string Message;
};

// The entries in file order, the deleted ones only when asked for. Throws ExportFailure
// for an entry whose date is not a calendar date.
std::vector<ExportedEntry> ExportedEntries(const DataFolder& folder, bool withDeleted);

// A warning for each entry exported (the deleted ones only when asked for) whose stored day
// its month does not have: it is exported on the last day of that month.
std::vector<std::string> DateWarnings(const DataFolder& folder, bool withDeleted);
// A warning for each code that more than one definition has, naming the one its entries book to.
std::vector<std::string> RepeatedCodeWarnings(const DataFolder& folder);

// The balance before the first entry, which both exports open with: the book balance less
// the effect of every entry not deleted, in whole cents, dated the day before the earliest of
// them (today for a register without one).
struct OpeningBalance {
    CalendarDate Date;
    double Cents = 0;
};
OpeningBalance OpeningOf(const DataFolder& folder, const std::vector<ExportedEntry>& entries,
                         const CalendarDate& today);

// The accounts of the other side: the opening balance's, and the one an assignment (or an
// entry of no kind) books against, since neither moves the bank balance.
inline constexpr const char* OpeningAccount = "Equity:Opening Balances";
inline constexpr const char* AssignedAccount = "Equity:Assigned";

// The category account an entry books to: Income:<family>:<definition> for a deposit,
// Expenses:<family>:<definition> for the rest, Income:Unknown or Expenses:Unknown for a code
// that finds no definition.
std::string CategoryAccount(const ExportedEntry& e);

// The asset account of each folder's bank account, in folder order: "Assets:<account name>",
// and where two folders hold accounts of one name, each told apart by its folder's name
// beneath it ("Assets:Checking:2025").
std::vector<std::string> AssetAccounts(const std::vector<DataFolder>& folders);

// The amount with the sign of its kind: deposits add, everything else is a payment.
double SignedCents(const ExportedEntry& entry);

// "check", "deposit", "service", "machine", "assign" or "other".
const char* KindName(EntryClass kind);
