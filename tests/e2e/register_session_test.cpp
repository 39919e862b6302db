// A first session in a real terminal: the four creation questions, the main screen,
// a check and a deposit added, walked over, edited and deleted; the files on disk
// afterwards, and a second start that shows the same register.
#include "e2e/tmux_harness.h"

#include <gtest/gtest.h>

#include <ctime>
#include <initializer_list>

namespace {
using Bytes = std::vector<unsigned char>;

std::string Rep(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

std::string Spaces(int n) {
    return std::string(size_t(n), ' ');
}

// The number of terminal cells a UTF-8 text takes: one per character.
int Width(const std::string& text) {
    int cells = 0;
    for (unsigned char byte : text)
        cells += (byte & 0xC0) != 0x80;
    return cells;
}

// A row of the panel's double-framed boxes, each 40 wide, holding text at its inner left.
std::string BoxRow(const std::string& left, const std::string& right) {
    return "║" + left + Spaces(38 - Width(left)) + "║║" + right + Spaces(38 - Width(right)) + "║";
}

// The register window's row holding text (or nothing) inside its single frame.
std::string RegisterRow(const std::string& text = "") {
    return "│" + text + Spaces(78 - Width(text)) + "│";
}

// An entry's register line: kind or check number, date, description, amount, cleared mark.
std::string EntryLine(const std::string& item, const std::string& date,
                      const std::string& description, const std::string& amount,
                      const std::string& cleared = " ") {
    return RegisterRow(" " + item + Spaces(10 - Width(item)) + date + "  " + description +
                       Spaces(47 - Width(description) - Width(amount)) + amount + Spaces(8) +
                       cleared);
}

// The balances row of the statistics box: running balance, arrows, book balance, each
// balance 10 cells wide.
std::string BalancesRow(const std::string& running, const std::string& book) {
    return running + "   ◄ Balances ►   " + book;
}

// Screen row 22: the last legend line beside the balances.
std::string PanelBalancesRow(const std::string& running, const std::string& book) {
    return "║  F9  Sort         F10 Finished..     ║║" + BalancesRow(running, book) + "║";
}

// The main screen with an empty register and the balances given.
std::vector<std::string> MainScreenMap(const std::string& running = Spaces(10),
                                       const std::string& book = Spaces(10)) {
    std::vector<std::string> rows;
    rows.push_back("┌" + Rep("─", 34) + " Varnholt " + Rep("─", 34) + "┐");
    for (int r = 2; r <= 15; ++r)
        rows.push_back(RegisterRow());
    rows.push_back("└" + Rep("─", 78) + "┘");
    rows.push_back("╔" + Rep("═", 11) + "╡ Function Keys ╞" + Rep("═", 10) + "╗╔" + Rep("═", 8) +
                   "╡ Account Statistics ╞" + Rep("═", 8) + "╗");
    rows.push_back(BoxRow("  F1  Help         F2  Balance", Spaces(15) + "Checking"));
    rows.push_back(BoxRow("  F3  Calculator   F4  Reports", ""));
    rows.push_back(BoxRow("  F5  Calendar     F6  Categories", ""));
    rows.push_back(BoxRow("  F7  Colors etc.  F8  Accounts", ""));
    rows.push_back(PanelBalancesRow(running, book));
    rows.push_back("╚" + Rep("═", 38) + "╝╚" + Rep("═", 38) + "╝");
    rows.push_back(Spaces(80));
    rows.push_back(Spaces(20) + "Check  Deposit  Service  Machine  Assign" + Spaces(20));
    return rows;
}

// A length-prefixed string of capacity n as stored: length, text, zero padding.
void PutString(Bytes& out, const std::string& text, size_t capacity) {
    out.push_back(static_cast<unsigned char>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), capacity - text.size(), 0);
}

void PutBytes(Bytes& out, std::initializer_list<unsigned char> bytes) {
    out.insert(out.end(), bytes);
}

// One 79-byte entry record: 12 reserved bytes, item, date, description, amount, code,
// cleared.
Bytes Entry(const std::string& item, const std::string& date, const std::string& description,
            std::initializer_list<unsigned char> amount, unsigned char cleared) {
    Bytes out(12, 0);
    PutString(out, item, 8);
    PutString(out, date, 8);
    PutString(out, description, 35);
    PutBytes(out, amount);
    PutString(out, "", 5);
    out.push_back(cleared);
    return out;
}

// 500.00 and 2,500.00 in cents as six-byte reals.
constexpr std::initializer_list<unsigned char> Cents50000 = {0x90, 0, 0, 0, 0x50, 0x43};
constexpr std::initializer_list<unsigned char> Cents250000 = {0x92, 0, 0, 0, 0x24, 0x74};

// Today as the date field shows it, from the clock the program reads too.
std::string TodayText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%m-%d-%y", &local);
    return text;
}

void ExpectRows(const std::vector<std::string>& seen, const std::vector<std::string>& expected,
                int first, int last) {
    for (int r = first; r <= last; ++r)
        EXPECT_EQ(seen[size_t(r - 1)], expected[size_t(r - 1)]) << "row " << r;
}

// Sends keys and waits for the prompt line to read text.
void Type(TmuxSession& qmx, const std::string& keys, const std::string& prompt) {
    qmx.SendKeys(keys);
    ASSERT_TRUE(qmx.WaitForText(prompt)) << "after " << keys << "\n" << qmx.Screen();
}
} // namespace

TEST(RegisterSession, FirstStartAddWalkEditDeleteAndStartAgain) {
    TempDir work;
    const std::string today = TodayText();
    const std::string mainPrompt = "Function key or arrows";
    {
        TmuxSession qmx{{QMX_BINARY}, work.Path};
        ASSERT_TRUE(qmx.WaitForText("USERS DATA file does not exist")) << qmx.Screen();
        Type(qmx, "y", "press SPACE bar");
        Type(qmx, " ", "Expense file does not exist.");
        Type(qmx, "y", "No Accounts in this drive/directory.");
        Type(qmx, "y", "No data in this drive/directory.");
        Type(qmx, "y", "Check  Deposit  Service  Machine  Assign");
        std::vector<std::string> expected = MainScreenMap();
        ExpectRows(qmx.Capture(), expected, 1, 25);
        EXPECT_EQ(qmx.PaneFormat("#{cursor_x},#{cursor_y}"), "2,2");

        // A check: the form starts on today's date; Enter takes it, and the code and the
        // cleared flag as they are.
        Type(qmx, "c", "Enter transaction date");
        Type(qmx, "{Enter}Rent", "Description of where money went to or came from");
        Type(qmx, "{Enter}50000", "Enter the amount");
        Type(qmx, "{Enter}", "Enter a valid expense code");
        Type(qmx, "{Enter}", "Has this entry cleared the bank? ( Y, N )");
        Type(qmx, "{Enter}", mainPrompt);
        expected[24] = Spaces(29) + mainPrompt + Spaces(29);
        expected[2] = EntryLine("0", today, "Rent", "500.00");
        expected[19] = BoxRow("  F5  Calendar     F6  Categories", Spaces(14) + "Undefined");
        expected[21] = PanelBalancesRow("   500.00-", "   500.00-");
        ExpectRows(qmx.Capture(), expected, 1, 25);

        // A deposit, marked cleared; the typed-full cleared field wraps to the item, F10
        // stores the entry.
        Type(qmx, "{Down}d", "Enter transaction date");
        Type(qmx, "{Enter}Paycheck{Enter}250000{Enter}{Enter}y",
             "Enter check number or press RETURN key");
        Type(qmx, "{F10}", mainPrompt);
        expected[3] = EntryLine("Deposit", today, "Paycheck", "2,500.00", "√");
        expected[21] = PanelBalancesRow("  2,000.00", "  2,000.00");
        ExpectRows(qmx.Capture(), expected, 1, 25);

        // Walking up takes the deposit out of the running balance, down puts it back.
        qmx.SendKeys("{Up}");
        ASSERT_TRUE(qmx.WaitForText(BalancesRow("   500.00-", "  2,000.00"))) << qmx.Screen();
        qmx.SendKeys("{Down}");
        ASSERT_TRUE(qmx.WaitForText(BalancesRow("  2,000.00", "  2,000.00"))) << qmx.Screen();

        // The check's description changed through the form, then the deposit deleted.
        Type(qmx, "{Up}{Right}", "Enter transaction date");
        Type(qmx, "{Tab}Lease", "Description of where money went to or came from");
        Type(qmx, "{F10}", mainPrompt);
        qmx.SendKeys("{Down}{Del}");
        ASSERT_TRUE(qmx.WaitForText(BalancesRow("   500.00-", "   500.00-"))) << qmx.Screen();
        expected[2] = EntryLine("0", today, "Lease", "500.00");
        expected[3] = EntryLine("*Deposit", today, "Paycheck", "2,500.00", "√");
        expected[21] = PanelBalancesRow("   500.00-", "   500.00-");
        ExpectRows(qmx.Capture(), expected, 1, 25);

        qmx.SendKeys("{F10}");
        ASSERT_EQ(qmx.WaitForExit(), 0) << qmx.Screen();
    }

    Bytes entries = Entry("0", today, "Lease", Cents50000, ' ');
    Bytes deposit = Entry("*Deposit", today, "Paycheck", Cents250000, 251);
    entries.insert(entries.end(), deposit.begin(), deposit.end());
    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxENTRY.DTA"), entries);

    // The account: its name, next check 1, balance -500.00, the 8 tail bytes.
    Bytes account;
    PutString(account, "Checking", 37);
    PutBytes(account, {0x81, 0, 0, 0, 0, 0});
    PutBytes(account, {0x90, 0, 0, 0, 0x50, 0xC3});
    account.insert(account.end(), 8, 0);
    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxACCTS.DTA"), account);

    // The single expense definition the creation dialog writes.
    Bytes expense(1, 0);
    PutString(expense, "", 5);
    PutString(expense, "", 5);
    PutString(expense, " Undefined ", 25);
    expense.insert(expense.end(), 4, 0);
    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxEXPEN.DTA"), expense);

    // Started again, the register stands on the new-entry line below the last entry, with
    // the entries above it.
    TmuxSession again{{QMX_BINARY}, work.Path};
    ASSERT_TRUE(again.WaitForText("press SPACE bar")) << again.Screen();
    again.SendKeys(" ");
    ASSERT_TRUE(again.WaitForText("Check  Deposit  Service  Machine  Assign")) << again.Screen();
    std::vector<std::string> expected = MainScreenMap("   500.00-", "   500.00-");
    expected[1] = EntryLine("0", today, "Lease", "500.00");
    expected[2] = EntryLine("*Deposit", today, "Paycheck", "2,500.00", "√");
    ExpectRows(again.Capture(), expected, 1, 25);
    again.SendKeys("{Up}");
    ASSERT_TRUE(again.WaitForText(mainPrompt)) << again.Screen();
    again.SendKeys("{F10}");
    EXPECT_EQ(again.WaitForExit(), 0) << again.Screen();
}
