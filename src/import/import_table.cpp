// The import's report, in plain lines.
#include "import/import_table.h"

#include "import/import_text.h"
#include "import/posted_days.h"

#include <cmath>

namespace {
constexpr size_t PayeeColumns = 30;

struct Section {
    LineOutcome Outcome;
    const char* Title;
};
// The order here is the order of the report. An outcome without a row would drop its lines from
// the report without notice, so a new LineOutcome needs one.
constexpr Section Sections[] = {{LineOutcome::Cleared, "Cleared"},
                                {LineOutcome::Added, "Added"},
                                {LineOutcome::Skipped, "Skipped"},
                                {LineOutcome::Conflict, "Conflicts"}};

// Text wider than the column is kept whole: a long amount pushes the line out of step but loses no
// digit.
std::string RightAligned(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Rounds to the nearest cent, since a cast would cut 1999.9999 down to 1999.
int64_t Cents(double value) {
    return int64_t(std::llround(value));
}

// The plan counts entries from 0 and the report from 1, so index 0 is "entry 1".
std::string EntryName(int n) {
    return "entry " + std::to_string(n + 1);
}

std::string ItemText(const EntryRec& e) {
    return Cp437Text(Trimmed(e.Item.Text()));
}

// What the line met in the register, or why it was left.
std::string Detail(const StatementLine& line, const PlannedLine& planned, const ImportPlan& plan) {
    // The planner leaves Entry at -1 only for a line seen before. The other cases may therefore
    // use e freely, but the skipped one must look at Reason first.
    const EntryRec* e = planned.Entry >= 0 ? &plan.Entries[size_t(planned.Entry)] : nullptr;
    std::string detail;
    switch (planned.Outcome) {
    case LineOutcome::Cleared:
        detail = EntryName(planned.Entry) + ": " + ItemText(*e) + " " + e->Date.Text() + " " +
                 Cp437Text(Trimmed(e->Description.Text()));
        break;
    case LineOutcome::Added:
        detail = EntryName(planned.Entry) + ": " + ItemText(*e);
        if (e->Code.Length() > 0) detail += ", code " + Cp437Text(e->Code.Text());
        break;
    case LineOutcome::Skipped:
        detail = planned.Reason == LineReason::SeenBefore
                     ? "imported before"
                     : EntryName(planned.Entry) + ": check " + ItemText(*e) + " is cleared already";
        break;
    case LineOutcome::Conflict:
        // EntryEffect carries the sign of the statement's amounts, so the two figures can be
        // compared as they stand.
        detail = EntryName(planned.Entry) + ": check " + ItemText(*e) + " is " +
                 MoneyText(Cents(EntryEffect(*e))) + " in the register, " + MoneyText(line.Cents) +
                 " on the statement; left alone";
        break;
    }
    if (planned.IdSeenOtherwise) detail += " (its id came before, with another day or amount)";
    return detail;
}

std::string BalanceLines(const Statement& statement, const ImportPlan& plan) {
    // Taken from the plan's entries and account, so what this import clears and adds is already
    // counted.
    int64_t cleared = Cents(ClearedBalance(plan.Entries, plan.Account));
    std::string lines = "Statement balance:      ";
    if (!statement.LedgerBalanceCents)
        return lines + "not given\nCleared balance in qmx: " + MoneyText(cleared) + "\n";
    // Positive when the bank shows more: 125000 cents against 120000 gives 5000 and "more". The
    // word carries the direction, so the amount is printed without its sign.
    int64_t difference = *statement.LedgerBalanceCents - cleared;
    lines += MoneyText(*statement.LedgerBalanceCents) +
             "\nCleared balance in qmx: " + MoneyText(cleared);
    if (difference == 0) return lines + " (in step)\n";
    return lines + " (the statement's is " + MoneyText(std::abs(difference)) +
           (difference > 0 ? " more" : " less") + ")\n";
}
} // namespace

// Goes through the planned lines once for each section, so statement order is kept within it, and
// a section without lines still shows its title with 0. The statement must be the one the plan was
// made from, because line i of one is paired with line i of the other.
std::string ImportTable(const Statement& statement, const ImportPlan& plan) {
    std::string table;
    for (const Section& section : Sections) {
        std::string lines;
        size_t count = 0;
        for (size_t i = 0; i < plan.Lines.size(); ++i) {
            const PlannedLine& planned = plan.Lines[i];
            if (planned.Outcome != section.Outcome) continue;
            const StatementLine& line = statement.Lines[i];
            ++count;
            lines += "  " + RegisterDate(line.Posted) + "  " +
                     RightAligned(MoneyText(line.Cents), 14) + "  " +
                     FitText(line.Payee, PayeeColumns) + "  " + Detail(line, planned, plan) + "\n";
        }
        table += std::string(section.Title) + ": " + std::to_string(count) + "\n" + lines;
    }
    return table + BalanceLines(statement, plan);
}
