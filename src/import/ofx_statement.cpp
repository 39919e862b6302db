// Reading an OFX or QFX statement: libofx parses it, and the file's own text gives each
// transaction's posted day and amount.
//
// libofx turns DTPOSTED into a time_t. A date alone becomes 10:59 UTC of that day, but a date
// with a time and a zone becomes that instant and the zone is lost, so the day the bank states
// cannot be told from it: 23:00 at -5 is the next day in UTC, 01:00 at +14 the day before. It
// also reads a TRNAMT that is no number as 0, and "-1,234.56" as -1.234. So the STMTTRN
// aggregates of the text are paired with libofx's transactions in order, checked by their
// FITID, and give the first eight digits of DTPOSTED and TRNAMT read exactly.
//
// libofx and its SGML parser take time that grows with the square of the file: what no
// register could take is refused from the text before libofx reads it.
#include "import/ofx_library.h"
#include "import/posted_days.h"
#include "import/statement.h"
#include "import/statement_text.h"
#include "records/records.h"
#include "records/run_error.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

namespace {
// The longest text between two tags that is read: an OFX element holds some hundreds of
// characters at most (a MEMO 255), and libofx takes seconds over a text of a megabyte.
constexpr size_t MostElementBytes = 64 << 10;

// What libofx gives of a transaction; its day and amount come from the text.
struct OfxTransaction {
    std::string AccountId; // libofx's id of its account
    std::optional<std::string> FitId;
    std::string Payee;
    std::string CheckNumber;
    std::string Reference;
    TransactionType Type = OFX_OTHER;
};

struct OfxAccount {
    std::string Id;      // libofx's account id, which a statement names
    std::string Number;  // ACCTID
    std::string Key;     // BANKID/ACCTID, or ACCTID of a credit card
    std::string Missing; // the element the key lacks, when it does
};

struct OfxParse {
    std::vector<OfxAccount> Accounts;
    std::vector<std::string> StatementAccounts; // the account id of each statement
    std::vector<OfxTransaction> Transactions;
};

// A transaction's own text in the file.
struct TransactionText {
    std::optional<std::string> FitId;
    std::optional<std::string> Posted;
    std::optional<std::string> Amount;
};

std::string Text(const char* chars, int valid) {
    return valid ? std::string(chars) : std::string();
}

int OnAccount(const OfxAccountData data, void* parse) {
    OfxAccount account;
    account.Id = Text(data.account_id, data.account_id_valid);
    std::string number = Text(data.account_number, data.account_number_valid);
    account.Number = number;
    std::string bank = Text(data.bank_id, data.bank_id_valid);
    if (number.empty())
        account.Missing = "ACCTID";
    else if (data.account_type_valid && data.account_type == OfxAccountData::OFX_CREDITCARD)
        account.Key = number;
    else if (bank.empty())
        account.Missing = "BANKID";
    else
        account.Key = bank + "/" + number;
    static_cast<OfxParse*>(parse)->Accounts.push_back(account);
    return 0;
}

int OnStatement(const OfxStatementData data, void* parse) {
    static_cast<OfxParse*>(parse)->StatementAccounts.push_back(
        Text(data.account_id, data.account_id_valid));
    return 0;
}

int OnTransaction(const OfxTransactionData data, void* parse) {
    OfxTransaction t;
    t.AccountId = Text(data.account_id, data.account_id_valid);
    // libofx marks an absent FITID valid, and empty.
    if (data.fi_id_valid && data.fi_id[0]) t.FitId = data.fi_id;
    t.Payee = Text(data.name, data.name_valid);
    if (t.Payee.empty()) t.Payee = Text(data.memo, data.memo_valid);
    t.CheckNumber = Text(data.check_number, data.check_number_valid);
    t.Reference = Text(data.reference_number, data.reference_number_valid);
    if (data.transactiontype_valid) t.Type = data.transactiontype;
    static_cast<OfxParse*>(parse)->Transactions.push_back(t);
    return 0;
}

struct ContextFree {
    const OfxLibrary* Ofx;
    void operator()(void* context) const { Ofx->FreeContext(context); }
};

// libofx's return value says little: it is -1 for a file it does not take for OFX, and it
// counts SGML errors that do not lose data (elements out of order) as it counts a cut file.
int ParseWithLibofx(const std::string& path, OfxParse& parse) {
    // libofx prints every parse event and warning on standard error unless told not to; the
    // damage that matters is reported below, naming the transaction.
    const OfxLibrary& ofx = OpenOfxLibrary();
    for (int* flag : ofx.Messages)
        *flag = 0;
    std::unique_ptr<void, ContextFree> context(ofx.GetNewContext(), ContextFree{&ofx});
    ofx.SetAccountCallback(context.get(), OnAccount, &parse);
    ofx.SetStatementCallback(context.get(), OnStatement, &parse);
    ofx.SetTransactionCallback(context.get(), OnTransaction, &parse);
    return ofx.ProcessFile(context.get(), path.c_str(), AUTODETECT);
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The text of element tag ("<FITID>") in block, a part of the file and the same part in upper
// case: up to the next tag or the end of the line (SGML leaves an element unclosed), without
// surrounding blanks.
std::optional<std::string> ElementText(std::string_view block, std::string_view upperBlock,
                                       std::string_view tag) {
    size_t at = upperBlock.find(tag);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view value = block.substr(at + tag.size());
    value = value.substr(0, value.find_first_of("<\r\n"));
    size_t first = value.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::string();
    return std::string(value.substr(first, value.find_last_not_of(" \t") - first + 1));
}

class OfxReader {
  public:
    OfxReader(const std::string& path, const std::string& account)
        : path_(path), chosen_(account), text_(ReadStatementText(path)) {
        // SGML tags are not case sensitive; libofx takes <fitid> as <FITID>.
        upper_ = text_;
        for (char& c : upper_)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }

    Statement Read() {
        // Refused at once, before libofx takes its time over them.
        if (upper_.find("<INVSTMTRS>") != std::string::npos)
            Refuse("is an investment statement (INVSTMTRS), which qmximport does not read: it "
                   "reads the statements of bank accounts and credit cards");
        for (size_t at = 0; at < text_.size();) {
            size_t tag = std::min(text_.find('<', at), text_.size());
            if (tag - at > MostElementBytes)
                Refuse("holds a text of more than 64 KiB between two tags, at byte " +
                       std::to_string(at + 1) +
                       ", where an OFX element holds some hundreds of "
                       "characters at most");
            at = std::min(text_.find('>', tag), text_.size() - 1) + 1;
        }
        size_t transactions = Count("<STMTTRN>");
        if (transactions > size_t(MaxEntries))
            Refuse("holds " + std::to_string(transactions) +
                   " transactions, more than the 32,767 entries a register holds");
        OfxParse parse;
        if (ParseWithLibofx(path_, parse) < 0) Refuse("is not an OFX or QFX statement");
        if (upper_.find("</OFX>") == std::string::npos)
            Refuse("is cut short: it ends before </OFX>");
        if (parse.StatementAccounts.empty()) Refuse("holds no bank or credit card statement");
        Statement statement;
        const OfxAccount& account = ChosenAccount(parse);
        statement.AccountKey = account.Key;
        std::vector<TransactionText> texts = TransactionTexts();
        for (size_t i = 0; i < parse.Transactions.size(); ++i) {
            const OfxTransaction& t = parse.Transactions[i];
            std::string name = Name(i, t.FitId);
            if (i >= texts.size() || texts[i].FitId.value_or("") != t.FitId.value_or(""))
                Refuse(name + " does not match the file's text; the file is damaged");
            if (t.AccountId != account.Id) continue;
            statement.Lines.push_back(Line(name, t, texts[i]));
            statement.Lines.back().Where = "transaction " + std::to_string(i + 1);
        }
        if (texts.size() > parse.Transactions.size())
            Refuse(Name(parse.Transactions.size(), texts[parse.Transactions.size()].FitId) +
                   " was not read; the file is damaged");
        statement.Closing = LedgerBalance(StatementText(parse, account));
        return statement;
    }

  private:
    [[noreturn]] void Refuse(const std::string& what) const {
        throw StatementFailure{ShownText(path_) + ": " + what};
    }

    static std::string Name(size_t index, const std::optional<std::string>& fitId) {
        std::string name = "transaction " + std::to_string(index + 1);
        if (fitId) name += " (FITID " + ShownText(*fitId) + ")";
        return name;
    }

    size_t Count(std::string_view tag) const {
        size_t count = 0;
        for (size_t at = upper_.find(tag); at != std::string::npos; at = upper_.find(tag, at + 1))
            ++count;
        return count;
    }

    // The accounts the statements are of, each once, in the order of the file.
    std::vector<const OfxAccount*> StatementAccounts(const OfxParse& parse) const {
        std::vector<const OfxAccount*> accounts;
        for (const std::string& id : parse.StatementAccounts) {
            auto account = std::find_if(parse.Accounts.begin(), parse.Accounts.end(),
                                        [&](const OfxAccount& a) { return a.Id == id; });
            if (id.empty() || account == parse.Accounts.end())
                Refuse("its statement names no account (BANKACCTFROM or CCACCTFROM)");
            if (std::find(accounts.begin(), accounts.end(), &*account) == accounts.end())
                accounts.push_back(&*account);
        }
        return accounts;
    }

    static std::string AccountList(const std::vector<const OfxAccount*>& accounts) {
        std::string list;
        for (size_t i = 0; i < accounts.size(); ++i) {
            list += i == 0 ? "" : i + 1 == accounts.size() ? " and " : ", ";
            list += "ACCTID " + ShownText(accounts[i]->Number);
        }
        return list;
    }

    // The account whose statement is read: the file's one, or the one chosen by its ACCTID
    // (or its key, where two banks' accounts share an ACCTID).
    const OfxAccount& ChosenAccount(const OfxParse& parse) const {
        std::vector<const OfxAccount*> accounts = StatementAccounts(parse);
        if (!chosen_.empty()) {
            std::vector<const OfxAccount*> fit;
            for (const OfxAccount* a : accounts)
                if (a->Number == chosen_ || a->Key == chosen_) fit.push_back(a);
            if (fit.empty())
                Refuse("holds no statement of the account " + ShownText(chosen_) +
                       " (--account), only of " + AccountList(accounts));
            accounts = fit;
        }
        if (accounts.size() > 1)
            Refuse("holds statements of " + std::to_string(accounts.size()) + " accounts, " +
                   AccountList(accounts) + "; --account ID imports the one whose ACCTID is ID");
        if (!accounts[0]->Missing.empty())
            Refuse("its statement's account has no " + accounts[0]->Missing);
        return *accounts[0];
    }

    // The text that holds the statement of account: the whole file when it holds no other,
    // else the last STMTRS or CCSTMTRS aggregate whose first ACCTID is the account's.
    std::pair<std::string_view, std::string_view> StatementText(const OfxParse& parse,
                                                                const OfxAccount& account) const {
        std::pair<std::string_view, std::string_view> found{text_, upper_};
        if (StatementAccounts(parse).size() == 1) return found;
        found = {};
        for (std::string_view tag : {"STMTRS>", "CCSTMTRS>"}) {
            std::string open = "<" + std::string(tag), close = "</" + std::string(tag);
            for (size_t at = upper_.find(open); at != std::string::npos;
                 at = upper_.find(open, at + 1)) {
                size_t end = std::min(upper_.find(close, at), upper_.size());
                std::string_view block = std::string_view(text_).substr(at, end - at);
                std::string_view upperBlock = std::string_view(upper_).substr(at, end - at);
                if (ElementText(block, upperBlock, "<ACCTID>") == account.Number &&
                    (found.first.empty() || found.first.data() < block.data()))
                    found = {block, upperBlock};
            }
        }
        return found;
    }

    // Every STMTTRN aggregate of the text, in order.
    std::vector<TransactionText> TransactionTexts() const {
        static constexpr std::string_view Open = "<STMTTRN>", Close = "</STMTTRN>";
        std::vector<TransactionText> texts;
        for (size_t at = upper_.find(Open); at != std::string::npos;
             at = upper_.find(Open, at + 1)) {
            size_t end = upper_.find(Close, at);
            if (end == std::string::npos || upper_.find(Open, at + 1) < end)
                Refuse("transaction " + std::to_string(texts.size() + 1) +
                       " is not closed by </STMTTRN>; the file is damaged");
            std::string_view block = std::string_view(text_).substr(at, end - at);
            std::string_view upperBlock = std::string_view(upper_).substr(at, end - at);
            texts.push_back({ElementText(block, upperBlock, "<FITID>"),
                             ElementText(block, upperBlock, "<DTPOSTED>"),
                             ElementText(block, upperBlock, "<TRNAMT>")});
        }
        return texts;
    }

    StatementLine Line(const std::string& name, const OfxTransaction& t,
                       const TransactionText& text) const {
        StatementLine line;
        if (!t.FitId) Refuse(name + " has no FITID");
        line.Id = *t.FitId;
        if (!text.Posted) Refuse(name + " has no DTPOSTED");
        line.Posted = Day(name, *text.Posted);
        if (!text.Amount) Refuse(name + " has no TRNAMT");
        line.Cents = Cents(name + "'s TRNAMT", *text.Amount);
        line.Payee = t.Payee;
        // CHECKNUM may hold another reference than a check's number; REFNUM only stands in
        // for it on a check.
        if (AllDigits(t.CheckNumber))
            line.CheckNumber = t.CheckNumber;
        else if (t.CheckNumber.empty() && t.Type == OFX_CHECK && AllDigits(t.Reference))
            line.CheckNumber = t.Reference;
        else
            line.NotCheckNumber = t.CheckNumber;
        line.Kind = Kind(t.Type, line.Cents);
        return line;
    }

    // The day as the statement states it, in its own zone: YYYYMMDD, then maybe a time.
    PostedDay Day(const std::string& name, const std::string& text) const {
        PostedDay day;
        if (text.size() >= 8 && AllDigits(std::string_view(text).substr(0, 8)))
            day = {std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)),
                   std::stoi(text.substr(6, 2))};
        if (!IsCalendarDay(day))
            Refuse(name + " has the DTPOSTED \"" + ShownText(text) + "\", which is no date");
        return day;
    }

    int64_t Cents(const std::string& what, const std::string& text) const {
        // OFX writes the decimal mark as "." or ",".
        char mark = text.find(',') != std::string::npos ? ',' : '.';
        CentsReading amount = ReadCents(text, mark, true);
        if (!amount.Problem.empty())
            Refuse(what + " \"" + ShownText(text) + "\" " + amount.Problem);
        return amount.Cents;
    }

    static BankKind Kind(TransactionType type, int64_t cents) {
        switch (type) {
        case OFX_CHECK: return BankKind::Check;
        case OFX_ATM: return BankKind::Atm;
        case OFX_CASH: return BankKind::Cash;
        case OFX_FEE: return BankKind::Fee;
        case OFX_SRVCHG: return BankKind::ServiceCharge;
        case OFX_OTHER: return BankKind::Other;
        // The rest say a credit or a debit, and some (INT, POS, XFER) only the sign says which;
        // the sign decides for all, so that a kind never contradicts the amount.
        default: return cents < 0 ? BankKind::Debit : BankKind::Credit;
        }
    }

    // The closing balance of the last statement that gives one. A DTASOF that is no date does
    // not refuse the statement: the balance is only shown beside the reconciliation.
    std::optional<StatementBalance>
    LedgerBalance(std::pair<std::string_view, std::string_view> statement) const {
        auto [text, upper] = statement;
        size_t at = upper.rfind("<LEDGERBAL>");
        if (at == std::string::npos) return std::nullopt;
        size_t end = std::min(upper.find("</LEDGERBAL>", at), upper.size());
        std::string_view block = text.substr(at, end - at);
        std::string_view upperBlock = upper.substr(at, end - at);
        std::optional<std::string> amount = ElementText(block, upperBlock, "<BALAMT>");
        if (!amount) return std::nullopt;
        StatementBalance balance{Cents("the LEDGERBAL's BALAMT", *amount), std::nullopt};
        std::optional<std::string> asOf = ElementText(block, upperBlock, "<DTASOF>");
        if (asOf && asOf->size() >= 8 && AllDigits(std::string_view(*asOf).substr(0, 8))) {
            PostedDay day{std::stoi(asOf->substr(0, 4)), std::stoi(asOf->substr(4, 2)),
                          std::stoi(asOf->substr(6, 2))};
            if (IsCalendarDay(day)) balance.AsOf = day;
        }
        return balance;
    }

    std::string path_;
    std::string chosen_; // the ACCTID (or key) of --account; empty for the file's one account
    std::string text_;
    std::string upper_;
};
} // namespace

Statement ReadOfxStatement(const std::string& path, const std::string& account) {
    return OfxReader(path, account).Read();
}
