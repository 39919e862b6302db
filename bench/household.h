// The benchmarks' household: one register, the same for qmx's files, the journal that
// ledger and hledger read and the predecessor's files that qmxconv converts.
//
// Everything follows from n and a fixed seed, so every run of the bench works on the
// same data. Entries run over ten years, mostly in date order, as a register is kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HouseholdDefinition {
    std::string Family; // up to 5 characters
    std::string Code;   // up to 5 characters, unique
    std::string Text;   // up to 25 characters
};

enum class EntryKindOf { Check, Deposit, Service, Machine, Assign };

struct HouseholdEntry {
    int Year, Month, Day;
    EntryKindOf Kind;
    int CheckNumber; // checks only
    bool Deleted;    // carries the deleted mark: counts nowhere
    std::string Description;
    int64_t Cents;
    std::string Code; // a definition's code, or one that none has
    bool Cleared;
};

// 250 definitions in 25 families of 10, in the order a user might have entered them
// (not grouped by family).
std::vector<HouseholdDefinition> HouseholdDefinitions();
std::vector<HouseholdEntry> HouseholdEntries(int n);

// The code that entries carry when no definition has it.
inline const std::string UnknownCode = "MISC";

// How the entry moves the book balance, in cents: deposits add, checks, service
// charges and teller withdrawals subtract, assignments and deleted entries do nothing.
int64_t BalanceEffect(const HouseholdEntry& e);
// The register's Item text: the check number or the kind word, with the deleted mark.
std::string ItemText(const HouseholdEntry& e);
// "MM-DD-YY".
std::string DateText(const HouseholdEntry& e);
