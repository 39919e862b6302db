// Planning an import: the statement checked whole, then each line matched on a working copy
// of the register, and the lines no entry matched checked against entries like them and added
// in turn.
#include "import/import_plan.h"

#include "import/import_text.h"
#include "import/posted_days.h"
#include "records/run_error.h"
#include "screen/aligned_text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory_resource>
#include <optional>
#include <set>
#include <unordered_map>

namespace {
constexpr size_t CheckDigits = 8; // the register's Item

bool Deleted(const EntryRec& e) {
    return EntryKind(e) == DeletedMark;
}

bool IsCleared(const EntryRec& e) {
    return e.Cleared == ClearedMark;
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A check number without the zeros banks put before it: "001234" and "1234" are one check.
std::string CheckKey(std::string_view digits) {
    size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? "0" : std::string(digits.substr(first));
}

// A check number as the number it is: "001234" and "1234" are one check. Checks have at
// most 8 digits (their leading zeros apart), which the plan makes sure of first.
int64_t CheckValue(std::string_view digits) {
    int64_t value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// The check number of an entry whose Item is one; none for other entries.
std::optional<int64_t> ItemCheck(const EntryRec& e) {
    std::string_view item = e.Item.View();
    item = item.substr(0, item.find_last_not_of(' ') + 1);
    if (!AllDigits(item)) return std::nullopt;
    return CheckValue(item);
}

// The amount of a balance-moving entry as the signed cents of a statement line; none for an
// entry that moves no balance or is no whole number of cents.
std::optional<int64_t> EffectCents(const EntryRec& e) {
    EntryClass kind = ClassOfKind(EntryKind(e));
    bool moves = kind != EntryClass::Assign && kind != EntryClass::Other;
    double effect = EntryEffect(e);
    if (!moves || std::abs(effect) > double(MaxExactCents) || effect != std::floor(effect))
        return std::nullopt;
    return int64_t(effect);
}

[[noreturn]] void Refuse(const StatementLine& line, const std::string& what) {
    throw ImportRefusal{ShownText(line.Where) + ": " + what};
}

// What a register can hold of each line, checked before anything is planned.
void CheckLines(const Statement& statement) {
    for (const StatementLine& line : statement.Lines) {
        if (line.Cents > MaxExactCents || line.Cents < -MaxExactCents)
            Refuse(line, "the amount " + MoneyText(line.Cents) +
                             " is more than a register amount holds exactly (" +
                             MoneyText(MaxExactCents) + ")");
        if (!IsCalendarDay(line.Posted))
            Refuse(line,
                   "the posted day " + IsoDate(line.Posted) + " is not a day of the calendar");
        if (!FitsRegisterDate(line.Posted))
            Refuse(line, "the posted day " + IsoDate(line.Posted) +
                             " is outside the years 1969 to 2068 that the register's dates hold");
        if (line.CheckNumber.empty()) continue;
        if (!AllDigits(line.CheckNumber))
            Refuse(line,
                   "the check number \"" + ShownText(line.CheckNumber) + "\" is not a number");
        if (CheckKey(line.CheckNumber).size() > CheckDigits)
            Refuse(line, "the check number " + line.CheckNumber +
                             " is longer than the 8 digits of a register's check number");
    }
}

// The folder's bank accounts are those of its earlier statements that named one.
void CheckAccount(const Statement& statement, const ImportRecord& record, bool accountOk) {
    if (statement.AccountKey.empty() || accountOk) return;
    std::string keys;
    for (const ImportedAccount& account : record.Accounts) {
        if (account.Key == statement.AccountKey) return;
        if (account.Key.empty()) continue;
        keys += (keys.empty() ? "" : ", ") + ShownText(account.Key);
    }
    if (keys.empty()) return;
    throw ImportRefusal{"the statement is of the bank account " + ShownText(statement.AccountKey) +
                        ", and the folder's earlier imports are of " + keys +
                        "; --account-ok imports it all the same"};
}

// Two descriptions are the same with their letters (A to Z only) compared without case.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Hashes a description eight bytes a step with each letter's case bit cleared, which keeps
// descriptions the same without case together.
struct DescriptionHash {
    size_t operator()(std::string_view description) const {
        constexpr uint64_t NoCase = 0xDFDFDFDFDFDFDFDFu;
        uint64_t hash = description.size();
        for (size_t at = 0; at < description.size(); at += 8) {
            uint64_t word = 0;
            std::memcpy(&word, description.data() + at,
                        std::min<size_t>(8, description.size() - at));
            hash = std::rotl((hash ^ (word & NoCase)) * 0x9E3779B97F4A7C15u, 29);
        }
        return size_t(hash ^ hash >> 32);
    }
};

struct SameDescription {
    bool operator()(std::string_view a, std::string_view b) const {
        return a == b || (a.size() == b.size() &&
                          std::equal(a.begin(), a.end(), b.begin(),
                                     [](char x, char y) { return Upper(x) == Upper(y); }));
    }
};

struct SeenDay {
    PostedDay Posted;
    int64_t Cents;
};

// The first word of a description: its first run of letters (any case, and every character
// past ASCII) and digits, in upper case.
std::string FirstWord(std::string_view description) {
    auto inWord = [](char c) {
        return (c >= '0' && c <= '9') || (Upper(c) >= 'A' && Upper(c) <= 'Z') || uint8_t(c) >= 0x80;
    };
    auto first = std::find_if(description.begin(), description.end(), inWord);
    std::string word(first, std::find_if_not(first, description.end(), inWord));
    for (char& c : word)
        c = Upper(c);
    return word;
}

class Planner {
  public:
    Planner(ImportPlan& plan, const std::vector<ExpenseDef>& definitions, const ImportRules& rules,
            int days)
        : plan_(plan), definitions_(definitions), rules_(rules), days_(days) {
        checks_.reserve(plan.Entries.capacity());
        for (size_t n = 0; n < plan.Entries.size(); ++n)
            Index(int(n));
    }

    // The ids imported before. Their keys are the ids' own bytes: the account's ids have room
    // for every line, so none moves while the plan is made.
    void Seen(const ImportedAccount& account) {
        for (const ImportedId& id : account.Ids)
            seen_.emplace(id.Id, SeenDay{id.Posted, id.Cents});
    }

    // The first round: the line skipped or matched to an entry; Added, with no entry yet, when
    // none matches it.
    PlannedLine Match(const StatementLine& line, int index) {
        PlannedLine planned;
        // A FITID names one transaction: a line with an earlier one's is that one again.
        if (auto [first, fresh] = firstOfId_.try_emplace(line.Id, index); !fresh) {
            planned.Reason = LineReason::RepeatsId;
            planned.Repeats = first->second;
            return planned;
        }
        auto [first, last] = seen_.equal_range(line.Id);
        for (auto s = first; s != last; ++s)
            if (s->second.Posted == line.Posted && s->second.Cents == line.Cents) {
                planned.Reason = LineReason::SeenBefore;
                return planned;
            }
        planned.IdSeenOtherwise = first != last;
        if (!(line.CheckNumber.empty() ? MatchByDate(line, planned) : MatchCheck(line, planned)))
            planned.Outcome = LineOutcome::Added;
        return planned;
    }

    // The second round, for a line the first matched to no entry: a check met again (the
    // register may have it now), a conflict with an entry like it, or a new entry.
    void AddUnmatched(const StatementLine& line, PlannedLine& planned) {
        if (!line.CheckNumber.empty() && MatchCheck(line, planned)) return;
        std::string description = RegisterDescription(line.Payee);
        if (!MatchOtherAmount(line, description, planned)) Add(line, description, planned);
    }

  private:
    void Index(int n) {
        const EntryRec& e = plan_.Entries[size_t(n)];
        if (Deleted(e)) return;
        if (std::optional<int64_t> number = ItemCheck(e)) checks_[*number].push_back(n);
        if (!IsCleared(e))
            if (std::optional<int64_t> cents = EffectCents(e)) uncleared_[*cents].push_back(n);
        if (e.Code.Length() > 0) codes_[KeyOf(e)] = n;
    }

    void Clear(int n, PlannedLine& planned) {
        plan_.Entries[size_t(n)].Cleared = ClearedMark;
        planned.Outcome = LineOutcome::Cleared;
        planned.Entry = n;
    }

    // A check is found by its number alone: one already cleared or of another amount is
    // reported, never matched by date or added a second time. A number the register lacks
    // goes on to the date match.
    bool MatchCheck(const StatementLine& line, PlannedLine& planned) {
        auto found = checks_.find(CheckValue(line.CheckNumber));
        if (found == checks_.end()) return MatchByDate(line, planned);
        int cleared = -1, other = -1;
        for (int n : found->second) {
            const EntryRec& e = plan_.Entries[size_t(n)];
            bool same = EffectCents(e) == line.Cents;
            if (same && !IsCleared(e)) {
                Clear(n, planned);
                return true;
            }
            if (same && cleared < 0) cleared = n;
            if (!same && (other < 0 || (IsCleared(plan_.Entries[size_t(other)]) && !IsCleared(e))))
                other = n;
        }
        planned.Outcome = cleared >= 0 ? LineOutcome::Skipped : LineOutcome::Conflict;
        planned.Reason = cleared >= 0 ? LineReason::AlreadyCleared : LineReason::CheckAmount;
        planned.Entry = cleared >= 0 ? cleared : other;
        return true;
    }

    // The entry of the candidates nearest in date to the line, within the days; of two as
    // near, the earlier in the register. -1 when none is.
    template <typename Candidates, typename Fits>
    int Nearest(const StatementLine& line, const Candidates& candidates, const Fits& fits) const {
        int64_t posted = DayNumber(line.Posted);
        int best = -1;
        int64_t bestDistance = 0;
        for (int n : candidates) {
            const EntryRec& e = plan_.Entries[size_t(n)];
            PostedDay day;
            if (IsCleared(e) || !StoredDay(e.Date.View(), day) || !fits(e)) continue;
            int64_t distance = std::abs(DayNumber(day) - posted);
            if (distance > days_ || (best >= 0 && distance >= bestDistance)) continue;
            best = n;
            bestDistance = distance;
        }
        return best;
    }

    bool MatchByDate(const StatementLine& line, PlannedLine& planned) {
        auto found = uncleared_.find(line.Cents);
        if (found == uncleared_.end()) return false;
        int best = Nearest(line, found->second, [](const EntryRec&) { return true; });
        if (best < 0) return false;
        Clear(best, planned);
        return true;
    }

    // An uncleared entry of the same direction and first word, within the days, whose amount
    // is another: the line may be that entry, typed wrong, and is left for the user.
    bool MatchOtherAmount(const StatementLine& line, std::string_view description,
                          PlannedLine& planned) {
        if (line.Cents == 0) return false;
        if (!byWord_) {
            // The entries left uncleared by the first round; the second clears none.
            byWord_.emplace(&arena_);
            for (const auto& [cents, entries] : uncleared_)
                for (int n : entries)
                    if (!IsCleared(plan_.Entries[size_t(n)]))
                        (*byWord_)[FirstWord(plan_.Entries[size_t(n)].Description.View())]
                            .push_back(n);
            for (auto& [word, entries] : *byWord_)
                std::sort(entries.begin(), entries.end());
        }
        std::string word = FirstWord(description);
        auto found = word.empty() ? byWord_->end() : byWord_->find(word);
        if (found == byWord_->end()) return false;
        int best = Nearest(line, found->second, [&](const EntryRec& e) {
            int64_t cents = *EffectCents(e);
            return cents != line.Cents && (cents < 0) == (line.Cents < 0);
        });
        if (best < 0) return false;
        planned.Outcome = LineOutcome::Conflict;
        planned.Reason = LineReason::OtherAmount;
        planned.Entry = best;
        return true;
    }

    // A new entry of the line, whose payee as a description is given.
    void Add(const StatementLine& line, const std::string& description, PlannedLine& planned) {
        bool credit = line.Cents > 0 || (line.Cents == 0 && line.Kind == BankKind::Credit);
        EntryRec e{};
        AccountRec& account = plan_.Account;
        if (credit) {
            e.Item.Set(DepositWord);
        } else if (!line.CheckNumber.empty()) {
            std::string number = CheckKey(line.CheckNumber);
            e.Item.Set(number);
            // Checks can clear out of order: the next check number only moves forward.
            double next = std::stod(number) + 1;
            if (next > RealValue(account.NextCheck)) account.NextCheck = ToReal6(next);
        } else if (line.Kind == BankKind::Fee || line.Kind == BankKind::ServiceCharge) {
            e.Item.Set(ServiceWord);
        } else {
            // ATM and cash withdrawals, and every other debit without a check: the register's
            // kind for money out of the account that is no check.
            e.Item.Set(MachineWord);
        }
        e.Date.Set(StoredDateText(line.Posted));
        const MatchRule* rule = RuleFor(line);
        e.Description.Set(rule && !rule->Description.empty() ? rule->Description : description);
        e.Amount = ToReal6(double(credit ? line.Cents : -line.Cents));
        e.Code.Set(rule && !rule->Code.empty() ? RuleCode(*rule) : LearnedCode(e));
        e.Cleared = ClearedMark;
        AddToReal(account.Balance, EntryEffect(e));
        plan_.Entries.push_back(e);
        Index(int(plan_.Entries.size() - 1));
        planned.Outcome = LineOutcome::Added;
        planned.Entry = int(plan_.Entries.size() - 1);
    }

    // The first rule that fits the payee; null when none does.
    const MatchRule* RuleFor(const StatementLine& line) {
        // A statement names the same payees again and again; each is searched for once.
        auto [rule, first] = ruleOf_.try_emplace(line.Payee, nullptr);
        if (first)
            for (const MatchRule& r : rules_.Match)
                if (RuleFits(r, line.Payee)) {
                    rule->second = &r;
                    break;
                }
        return rule->second;
    }

    // A rule's code, told once when the folder defines no such code: the user may define it
    // later, and the entries have it then.
    const std::string& RuleCode(const MatchRule& rule) {
        if (warned_.insert(&rule).second &&
            std::none_of(definitions_.begin(), definitions_.end(), [&](const ExpenseDef& d) {
                return d.IdCode.View() == std::string_view(rule.Code);
            }))
            plan_.Warnings.push_back(rule.Where + ": the code " + ShownText(rule.Code) +
                                     " has no expense definition in the folder; the entries "
                                     "get it all the same");
        return rule.Code;
    }

    // The code of the latest entry of the same description that has one.
    std::string LearnedCode(const EntryRec& e) {
        auto found = codes_.find(KeyOf(e));
        return found == codes_.end() ? "" : plan_.Entries[size_t(found->second)].Code.Text();
    }

    static std::string_view KeyOf(const EntryRec& e) { return Trimmed(e.Description.View()); }

    ImportPlan& plan_;
    const std::vector<ExpenseDef>& definitions_;
    const ImportRules& rules_;
    int64_t days_;
    // The indexes below live as long as the plan and are many small pieces: they are taken
    // from one growing arena and given back with it.
    std::pmr::monotonic_buffer_resource arena_;
    template <typename Key, typename Value> using Map = std::pmr::unordered_map<Key, Value>;
    Map<int64_t, std::pmr::vector<int>> checks_{&arena_};    // by check number
    Map<int64_t, std::pmr::vector<int>> uncleared_{&arena_}; // by signed cents, as indexed
    // The entries still uncleared after the first round, by first word, made when first needed.
    std::optional<Map<std::string, std::pmr::vector<int>>> byWord_;
    // The latest entry with a code, by its description. The keys are the entries' own bytes:
    // the register has room for every line, so no entry moves while the plan is made.
    std::pmr::unordered_map<std::string_view, int, DescriptionHash, SameDescription> codes_{
        &arena_};
    std::pmr::unordered_multimap<std::string_view, SeenDay> seen_{&arena_};
    // The first line of each id in the statement; the statement outlives the plan.
    Map<std::string_view, int> firstOfId_{&arena_};
    Map<std::string, const MatchRule*> ruleOf_; // by payee; null: no rule fits
    std::set<const MatchRule*> warned_;         // the rules whose code was looked up
};
} // namespace

ImportPlan PlanImport(std::vector<EntryRec> entries, const AccountRec& account,
                      const std::vector<ExpenseDef>& definitions, const Statement& statement,
                      ImportRecord record, const ImportRules& rules, const ImportOptions& options) {
    CheckAccount(statement, record, options.AccountOk);
    CheckLines(statement);
    size_t before = entries.size();
    ImportPlan plan{std::move(entries), account, std::move(record), {}, false, {}};
    // Room for every line to become an entry: the register is not copied again as it grows.
    plan.Entries.reserve(before + statement.Lines.size());
    plan.Lines.reserve(statement.Lines.size());
    auto section =
        std::find_if(plan.Record.Accounts.begin(), plan.Record.Accounts.end(),
                     [&](const ImportedAccount& a) { return a.Key == statement.AccountKey; });
    bool newAccount = section == plan.Record.Accounts.end();
    if (newAccount) {
        plan.Record.Accounts.push_back({statement.AccountKey, {}});
        section = plan.Record.Accounts.end() - 1;
    }
    Planner planner(plan, definitions, rules, options.Days);
    planner.Seen(*section);
    for (size_t i = 0; i < statement.Lines.size(); ++i)
        plan.Lines.push_back(planner.Match(statement.Lines[i], int(i)));
    for (size_t i = 0; i < statement.Lines.size(); ++i)
        if (plan.Lines[i].Outcome == LineOutcome::Added)
            planner.AddUnmatched(statement.Lines[i], plan.Lines[i]);
    // Every line taken is recorded, in statement order: all but the conflicts, which a later
    // import meets again, and the lines skipped as taken already.
    section->Ids.reserve(section->Ids.size() + statement.Lines.size());
    for (size_t i = 0; i < statement.Lines.size(); ++i) {
        const PlannedLine& planned = plan.Lines[i];
        if (planned.Outcome == LineOutcome::Conflict || planned.Reason == LineReason::SeenBefore ||
            planned.Reason == LineReason::RepeatsId)
            continue;
        const StatementLine& line = statement.Lines[i];
        section->Ids.push_back({line.Id, line.Posted, line.Cents});
        plan.Changes = true;
    }
    // An account is recorded with the first transaction taken from its statements.
    if (newAccount && section->Ids.empty()) plan.Record.Accounts.erase(section);
    if (plan.Entries.size() > before && plan.Entries.size() > size_t(MaxEntries))
        throw ImportRefusal{"the import adds " + std::to_string(plan.Entries.size() - before) +
                            " entries to the register's " + std::to_string(before) +
                            ", and a register holds at most 32,767 (F9 in qmx sorts out the "
                            "deleted ones)"};
    // The statement's closing balance, for qmx's reconciliation to compare with.
    if (statement.Closing && plan.Record.LastClosing != statement.Closing) {
        plan.Record.LastClosing = statement.Closing;
        plan.Changes = true;
    }
    return plan;
}

double ClearedBalance(const std::vector<EntryRec>& entries, const AccountRec& account) {
    double balance = RealValue(account.Balance);
    for (const EntryRec& e : entries)
        if (!IsCleared(e)) balance -= EntryEffect(e);
    return balance;
}
