// The import's report, in plain lines.
#include "import/import_table.h"

#include "import/import_text.h"
#include "import/posted_days.h"
#include "platform/cp437.h"
#include "records/run_error.h"
#include "screen/aligned_text.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {
// The payee as the register would store it, cut as its description is; the amount as wide as
// the largest a register holds exactly, "-10,995,116,277.76".
constexpr size_t PayeeColumns = 35;
constexpr size_t AmountColumns = 18;

// A part of the report. The array below sets the order of the parts and holds each LineOutcome
// once, so each planned line is printed exactly once; an outcome added to the enum but not here
// would drop its lines from the report.
struct Section {
    LineOutcome Outcome;
    const char* Title;
};
constexpr Section Sections[] = {{LineOutcome::Cleared, "Cleared"},
                                {LineOutcome::Added, "Added"},
                                {LineOutcome::Skipped, "Skipped"},
                                {LineOutcome::Conflict, "Conflicts"}};

// Register amounts are doubles counting cents. Rounding to the nearest, not cutting off, keeps a
// value such as 1999.9999 at 2000.
int64_t Cents(double value) {
    return int64_t(std::llround(value));
}

// "entry N: ITEM", the entry the line met.
void AppendEntry(std::string& out, int n, const EntryRec& e, const char* between = "") {
    out += "entry ";
    out += std::to_string(n + 1);
    out += ": ";
    out += between;
    out += Cp437ToUtf8(Trimmed(e.Item.View()));
}

// What the line met in the register, or why it was left; payee is the line's as stored.
void AppendDetail(std::string& out, const Statement& statement, const StatementLine& line,
                  std::string_view payee, const PlannedLine& planned, const ImportPlan& plan) {
    // Null when the line met no entry. The branches for lines imported before or repeating an id
    // do not touch it; the others dereference it, so their plan must carry an entry. The index is
    // into the register after the import, which is why an added entry is found there too.
    const EntryRec* e = planned.Entry >= 0 ? &plan.Entries[size_t(planned.Entry)] : nullptr;
    switch (planned.Outcome) {
    case LineOutcome::Cleared:
        AppendEntry(out, planned.Entry, *e);
        out += ' ';
        out += e->Date.View();
        out += ' ';
        out += Cp437ToUtf8(Trimmed(e->Description.View()));
        break;
    case LineOutcome::Added:
        AppendEntry(out, planned.Entry, *e);
        // A rule's description in place of the payee's.
        if (e->Description.View() != payee)
            out += ", \"" + Cp437ToUtf8(e->Description.View()) + "\"";
        if (e->Code.Length() > 0) out += ", code " + Cp437ToUtf8(e->Code.View());
        break;
    case LineOutcome::Skipped:
        if (planned.Reason == LineReason::SeenBefore) {
            out += "imported before";
        } else if (planned.Reason == LineReason::RepeatsId) {
            out += "repeats the id of " + statement.Lines[size_t(planned.Repeats)].Where;
        } else {
            // What remains is AlreadyCleared, the one skip that concerns an entry of the register.
            AppendEntry(out, planned.Entry, *e, "check ");
            out += " is cleared already";
        }
        break;
    case LineOutcome::Conflict:
        if (planned.Reason == LineReason::OtherAmount) {
            out += "may be entry " + std::to_string(planned.Entry + 1) + ", ";
            out += e->Date.View();
            out += ", " + Cp437ToUtf8(Trimmed(e->Description.View())) + ", " +
                   MoneyText(Cents(EntryEffect(*e))) + "; left alone";
            break;
        }
        // The other conflict, CheckAmount: the check number agrees, so both amounts are shown side
        // by side.
        AppendEntry(out, planned.Entry, *e, "check ");
        out += " is " + MoneyText(Cents(EntryEffect(*e))) + " in the register, " +
               MoneyText(line.Cents) + " on the statement; left alone";
        break;
    }
    // These notes follow whatever the outcome was, and a line may carry both.
    if (planned.IdSeenOtherwise) out += " (its id came before, with another day or amount)";
    if (!line.NotCheckNumber.empty())
        out += " (its check number \"" + ShownText(line.NotCheckNumber) + "\" is not a number)";
}

std::string BalanceLines(const Statement& statement, const ImportPlan& plan) {
    // Taken from the entries and account as the import leaves them, so lines just cleared or added
    // already count.
    int64_t cleared = Cents(ClearedBalance(plan.Entries, plan.Account));
    std::string lines = "Statement balance:      ";
    if (!statement.Closing)
        return lines + "not given\nCleared balance in qmx: " + MoneyText(cleared) + "\n";
    // Statement less register, in whole cents, so the test for zero is exact. With 123456 on the
    // statement and 123400 cleared it is 56, printed as "more"; the other way round it is -56, and
    // the word "less" carries the sign.
    int64_t difference = statement.Closing->Cents - cleared;
    lines +=
        MoneyText(statement.Closing->Cents) + "\nCleared balance in qmx: " + MoneyText(cleared);
    if (difference == 0) return lines + " (in step)\n";
    return lines + " (the statement's is " + MoneyText(std::abs(difference)) +
           (difference > 0 ? " more" : " less") + ")\n";
}
} // namespace

// Builds the whole report as UTF-8 text and returns it without printing. The plan must be the one
// made from this statement, because the two are matched by position.
std::string ImportTable(const Statement& statement, const ImportPlan& plan) {
    std::string table;
    // A line of the table is some 100 bytes: it is written once, not grown into.
    table.reserve(128 * (plan.Lines.size() + std::size(Sections)) + 256);
    for (const Section& section : Sections) {
        size_t count = size_t(
            std::count_if(plan.Lines.begin(), plan.Lines.end(), [&](const PlannedLine& planned) {
                return planned.Outcome == section.Outcome;
            }));
        table += section.Title;
        table += ": " + std::to_string(count) + "\n";
        // The same index serves plan.Lines and statement.Lines. Going through all lines once per
        // section keeps statement order within each section without sorting.
        for (size_t i = 0; i < plan.Lines.size(); ++i) {
            const PlannedLine& planned = plan.Lines[i];
            if (planned.Outcome != section.Outcome) continue;
            const StatementLine& line = statement.Lines[i];
            table += "  ";
            table += StoredDateText(line.Posted);
            table += "  ";
            AppendMoney(table, line.Cents, AmountColumns);
            table += "  ";
            // The stored form is turned back to UTF-8 for display, but goes to AppendDetail
            // unconverted, to be compared there with the entry's description.
            std::string payee = RegisterDescription(line.Payee);
            AppendFitted(table, Cp437ToUtf8(payee), PayeeColumns);
            table += "  ";
            AppendDetail(table, statement, line, payee, planned, plan);
            table += '\n';
        }
    }
    table += BalanceLines(statement, plan);
    return table;
}
