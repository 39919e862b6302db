// Writing the ledger journal: account names, transaction lines and postings.
#include "export/ledger_journal.h"

#include "export/export_entries.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {
constexpr size_t AmountColumn = 64; // where the amounts of the postings end

struct Posting {
    std::string Account;
    double Cents;
};

struct Transaction {
    CalendarDate Date;
    bool Cleared = false;
    std::string Code;
    std::string Payee;
    std::string Comment; // written below the first line; "" for none
    Posting Postings[2];
};

size_t Columns(const std::string& utf8) {
    return size_t(std::count_if(utf8.begin(), utf8.end(),
                                [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

Transaction EntryTransaction(const ExportedEntry& e, const std::string& assets) {
    Transaction t;
    t.Date = e.Date;
    t.Cleared = e.Cleared;
    t.Code = CodeText(e.CheckNumber);
    t.Payee = PayeeText(e.Description);
    if (!e.StoredDate.empty()) t.Comment = "stored date " + e.StoredDate;
    std::string category = CategoryAccount(e);
    switch (e.Kind) {
    case EntryClass::Deposit:
        t.Postings[0] = {assets, e.Cents};
        t.Postings[1] = {category, -e.Cents};
        break;
    case EntryClass::Check:
    case EntryClass::Service:
    case EntryClass::Machine:
        t.Postings[0] = {category, e.Cents};
        t.Postings[1] = {assets, -e.Cents};
        break;
    case EntryClass::Assign:
    case EntryClass::Other:
        // Neither moves the balance in qmx, and its reports count both as expenses.
        t.Postings[0] = {category, e.Cents};
        t.Postings[1] = {AssignedAccount, -e.Cents};
        break;
    }
    return t;
}

// An amount as the journal writes it: a code of letters (EUR) after the number, as both peers
// print such codes, any other symbol ($) before it; none for a bare number.
std::string AmountText(double cents, const std::string& commodity) {
    std::string number = CentsText(cents);
    if (commodity.empty()) return number;
    bool letters = std::all_of(commodity.begin(), commodity.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    return letters ? number + " " + commodity : commodity + number;
}

void AppendTransaction(std::string& out, const Transaction& t, const std::string& commodity) {
    out += "\n" + IsoDate(t.Date);
    if (t.Cleared) out += " *";
    if (!t.Code.empty())
        out += " (" + t.Code + ")";
    else if (!t.Payee.empty() && std::string_view("*!(").find(t.Payee[0]) != std::string::npos)
        out += " ()"; // an empty code, or the payee's first character would be read as one
    if (!t.Payee.empty()) out += " " + t.Payee;
    out += "\n";
    if (!t.Comment.empty()) out += "    ; " + t.Comment + "\n";
    for (const Posting& p : t.Postings) {
        std::string amount = AmountText(p.Cents, commodity);
        size_t used = 4 + Columns(p.Account) + amount.size();
        out += "    " + p.Account +
               std::string(used + 2 <= AmountColumn ? AmountColumn - used : 2, ' ') + amount + "\n";
    }
}
} // namespace

std::string LedgerJournal(const std::vector<DataFolder>& folders, const CalendarDate& today,
                          const std::string& commodity) {
    std::vector<std::string> assets = AssetAccounts(folders);
    std::vector<Transaction> transactions;
    for (size_t i = 0; i < folders.size(); ++i) {
        std::vector<ExportedEntry> entries = ExportedEntries(folders[i], false);
        OpeningBalance opening = OpeningOf(folders[i], entries, today);
        Transaction start;
        start.Date = opening.Date;
        start.Cleared = true;
        start.Payee = "Opening balance";
        start.Postings[0] = {assets[i], opening.Cents};
        start.Postings[1] = {OpeningAccount, -opening.Cents};
        transactions.push_back(start);
        for (const ExportedEntry& e : entries)
            transactions.push_back(EntryTransaction(e, assets[i]));
    }
    // In date order, as the peers' checks want it; entries of one day keep the order of the
    // folders and of each register.
    std::stable_sort(transactions.begin(), transactions.end(),
                     [](const Transaction& a, const Transaction& b) { return a.Date < b.Date; });

    std::set<std::string> accounts;
    for (const Transaction& t : transactions)
        for (const Posting& p : t.Postings)
            accounts.insert(p.Account);
    // The commodity's format, so that both peers show two decimals (ledger keeps no format for
    // a bare number, and needs a commodity for it).
    std::string out = "; A qmx register, exported by qmxexport.\n\ncommodity " +
                      AmountText(100000, commodity) + "\n";
    for (const std::string& account : accounts)
        out += "account " + account + "\n";
    for (const Transaction& t : transactions)
        AppendTransaction(out, t, commodity);
    return out;
}
