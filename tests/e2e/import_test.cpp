// A bank statement imported, then the folder opened in qmx in a real terminal: the register
// shows the new entries, cleared, and the reconciliation lists only what is still outstanding,
// starting from the statement's closing balance.
#include "e2e/tmux_harness.h"
#include "export/program_run.h"
#include "records/records.h"
#include "support/entry_builder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {
// The temporary stream closes at the end of the statement, so the file is complete on disk before
// a program is started on it. Binary mode keeps record bytes unchanged.
void WriteFile(const std::string& path, const void* bytes, size_t size) {
    std::ofstream(path, std::ios::binary)
        .write(static_cast<const char*>(bytes), std::streamsize(size));
}

void WriteText(const std::string& path, const std::string& text) {
    WriteFile(path, text.data(), text.size());
}

// Check 101 and the payroll deposit match entries the test writes beforehand; the cafe purchase
// and the fee have no counterpart there. The closing balance follows from the 1,000.00 opening:
// 1,000.00 - 500.00 + 1,500.00 - 4.50 - 3.00 = 1,992.50.
const char* const Statement = R"(OFXHEADER:100
DATA:OFXSGML
VERSION:102
SECURITY:NONE
ENCODING:USASCII
CHARSET:1252
COMPRESSION:NONE
OLDFILEUID:NONE
NEWFILEUID:NONE

<OFX>
<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>
<DTSERVER>20260331<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>
<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>
<STMTRS><CURDEF>USD
<BANKACCTFROM><BANKID>121000248<ACCTID>5551234<ACCTTYPE>CHECKING</BANKACCTFROM>
<BANKTRANLIST><DTSTART>20260301<DTEND>20260331
<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20260306<TRNAMT>-500.00<FITID>A1<CHECKNUM>101<NAME>CHECK 101</STMTTRN>
<STMTTRN><TRNTYPE>DEP<DTPOSTED>20260305<TRNAMT>1500.00<FITID>A2<NAME>PAYROLL</STMTTRN>
<STMTTRN><TRNTYPE>POS<DTPOSTED>20260307<TRNAMT>-4.50<FITID>A3<NAME>CORNER CAFE</STMTTRN>
<STMTTRN><TRNTYPE>SRVCHG<DTPOSTED>20260331<TRNAMT>-3.00<FITID>A4<NAME>MONTHLY FEE</STMTTRN>
</BANKTRANLIST>
<LEDGERBAL><BALAMT>1992.50<DTASOF>20260331</LEDGERBAL>
</STMTRS></STMTTRNRS></BANKMSGSRSV1>
</OFX>
)";

// The amounts go in as given, so callers pad them to the width on screen, as in "  1,967.50".
std::string BalancesRow(const std::string& running, const std::string& book) {
    return running + "   ◄ Balances ►   " + book;
}
} // namespace

TEST(ImportSession, TheImportedEntriesShowAndOnlyTheOutstandingOneIsListed) {
    TempDir work;
    UserSettings settings{};
    for (ColourPair& pair : settings.WindowColors)
        pair.Foreground.Set(7);
    // Each data file is the raw bytes of its records, so the struct layout is the file format.
    WriteFile(work.Path + "/qmxUSERS.DTA", &settings, sizeof settings);
    ExpenseDef undefined{};
    undefined.Definition.Set(" Undefined ");
    WriteFile(work.Path + "/qmxEXPEN.DTA", &undefined, sizeof undefined);
    // An opening balance of 1,000.00 and three entries, none cleared yet.
    std::vector<EntryRec> entries = {
        MakeEntry({.Item = "101", .Date = "03-02-26", .Description = "Rent", .Cents = 50000}),
        MakeEntry({.Item = "102", .Date = "03-03-26", .Description = "Books", .Cents = 2500}),
        MakeEntry({.Item = "Deposit ", .Date = "03-05-26", .Description = "Pay", .Cents = 150000})};
    WriteFile(work.Path + "/qmxENTRY.DTA", entries.data(), entries.size() * sizeof(EntryRec));
    AccountRec account{};
    account.AccountName.Set("Checking");
    // The balance already counts all three entries: 1,000.00 - 500.00 - 25.00 + 1,500.00 =
    // 1,975.00, held here as 197500 cents.
    account.Balance = ToReal6(197500);
    WriteFile(work.Path + "/qmxACCTS.DTA", &account, sizeof account);
    WriteText(work.Path + "/march.ofx", Statement);

    // Running in the work directory lets the bare name march.ofx resolve beside the data files.
    ProgramResult import = RunProgram({QMXIMPORT_BINARY, "march.ofx"}, work.Path);
    ASSERT_EQ(import.ExitCode, 0) << import.Err;
    // The two cleared are check 101 and the deposit; the two added are the cafe purchase and the
    // monthly fee.
    EXPECT_NE(import.Out.find("Cleared: 2\n"), std::string::npos) << import.Out;
    EXPECT_NE(import.Out.find("Added: 2\n"), std::string::npos) << import.Out;
    EXPECT_NE(import.Out.find("Cleared balance in qmx: 1,992.50 (in step)\n"), std::string::npos)
        << import.Out;

    TmuxSession qmx{{QMX_BINARY}, work.Path};
    ASSERT_TRUE(qmx.WaitForText("press SPACE bar")) << qmx.Screen();
    qmx.SendKeys(" ");
    ASSERT_TRUE(qmx.WaitForText("Check  Deposit  Service  Machine  Assign")) << qmx.Screen();
    // The added entries take 7.50 off 1,975.00. Both sides agree until the reconciliation starts.
    ASSERT_TRUE(qmx.WaitForText(BalancesRow("  1,967.50", "  1,967.50"))) << qmx.Screen();
    qmx.SendKeys("{Up}{Up}");
    ASSERT_TRUE(qmx.WaitForText("CORNER CAFE")) << qmx.Screen();
    // Capture only after the wait has seen the new entry, or the rows could come from an earlier
    // screen.
    std::vector<std::string> rows = qmx.Capture();
    // Only rows 0 to 14 are searched, and 15 means not found, so the assertion must precede the
    // indexing below.
    int cafe = 0;
    while (cafe < 15 && rows[size_t(cafe)].find("CORNER CAFE") == std::string::npos)
        ++cafe;
    ASSERT_LT(cafe, 15) << qmx.Screen();
    EXPECT_EQ(RowCells(rows[size_t(cafe)], 2, 18), "Machine   03-07-26") << qmx.Screen();
    EXPECT_EQ(RowCells(rows[size_t(cafe)], 65, 4), "4.50") << qmx.Screen();
    EXPECT_EQ(RowCells(rows[size_t(cafe)], 77, 1), "√") << qmx.Screen();
    // The fee is dated after the purchase and belongs on the very next row.
    EXPECT_EQ(RowCells(rows[size_t(cafe) + 1], 2, 31), "Service   03-31-26  MONTHLY FEE")
        << qmx.Screen();

    // The reconciliation starts from the statement's balance and lists check 102 alone.
    qmx.SendKeys("{F2}");
    ASSERT_TRUE(qmx.WaitForText("Return key if item is on your statement, SPACE bar if not"))
        << qmx.Screen();
    // The left amount is now the cleared balance, while the right one stays. They differ by 25.00,
    // which is check 102.
    ASSERT_TRUE(qmx.WaitForText(BalancesRow("  1,992.50", "  1,967.50"))) << qmx.Screen();
    rows = qmx.Capture();
    EXPECT_EQ(RowCells(rows[1], 2, 8), "102     ") << qmx.Screen();
    // A blank second row shows that no other entry is listed.
    EXPECT_EQ(RowCells(rows[2], 1, 78), std::string(78, ' ')) << qmx.Screen();
    qmx.SendKeys("{Esc}");
    // Wait until the reconciliation has been left before sending the key that ends qmx.
    ASSERT_TRUE(qmx.WaitForText("Function key or arrows")) << qmx.Screen();
    qmx.SendKeys("{F10}");
    EXPECT_EQ(qmx.WaitForExit(), 0) << qmx.Screen();
}
