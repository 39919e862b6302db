// Reading a data directory for an export: where it is found, what stops an export and what
// only earns a warning.
#include "export/export_entries.h"
#include "export/export_files.h"
#include "folder/data_folder.h"
#include "records/record_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {
// The second entry has the earlier date, so file order and date order differ, and its empty code
// matches the first definition below.
const std::vector<TestEntry> TwoEntries = {
    {"1001", "03-02-88", 2500, "FOOD", "Grocer", true},
    {"Deposit ", "03-01-88", 100000, "", "Salary", false},
};
const std::vector<TestDefinition> Food = {{"", "", " Undefined "}, {"HOME", "FOOD", "Groceries"}};

// Turns a refusal into text that can be compared. A read that succeeds gives a text no expected
// message equals, so a missing failure shows up as a plain mismatch. Exceptions of other types
// pass through to the test framework.
std::string FailureOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const FolderFailure& failure) {
        return failure.Message;
    }
    return "(no failure)";
}
} // namespace

TEST(DataFolder, WithoutADirectoryTheSettingsNameIt) {
    TempDir dir;
    WriteDataFolder(dir, TwoEntries, Food);
    // The settings first written name no directory, and the empty result stands for the current
    // one.
    EXPECT_EQ(DefaultDataDir(), "");
    std::filesystem::create_directory("Data");
    for (const char* name : {"qmxENTRY.DTA", "qmxACCTS.DTA", "qmxEXPEN.DTA"})
        std::filesystem::rename(name, std::string("Data/") + name);
    UserSettings settings{};
    settings.DataPath.Set("DATA\\"); // matched without regard to case, as qmx does
    dir.Write("qmxUSERS.DTA", BytesOf(settings));
    // The path comes back as it is stored, backslash and capitals included. Finding the directory
    // "Data" from it is left to ReadDataFolder.
    ASSERT_EQ(DefaultDataDir(), "DATA\\");
    DataFolder folder = ReadDataFolder(DefaultDataDir());
    EXPECT_EQ(folder.Entries.size(), 2u);
    EXPECT_EQ(folder.Definitions.size(), 2u);
    EXPECT_EQ(folder.Account.AccountName.Text(), "Checking");
    EXPECT_TRUE(folder.Warnings.empty());
}

TEST(DataFolder, MissingDamagedOrUnfinishedFilesStopTheExport) {
    const struct {
        const char* Name;
        std::function<void(const TempDir&)> Spoil;
        const char* Message;
    } cases[] = {
        {"no entry file", [](const TempDir&) { std::filesystem::remove("qmxENTRY.DTA"); },
         "qmxENTRY.DTA does not exist: "},
        {"no expense file", [](const TempDir&) { std::filesystem::remove("qmxEXPEN.DTA"); },
         "qmxEXPEN.DTA does not exist: "},
        {"short account", [](const TempDir& d) { d.Write("qmxACCTS.DTA", Bytes(10, 'x')); },
         "qmxACCTS.DTA is damaged: it holds 10 bytes, an account record takes 58"},
        {"account is a directory",
         [](const TempDir&) {
             std::filesystem::remove("qmxACCTS.DTA");
             // A directory under the file's name is reported like a missing file, because the name
             // exists but there is no file to read.
             std::filesystem::create_directory("qmxACCTS.DTA");
         },
         "qmxACCTS.DTA does not exist: "},
        {"unfinished change", [](const TempDir& d) { d.Write("qmxINTENT.DTA", Bytes(147, 0)); },
         "holds a change that qmx did not finish"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteDataFolder(dir, TwoEntries, Food);
        c.Spoil(dir);
        // The message is searched for, not compared whole, since the text around it varies with
        // the temporary path. The second read runs only when the expectation fails, to show what
        // was reported.
        EXPECT_NE(FailureOf([&] { ReadDataFolder(dir.Path()); }).find(c.Message), std::string::npos)
            << c.Name << ": " << FailureOf([&] { ReadDataFolder(dir.Path()); });
    }
}

TEST(DataFolder, ADirectoryThatIsMissingOrAFileOrHeldByAQmxIsRefused) {
    TempDir dir;
    WriteDataFolder(dir, TwoEntries, Food);
    EXPECT_EQ(FailureOf([&] { ReadDataFolder(dir.Path() + "/nowhere"); }),
              "the data directory " + dir.Path() + "/nowhere does not exist");
    EXPECT_EQ(FailureOf([&] { ReadDataFolder(dir.Path() + "/qmxENTRY.DTA"); }),
              dir.Path() + "/qmxENTRY.DTA is not a directory");
    // The settings are cut to 40 of their 100 bytes and stay so to the end of the test. The last
    // read still succeeds, so a directory that is named outright does not depend on them.
    dir.Write("qmxUSERS.DTA", Bytes(40, 0));
    EXPECT_EQ(FailureOf([] { DefaultDataDir(); }),
              "qmxUSERS.DTA is damaged: it holds 40 bytes, the settings take 100");

    DirectoryLock running;
    // The test process itself takes the lock, which is why the message names qmx_tests and this
    // process's own number.
    ASSERT_TRUE(LockDirectory(running, dir.Path()));
    EXPECT_EQ(FailureOf([&] { ReadDataFolder(dir.Path()); }),
              "qmx_tests (process " + std::to_string(getpid()) + ")" + " is running on " +
                  dir.Path() + "; try again when it has ended");
    // Reading again after the release shows that the lock was the only obstacle and that the
    // refused read left nothing behind.
    UnlockDirectory(running);
    EXPECT_EQ(ReadDataFolder(dir.Path()).Entries.size(), 2u);
}

TEST(DataFolder, WhatQmxWouldNotReadIsLeftOutWithAWarning) {
    TempDir dir;
    WriteDataFolder(dir, TwoEntries, Food);
    Bytes entries = dir.Read("qmxENTRY.DTA");
    // 2 entries of 79 bytes and 30 more make 188 bytes; the count of entries stays 2 and the
    // remainder earns the first warning.
    entries.resize(entries.size() + 30, 'z');
    dir.Write("qmxENTRY.DTA", entries);
    // The 251st definition is beyond qmx's table: its code finds nothing.
    std::vector<ExpenseDef> defs(251);
    // Codes run from C1 to C251, one ahead of the index, so C250 sits at index 249, the last place
    // that is read.
    for (size_t i = 0; i < defs.size(); ++i) {
        defs[i] = ExpenseDef{};
        defs[i].IdCode.Set("C" + std::to_string(i + 1));
    }
    Bytes expenses = FileOf(defs);
    // Five bytes are less than a definition's 43, so they are warned of separately and do not
    // raise the count of 251.
    expenses.resize(expenses.size() + 5, 0);
    dir.Write("qmxEXPEN.DTA", expenses);

    DataFolder folder = ReadDataFolder(dir.Path());
    EXPECT_EQ(folder.Entries.size(), 2u);
    ASSERT_EQ(folder.Definitions.size(), 250u);
    EntryRec probe{};
    probe.Code.Set("C250");
    // The address is compared, not the content: the result points into the folder's own list, so
    // it is valid only as long as that list is unchanged.
    EXPECT_EQ(FindDefinition(folder, probe), &folder.Definitions[249]);
    probe.Code.Set("C251");
    EXPECT_EQ(FindDefinition(folder, probe), nullptr);
    std::string prefix = dir.Path() + "/";
    // The order of the warnings counts too: entries first, then the expense file's remainder, then
    // its surplus definition.
    EXPECT_EQ(folder.Warnings,
              (std::vector<std::string>{
                  prefix + "qmxENTRY.DTA ends in 30 bytes that are not a whole entry (79 bytes); "
                           "qmx does not read them, and they are left out",
                  prefix + "qmxEXPEN.DTA ends in 5 bytes that are not a whole definition (43 "
                           "bytes); qmx does not read them, and they are left out",
                  prefix + "qmxEXPEN.DTA holds 251 definitions; qmx reads the first 250, and so "
                           "does the export",
              }));
}

TEST(DataFolder, ACodeFindsTheFirstDefinitionWithExactlyItsBytes) {
    TempDir dir;
    WriteDataFolder(dir, {},
                    {{"A", "FOOD", "first"},
                     {"B", "FOOD", "second"},
                     {"C", "food", "lower"},
                     {"D", "GAS ", "blank"},
                     {"E", "", "empty"}});
    DataFolder folder = ReadDataFolder(dir.Path());
    // Blanks and case are significant, so "GAS" does not find "GAS ", and "FOO" does not match as
    // a beginning of "FOOD". An empty code is looked up like the others and finds the definition
    // whose code is empty.
    const struct {
        const char* Code;
        const char* Found; // "" for none
    } cases[] = {{"FOOD", "first"}, {"food", "lower"}, {"GAS", ""},
                 {"GAS ", "blank"}, {"", "empty"},     {"FOO", ""}};
    for (const auto& c : cases) {
        EntryRec e{};
        e.Code.Set(c.Code);
        const ExpenseDef* d = FindDefinition(folder, e);
        EXPECT_EQ(d ? d->Definition.Text() : "", c.Found) << '"' << c.Code << '"';
    }
}

TEST(DataFolder, DeletedEntriesKeepTheirKindAndOnlyKindWordsAreNoCheckNumber) {
    TempDir dir;
    WriteDataFolder(dir,
                    {{"*1002", "01-02-88", 100, "", "", false},
                     {"*Deposit", "01-02-88", 100, "", "", false},
                     {"*Assign ", "01-02-88", 100, "", "", false},
                     {"*", "01-02-88", 100, "", "", false},
                     {"XFER", "01-02-88", 100, "", "", false},
                     {"Machine ", "01-02-88", 100, "", "", false},
                     {"SVC 9", "01-02-88", 100, "", "", false}},
                    {});
    // The second argument asks for deleted entries as well, so all seven come back in file order,
    // which the table below relies on.
    std::vector<ExportedEntry> entries = ExportedEntries(ReadDataFolder(dir.Path()), true);
    ASSERT_EQ(entries.size(), 7u);
    // The star is taken off before the kind is decided, so a deleted deposit keeps its plus sign.
    // An item that is just a kind word leaves the check number empty, while "SVC 9" is a service
    // charge that says more and keeps its text. A lone star leaves nothing, hence Other and no
    // number.
    const struct {
        EntryClass Kind;
        const char* CheckNumber;
        bool Deleted;
        double Signed;
    } expected[] = {
        {EntryClass::Check, "1002", true, -100},     {EntryClass::Deposit, "", true, 100},
        {EntryClass::Assign, "", true, -100},        {EntryClass::Other, "", true, -100},
        {EntryClass::Other, "XFER", false, -100},    {EntryClass::Machine, "", false, -100},
        {EntryClass::Service, "SVC 9", false, -100},
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        // Names are compared instead of enum values so that a failure prints readable words.
        EXPECT_EQ(KindName(entries[i].Kind), KindName(expected[i].Kind)) << i;
        EXPECT_EQ(entries[i].CheckNumber, expected[i].CheckNumber) << i;
        EXPECT_EQ(entries[i].Deleted, expected[i].Deleted) << i;
        EXPECT_EQ(SignedCents(entries[i]), expected[i].Signed) << i;
    }
    // Four of the seven items begin with a star, and without them three remain.
    EXPECT_TRUE(ExportedEntries(ReadDataFolder(dir.Path()), false).size() == 3u);
}
