// Classifying the register's entries for an export.
#include "export/export_entries.h"

#include "platform/cp437.h"
#include "platform/files.h"

#include <algorithm>
#include <filesystem>

namespace {
// Strips NUL bytes as well as blanks, at the end only; a text of nothing else becomes empty.
std::string WithoutTrailingBlanks(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    return text;
}

bool IsKindWord(const std::string& item) {
    // The words are trimmed like the item, so padding in a constant cannot spoil the match. The
    // caller must pass item already trimmed.
    for (const char* word : {DepositWord, ServiceWord, MachineWord, AssignWord})
        if (item == WithoutTrailingBlanks(word)) return true;
    return false;
}
} // namespace

std::vector<ExportedEntry> ExportedEntries(const DataFolder& folder, bool withDeleted) {
    std::vector<ExportedEntry> entries;
    for (size_t i = 0; i < folder.Entries.size(); ++i) {
        const EntryRec& e = folder.Entries[i];
        ExportedEntry x;
        // Numbered before deleted entries are skipped, so a number is the place in the file: with
        // entry 2 deleted and left out, the next one is still 3.
        x.Number = int(i) + 1;
        x.Deleted = EntryKind(e) == DeletedMark;
        if (x.Deleted && !withDeleted) continue;
        std::string item = e.Item.Text();
        if (x.Deleted) {
            // Deleting put the "*" before the Item text; the kind is the byte behind it.
            item.erase(0, 1);
            // Reads the first byte before the trimming below, as a blank there can itself be the
            // kind byte.
            x.Kind = item.empty() ? EntryClass::Other : ClassOfKind(uint8_t(item[0]));
        } else {
            x.Kind = ClassOfKind(EntryKind(e));
        }
        item = WithoutTrailingBlanks(item);
        if (!IsKindWord(item)) x.CheckNumber = Cp437ToUtf8(item);
        x.Description = Cp437ToUtf8(e.Description.Text());
        x.Code = Cp437ToUtf8(e.Code.Text());
        // Succeeds only for a day its month lacks: 02-30 becomes the last day of February and the
        // stored text is kept, which is what DateWarnings looks for. A real day fails here and is
        // read by StoredDay, leaving StoredDate empty.
        if (ParseDateAtMonthEnd(e.Date.Text(), x.Date))
            x.StoredDate = Cp437ToUtf8(e.Date.Text());
        else if (!StoredDay(e.Date.Text(), x.Date))
            throw ExportFailure{"entry " + std::to_string(x.Number) + " (\"" + x.Description +
                                "\") has the date \"" + Cp437ToUtf8(e.Date.Text()) +
                                "\", which is not a day of the calendar; correct it in qmx "
                                "and export again"};
        // Points into the folder's definitions, so the folder must outlive the entries and its
        // definitions stay unchanged meanwhile.
        x.Definition = FindDefinition(folder, e);
        x.Cents = RoundCents(RealValue(e.Amount));
        x.Cleared = e.Cleared == ClearedMark;
        entries.push_back(std::move(x));
    }
    return entries;
}

std::vector<std::string> DateWarnings(const DataFolder& folder, bool withDeleted) {
    std::vector<std::string> warnings;
    // Classifies the entries anew, so this too throws ExportFailure for a date that is no calendar
    // day.
    for (const ExportedEntry& e : ExportedEntries(folder, withDeleted))
        if (!e.StoredDate.empty())
            warnings.push_back("entry " + std::to_string(e.Number) + " (\"" + e.Description +
                               "\") has the date \"" + e.StoredDate +
                               "\", which its month does not have; it is exported on " +
                               IsoDate(e.Date));
    return warnings;
}

std::vector<std::string> RepeatedCodeWarnings(const DataFolder& folder) {
    std::vector<std::string> warnings;
    const std::vector<ExpenseDef>& defs = folder.Definitions;
    for (auto d = defs.begin(); d != defs.end(); ++d) {
        auto sameCode = [&](const ExpenseDef& other) {
            return other.IdCode.View() == d->IdCode.View();
        };
        // Told once, at the code's first definition.
        if (std::find_if(defs.begin(), d, sameCode) != d) continue;
        long count = std::count_if(d, defs.end(), sameCode);
        if (count < 2) continue;
        // A blank entry carrying just the code goes through the same lookup as real entries, so
        // the warning names the definition the export really uses.
        EntryRec entry{};
        entry.Code = d->IdCode;
        ExportedEntry booked;
        booked.Definition = FindDefinition(folder, entry);
        std::string category = CategoryAccount(booked);
        // Drops the root up to the first colon, since deposits with this code go under Income and
        // the rest under Expenses: "Expenses:Home:Rent" leaves "Home:Rent".
        category.erase(0, category.find(':') + 1);
        warnings.push_back("the code \"" + Cp437ToUtf8(d->IdCode.Text()) + "\" has " +
                           std::to_string(count) + " definitions; its entries are booked to " +
                           category +
                           " (the first in family order), as qmx's totals report "
                           "books them");
    }
    return warnings;
}

OpeningBalance OpeningOf(const DataFolder& folder, const std::vector<ExportedEntry>& entries,
                         const CalendarDate& today) {
    // Whole cents on both sides, so that the printed amounts add up to the printed balance.
    OpeningBalance opening{today, RoundCents(RealValue(folder.Account.Balance))};
    bool any = false;
    for (const ExportedEntry& e : entries) {
        if (e.Deleted) continue;
        // Undoes the entry's effect on the book balance: from 10000 cents, a deposit of 2500 and a
        // check of 1000 lead back to 8500. Kinds that move no balance are left out here but still
        // count for the date below.
        if (e.Kind != EntryClass::Assign && e.Kind != EntryClass::Other)
            opening.Cents -= SignedCents(e);
        // The first entry replaces today rather than being compared with it, so a register dated
        // wholly in the future does not open today.
        opening.Date = any ? std::min(opening.Date, e.Date) : e.Date;
        any = true;
    }
    if (any) opening.Date = DayBefore(opening.Date);
    return opening;
}

std::string CategoryAccount(const ExportedEntry& e) {
    const char* root = e.Kind == EntryClass::Deposit ? "Income:" : "Expenses:";
    if (!e.Definition) return std::string(root) + "Unknown";
    // AccountPart turns colons inside a name into full stops, so the names cannot add account
    // levels of their own.
    return root + AccountPart(Cp437ToUtf8(e.Definition->Family.Text()), "(no family)") + ":" +
           AccountPart(Cp437ToUtf8(e.Definition->Definition.Text()), "(no definition)");
}

std::vector<std::string> AssetAccounts(const std::vector<DataFolder>& folders) {
    std::vector<std::string> names;
    for (const DataFolder& f : folders)
        names.push_back("Assets:" +
                        AccountPart(Cp437ToUtf8(f.Account.AccountName.Text()), "(no name)"));
    // Renaming works on a copy. Counting in the renamed list would miss the last of two equal
    // names, because the first would already carry its folder.
    std::vector<std::string> accounts = names;
    for (size_t i = 0; i < names.size(); ++i) {
        if (std::count(names.begin(), names.end(), names[i]) < 2) continue;
        // The folder's own name, as a path of it ends: "books/2025/" is "2025".
        std::string path =
            std::filesystem::absolute(HostPath(folders[i].Dir.empty() ? "." : folders[i].Dir))
                .lexically_normal()
                .string();
        // Normalizing "." leaves a slash at the end, which would make the name after the last
        // slash empty. The root "/" keeps its slash and ends as "(no folder)".
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        std::string folder = path.substr(path.rfind('/') + 1);
        accounts[i] += ":" + AccountPart(folder, "(no folder)");
    }
    return accounts;
}

double SignedCents(const ExportedEntry& entry) {
    // A payment of zero gives -0.0, which CentsText still prints as "0.00".
    return entry.Kind == EntryClass::Deposit ? entry.Cents : -entry.Cents;
}

const char* KindName(EntryClass kind) {
    // Having no default lets a compiler warn when a kind is added without a name; Other leaves the
    // switch for the return below.
    switch (kind) {
    case EntryClass::Check: return "check";
    case EntryClass::Deposit: return "deposit";
    case EntryClass::Service: return "service";
    case EntryClass::Machine: return "machine";
    case EntryClass::Assign: return "assign";
    case EntryClass::Other: break;
    }
    return "other";
}
