// The import's table: payees as the register stores them in columns that hold, and what each
// line met told in words.
#include "import/import_plan.h"
#include "import/import_table.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
// A statement line as a reader would give it, posted in March 2026. The sign alone picks the kind,
// with zero counted as a credit. Where is made from the id, so two lines with the id "2" both call
// themselves transaction 2.
StatementLine Line(const std::string& id, int day, int64_t cents, const std::string& payee,
                   const std::string& notCheck = "") {
    StatementLine line;
    line.Id = id;
    line.Posted = {2026, 3, day};
    line.Cents = cents;
    line.Payee = payee;
    line.NotCheckNumber = notCheck;
    line.Kind = cents < 0 ? BankKind::Debit : BankKind::Credit;
    line.Where = "transaction " + id;
    return line;
}

// getline drops the line ends, and the one that closes the table adds no empty line after it.
std::vector<std::string> TableLines(const std::string& table) {
    std::vector<std::string> lines;
    std::istringstream in(table);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
} // namespace

TEST(ImportTable, PayeesShowAsStoredAndEveryColumnHolds) {
    EntryRec olive{};
    olive.Item.Set("Machine ");
    olive.Date.Set("03-10-26");
    olive.Description.Set("Olive Garden");
    // The register holds 58.40, and the bank's line two days later asks 64.40. Same payee but
    // another amount makes it a conflict to report, neither cleared nor added.
    olive.Amount = ToReal6(5840);
    AccountRec account{};
    account.Balance = ToReal6(0);
    ImportRules rules;
    std::string problem;
    // Has a description and no code. It fits "ONLINE TRANSFER TO SAV", whose row keeps the bank's
    // payee and tells the new description after the entry's item.
    rules.Match.push_back({"transfer", CompilePattern("transfer", problem), "", "To savings", ""});
    Statement statement;
    // The second id "2" is there to be skipped. The amount of 2^40 cents, 10,995,116,277.76, shows
    // that the columns hold for a long number, and the third payee is cut at 35 characters.
    statement.Lines = {
        Line("1", 12, -6440, "OLIVE GARDEN #123"),
        Line("2", 14, -(int64_t(1) << 40), "\xE6\x9D\xB1\xE4\xBA\xAC Sushi"), // CJK is wide
        Line("3", 14, 1, "Tab\there\x01 and a payee longer than the description holds"),
        Line("2", 15, -5, "Again"),
        Line("4", 16, -320, "Caf\xC3\xA9", "A-320"),
        Line("5", 17, -100, "ONLINE TRANSFER TO SAV"),
    };
    ImportPlan plan = PlanImport({olive}, account, {}, statement, {}, rules, {});
    std::vector<std::string> lines = TableLines(ImportTable(statement, plan));
    const std::vector<std::string> expected = {
        "Cleared: 0",
        "Added: 4",
        "  03-14-26  -10,995,116,277.76  ?? Sushi                             entry 2: Machine",
        "  03-14-26                0.01  Tab here  and a payee longer than t  entry 3: Deposit",
        "  03-16-26               -3.20  Caf\xC3\xA9                                 entry 4: "
        "Machine (its check number \"A-320\" is not a number)",
        "  03-17-26               -1.00  ONLINE TRANSFER TO SAV               entry 5: Machine, "
        "\"To savings\"",
        "Skipped: 1",
        "  03-15-26               -0.05  Again                                repeats the id of "
        "transaction 2",
        "Conflicts: 1",
        "  03-12-26              -64.40  OLIVE GARDEN #123                    may be entry 1, "
        "03-10-26, Olive Garden, -58.40; left alone",
    };
    // Stops the test before the range below could run past the end of lines.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + long(expected.size())),
              expected);
}
