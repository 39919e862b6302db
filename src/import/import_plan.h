// The plan of an import: what each line of a bank statement does to the register, worked out
// from the folder's entries and account, the statement, the record of imported transactions,
// the rules and the days a match may be away, before anything is written.
//
// Per line, in statement order: a line whose id an earlier line of the statement has, or that
// was imported before with the same posted day and amount, is skipped; a line with a check
// number clears the uncleared entry of that number and amount (another amount is a conflict,
// left alone); another line clears the uncleared entry of the same direction and amount dated
// nearest its posted day, within the days given. Then, in statement order again, each line
// left is a conflict when an uncleared entry of the same direction, within the days and with
// the same first word in its description, has another amount (it may be that entry, typed
// wrong), and else becomes a new entry, cleared, at the end of the register. Each entry is
// cleared at most once, and the book balance moves by each new entry as qmx moves it.
// A statement that gives its closing balance leaves it in the record for qmx's reconciliation.
#pragma once

#include "import/import_ids.h"
#include "import/statement.h"
#include "records/records.h"

#include <string>
#include <vector>

// Why an import cannot be made, naming the place; nothing is written.
struct ImportRefusal {
    std::string Message;
};

enum class LineOutcome { Cleared, Added, Skipped, Conflict };

enum class LineReason {
    None,
    SeenBefore,     // skipped: its id was imported before with the same day and amount
    RepeatsId,      // skipped: an earlier line of the statement has its id
    AlreadyCleared, // skipped: the register's check of its number and amount is cleared already
    CheckAmount,    // a conflict: the register's check of its number has another amount
    OtherAmount,    // a conflict: an entry like it in all but its amount is not cleared
};

struct PlannedLine {
    LineOutcome Outcome = LineOutcome::Skipped;
    LineReason Reason = LineReason::None;
    int Entry = -1;               // the record cleared, added or in question; -1 when none
    int Repeats = -1;             // RepeatsId: the statement line whose id it has
    bool IdSeenOtherwise = false; // its id was imported before, with another day or amount
};

struct ImportOptions {
    int Days = 7;           // how far from the posted day a cleared entry's date may be
    bool AccountOk = false; // a statement of another bank account is taken all the same
};

struct ImportPlan {
    std::vector<EntryRec> Entries; // the register after the import
    AccountRec Account;
    ImportRecord Record;
    std::vector<PlannedLine> Lines; // one for each statement line, in its order
    bool Changes = false;           // the import changes the folder's files
    // "bank.toml:7: ...": each rule whose code, given to an entry, no definition has.
    std::vector<std::string> Warnings;
};

// Throws ImportRefusal for an amount a register amount cannot hold exactly, a posted day the
// register's dates cannot hold, a check number that is not one, a register that would pass
// 32,767 entries, and a statement of another bank account than the folder's earlier imports
// (unless options.AccountOk, which adds its account to theirs). The definitions are the
// folder's expense definitions, against which the rules' codes are checked.
ImportPlan PlanImport(std::vector<EntryRec> entries, const AccountRec& account,
                      const std::vector<ExpenseDef>& definitions, const Statement& statement,
                      ImportRecord record, const ImportRules& rules, const ImportOptions& options);

// The balance the bank should show for the register, in cents, as qmx's reconciliation
// starts from it: the book balance with every entry not cleared taken back out.
double ClearedBalance(const std::vector<EntryRec>& entries, const AccountRec& account);
