// The plan of an import: each statement line skipped, matched or added by the steps, the new
// entries as qmx would have them, and the statements a register cannot take.
#include "import/import_plan.h"

#include "support/entry_builder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// Cents carry the direction: negative is money out, positive money in. Where is built from the id
// because refusals begin with it, as in "transaction 2: the amount ...", so a test can tell which
// line was refused.
StatementLine Line(const std::string& id, PostedDay posted, int64_t cents,
                   const std::string& payee = "", const std::string& check = "",
                   BankKind kind = BankKind::Other) {
    StatementLine line;
    line.Id = id;
    line.Posted = posted;
    line.Cents = cents;
    line.Payee = payee;
    line.CheckNumber = check;
    line.Kind = kind;
    line.Where = "transaction " + id;
    return line;
}

constexpr PostedDay March(int day) {
    return {2026, 3, day};
}

// Balance is in cents, so 100000 stands for 1,000.00. The braces zero the rest of the record
// before the fields are set.
AccountRec Account(double balance, double nextCheck = 0) {
    AccountRec a{};
    a.AccountName.Set("Checking");
    a.Balance = ToReal6(balance);
    a.NextCheck = ToReal6(nextCheck);
    return a;
}

// Plans against a fixed account with a balance of 1,000.00 and the next check 1000, without
// expense definitions and without leave to import another bank account. Tests that need other
// values for these call PlanImport themselves.
ImportPlan Plan(const std::vector<EntryRec>& entries, const std::vector<StatementLine>& lines,
                const ImportRecord& record = {}, const ImportRules& rules = {}, int days = 7,
                const std::string& key = "") {
    Statement statement;
    statement.AccountKey = key;
    statement.Lines = lines;
    return PlanImport(entries, Account(100000, 1000), {}, statement, record, rules,
                      ImportOptions{days, false});
}

// The text in problem is not looked at, so a pattern given here has to be one that compiles. The
// where text is what a warning about the rule begins with.
MatchRule Rule(const std::string& pattern, const std::string& code,
               const std::string& description = "", const std::string& where = "r.toml:1") {
    std::string problem;
    return {pattern, CompilePattern(pattern, problem), code, description, where};
}

// Comparing the raw bytes catches a change in any part of the record, the reserved bytes included,
// which a comparison of chosen fields could miss.
bool SameBytes(const EntryRec& a, const EntryRec& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A register with one entry of each kind that a line can meet.
const std::vector<EntryRec> Register = {
    MakeEntry({.Item = "1234", .Date = "03-10-26", .Description = "Rent", .Cents = 5000}), // 0
    MakeEntry({.Item = "1235",
               .Date = "03-11-26",
               .Description = "Books",
               .Cents = 7000,
               .Cleared = ClearedMark}),                                                        // 1
    MakeEntry({.Item = "*1236", .Date = "03-11-26", .Description = "Gone", .Cents = 2000}),     // 2
    MakeEntry({.Item = "Deposit ", .Date = "03-12-26", .Description = "Pay", .Cents = 250000}), // 3
    MakeEntry({.Item = "Machine ", .Date = "03-01-26", .Description = "Cash", .Cents = 4000}),  // 4
    MakeEntry({.Item = "Machine ", .Date = "03-13-26", .Description = "Cash", .Cents = 4000}),  // 5
    MakeEntry({.Item = "Machine ", .Date = "03-16-26", .Description = "Cash", .Cents = 4000}),  // 6
    MakeEntry(
        {.Item = "Assign  ", .Date = "03-14-26", .Description = "Savings", .Cents = 1500}), // 7
    MakeEntry({.Item = "1237", .Date = "03-14-26", .Description = "Phone", .Cents = 3000}), // 8
    MakeEntry({.Item = "*Machine",
               .Date = "03-14-26",
               .Description = "Deleted withdrawal",
               .Cents = 900}), // 9
    MakeEntry({.Item = "Service ",
               .Date = "13-45-26",
               .Description = "A date that is no day",
               .Cents = 600}), // 10
};
} // namespace

TEST(ImportPlan, EachLineMeetsTheRegisterByTheSteps) {
    // A check number is tried before amount and date, and the days do not limit it: the line of
    // March 30 clears check 1234 of March 10, 20 days off. Only when no live entry has the number
    // does the line fall back to amount and date, as 9999 does to entry 8. A number that is found
    // with another amount stops as a conflict and adds nothing.
    const struct {
        const char* Name;
        // This member hides the helper Line only inside the struct. The initializers below stand
        // outside it and still call the function.
        StatementLine Line;
        LineOutcome Outcome;
        LineReason Reason;
        int Entry; // the entry cleared or in question; -1: a new entry
    } cases[] = {
        {"a check by its number", Line("a", March(14), -5000, "", "1234"), LineOutcome::Cleared,
         LineReason::None, 0},
        {"a check number with the bank's zeros", Line("a", March(30), -5000, "", "001234"),
         LineOutcome::Cleared, LineReason::None, 0},
        {"a check of another amount", Line("a", March(14), -5100, "", "1234"),
         LineOutcome::Conflict, LineReason::CheckAmount, 0},
        {"a check cleared already", Line("a", March(14), -7000, "", "1235"), LineOutcome::Skipped,
         LineReason::AlreadyCleared, 1},
        {"a check only a deleted entry has", Line("a", March(11), -2000, "", "1236"),
         LineOutcome::Added, LineReason::None, -1},
        {"a check number the register lacks, matched by date",
         Line("a", March(14), -3000, "", "9999"), LineOutcome::Cleared, LineReason::None, 8},
        {"a deposit two days off", Line("a", March(14), 250000), LineOutcome::Cleared,
         LineReason::None, 3},
        {"a deposit eight days off", Line("a", March(20), 250000), LineOutcome::Added,
         LineReason::None, -1},
        {"the nearest of three withdrawals", Line("a", March(14), -4000), LineOutcome::Cleared,
         LineReason::None, 5},
        {"seven days off is within the days", Line("a", March(23), -4000), LineOutcome::Cleared,
         LineReason::None, 6},
        {"eight days off is not", Line("a", March(24), -4000), LineOutcome::Added, LineReason::None,
         -1},
        {"money in does not match money out", Line("a", March(10), 5000), LineOutcome::Added,
         LineReason::None, -1},
        {"an assignment moves no money", Line("a", March(14), -1500), LineOutcome::Added,
         LineReason::None, -1},
        {"a deleted entry is never matched", Line("a", March(14), -900), LineOutcome::Added,
         LineReason::None, -1},
        {"an entry whose date is no day is never matched by date", Line("a", March(14), -600),
         LineOutcome::Added, LineReason::None, -1},
    };
    // For the withdrawal of 40.00 on March 14, entries 4, 5 and 6 are 13, 1 and 2 days off, so
    // entry 5 is taken. On March 23 only entry 6 is near enough, at 7 days; on March 24 it is 8
    // days off and the line becomes a new entry.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ImportPlan plan = Plan(Register, {c.Line});
        ASSERT_EQ(plan.Lines.size(), 1u);
        const PlannedLine& planned = plan.Lines[0];
        EXPECT_EQ(planned.Outcome, c.Outcome);
        EXPECT_EQ(planned.Reason, c.Reason);
        int added = int(Register.size());
        // New entries go after the old ones, so the first one added has the register's old size as
        // its index, here 11. A skipped line or a conflict still names the entry it met.
        EXPECT_EQ(planned.Entry, c.Entry >= 0 ? c.Entry : added);
        // The comparison adds 1 to the size just for the cases that expect a new entry.
        EXPECT_EQ(plan.Entries.size(), Register.size() + (c.Entry < 0));
        // Only the entry cleared changes, and only in its mark.
        for (size_t n = 0; n < Register.size(); ++n) {
            // The expected record is a copy of the old one with at most its mark changed. Clearing
            // must not touch the date, the amount or the description, even where the bank's day
            // differs from the entry's.
            EntryRec expected = Register[n];
            if (c.Outcome == LineOutcome::Cleared && int(n) == c.Entry)
                expected.Cleared = ClearedMark;
            EXPECT_TRUE(SameBytes(plan.Entries[n], expected)) << "entry " << n;
        }
        // A conflict is left for a later import; everything else is taken.
        EXPECT_EQ(plan.Changes, c.Outcome != LineOutcome::Conflict);
    }
}

TEST(ImportPlan, TheDaysAMatchMayBeAwayAreGiven) {
    for (int days : {0, 1, 2}) {
        SCOPED_TRACE(days);
        // The deposit of March 12 is two days from the line, so 0 and 1 days add a new entry and 2
        // clears the old one. The limit itself is included.
        ImportPlan plan = Plan(Register, {Line("a", March(14), 250000)}, {}, {}, days);
        EXPECT_EQ(plan.Lines[0].Outcome, days >= 2 ? LineOutcome::Cleared : LineOutcome::Added);
    }
}

TEST(ImportPlan, EachEntryIsClearedOnce) {
    // Three equal lines compete for entries 4, 5 and 6. The first takes entry 5 at 1 day, the
    // second entry 6 at 2 days because entry 5 is used up, and nothing within 7 days is left for
    // the third.
    ImportPlan plan = Plan(Register, {Line("a", March(14), -4000), Line("b", March(14), -4000),
                                      Line("c", March(14), -4000)});
    EXPECT_EQ(plan.Lines[0].Entry, 5);
    EXPECT_EQ(plan.Lines[1].Entry, 6);
    EXPECT_EQ(plan.Lines[2].Outcome, LineOutcome::Added); // entry 4 is 13 days off
    // A check cleared by one line is cleared already for the next.
    ImportPlan checks = Plan(Register, {Line("a", March(14), -5000, "", "1234"),
                                        Line("b", March(14), -5000, "", "1234")});
    EXPECT_EQ(checks.Lines[1].Outcome, LineOutcome::Skipped);
    EXPECT_EQ(checks.Lines[1].Reason, LineReason::AlreadyCleared);
}

TEST(ImportPlan, AStatementImportedAgainChangesNothing) {
    // One line for each way through the plan: a check cleared by number, a deposit cleared by
    // date, a new entry, and a conflict, since check 1237 is 30.00 in the register and 51.00 here.
    std::vector<StatementLine> lines = {
        Line("1", March(14), -5000, "", "1234"), Line("2", March(14), 250000),
        Line("3", March(15), -1999, "Coffee"), Line("4", March(15), -5100, "", "1237")};
    ImportPlan first = Plan(Register, lines);
    ASSERT_TRUE(first.Changes);
    // Both results of the first plan have to be carried over. With the entries alone, the deposit
    // would find its own entry cleared already and be added a second time; the record is what lets
    // it be skipped.
    ImportPlan second = Plan(first.Entries, lines, first.Record);
    EXPECT_FALSE(second.Changes);
    EXPECT_EQ(second.Record, first.Record);
    ASSERT_EQ(second.Entries.size(), first.Entries.size());
    for (size_t n = 0; n < first.Entries.size(); ++n)
        EXPECT_TRUE(SameBytes(second.Entries[n], first.Entries[n])) << n;
    // The loop stops before the fourth line, the conflict, whose id was not recorded.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(second.Lines[i].Outcome, LineOutcome::Skipped) << i;
        EXPECT_EQ(second.Lines[i].Reason, LineReason::SeenBefore) << i;
    }
    // The conflict was not taken, so it is met again.
    EXPECT_EQ(second.Lines[3].Outcome, LineOutcome::Conflict);
}

TEST(ImportPlan, AnIdCountsOnlyWithItsDayAndAmount) {
    // The record has one transaction, id 7 of March 14 for -19.99. Its account key is the one that
    // Plan gives the statement by default, so its ids are the ones looked up.
    ImportRecord record;
    record.Accounts.push_back({"", {{"7", March(14), -1999}}});
    const struct {
        const char* Name;
        std::vector<StatementLine> Lines;
        std::vector<LineOutcome> Outcomes;
        // True for a line whose id is in the record with another day or amount. Such a line is
        // still added, and the flag tells that the id was met before. An id repeated within the
        // statement does not set it.
        std::vector<bool> SeenOtherwise;
    } cases[] = {
        {"the same day and amount",
         {Line("7", March(14), -1999, "Coffee")},
         {LineOutcome::Skipped},
         {false}},
        {"another day", {Line("7", March(15), -1999, "Coffee")}, {LineOutcome::Added}, {true}},
        {"another amount", {Line("7", March(14), -1998, "Coffee")}, {LineOutcome::Added}, {true}},
        {"two alike but their ids",
         {Line("8", March(14), -1999, "Coffee"), Line("9", March(14), -1999, "Coffee")},
         {LineOutcome::Added, LineOutcome::Added},
         {false, false}},
        {"one id twice in the statement",
         {Line("8", March(14), -1999, "Coffee"), Line("8", March(14), -1999, "Coffee")},
         {LineOutcome::Added, LineOutcome::Skipped},
         {false, false}},
        {"one id twice in the statement, with another day and amount",
         {Line("8", March(14), -1999, "Coffee"), Line("8", March(15), -2999, "Tea")},
         {LineOutcome::Added, LineOutcome::Skipped},
         {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ImportPlan plan = Plan({}, c.Lines, record);
        for (size_t i = 0; i < c.Lines.size(); ++i) {
            EXPECT_EQ(plan.Lines[i].Outcome, c.Outcomes[i]) << i;
            EXPECT_EQ(plan.Lines[i].IdSeenOtherwise, c.SeenOtherwise[i]) << i;
        }
    }
    // A FITID names one transaction: its second line repeats the first, imported or not.
    ImportPlan repeated = Plan(
        {}, {Line("8", March(14), -1999), Line("7", March(14), -1999), Line("8", March(16), -5)},
        record);
    EXPECT_EQ(repeated.Lines[2].Reason, LineReason::RepeatsId);
    EXPECT_EQ(repeated.Lines[2].Repeats, 0);
    EXPECT_EQ(repeated.Lines[1].Reason, LineReason::SeenBefore);
    // Id 7 was in the record and id 8 is new, which makes two. The repeated line with its other
    // day and amount leaves nothing in the record.
    EXPECT_EQ(repeated.Record.Accounts[0].Ids.size(), 2u);
    // An id seen again with another day is kept beside the first.
    ImportPlan plan = Plan({}, {Line("7", March(15), -1999)}, record);
    // The order counts in this comparison: the recorded id stays first and the new one is put
    // after it.
    std::vector<ImportedId> expected = {{"7", March(14), -1999}, {"7", March(15), -1999}};
    EXPECT_EQ(plan.Record.Accounts[0].Ids, expected);
}

TEST(ImportPlan, NewEntriesAreWhatQmxWouldHaveStored) {
    // The item follows from direction, check number and kind. Money in is a deposit, and so is a
    // credit of zero. Money out takes the check number without its leading zeros, "0000042"
    // becoming "42"; without a number a fee or service charge is "Service " and the other kinds
    // here are "Machine ". The words are padded with spaces to eight characters, and the padding
    // is part of the comparison.
    const struct {
        const char* Name;
        StatementLine Line;
        const char* Item;
        double Effect;
    } cases[] = {
        {"a credit", Line("a", March(14), 12345, "Acme payroll", "", BankKind::Credit), "Deposit ",
         12345},
        {"a credit of the bank's other kind", Line("a", March(14), 500, "Interest"), "Deposit ",
         500},
        {"a check", Line("a", March(14), -4500, "", "0000042", BankKind::Check), "42", -4500},
        {"a teller machine", Line("a", March(14), -2000, "ATM", "", BankKind::Atm), "Machine ",
         -2000},
        {"cash", Line("a", March(14), -2000, "Cash", "", BankKind::Cash), "Machine ", -2000},
        {"a fee", Line("a", March(14), -250, "Fee", "", BankKind::Fee), "Service ", -250},
        {"a service charge", Line("a", March(14), -300, "", "", BankKind::ServiceCharge),
         "Service ", -300},
        {"another debit", Line("a", March(14), -1234, "Shop", "", BankKind::Debit), "Machine ",
         -1234},
        {"a zero credit", Line("a", March(14), 0, "", "", BankKind::Credit), "Deposit ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ImportPlan plan = Plan({}, {c.Line});
        ASSERT_EQ(plan.Entries.size(), 1u);
        const EntryRec& e = plan.Entries[0];
        EXPECT_EQ(e.Item.Text(), c.Item);
        EXPECT_EQ(e.Date.Text(), "03-14-26");
        EXPECT_EQ(EntryEffect(e), c.Effect);
        // A new entry comes from the bank's own statement, so it starts out cleared. Left
        // unmarked, it would count as outstanding and could be matched by a later line.
        EXPECT_EQ(e.Cleared, ClearedMark);
        for (uint8_t b : e.Reserved)
            EXPECT_EQ(b, 0);
        // Adding an entry moves the book balance by its signed effect: the check of 45.00 takes
        // 100000 to 95500.
        EXPECT_EQ(RealValue(plan.Account.Balance), 100000 + c.Effect);
    }
}

TEST(ImportPlan, TheNextCheckMovesPastTheChecksAdded) {
    // The next check starts at 1000. The highest check added is 1234, which gives 1235; check 1100
    // comes later in the statement and must not pull it back, and 1300 stands on a credit and does
    // not count.
    ImportPlan plan =
        Plan({}, {Line("a", March(14), -100, "", "1234"), Line("b", March(14), -100, "", "1100"),
                  Line("c", March(14), 100, "", "1300")});
    EXPECT_EQ(plan.Entries[1].Item.Text(), "1100");
    // Checks clear out of order, and a credit with a number is a deposit.
    EXPECT_EQ(RealValue(plan.Account.NextCheck), 1235);
    EXPECT_EQ(plan.Entries[2].Item.Text(), "Deposit ");
    // A check the register has already moves nothing.
    EXPECT_EQ(
        RealValue(Plan(Register, {Line("a", March(14), -5000, "", "1234")}).Account.NextCheck),
        1000);
}

TEST(ImportPlan, ADescriptionIsThePayeeInCodePage437) {
    // The payee arrives as UTF-8 and is stored one byte to a character: é becomes 82 and ü becomes
    // 81. The euro sign is three bytes in UTF-8 but gives a single question mark, as does a byte
    // that is not valid UTF-8. A tab becomes a space, spaces at the ends go, and the text is cut
    // at 35 characters.
    const struct {
        const char* Payee;
        std::string Description;
    } cases[] = {
        {"Caf\xC3\xA9 M\xC3\xBCller", "Caf\x82 M\x81ller"},
        {"\xE2\x82\xAC"
         "uro shop",
         "?uro shop"}, // the euro sign is not in the code page
        {"Bad \xFF byte", "Bad ? byte"},
        {"  Tab\there  ", "Tab here"},
        {"A payee whose name is longer than thirty-five characters",
         "A payee whose name is longer than t"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Payee);
        ImportPlan plan = Plan({}, {Line("a", March(14), -100, c.Payee)});
        EXPECT_EQ(plan.Entries[0].Description.Text(), c.Description);
    }
}

TEST(ImportPlan, ACodeComesFromTheRulesElseTheLatestEntryOfTheDescription) {
    // The order of the rules decides: "SHELL 1234" fits both patterns and gets GAS from the first.
    // Patterns are found without regard to case.
    ImportRules rules;
    for (auto [pattern, code] : {std::pair{"shell|exxon", "GAS"}, std::pair{"shell", "OTHER"}})
        rules.Match.push_back(Rule(pattern, code));
    std::vector<EntryRec> entries = {
        MakeEntry({.Item = "Machine ",
                   .Date = "01-02-26",
                   .Description = "Corner Shop",
                   .Cents = 100,
                   .Code = "FOOD"}),
        MakeEntry({.Item = "Machine ",
                   .Date = "02-02-26",
                   .Description = "CORNER SHOP ",
                   .Cents = 100,
                   .Code = "HOME"}),
        MakeEntry({.Item = "Machine ",
                   .Date = "02-03-26",
                   .Description = "corner shop",
                   .Cents = 100}), // no code: passed over
        MakeEntry({.Item = "*Machine",
                   .Date = "02-04-26",
                   .Description = "Corner shop",
                   .Cents = 100,
                   .Code = "GONE"}), // deleted: passed over
        MakeEntry({.Item = "Machine ",
                   .Date = "02-05-26",
                   .Description = "Shell",
                   .Cents = 100,
                   .Code = "CAR"}),
    };
    // Without a fitting rule, descriptions are compared without case or outer spaces. " Corner
    // Shop" fits four entries; the last two are passed over, and of FOOD and HOME the later one,
    // HOME, is taken. A payee unknown to both rules and register gets an empty code.
    const struct {
        const char* Payee;
        const char* Code;
    } cases[] = {
        {"SHELL 1234", "GAS"}, // the first rule that fits
        {"Shell", "GAS"},      // a rule before the register
        {" Corner Shop", "HOME"},
        {"Bakery", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Payee);
        ImportPlan plan = Plan(entries, {Line("a", March(14), -777, c.Payee)}, {}, rules);
        // The last entry is the one just added. No entry has the amount 7.77, and the nearest is
        // 37 days before March 14, so each line becomes a new entry and is neither matched nor
        // held as a conflict.
        EXPECT_EQ(plan.Entries.back().Code.Text(), c.Code);
    }
}

TEST(ImportPlan, WhatARegisterCannotHoldIsRefused) {
    // One entry short of the limit of 32,767, so one more line fits and a second does not. The
    // entries are all alike and uncleared, which lets the last of these cases clear two of them
    // and add none.
    std::vector<EntryRec> full(32766,
                               MakeEntry({.Item = "Machine ", .Date = "03-01-26", .Cents = 100}));
    ImportRecord otherAccount;
    // An earlier import of 111:222 is what makes a statement of 333:444 foreign to this folder.
    // The same key again is taken.
    otherAccount.Accounts.push_back({"111:222", {}});
    otherAccount.Accounts.push_back({"", {}});
    // One bad line refuses the whole import, even after a good one. The amount limit is 2^40
    // cents, 10,995,116,277.76, the largest up to which a Real6 holds each whole number; one cent
    // more is refused. Entries store the year in two digits, so 1969 to 2068 is all they can tell
    // apart. The check number 0123456789 is measured without its leading zero and still has nine
    // digits.
    const struct {
        const char* Name;
        std::vector<StatementLine> Lines;
        std::string Key;
        // Null stands for the small Register above, so that only the cases about size need the
        // full one.
        const std::vector<EntryRec>* Entries;
        const char* Message; // "" when it is taken
    } cases[] = {
        {"an amount a Real6 holds exactly",
         {Line("1", March(14), -(int64_t(1) << 40))},
         "",
         nullptr,
         ""},
        {"an amount beyond it",
         {Line("1", March(14), 1), Line("2", March(14), (int64_t(1) << 40) + 1)},
         "",
         nullptr,
         "transaction 2: the amount 10,995,116,277.77 is more than a register amount holds"},
        {"a day past 2068",
         {Line("1", {2069, 1, 1}, -1)},
         "",
         nullptr,
         "transaction 1: the posted day 2069-01-01 is outside the years 1969 to 2068"},
        {"no day of the calendar",
         {Line("1", {2026, 2, 29}, -1)},
         "",
         nullptr,
         "transaction 1: the posted day 2026-02-29 is not a day of the calendar"},
        {"a check number with letters",
         {Line("1", March(14), -1, "", "12A")},
         "",
         nullptr,
         "transaction 1: the check number \"12A\" is not a number"},
        {"a check number of nine digits",
         {Line("1", March(14), -1, "", "0123456789")},
         "",
         nullptr,
         "transaction 1: the check number 0123456789 is longer than the 8 digits"},
        {"the register's last entry", {Line("1", March(14), -1)}, "", &full, ""},
        {"one past it",
         {Line("1", March(14), -1), Line("2", March(14), -2)},
         "",
         &full,
         "the import adds 2 entries to the register's 32766, and a register holds at most "
         "32,767"},
        {"a full register that only clears",
         {Line("1", March(1), -100), Line("2", March(1), -100)},
         "",
         &full,
         ""},
        {"another bank account",
         {Line("1", March(14), -1)},
         "333:444",
         nullptr,
         "the statement is of the bank account 333:444, and the folder's earlier imports are of "
         "111:222; --account-ok imports it all the same"},
        {"the same bank account", {Line("1", March(14), -1)}, "111:222", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Statement statement;
        statement.AccountKey = c.Key;
        statement.Lines = c.Lines;
        // The message stays empty when nothing is thrown, which is what the cases that are taken
        // expect.
        std::string message;
        try {
            PlanImport(c.Entries ? *c.Entries : Register, Account(0), {}, statement, otherAccount,
                       {}, {});
        } catch (const ImportRefusal& refusal) {
            message = refusal.Message;
        }
        if (*c.Message == '\0')
            EXPECT_EQ(message, "");
        else
            EXPECT_NE(message.find(c.Message), std::string::npos) << message;
    }
}

TEST(ImportPlan, AnotherAccountIsTakenWhenAllowedAndThenKnown) {
    ImportRecord record;
    record.Accounts.push_back({"111:222", {{"1", March(1), -5}}});
    Statement statement;
    statement.AccountKey = "333:444";
    statement.Lines = {Line("1", March(1), -5)};
    // The last option allows the other account. The line equals the recorded one in id, day and
    // amount, yet it is added, because ids are looked up under the statement's own account key.
    ImportPlan plan = PlanImport({}, Account(0), {}, statement, record, {}, {7, true});
    // Its id is its own account's: the same id of the other account is no match.
    EXPECT_EQ(plan.Lines[0].Outcome, LineOutcome::Added);
    ASSERT_EQ(plan.Record.Accounts.size(), 2u);
    EXPECT_EQ(plan.Record.Accounts[1].Key, "333:444");
    statement.Lines = {Line("2", March(2), -6)};
    // The default options are enough here: the first plan put 333:444 in its record, so the
    // account is known and needs no further leave.
    EXPECT_NO_THROW(PlanImport(plan.Entries, plan.Account, {}, statement, plan.Record, {}, {}));
}

TEST(ImportPlan, TheClearedBalanceIsTheOneTheReconciliationStartsFrom) {
    // A book balance of 1,000.00, an outstanding check of 100.00 and an outstanding deposit of
    // 50.00: the reconciliation first shows 1,050.00.
    std::vector<EntryRec> entries = {
        MakeEntry({.Item = "101", .Date = "03-01-26", .Cents = 10000}),
        MakeEntry({.Item = "Deposit ", .Date = "03-02-26", .Cents = 5000}),
        MakeEntry({.Item = "Deposit ", .Date = "03-02-26", .Cents = 70000, .Cleared = ClearedMark}),
        MakeEntry({.Item = "*102", .Date = "03-03-26", .Cents = 999}),
        MakeEntry({.Item = "Assign  ", .Date = "03-03-26", .Cents = 4444})};
    // The outstanding check is added back and the outstanding deposit taken off: 100000 + 10000 -
    // 5000 = 105000. The cleared deposit is in the bank's figure already, and the deleted check
    // and the assignment move no money.
    EXPECT_EQ(ClearedBalance(entries, Account(100000)), 105000);
}

// A line that no entry matches may be one typed with another amount: an uncleared entry of
// the same direction, within the days, whose description has the payee's first word.
TEST(ImportPlan, AnEntryLikeALineInAllButItsAmountIsAConflict) {
    const std::vector<EntryRec> entries = {
        MakeEntry({.Item = "Machine ",
                   .Date = "03-10-26",
                   .Description = "Olive Garden",
                   .Cents = 5840}), // 0
        MakeEntry({.Item = "Deposit ",
                   .Date = "03-10-26",
                   .Description = "Olive oil refund",
                   .Cents = 5840}), // 1
        MakeEntry({.Item = "Machine ",
                   .Date = "03-01-26",
                   .Description = "Olive Garden",
                   .Cents = 5840}), // 2: 13 days off
        MakeEntry({.Item = "Machine ",
                   .Date = "03-11-26",
                   .Description = "Olive Garden",
                   .Cents = 1000,
                   .Cleared = ClearedMark}), // 3: cleared
        MakeEntry({.Item = "Machine ",
                   .Date = "03-12-26",
                   .Description = "Corner shop",
                   .Cents = 2500}), // 4
    };
    // Only the first words are compared, so "Garden olive" does not meet "Olive Garden" although
    // both words are in it. A hyphen ends a word, as "olive-garden" shows. Entry 3 is nearer to
    // March 12 than entry 0 but is cleared, so the conflict names entry 0. A payee without a word
    // cannot be compared and its line is added.
    const struct {
        const char* Name;
        StatementLine Line;
        LineOutcome Outcome;
        int Entry;
    } cases[] = {
        {"another amount", Line("a", March(12), -6440, "OLIVE GARDEN #123"), LineOutcome::Conflict,
         0},
        {"first words compared without case", Line("a", March(12), -6440, "olive-garden"),
         LineOutcome::Conflict, 0},
        {"money in meets the deposit", Line("a", March(12), 6440, "Olive"), LineOutcome::Conflict,
         1},
        {"another first word", Line("a", March(12), -6440, "Garden olive"), LineOutcome::Added, -1},
        {"beyond the days", Line("a", March(20), -6440, "Olive Garden"), LineOutcome::Added, -1},
        {"the same amount is matched", Line("a", March(12), -5840, "Olive Garden"),
         LineOutcome::Cleared, 0},
        {"a payee of no word", Line("a", March(12), -6440, "  #  "), LineOutcome::Added, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ImportPlan plan = Plan(entries, {c.Line});
        EXPECT_EQ(plan.Lines[0].Outcome, c.Outcome);
        EXPECT_EQ(plan.Lines[0].Entry, c.Entry >= 0 ? c.Entry : int(entries.size()));
        if (c.Outcome == LineOutcome::Conflict) {
            EXPECT_EQ(plan.Lines[0].Reason, LineReason::OtherAmount);
            // A conflict records nothing, so the line is not skipped as seen before when the
            // statement comes again.
            EXPECT_FALSE(plan.Changes); // left for a later import
            EXPECT_EQ(plan.Entries.size(), entries.size());
        }
    }
    // The exact matches go first: a line of another amount before the entry's own line does
    // not take the entry from it.
    ImportPlan order = Plan(entries, {Line("a", March(12), -6440, "Olive Garden"),
                                      Line("b", March(10), -5840, "Olive Garden")});
    // Read strictly in order, the line of 64.40 would meet the uncleared entry 0 and be a
    // conflict. The line of 58.40 clears that entry first, which leaves nothing in question and
    // makes the other line a new entry.
    EXPECT_EQ(order.Lines[0].Outcome, LineOutcome::Added);
    EXPECT_EQ(order.Lines[1].Outcome, LineOutcome::Cleared);
    EXPECT_EQ(order.Lines[1].Entry, 0);
    // Corrected in qmx, the entry clears at the next import.
    std::vector<EntryRec> corrected = entries;
    // Only the amount is changed, from 58.40 to 64.40. That makes the line an exact match two days
    // off, so the comparison by first word is not reached.
    corrected[0].Amount = ToReal6(6440);
    ImportPlan again = Plan(corrected, {Line("a", March(12), -6440, "OLIVE GARDEN #123")});
    EXPECT_EQ(again.Lines[0].Outcome, LineOutcome::Cleared);
    EXPECT_EQ(again.Lines[0].Entry, 0);
}

TEST(ImportPlan, ARuleGivesTheDescriptionAndTheNextImportLearnsItsCode) {
    ImportRules rules;
    // The rule has a description but no code. The description replaces the bank's text first, and
    // the register is then searched for the replaced text, which finds SAVE on the entry of
    // February 1. The bank's own text equals no description there and would give no code.
    rules.Match = {Rule("transfer to sav", "", "Transfer to savings")};
    std::vector<EntryRec> entries = {MakeEntry({.Item = "Machine ",
                                                .Date = "02-01-26",
                                                .Description = "Transfer to savings",
                                                .Cents = 20000,
                                                .Code = "SAVE",
                                                .Cleared = ClearedMark})};
    ImportPlan plan = Plan(
        entries, {Line("a", March(14), -10000, "ONLINE TRANSFER TO SAV XXXXXX4471 R")}, {}, rules);
    EXPECT_EQ(plan.Entries.back().Description.Text(), "Transfer to savings");
    EXPECT_EQ(plan.Entries.back().Code.Text(), "SAVE");
    // A rule's own code comes before the register's.
    rules.Match = {Rule("transfer to sav", "BANK", "Transfer to savings")};
    plan = Plan(entries, {Line("a", March(14), -10000, "ONLINE TRANSFER TO SAV")}, {}, rules);
    EXPECT_EQ(plan.Entries.back().Code.Text(), "BANK");
}

// Definitions are passed straight to PlanImport, since Plan gives none.
TEST(ImportPlan, ARulesCodeWithoutADefinitionIsToldOnceAndGivenAllTheSame) {
    ImportRules rules;
    // RENT is defined, INT is not, and FEE is not defined either but fits no line.
    rules.Match = {Rule("interest", "INT", "", "bank.toml:7"),
                   Rule("rent", "RENT", "", "bank.toml:10"),
                   Rule("fee", "FEE", "", "bank.toml:13")};
    std::vector<ExpenseDef> definitions(1);
    definitions[0].IdCode.Set("RENT");
    Statement statement;
    statement.Lines = {Line("1", March(1), 10, "Interest"), Line("2", March(2), -5, "Rent"),
                       Line("3", March(3), 12, "INTEREST")};
    ImportPlan plan = PlanImport({}, Account(0), definitions, statement, {}, rules, {});
    // The whole list is compared, so it shows three things at once: INT is warned of once although
    // two lines use it, RENT not at all, and the unused FEE rule is passed over in silence.
    EXPECT_EQ(plan.Warnings,
              std::vector<std::string>{"bank.toml:7: the code INT has no expense definition in "
                                       "the folder; the entries get it all the same"});
    // The register starts empty, so the entries have the same indexes as the lines. A missing
    // definition brings a warning but does not hold back the code.
    EXPECT_EQ(plan.Entries[0].Code.Text(), "INT");
    EXPECT_EQ(plan.Entries[2].Code.Text(), "INT");
    EXPECT_EQ(plan.Entries[1].Code.Text(), "RENT");
}
