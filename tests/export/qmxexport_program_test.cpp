// The qmxexport program as a shell runs it: its arguments, its default directory, and how
// it fails: a message on standard error, exit code 1 and nothing on standard output.
#include "export/export_files.h"
#include "export/program_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace {
// The order matters to the tests below: the deleted entry, marked by the star before its number,
// is the second record and so "entry 2" in messages.
const std::vector<TestEntry> Entries = {
    {"1001", "03-02-88", 2500, "FOOD", "Grocer", true},
    {"*1002", "03-03-88", 999, "FOOD", "gone", false},
};
const std::vector<TestDefinition> Definitions = {{"HOME", "FOOD", "Groceries"}};
} // namespace

TEST(QmxExport, WithoutADirectoryItExportsTheOneTheSettingsName) {
    TempDir dir;
    WriteDataFolder(dir, Entries, Definitions);
    ProgramResult here = RunProgram({QMXEXPORT_BINARY}, dir.Path());
    ASSERT_EQ(here.ExitCode, 0) << here.Err;
    EXPECT_NE(here.Out.find("1988-03-02 * (1001) Grocer\n"), std::string::npos) << here.Out;

    // The bare names here resolve in the current directory, so these moves work only while that is
    // the temporary directory.
    std::filesystem::create_directory("books");
    for (const char* name : {"qmxENTRY.DTA", "qmxACCTS.DTA", "qmxEXPEN.DTA"})
        std::filesystem::rename(name, std::string("books/") + name);
    // With the files moved and the settings unchanged the run must fail. That shows the later
    // success comes from the new data path and not from a search through subdirectories.
    EXPECT_EQ(RunProgram({QMXEXPORT_BINARY}, dir.Path()).ExitCode, 1);
    UserSettings settings{};
    // The path is in DOS form, upper case with a closing backslash, while the directory on disk is
    // "books"; the program has to match it without regard to case.
    settings.DataPath.Set("BOOKS\\");
    dir.Write("qmxUSERS.DTA", BytesOf(settings));
    ProgramResult csv = RunProgram({QMXEXPORT_BINARY, "--format=csv"}, dir.Path());
    ASSERT_EQ(csv.ExitCode, 0) << csv.Err;
    // The whole output is compared, which fixes the column order and the CRLF line ends as well.
    // The opening row is dated one day before the earliest entry, 1988-03-02, and the deleted
    // entry shows its number without the star, with true in the deleted column. 2500 cents paid
    // out become -25.00.
    EXPECT_EQ(
        csv.Out,
        "date,kind,check "
        "number,description,code,family,definition,amount,cleared,deleted,account,category\r\n"
        "1988-03-01,opening,,Opening balance,,,,0.00,true,false,Assets:Checking,Equity:Opening "
        "Balances\r\n"
        "1988-03-02,check,1001,Grocer,FOOD,HOME,Groceries,-25.00,true,false,Assets:Checking,"
        "Expenses:HOME:Groceries\r\n"
        "1988-03-03,check,1002,gone,FOOD,HOME,Groceries,-9.99,false,true,Assets:Checking,Expenses:"
        "HOME:Groceries\r\n");
}

// qmx keeps the data path in code page 437; the folder is named in the locale's encoding.
TEST(QmxExport, TheSettingsDataPathIsSpelledInTheLocalesEncoding) {
    TempDir dir;
    WriteDataFolder(dir, Entries, Definitions);
    // The literal is split because a hex escape takes every hex digit that follows: the "c" of
    // "cher" would otherwise become part of \xBC.
    std::filesystem::create_directory("B\xC3\xBC"
                                      "cher"); // "Bücher" in UTF-8
    for (const char* name : {"qmxENTRY.DTA", "qmxACCTS.DTA", "qmxEXPEN.DTA"})
        std::filesystem::rename(name, std::string("B\xC3\xBC"
                                                  "cher/") +
                                          name);
    UserSettings settings{};
    // Split for the same reason, as "C" is a hex digit too. The byte for ü differs from the two
    // bytes in the directory's name, so the path is found only after conversion.
    settings.DataPath.Set("B\x81"
                          "CHER\\"); // "BüCHER\" in code page 437
    dir.Write("qmxUSERS.DTA", BytesOf(settings));
    const char* lang = std::getenv("LANG");
    // The value is copied because setenv may invalidate the text that getenv pointed to. From here
    // on the pointer only tells whether LANG was set at all.
    std::string saved = lang ? lang : "";
    setenv("LANG", "C.UTF-8", 1);
    // LC_ALL outranks LANG, so the encoding chosen above would have no effect while it is set.
    unsetenv("LC_ALL");
    ProgramResult run = RunProgram({QMXEXPORT_BINARY}, dir.Path());
    // LANG is put back before the assertion, because a failing ASSERT leaves the test at once and
    // later tests would inherit the changed value. A variable that was unset is unset again, not
    // left empty.
    lang ? setenv("LANG", saved.c_str(), 1) : unsetenv("LANG");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("1988-03-02 * (1001) Grocer\n"), std::string::npos) << run.Out;
}

// The directory's path and a file name together may pass the 80 characters of qmx's names.
TEST(QmxExport, ADirectoryOfALongPathIsRead) {
    TempDir dir;
    // The two long names with their slashes take 82 characters, so the limit of 80 is passed
    // however short the temporary directory's own path is.
    std::string deep = dir.Path() + "/" + std::string(40, 'a') + "/" + std::string(40, 'b');
    std::filesystem::create_directories(deep);
    WriteDataFolder(dir, Entries, Definitions);
    for (const char* name : {"qmxENTRY.DTA", "qmxACCTS.DTA", "qmxEXPEN.DTA"})
        std::filesystem::rename(name, deep + "/" + name);
    ProgramResult run = RunProgram({QMXEXPORT_BINARY, deep});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("1988-03-02 * (1001) Grocer\n"), std::string::npos) << run.Out;
}

// Two definitions of one code: an entry books where qmx's totals report books it, to the first
// in family order, whichever comes first in the file, and the export says so.
TEST(QmxExport, ARepeatedCodeBooksToTheFirstDefinitionInFamilyOrder) {
    // The same two definitions in both file orders. HOME sorts before SHOP, so both runs must give
    // the same booking and the same warning.
    const std::vector<TestDefinition> orders[] = {
        {{"SHOP", "FOOD", "Food"}, {"HOME", "FOOD", "Groceries"}},
        {{"HOME", "FOOD", "Groceries"}, {"SHOP", "FOOD", "Food"}},
    };
    for (const auto& definitions : orders) {
        SCOPED_TRACE(definitions[0].Family + " first");
        TempDir dir;
        WriteDataFolder(dir, {{"1001", "03-02-88", 2500, "FOOD", "Grocer"}}, definitions);
        ProgramResult run = RunProgram({QMXEXPORT_BINARY}, dir.Path());
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_NE(run.Out.find("Expenses:HOME:Groceries"), std::string::npos) << run.Out;
        // The losing family may not appear anywhere in the journal, not even in an account
        // declaration.
        EXPECT_EQ(run.Out.find("SHOP"), std::string::npos) << run.Out;
        // Comparing all of standard error also proves that the repeated code is reported once and
        // that nothing else is warned of.
        EXPECT_EQ(run.Err, "qmxexport: warning: the code \"FOOD\" has 2 definitions; its entries "
                           "are booked to HOME:Groceries (the first in family order), as qmx's "
                           "totals report books them\n");
    }
}

// The journal leaves deleted entries out, so their dates are not its concern; the CSV table,
// which lists them, still refuses a date that is no day.
TEST(QmxExport, ADeletedEntryWithNoCalendarDayStopsOnlyTheTableThatListsIt) {
    TempDir dir;
    // The deleted entry is written first, so the table's message calls it entry 1: entries are
    // counted from one in file order. Month 13 is no date that could be moved to a nearby day,
    // unlike a 30 February.
    WriteDataFolder(dir, {{"*1001", "13-01-26", 2500, "FOOD", "gone"}, Entries[0]}, Definitions);
    ProgramResult journal = RunProgram({QMXEXPORT_BINARY}, dir.Path());
    ASSERT_EQ(journal.ExitCode, 0) << journal.Err;
    EXPECT_EQ(journal.Err, "");
    EXPECT_NE(journal.Out.find("1988-03-02 * (1001) Grocer\n"), std::string::npos) << journal.Out;
    EXPECT_EQ(journal.Out.find("gone"), std::string::npos) << journal.Out;
    ProgramResult table = RunProgram({QMXEXPORT_BINARY, "--format=csv"}, dir.Path());
    // The same files now fail, since the format decides whether the deleted entry is listed and
    // its date needed.
    EXPECT_EQ(table.ExitCode, 1);
    EXPECT_NE(table.Err.find("entry 1 (\"gone\") has the date \"13-01-26\""), std::string::npos)
        << table.Err;
}

TEST(QmxExport, AFailureWritesOnlyAMessage) {
    const struct {
        const char* Name;
        std::vector<std::string> Args; // after the program; "DIR" is the data directory
        std::function<void(const TempDir&)> Spoil;
        const char* Message;
    } cases[] = {
        {"no entry file",
         {"DIR"},
         [](const TempDir&) { std::filesystem::remove("qmxENTRY.DTA"); },
         "/qmxENTRY.DTA does not exist: "},
        {"short account",
         {"DIR"},
         [](const TempDir& d) { d.Write("qmxACCTS.DTA", Bytes(3, 1)); },
         "/qmxACCTS.DTA is damaged: it holds 3 bytes"},
        {"no calendar day",
         {"--format", "csv", "DIR"},
         [](const TempDir& d) {
             // Adding one record size skips the first entry and lands in the second. Its date
             // changes from 03-03-88 to 43-03-88. The case asks for CSV because the journal would
             // leave this deleted entry out and succeed.
             Bytes e = d.Read("qmxENTRY.DTA");
             e[sizeof(EntryRec) + 22] = '4'; // the deleted entry's month: 43
             d.Write("qmxENTRY.DTA", e);
         },
         "entry 2 (\"gone\") has the date \"43-03-88\""},
        {"a FIFO for the entries",
         {"DIR"},
         [](const TempDir&) {
             // The name must be free first, as mkfifo fails on one that exists.
             std::filesystem::remove("qmxENTRY.DTA");
             // Opening a FIFO for reading normally waits for a writer, and none comes here. The
             // program has to report an error instead of waiting, or this test would not end.
             mkfifo("qmxENTRY.DTA", 0600);
         },
         "cannot read the data files: Runtime error 5 at open "},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteDataFolder(dir, Entries, Definitions);
        // The damage is done after the folder is written, so each case differs from a good folder
        // in one respect only.
        c.Spoil(dir);
        std::vector<std::string> argv = {QMXEXPORT_BINARY};
        // The path exists only once this pass has made its directory, so the table holds the
        // placeholder "DIR" and it is replaced here.
        for (const std::string& a : c.Args)
            argv.push_back(a == "DIR" ? dir.Path() : a);
        ProgramResult run = RunProgram(argv);
        EXPECT_EQ(run.ExitCode, 1) << c.Name;
        // Empty output means that a reader in a pipe never receives the first part of an export
        // that then fails.
        EXPECT_EQ(run.Out, "") << c.Name;
        EXPECT_TRUE(run.Err.starts_with("qmxexport: ")) << c.Name << ": " << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.Name << ": " << run.Err;
    }
}

TEST(QmxExport, WrongArgumentsAreToldWithTheUsage) {
    const struct {
        std::vector<std::string> Args;
        const char* Message;
    } cases[] = {
        {{"--format", "qif"}, "qmxexport: the format is ledger or csv, not qif\n"},
        {{"--format"}, "qmxexport: --format needs ledger or csv\n"},
        {{"-x"}, "qmxexport: unknown option -x\n"},
        {{"--commodity", "1x"},
         "qmxexport: a commodity is a symbol such as $ or EUR, without digits, blanks or signs, "
         "not 1x\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {QMXEXPORT_BINARY};
        argv.insert(argv.end(), c.Args.begin(), c.Args.end());
        ProgramResult run = RunProgram(argv);
        // Wrong arguments give exit code 2, data that cannot be exported gives 1, so a script can
        // tell the two apart.
        EXPECT_EQ(run.ExitCode, 2) << c.Message;
        EXPECT_EQ(run.Out, "");
        // Only the beginning is compared: the specific message must come first and the usage line
        // right after it, whatever follows.
        EXPECT_TRUE(run.Err.starts_with(
            std::string(c.Message) +
            "usage: qmxexport [--format ledger|csv] [--commodity SYM] [DIR...]\n"))
            << run.Err;
    }
}

TEST(QmxExport, AWarningGoesToStandardErrorAndTheExportGoesOn) {
    TempDir dir;
    WriteDataFolder(dir, Entries, Definitions);
    Bytes entries = dir.Read("qmxENTRY.DTA");
    // Two entries of 79 bytes make 158, and the 8 added bytes bring the file to 166, which is no
    // multiple of 79. The whole entries before the remainder must still be exported.
    entries.resize(entries.size() + 8, 0);
    dir.Write("qmxENTRY.DTA", entries);
    // The "--" ends the options, so what follows is taken as a directory even if it begins with a
    // dash.
    ProgramResult run = RunProgram({QMXEXPORT_BINARY, "--", dir.Path()});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_NE(run.Out.find("(1001) Grocer"), std::string::npos);
    EXPECT_EQ(run.Err, "qmxexport: warning: " + dir.Path() +
                           "/qmxENTRY.DTA ends in 8 bytes that are not a whole entry (79 bytes); "
                           "qmx does not read them, and they are left out\n");
}

TEST(QmxExport, ADayItsMonthDoesNotHaveIsWarnedOfAndTheJournalStillChecks) {
    TempDir dir;
    // 2026 is no leap year, so 30 February is moved back to the 28th. The stored date is kept in a
    // journal comment, so the change can be traced. With the first entry on the 27th the dates
    // still rise.
    WriteDataFolder(dir,
                    {{"1001", "02-27-26", 2500, "", "fine", false},
                     {"1002", "02-30-26", 999, "", "Rent", false}},
                    {});
    ProgramResult run = RunProgram({QMXEXPORT_BINARY, "--", dir.Path()});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "qmxexport: warning: entry 2 (\"Rent\") has the date \"02-30-26\", which "
                       "its month does not have; it is exported on 2026-02-28\n");
    EXPECT_NE(run.Out.find("2026-02-28 (1002) Rent\n    ; stored date 02-30-26\n"),
              std::string::npos)
        << run.Out;
    // With "-f -" hledger reads the journal from standard input, which is the last argument of
    // RunProgram; the empty second argument names no directory.
    ProgramResult check = RunProgram({"hledger", "-f", "-", "check"}, "", run.Out);
    EXPECT_EQ(check.ExitCode, 0) << check.Err;
}

TEST(QmxExport, SeveralFoldersMakeOneJournalWithEachAccountAndItsBalance) {
    TempDir checking, savings, other;
    std::filesystem::create_directory(other.Path() + "/2025");
    // Balances are in cents and the last argument is the opening one: 100000 less the 2500 paid
    // gives the 975.00 expected below.
    WriteDataFolder(checking, {{"1001", "03-02-26", 2500, "FOOD", "Grocer", true}},
                    {{"HOME", "FOOD", "Groceries"}}, "Checking", 100000);
    // The deposit adds to its opening balance: 500000 plus 50000 cents is 5500.00.
    WriteDataFolder(savings, {{"Deposit ", "01-15-26", 50000, "", "Interest", false}}, {},
                    "Savings", 500000);
    // Written in the current directory, moved into a folder named for the year.
    WriteDataFolder(other, {{"Machine ", "02-01-26", 4000, "FOOD", "Market", false}},
                    {{"HOME", "FOOD", "Groceries"}}, "Checking", 20000);
    // The settings file moves along with the data, so the new folder is complete in itself.
    for (const char* name : {"qmxUSERS.DTA", "qmxENTRY.DTA", "qmxACCTS.DTA", "qmxEXPEN.DTA"})
        std::filesystem::rename(other.Path() + "/" + name, other.Path() + "/2025/" + name);
    ProgramResult run =
        RunProgram({QMXEXPORT_BINARY, checking.Path(), savings.Path(), other.Path() + "/2025"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // Flat CSV output puts the full account name and its amount in quoted fields, so a search for
    // both together cannot match part of a longer amount.
    ProgramResult balance =
        RunProgram({"hledger", "-f", "-", "balance", "--flat", "--no-total", "Assets", "-O", "csv"},
                   "", run.Out);
    ASSERT_EQ(balance.ExitCode, 0) << balance.Err;
    // Two accounts named Checking are told apart by their folders' names.
    std::string checkingFolder = checking.Path().substr(checking.Path().rfind('/') + 1);
    EXPECT_NE(balance.Out.find("\"Assets:Checking:" + checkingFolder + "\",\"975.00\""),
              std::string::npos)
        << balance.Out;
    EXPECT_NE(balance.Out.find("\"Assets:Checking:2025\",\"160.00\""), std::string::npos)
        << balance.Out;
    // Only one account is called Savings, so its name gets no folder part.
    EXPECT_NE(balance.Out.find("\"Assets:Savings\",\"5500.00\""), std::string::npos) << balance.Out;
    // The folders are given with entries of March, January and February in that order, so the
    // first check passes only if the export merges them by date. The second requires a declaration
    // for each account used.
    for (const char* check : {"ordereddates", "accounts"}) {
        ProgramResult checked = RunProgram({"hledger", "-f", "-", "check", check}, "", run.Out);
        EXPECT_EQ(checked.ExitCode, 0) << check << ": " << checked.Err;
    }
}

TEST(QmxExport, ACommodityMakesBothPeersShowTwoDecimals) {
    TempDir dir;
    // The amount ends in a zero on purpose: 4510 cents would show as 45.1 if the two decimals were
    // lost.
    WriteDataFolder(dir, {{"1001", "03-02-26", 4510, "FOOD", "Grocer", true}},
                    {{"HOME", "FOOD", "Groceries"}}, "Checking", 50000);
    const struct {
        const char* Commodity;
        const char* Shown; // the grocer's amount as both peers show it
    } cases[] = {{"$", "$45.10"}, {"EUR", "45.10 EUR"}};
    // A sign such as $ stands directly before the amount, a letter code after it with a blank
    // between.
    for (const auto& c : cases) {
        ProgramResult run = RunProgram({QMXEXPORT_BINARY, "--commodity", c.Commodity, dir.Path()});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        for (const char* peer : {"ledger", "hledger"}) {
            ProgramResult balance =
                RunProgram({peer, "-f", "-", "balance", "Groceries"}, "", run.Out);
            EXPECT_EQ(balance.ExitCode, 0) << peer << ": " << balance.Err;
            EXPECT_NE(balance.Out.find(c.Shown), std::string::npos) << peer << ":\n" << balance.Out;
        }
        // Strict checking also demands that commodities and accounts are declared, so the journal
        // has to declare the chosen symbol as well as use it.
        ProgramResult strict = RunProgram({"hledger", "-f", "-", "check", "--strict"}, "", run.Out);
        EXPECT_EQ(strict.ExitCode, 0) << c.Commodity << ": " << strict.Err;
    }
}
