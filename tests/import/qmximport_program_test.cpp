// The qmximport program as a shell runs it: a statement imported and imported again, the
// dry run, a CSV by its rules, the change a crash left settled first, and how it refuses:
// wrong arguments with exit code 2, anything else with exit code 1 and the folder untouched.
#include "export/program_run.h"
#include "import/import_ids.h"
#include "records/change_intent.h"
#include "register/register_files.h"
#include "support/lock_holder.h"
#include "support/scripted_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace {
// One STMTTRN block in the form Ofx writes it. The members go into the text as they stand, so a
// test can give an amount or a day in whatever form it needs.
struct Transaction {
    const char* Type;
    const char* Posted; // YYYYMMDD
    const char* Amount;
    const char* Id;
    const char* Name;
    // The empty default leaves the CHECKNUM element out altogether instead of writing an empty
    // one.
    const char* Check = "";
};

// An OFX 1.02 statement of the account 121000248/5551234 unless another is named.
std::string Ofx(const std::vector<Transaction>& transactions, const char* balance,
                const char* account = "5551234") {
    // Header lines, an empty line, then SGML whose single values have no closing tag. Each
    // therefore ends at its line end, and every piece added below has to bring its own.
    std::string text = "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\n"
                       "ENCODING:USASCII\nCHARSET:1252\nCOMPRESSION:NONE\nOLDFILEUID:NONE\n"
                       "NEWFILEUID:NONE\n\n<OFX>\n<SIGNONMSGSRSV1>\n<SONRS>\n<STATUS>\n<CODE>0\n"
                       "<SEVERITY>INFO\n</STATUS>\n<DTSERVER>20260331\n<LANGUAGE>ENG\n</SONRS>\n"
                       "</SIGNONMSGSRSV1>\n<BANKMSGSRSV1>\n<STMTTRNRS>\n<TRNUID>1\n<STATUS>\n"
                       "<CODE>0\n<SEVERITY>INFO\n</STATUS>\n<STMTRS>\n<CURDEF>USD\n"
                       "<BANKACCTFROM>\n<BANKID>121000248\n<ACCTID>";
    text += account;
    text += "\n<ACCTTYPE>CHECKING\n</BANKACCTFROM>\n<BANKTRANLIST>\n<DTSTART>20260301\n"
            "<DTEND>20260331\n";
    for (const Transaction& t : transactions) {
        // The first operand has to be a std::string, because two plain character pointers cannot
        // be added.
        text += std::string("<STMTTRN>\n<TRNTYPE>") + t.Type + "\n<DTPOSTED>" + t.Posted +
                "\n<TRNAMT>" + t.Amount + "\n<FITID>" + t.Id + "\n";
        if (*t.Check) text += std::string("<CHECKNUM>") + t.Check + "\n";
        text += std::string("<NAME>") + t.Name + "\n</STMTTRN>\n";
    }
    // The balance is dated March 31 whatever the transactions are, which is why the tests expect
    // 2026-03-31 in the record of imports.
    text += std::string("</BANKTRANLIST>\n<LEDGERBAL>\n<BALAMT>") + balance +
            "\n<DTASOF>20260331\n</LEDGERBAL>\n</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n";
    return text;
}

void WriteText(const TempDir& dir, const std::string& name, const std::string& text) {
    dir.Write(name, Bytes(text.begin(), text.end()));
}

// A register with an opening balance of 1,000.00: check 101 and a deposit outstanding.
void WriteFolder(const TempDir& dir) {
    // The entries become numbers 1 to 3, and the next check is 102. Only the third is cleared, so
    // the cleared balance starts at 1,000.00 - 40.00 = 960.00, which is what the statement
    // balances below build on.
    WriteRegister(
        dir,
        {MakeEntry({.Item = "101", .Description = "Landlord", .Cents = 12345, .Code = "RENT"}),
         MakeEntry({.Item = "Deposit ", .Description = "Payroll", .Cents = 150000, .Code = "PAY"}),
         MakeEntry({.Item = "Machine ",
                    .Description = "SHELL OIL",
                    .Cents = 4000,
                    .Code = "GAS",
                    .Cleared = ClearedMark})},
        102, 100000);
}

// F1 and F2 agree with the two outstanding entries and clear them. The other three have no partner
// and are added: F3 resembles the register's SHELL OIL, but that one is 40.00 and cleared already.
// Check 104 lies beyond the next check of 102.
const std::vector<Transaction> March = {
    {"CHECK", "20260316", "-123.45", "F1", "CHECK 101", "101"},
    {"DEP", "20260317", "1500.00", "F2", "ACME PAYROLL"},
    {"POS", "20260318", "-45.10", "F3", "Shell Oil"},
    {"CHECK", "20260319", "-80.00", "F4", "CHECK 104", "104"},
    {"SRVCHG", "20260331", "-5.00", "F5", "MONTHLY FEE"},
};

// Every file of the directory, by name, and below it; a directory as "D", a link as "L" and
// where it points.
std::map<std::string, Bytes> Snapshot(const TempDir& dir) {
    // Comparing two of these maps shows a file that was added, removed or changed by a single
    // byte.
    std::map<std::string, Bytes> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
        std::string name = std::filesystem::relative(entry.path(), dir.Path());
        std::string link =
            entry.is_symlink() ? "L" + std::filesystem::read_symlink(entry).string() : "";
        // A link has to be told first, since asking whether it is a directory looks at its target,
        // and a link to a missing file could not be read at all.
        files[name] = entry.is_symlink()     ? Bytes(link.begin(), link.end())
                      : entry.is_directory() ? Bytes{'D'}
                                             : dir.Read(name);
    }
    return files;
}

// Runs in the test's directory, so a bare statement name is found there, and without a DIR
// argument the register beside it is the one used.
ProgramResult Import(const TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), QMXIMPORT_BINARY);
    return RunProgram(args, dir.Path());
}
} // namespace

TEST(QmxImport, AStatementIsImportedOnceAndTheTableTellsWhatBecameOfIt) {
    TempDir dir;
    WriteFolder(dir);
    // 1,000.00 - 123.45 + 1,500.00 - 40.00 - 45.10 - 80.00 - 5.00
    WriteText(dir, "march.ofx", Ofx(March, "2206.45"));
    ProgramResult run = Import(dir, {"march.ofx"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    // The whole output is compared, spacing included. Added entries take the numbers after the
    // register's three. Shell Oil gets GAS, the code that the register's SHELL OIL entry carries.
    EXPECT_EQ(run.Out, "Cleared: 2\n"
                       "  03-16-26             -123.45  CHECK 101       "
                       "                     entry 1: 101 03-15-26 Landlord\n"
                       "  03-17-26            1,500.00  ACME PAYROLL    "
                       "                     entry 2: Deposit 03-15-26 Payroll\n"
                       "Added: 3\n"
                       "  03-18-26              -45.10  Shell Oil       "
                       "                     entry 4: Machine, code GAS\n"
                       "  03-19-26              -80.00  CHECK 104       "
                       "                     entry 5: 104\n"
                       "  03-31-26               -5.00  MONTHLY FEE     "
                       "                     entry 6: Service\n"
                       "Skipped: 0\n"
                       "Conflicts: 0\n"
                       "Statement balance:      2,206.45\n"
                       "Cleared balance in qmx: 2,206.45 (in step)\n");
    std::vector<EntryRec> entries = ReadEntries(dir);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].Cleared, ClearedMark);
    EXPECT_EQ(entries[4].Item.Text(), "104");
    // The added check 104 moves the next check from 102 to 105, past the number the bank has seen.
    EXPECT_EQ(RealValue(ReadAccount(dir).NextCheck), 105);
    // Clearing moves no money, so only the three added amounts change the balance. It comes to
    // 220645 cents, the statement's balance, because every entry is cleared by now.
    EXPECT_EQ(RealValue(ReadAccount(dir).Balance),
              100000 - 12345 + 150000 - 4000 - 4510 - 8000 - 500);
    // The bytes are fetched once and kept in the lambda, as both iterators have to come from the
    // same object.
    std::string record = [&] {
        Bytes b = dir.Read("qmxIMPORT.DTA");
        return std::string(b.begin(), b.end());
    }();
    // The statement's closing balance stays in the record, for qmx's reconciliation.
    EXPECT_TRUE(record.starts_with("qmximport 1\nclosing 220645 2026-03-31\n"
                                   "account 121000248/5551234\n2026-03-16 -12345 F1\n"))
        << record;

    // The same statement again, and one that overlaps it, change nothing more.
    std::map<std::string, Bytes> before = Snapshot(dir);
    ProgramResult again = Import(dir, {"march.ofx"});
    ASSERT_EQ(again.ExitCode, 0) << again.Err;
    // All five are known from the record, which keeps day, cents and FITID for each.
    EXPECT_NE(again.Out.find("Cleared: 0\nAdded: 0\nSkipped: 5\n"), std::string::npos) << again.Out;
    EXPECT_NE(again.Out.find("  03-16-26             -123.45  CHECK 101                 "
                             "           imported before\n"),
              std::string::npos)
        << again.Out;
    // Not one file differs, the record of imports included, as the closing balance is the same
    // too.
    EXPECT_EQ(Snapshot(dir), before);
}

// The record keeps the closing balance of the last statement that gave one: a statement of
// nothing new but its balance changes that alone, and a CSV, which gives none, leaves it.
TEST(QmxImport, TheLastClosingBalanceIsRecorded) {
    TempDir dir;
    WriteFolder(dir);
    WriteText(dir, "march.ofx", Ofx(March, "2206.45"));
    ASSERT_EQ(Import(dir, {"march.ofx"}).ExitCode, 0);
    std::map<std::string, Bytes> before = Snapshot(dir);
    // Holds only F1, which is recorded already, so its balance of 2,200.00 is the one thing that
    // is new.
    WriteText(dir, "later.ofx", Ofx({March[0]}, "2200.00"));
    ProgramResult later = Import(dir, {"later.ofx"});
    ASSERT_EQ(later.ExitCode, 0) << later.Err;
    std::map<std::string, Bytes> after = Snapshot(dir);
    // The register's own files stay as they were: only the record takes the new balance.
    EXPECT_EQ(after["qmxENTRY.DTA"], before["qmxENTRY.DTA"]);
    EXPECT_EQ(after["qmxACCTS.DTA"], before["qmxACCTS.DTA"]);
    ImportRecord record = ReadImportRecord(dir.Path());
    // The next line dereferences the balance, so it has to be there.
    ASSERT_TRUE(record.LastClosing);
    EXPECT_EQ(*record.LastClosing, (StatementBalance{220000, PostedDay{2026, 3, 31}}));

    // There is no header line, and the rules below therefore have no skip.
    WriteText(dir, "bank.csv", "03/20/2026,Interest,1.00\n");
    WriteText(dir, "bank.toml",
              "[csv]\ndate = 1\ndate-format = \"%m/%d/%Y\"\ndescription = 2\namount = 3\n");
    // A CSV is recorded under the empty account and not under 121000248/5551234, and --account-ok
    // lets it in whatever the earlier imports were of. It also shows that an option may follow the
    // statement.
    ASSERT_EQ(Import(dir, {"--rules", "bank.toml", "bank.csv", "--account-ok"}).ExitCode, 0);
    record = ReadImportRecord(dir.Path());
    ASSERT_TRUE(record.LastClosing);
    EXPECT_EQ(record.LastClosing->Cents, 220000);
    // Three entries at first, three added from March and one from the CSV. The later statement
    // added none.
    EXPECT_EQ(ReadEntries(dir).size(), 7u);
}

TEST(QmxImport, ADryRunPrintsTheSameTableAndWritesNothing) {
    TempDir dir;
    WriteFolder(dir);
    WriteText(dir, "march.ofx", Ofx(March, "2206.45"));
    std::map<std::string, Bytes> before = Snapshot(dir);
    // The dry run has to go first: after the real one every line would be skipped as imported
    // before, and the two tables could not agree.
    ProgramResult dry = Import(dir, {"--dry-run", "march.ofx", dir.Path()});
    ASSERT_EQ(dry.ExitCode, 0) << dry.Err;
    EXPECT_EQ(Snapshot(dir), before);
    ProgramResult real = Import(dir, {"march.ofx", dir.Path()});
    ASSERT_EQ(real.ExitCode, 0) << real.Err;
    // Apart from its first line the output is the same, so what a dry run promises is what the
    // import does.
    EXPECT_EQ(dry.Out, "Dry run: nothing is written.\n" + real.Out);
}

TEST(QmxImport, ACsvStatementIsReadByItsRules) {
    TempDir dir;
    WriteFolder(dir);
    // The first line is column names, which skip = 1 passes over. The check column is empty in two
    // rows, and such a row is read as having no check.
    WriteText(dir, "bank.csv",
              "Date,Check,Description,Amount\n"
              "03/16/2026,101,CHECK 101,-123.45\n"
              "03/18/2026,,SHELL OIL 42,-45.10\n"
              "03/18/2026,,Exxon,-20.00\n");
    WriteText(dir, "bank.toml",
              "[csv]\nskip = 1\ndate = 1\ndate-format = \"%m/%d/%Y\"\ndescription = 3\n"
              "amount = 4\ncheck = 2\n\n[[match]]\npattern = \"exxon\"\ncode = \"car\"\n");
    ProgramResult run = Import(dir, {"--rules", "bank.toml", "bank.csv"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("Cleared: 1\n"), std::string::npos) << run.Out;
    // The rules name no balance column, so there is nothing to compare with the register.
    EXPECT_NE(run.Out.find("Statement balance:      not given\n"), std::string::npos) << run.Out;
    std::vector<EntryRec> entries = ReadEntries(dir);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[3].Description.Text(), "SHELL OIL 42");
    // The register's SHELL OIL entry has the code GAS, but "SHELL OIL 42" is not the same text,
    // and no rule fits it either.
    EXPECT_EQ(entries[3].Code.Text(), "");
    // The rule says "car", and codes are kept in upper case.
    EXPECT_EQ(entries[4].Code.Text(), "CAR");
    // A CSV names no bank account: its transactions are recorded under the empty one.
    Bytes record = dir.Read("qmxIMPORT.DTA");
    EXPECT_TRUE(std::string(record.begin(), record.end()).starts_with("qmximport 1\naccount\n"));
    // Also takes the option in its other form, with an equals sign. The rows have no FITID, and
    // still all three are recognised the second time.
    ProgramResult again = Import(dir, {"--rules=bank.toml", "bank.csv"});
    EXPECT_NE(again.Out.find("Skipped: 3\n"), std::string::npos) << again.Out;
}

// The import left half done by a crash is completed before the next one is planned; a dry run
// refuses such a folder rather than write.
TEST(QmxImport, TheChangeACrashLeftIsSettledFirst) {
    TempDir dir;
    WriteFolder(dir);
    std::vector<EntryRec> entries = ReadEntries(dir);
    // The entry that the interrupted import was adding: 7.77 of interest, already cleared.
    entries.push_back(MakeEntry(
        {.Item = "Deposit ", .Description = "Interest", .Cents = 777, .Cleared = ClearedMark}));
    AccountRec account = ReadAccount(dir);
    // The balance has to move with the new entry, as the intent holds the state after the change
    // and not the steps to it.
    AddToReal(account.Balance, 777);
    auto entryFile = EntryFileOf(entries);
    // Entries, account and record of imports belong together: the change is finished only when all
    // three are in place.
    ImportChange change{entryFile, account,
                        "qmximport 1\naccount 121000248/5551234\n2026-03-02 777 F0\n"};
    // The intent comes before any of the files is replaced, as it is what the next run completes
    // the change from. The empty directory name stands for the working directory.
    WriteImportIntent("", change);
    // Only the entry file is new at this point. The account and the record are still the old ones,
    // so the folder contradicts itself until the change is settled.
    dir.Write("qmxENTRY.DTA", entryFile); // the rename happened, then the crash
    WriteText(dir, "march.ofx", Ofx(March, "2206.45"));

    ProgramResult dry = Import(dir, {"--dry-run", "march.ofx"});
    EXPECT_EQ(dry.ExitCode, 1);
    EXPECT_NE(dry.Err.find("holds a change that was not finished"), std::string::npos) << dry.Err;
    // Settling means writing, so the dry run leaves the intent for a real run to find.
    EXPECT_TRUE(dir.Exists("qmxINTENT.DTA"));

    ProgramResult run = Import(dir, {"march.ofx"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // Once the change is complete the intent goes, or it would be settled again on the next run.
    EXPECT_FALSE(dir.Exists("qmxINTENT.DTA"));
    // Three entries, the one of the interrupted import and the three that March adds.
    EXPECT_EQ(ReadEntries(dir).size(), 7u);
    // The 777 is counted once, although the entry file already had the deposit when the change was
    // settled. The statement's own balance leaves the 7.77 out, and that difference does not stop
    // the import.
    EXPECT_EQ(RealValue(ReadAccount(dir).Balance),
              100000 - 12345 + 150000 - 4000 + 777 - 4510 - 8000 - 500);
    Bytes record = dir.Read("qmxIMPORT.DTA");
    // Both imports end up under one account heading, the finished change's F0 before the new F1.
    EXPECT_TRUE(std::string(record.begin(), record.end())
                    .starts_with("qmximport 1\nclosing 220645 2026-03-31\n"
                                 "account 121000248/5551234\n2026-03-02 777 F0\n"
                                 "2026-03-16 -12345 F1\n"));
}

// Each case spoils one thing in a folder that would otherwise import well, then expects exit code
// 1, an empty standard output and a folder that has not changed.
TEST(QmxImport, WhatCannotBeImportedIsToldAndNothingIsWritten) {
    const struct {
        // More than a label: the loop compares it to know which case needs the lock held.
        const char* Name;
        std::vector<std::string> Args;
        // Runs after the register and march.ofx are written, so it can overwrite either. Null
        // leaves the folder as it is.
        std::function<void(const TempDir&)> Spoil;
        // A part of the error text that names the cause. What differs from run to run, such as a
        // process number, is left out.
        const char* Message;
    } cases[] = {
        {"a folder a qmx holds", {"march.ofx"}, nullptr, "qmximport: qmx (process "},
        {"a damaged statement",
         {"march.ofx"},
         [](const TempDir& d) { WriteText(d, "march.ofx", "OFXHEADER:100\n<OFX><BANKMSGSRSV1>"); },
         "march.ofx"},
        {"a missing statement", {"april.ofx"}, nullptr, "april.ofx"},
        {"a damaged record of imports",
         {"march.ofx"},
         [](const TempDir& d) { WriteText(d, "qmxIMPORT.DTA", "qmximport 1\nmarch\n"); },
         "qmxIMPORT.DTA is damaged: line 2"},
        {"another bank account",
         {"march.ofx"},
         [](const TempDir& d) { WriteText(d, "qmxIMPORT.DTA", "qmximport 1\naccount 1/2\n"); },
         "march.ofx: the statement is of the bank account 121000248/5551234, and the folder's "
         "earlier imports are of 1/2; --account-ok imports it all the same; nothing was "
         "written\n"},
        {"a full register",
         {"march.ofx"},
         [](const TempDir& d) {
             // The entries are of one cent, which no line of March fits, so all five would be
             // added: 32,765 + 5 is 32,770, three more than fit.
             d.Write("qmxENTRY.DTA", EntryFileOf(std::vector<EntryRec>(
                                         32765, MakeEntry({.Item = "Machine ", .Cents = 1}))));
         },
         "the import adds 5 entries to the register's 32765, and a register holds at most "
         "32,767"},
        {"a damaged account file",
         {"march.ofx"},
         [](const TempDir& d) { d.Write("qmxACCTS.DTA", Bytes(5, 0)); },
         "qmxACCTS.DTA is damaged"},
        {"a directory as the intent file",
         {"march.ofx"},
         [](const TempDir& d) { std::filesystem::create_directory(d.Path() + "/qmxINTENT.DTA"); },
         "qmxINTENT.DTA (a directory)"},
        {"a directory as the intent file in a dry run",
         {"--dry-run", "march.ofx"},
         [](const TempDir& d) { std::filesystem::create_directory(d.Path() + "/qmxINTENT.DTA"); },
         "qmxINTENT.DTA (a directory)"},
        {"a directory as the record of imports",
         {"march.ofx"},
         [](const TempDir& d) { std::filesystem::create_directory(d.Path() + "/qmxIMPORT.DTA"); },
         "qmxIMPORT.DTA (a directory)"},
        {"a link to a missing file as the record of imports",
         {"march.ofx"},
         [](const TempDir& d) {
             // The target's directory exists and only the file is missing, so writing through the
             // link would succeed and create elsewhere/imports, which the snapshot would show.
             std::filesystem::create_directory(d.Path() + "/elsewhere");
             std::filesystem::create_symlink("elsewhere/imports", d.Path() + "/qmxIMPORT.DTA");
         },
         "qmxIMPORT.DTA (a link to a missing file)"},
        {"rules without a [csv] table",
         {"--rules", "r.toml", "bank.csv"},
         [](const TempDir& d) {
             // These rules are valid by themselves, so what is refused is using them for a CSV.
             WriteText(d, "r.toml", "[[match]]\npattern = \"x\"\ncode = \"X\"\n");
             WriteText(d, "bank.csv", "03/16/2026,x,-1.00\n");
         },
         "r.toml has no [csv] table to read a CSV statement by"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        WriteFolder(dir);
        WriteText(dir, "march.ofx", Ofx(March, "2206.45"));
        // Comes before the snapshot, so that the damage is part of the state the program must
        // leave alone.
        if (c.Spoil) c.Spoil(dir);
        std::map<std::string, Bytes> before = Snapshot(dir);
        // Declared outside the if so that the lock is held while the program runs and given up at
        // the end of the pass.
        std::unique_ptr<LockHolder> qmx;
        if (std::string(c.Name) == "a folder a qmx holds") {
            qmx = std::make_unique<LockHolder>(dir.Path());
            // Without the lock the import would succeed, and the case would fail for the wrong
            // reason.
            ASSERT_TRUE(qmx->Holds());
        }
        ProgramResult run = Import(dir, c.Args);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(run.Err.starts_with("qmximport: ")) << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_EQ(Snapshot(dir), before);
    }
}

// The directory's path and a file name together may pass the 80 characters of qmx's names.
TEST(QmxImport, ADirectoryOfALongPathIsImportedInto) {
    TempDir dir;
    // Two names of 40 characters and their slashes are 82 characters, over the 80 even before the
    // temporary path and the file name are added.
    std::string deep = dir.Path() + "/" + std::string(40, 'a') + "/" + std::string(40, 'b');
    std::filesystem::create_directories(deep);
    WriteFolder(dir);
    // WriteFolder can only fill dir itself, so the files are moved from there. The bare names work
    // because the temporary directory is the working one.
    for (const char* name : {"qmxENTRY.DTA", "qmxACCTS.DTA", "qmxEXPEN.DTA"})
        std::filesystem::rename(name, deep + "/" + name);
    WriteText(dir, "march.ofx", Ofx(March, "2206.45"));
    // The statement is looked up from the working directory and the register in the directory
    // given after it.
    ProgramResult run = RunProgram({QMXIMPORT_BINARY, "march.ofx", deep}, dir.Path());
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("Added: 3\n"), std::string::npos) << run.Out;
    // The record of imports goes beside the register and not beside the statement.
    EXPECT_TRUE(std::filesystem::exists(deep + "/qmxIMPORT.DTA"));
}

TEST(QmxImport, AnotherAccountIsTakenWhenAllowed) {
    TempDir dir;
    WriteFolder(dir);
    WriteText(dir, "march.ofx", Ofx(March, "2206.45"));
    WriteText(dir, "savings.ofx",
              Ofx({{"DEP", "20260320", "10.00", "S1", "INTEREST"}}, "10.00", "5559999"));
    ASSERT_EQ(Import(dir, {"march.ofx"}).ExitCode, 0);
    // Refused because the folder's record already names another account, and nothing of
    // savings.ofx is recorded by this attempt.
    EXPECT_EQ(Import(dir, {"savings.ofx"}).ExitCode, 1);
    ProgramResult allowed = Import(dir, {"--account-ok", "savings.ofx"});
    ASSERT_EQ(allowed.ExitCode, 0) << allowed.Err;
    EXPECT_NE(allowed.Out.find("Added: 1\n"), std::string::npos) << allowed.Out;
    // Both accounts are the folder's now.
    EXPECT_EQ(Import(dir, {"savings.ofx"}).ExitCode, 0);
    EXPECT_EQ(Import(dir, {"march.ofx"}).ExitCode, 0);
}

TEST(QmxImport, WrongArgumentsAreToldWithTheUsage) {
    const struct {
        std::vector<std::string> Args;
        const char* Message;
    } cases[] = {
        {{}, "the statement to import is missing"},
        {{"--dry-run"}, "the statement to import is missing"},
        {{"bank.qif"}, "a statement is named .ofx, .qfx or .csv, not bank.qif"},
        {{"bank"}, "a statement is named .ofx, .qfx or .csv, not bank"},
        {{"bank.csv"}, "a CSV statement needs --rules FILE"},
        {{"--days", "x", "bank.ofx"}, "--days takes a number of days, not x"},
        {{"--days=-1", "bank.ofx"}, "--days takes a number of days, not -1"},
        {{"--days"}, "--days needs a value"},
        {{"bank.ofx", "--rules"}, "--rules needs a value"},
        {{"a.ofx", "dir", "more"}, "one statement into one directory at a time"},
        {{"--force", "a.ofx"}, "unknown option --force"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        // The directory is empty, with no statement and no register. Exit code 2 instead of 1 thus
        // shows that the arguments are judged before any file is looked for.
        TempDir dir;
        ProgramResult run = Import(dir, c.Args);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Out, "");
        // Only the start is compared, as the usage follows the message.
        EXPECT_TRUE(run.Err.starts_with(std::string("qmximport: ") + c.Message)) << run.Err;
        EXPECT_NE(run.Err.find("\nusage: qmximport [--dry-run] [--rules FILE] [--days N] "
                               "[--account ID] [--account-ok] STATEMENT [DIR]\n"),
                  std::string::npos)
            << run.Err;
        // Not even a lock or record file may be left behind by a call that was wrong from the
        // start.
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    }
}

TEST(QmxImport, OneAccountOfAFileOfSeveralIsImportedByItsAcctid) {
    TempDir dir;
    WriteFolder(dir);
    std::string checking = Ofx(March, "2206.45");
    std::string savings = Ofx({{"DEP", "20260320", "10.00", "S1", "INTEREST"}}, "10.00", "5559999");
    // Cuts out one whole statement. 13 is the twelve characters of </STMTTRNRS> and its line end,
    // so that two parts can follow one another.
    auto part = [](const std::string& ofx) {
        size_t at = ofx.find("<STMTTRNRS>");
        return ofx.substr(at, ofx.find("</STMTTRNRS>") + 13 - at);
    };
    std::string both = checking;
    // Puts both statements where the one was, inside the same header, sign-on and closing tags.
    both.replace(both.find("<STMTTRNRS>"), part(checking).size(), part(checking) + part(savings));
    WriteText(dir, "both.ofx", both);
    std::map<std::string, Bytes> before = Snapshot(dir);
    ProgramResult refused = Import(dir, {"both.ofx"});
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_EQ(refused.Err, "qmximport: both.ofx: holds statements of 2 accounts, ACCTID 5551234 "
                           "and ACCTID 5559999; --account ID imports the one whose ACCTID is "
                           "ID\n");
    EXPECT_EQ(Snapshot(dir), before);
    // Picks the second statement of the file, so its one transaction and its own balance of 10.00
    // have to come out, and nothing of March.
    ProgramResult run = Import(dir, {"--account", "5559999", "--account-ok", "both.ofx"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("Added: 1\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Statement balance:      10.00\n"), std::string::npos) << run.Out;
    // Neither r.toml nor bank.csv exists here. The answer is still exit code 2, as --account
    // beside a CSV is wrong use whatever the files hold.
    ProgramResult csv = Import(dir, {"--account=1", "--rules", "r.toml", "bank.csv"});
    EXPECT_EQ(csv.ExitCode, 2);
    EXPECT_TRUE(csv.Err.starts_with("qmximport: --account chooses among the accounts of an OFX "
                                    "file"))
        << csv.Err;
}

TEST(QmxImport, ACsvGivesItsBalanceAndTheTableTellsWhatItSkippedOrMayBe) {
    TempDir dir;
    WriteFolder(dir);
    // 1,000.00 - 40.00 (cleared already) - 123.45 - 12.00, and the deposit of the register
    // typed as 1,500.00 where the bank paid 1,550.00.
    WriteText(dir, "bank.csv",
              "Date;Ref;Text;Af Bij;Amount;Balance\n"
              "03/16/2026;101;CHECK 101;Af;123,45;\"836,55\"\n"
              "03/17/2026;;PAYROLL ACME;Bij;1.550,00;2.386,55\n"
              "03/18/2026;A-7;Bank fee;Af;12,00;\xE2\x82\xAC 824,55\n");
    // With a decimal comma the points separate thousands, so "1.550,00" is 1,550.00. The word in
    // column 4 gives the sign: "Af" equals out's "af" without regard to case and makes 12,00 a
    // payment, while "Bij" leaves a deposit.
    WriteText(dir, "bank.toml",
              "[csv]\nskip = 1\nseparator = \";\"\ndecimal-mark = \",\"\ndate = 1\n"
              "date-format = \"%m/%d/%Y\"\ncheck = 2\ndescription = 3\ndirection = 4\n"
              "out = [\"af\"]\namount = 5\nbalance = 6\n\n"
              "[[match]]\npattern = \"^bank\"\ncode = \"FEES\"\ndescription = \"Bank charges\"\n");
    ProgramResult run = Import(dir, {"--rules", "bank.toml", "bank.csv"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "qmximport: bank.toml:14: the code FEES has no expense definition in the "
                       "folder; the entries get it all the same\n");
    // The reference "A-7" is no check number, so the entry becomes a Machine one, and the table
    // tells what was in the column.
    EXPECT_NE(run.Out.find("entry 4: Machine, \"Bank charges\", code FEES (its check number "
                           "\"A-7\" is not a number)\n"),
              std::string::npos)
        << run.Out;
    // 1,550.00 is near the payroll deposit of 1,500.00 but not equal to it. The line is told as a
    // conflict, and the entry is neither cleared nor corrected.
    EXPECT_NE(run.Out.find("may be entry 2, 03-15-26, Payroll, 1,500.00; left alone\n"),
              std::string::npos)
        << run.Out;
    // The bank's 824.55 is qmx's 1,000.00 - 123.45 - 12.00 - 40.00 with the deposit of
    // 1,500.00 not cleared.
    EXPECT_NE(run.Out.find("Statement balance:      824.55\nCleared balance in qmx: 824.55 (in "
                           "step)\n"),
              std::string::npos)
        << run.Out;
}

TEST(QmxImport, AStatementThatIsNoRegularFileOrTooBigForMemoryIsToldAtOnce) {
    TempDir dir;
    WriteFolder(dir);
    // Opening a pipe to read waits until someone writes to it, and here nobody does, so the file's
    // type has to be checked first.
    ASSERT_EQ(mkfifo((dir.Path() + "/pipe.ofx").c_str(), 0600), 0);
    // A hang would be stopped after 20 s, and fail.
    ProgramResult fifo = RunProgram({"timeout", "20", QMXIMPORT_BINARY, "pipe.ofx"}, dir.Path());
    // timeout exits with a code of its own, 124, when it has to stop the program, so a hang cannot
    // be taken for the refusal.
    EXPECT_EQ(fifo.ExitCode, 1);
    EXPECT_EQ(fifo.Err, "qmximport: pipe.ofx: cannot be read: it is not a regular file\n");
    // Has to go before the snapshots below, which read every file and would wait on the pipe
    // themselves.
    std::filesystem::remove(dir.Path() + "/pipe.ofx");

    // 40 MiB of statement in 64 MiB of address space: the statement and its upper-case copy do
    // not fit, and the failed allocation is told. AddressSanitizer's shadow memory needs more
    // address space than that to start at all.
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address space of 64 MiB is too small for AddressSanitizer";
#endif
    // The spaces after </OFX> bring the file to a little over 40 MiB, which is under the 64 MiB
    // limit on size, so it is memory that stops it and not that check.
    WriteText(dir, "big.ofx", Ofx(March, "2206.45") + std::string(40 << 20, ' '));
    std::map<std::string, Bytes> before = Snapshot(dir);
    // ulimit counts in KiB, so 65536 is 64 MiB. It holds for this shell and the program that exec
    // puts in its place, and leaves the test itself alone. The && keeps the program from running
    // without the limit.
    ProgramResult big = RunProgram(
        {"sh", "-c", std::string("ulimit -v 65536 && exec ") + QMXIMPORT_BINARY + " big.ofx"},
        dir.Path());
    // An ordinary exit with a message: a failed allocation that nobody caught would end the
    // program by a signal.
    EXPECT_EQ(big.ExitCode, 1);
    EXPECT_EQ(big.Err, "qmximport: not enough memory to import big.ofx; nothing was written\n");
    EXPECT_EQ(Snapshot(dir), before);
}
