// The journal's text for a small register: declarations, the opening transaction and one
// transaction per entry by its kind.
#include "export/export_files.h"
#include "export/ledger_journal.h"

#include <gtest/gtest.h>

// The transactions go in date order, one day's in the register's order.
TEST(LedgerJournal, OpensTheDayBeforeTheEarliestEntryAndBooksEachKind) {
    TempDir dir;
    // The entries have effects, so the balance written to the account file is 142373 cents, not
    // the 50000 passed in. The journal must work back from it by taking off the effects: 142373 -
    // 100000 + 2500 + 350 + 777 + 4000 = 50000, the 500.00 of the opening transaction.
    WriteDataFolder(dir,
                    {
                        {"1001", "03-02-88", 2500, "FOOD", "Grocer", true},
                        {"Deposit ", "03-01-88", 100000, "PAY", "Salary", false},
                        {"Assign  ", "03-05-88", 1200, "FOOD", "Budget", true},
                        {"*1002", "03-06-88", 999, "FOOD", "gone", false},
                        {"Service ", "03-07-88", 350, "", "Fee", false},
                        {"1003", "03-08-88", 777, "XYZ", "", false},
                        {"Machine ", "03-09-88", 4000, "GAS", "(cash)", false},
                        {"XFER", "03-10-88", 1000, "PAY", "To savings", false},
                    },
                    {{"", "", " Undefined "},
                     {"HOME", "FOOD", "Groceries"},
                     {"PAY", "PAY", "Salary"},
                     {"AUTO", "GAS", "Gas: oil"}},
                    "Checking", 50000);
    // The earliest entry is of 03-01-88, and the day before it is February 29 in a leap year.
    // Accounts are declared in sorted order and only if a transaction uses them: PAY appears under
    // Income for the deposit and under Expenses for the XFER entry. The deleted check leaves no
    // trace. The empty "()" before "(cash)" keeps a reader from taking that payee for a code.
    EXPECT_EQ(LedgerJournal({ReadDataFolder(dir.Path())}, {2026, 1, 1}),
              "; A qmx register, exported by qmxexport.\n"
              "\n"
              "commodity 1000.00\n"
              "account Assets:Checking\n"
              "account Equity:Assigned\n"
              "account Equity:Opening Balances\n"
              "account Expenses:(no family):Undefined\n"
              "account Expenses:AUTO:Gas. oil\n"
              "account Expenses:HOME:Groceries\n"
              "account Expenses:PAY:Salary\n"
              "account Expenses:Unknown\n"
              "account Income:PAY:Salary\n"
              "\n"
              "1988-02-29 * Opening balance\n"
              "    Assets:Checking                                       500.00\n"
              "    Equity:Opening Balances                              -500.00\n"
              "\n"
              "1988-03-01 Salary\n"
              "    Assets:Checking                                      1000.00\n"
              "    Income:PAY:Salary                                   -1000.00\n"
              "\n"
              "1988-03-02 * (1001) Grocer\n"
              "    Expenses:HOME:Groceries                                25.00\n"
              "    Assets:Checking                                       -25.00\n"
              "\n"
              "1988-03-05 * Budget\n"
              "    Expenses:HOME:Groceries                                12.00\n"
              "    Equity:Assigned                                       -12.00\n"
              "\n"
              "1988-03-07 Fee\n"
              "    Expenses:(no family):Undefined                          3.50\n"
              "    Assets:Checking                                        -3.50\n"
              "\n"
              "1988-03-08 (1003)\n"
              "    Expenses:Unknown                                        7.77\n"
              "    Assets:Checking                                        -7.77\n"
              "\n"
              "1988-03-09 () (cash)\n"
              "    Expenses:AUTO:Gas. oil                                 40.00\n"
              "    Assets:Checking                                       -40.00\n"
              "\n"
              "1988-03-10 (XFER) To savings\n"
              "    Expenses:PAY:Salary                                    10.00\n"
              "    Equity:Assigned                                       -10.00\n");
}

TEST(LedgerJournal, AnEmptyRegisterOpensTodayWithTheBookBalance) {
    TempDir dir;
    // A deleted entry is not booked, so its impossible month neither stops the export nor sets the
    // opening date. It has no effect on the balance either, which stays at 12345.
    WriteDataFolder(dir, {{"*1001", "13-45-88", 500, "", "deleted, badly dated", false}}, {}, "",
                    12345);
    // With no entry to go by, the opening transaction takes the date passed in, 2026-07-04, with
    // no step back to the day before. The empty account name becomes "(no name)", and
    // Equity:Assigned is not declared because nothing is posted to it.
    EXPECT_EQ(LedgerJournal({ReadDataFolder(dir.Path())}, {2026, 7, 4}),
              "; A qmx register, exported by qmxexport.\n"
              "\n"
              "commodity 1000.00\n"
              "account Assets:(no name)\n"
              "account Equity:Opening Balances\n"
              "\n"
              "2026-07-04 * Opening balance\n"
              "    Assets:(no name)                                      123.45\n"
              "    Equity:Opening Balances                              -123.45\n");
}
