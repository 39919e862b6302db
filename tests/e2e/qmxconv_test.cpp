// qmxconv in a real terminal: its two lines and the counter, the files it writes and
// renames, the backups of a pair it replaces, and a missing legacy file ending it with the
// run-time error.
#include "convert/legacy_files.h"
#include "e2e/tmux_harness.h"
#include "records/records.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

// Each test writes legacy rvd files into a fresh directory, runs the converter in a tmux terminal
// until it exits, and then checks both the screen it left and the bytes on disk. Where the result
// matters to the main program, qmx is started on the same directory, so the converted files are
// also proved readable. The sessions share nothing but that directory, so each program has to exit
// before the next one starts or the files are compared.
TEST(Qmxconv, ConvertsALegacyDirectoryAndLeavesItsLinesOnTheTerminal) {
    TempDir work;
    WriteRecords(
        work.Path + "/rvdentry.dta",
        std::vector<LegacyEntryRec>{LegacyEntry("101", "03-15-89", "Rent", 50000, "", ' '),
                                    LegacyEntry("Deposit", "03-16-89", "Pay", 250000, "", 251),
                                    LegacyEntry("102", "03-17-89", "Food", 1234, "", ' ')});
    // The balance equals the sum of the entries in cents: 250000 - 50000 - 1234 = 198766. The file
    // names deliberately mix upper and lower case, and the converter has to find both.
    WriteRecords(work.Path + "/RVDACCTS.DTA",
                 std::vector<LegacyAccountRec>{LegacyAccount("Checking", 103, 198766)});
    // The settings and expense files keep their format: they are only renamed.
    UserSettings settings{};
    for (ColourPair& pair : settings.WindowColors)
        pair.Foreground.Set(7);
    settings.PageLength.Set(62);
    WriteBytes(work.Path + "/rvdusers.dta", &settings, sizeof settings);
    ExpenseDef rent{};
    rent.IdCode.Set("RENT");
    rent.Definition.Set("Rent and lease");
    WriteBytes(work.Path + "/RVDEXPEN.DTA", &rent, sizeof rent);

    TmuxSession conv{{QMXCONV_BINARY}, work.Path};
    ASSERT_EQ(conv.WaitForExit(), 0) << conv.Screen();
    std::vector<std::string> rows = conv.Capture();
    // Rows and columns count from 0, so this is the eleventh screen row from its eighteenth cell.
    EXPECT_EQ(RowCells(rows[10], 17, 42), "RVD to qmx file conversion program ver 1.0");
    EXPECT_EQ(RowCells(rows[12], 17, 30), "Converting record number :   3");

    // An entry record takes 79 bytes, so three make 237, and the single account record takes 58.
    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxentry.dta").size(), 3u * 79);
    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxaccts.dta").size(), 58u);
    const auto* settingsBytes = reinterpret_cast<const unsigned char*>(&settings);
    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxusers.dta"),
              std::vector<unsigned char>(settingsBytes, settingsBytes + sizeof settings));
    const auto* rentBytes = reinterpret_cast<const unsigned char*>(&rent);
    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxexpen.dta"),
              std::vector<unsigned char>(rentBytes, rentBytes + sizeof rent));
    // Renamed files are gone under their old names, while the converted register stays, which lets
    // a later run convert it again.
    EXPECT_FALSE(FileExistsAt(work.Path + "/rvdusers.dta"));
    EXPECT_FALSE(FileExistsAt(work.Path + "/RVDEXPEN.DTA"));
    EXPECT_TRUE(FileExistsAt(work.Path + "/rvdentry.dta"));

    // qmx opens the converted register with its balance.
    TmuxSession qmx{{QMX_BINARY}, work.Path};
    ASSERT_TRUE(qmx.WaitForText("press SPACE bar")) << qmx.Screen();
    qmx.SendKeys(" ");
    ASSERT_TRUE(qmx.WaitForText("Check  Deposit  Service  Machine  Assign")) << qmx.Screen();
    // The 198766 cents of the account file appear as 1,987.66. Both balances agree because qmx
    // starts below the last entry, where the running balance includes every entry.
    EXPECT_EQ(RowCells(qmx.Capture()[21], 41, 38), "  1,987.66   ◄ Balances ►     1,987.66");
    qmx.SendKeys("{F10}");
    EXPECT_EQ(qmx.WaitForExit(), 0) << qmx.Screen();
}

TEST(Qmxconv, AMissingEntryFileEndsWithRuntimeError2) {
    TempDir work;
    TmuxSession conv{{QMXCONV_BINARY}, work.Path};
    // The process exit code carries the run-time error number shown on the screen.
    ASSERT_EQ(conv.WaitForExit(), 2) << conv.Screen();
    EXPECT_TRUE(conv.WaitForText("Runtime error 2 at open rvdentry.dta.")) << conv.Screen();
    EXPECT_FALSE(FileExistsAt(work.Path + "/qmxentry.dta"));
}

// qmxconv, an entry added in qmx, qmxconv again: the second run replaces the pair as it
// always has, but keeps the replaced files, with the added entry, as numbered backups that
// its screen names.
TEST(Qmxconv, ASecondRunKeepsTheReplacedPairAsNumberedBackups) {
    TempDir work;
    WriteRecords(work.Path + "/rvdentry.dta", std::vector<LegacyEntryRec>{LegacyEntry(
                                                  "101", "03-15-89", "Rent", 50000, "", ' ')});
    WriteRecords(work.Path + "/rvdaccts.dta",
                 std::vector<LegacyAccountRec>{LegacyAccount("Checking", 102, 100000)});
    UserSettings settings = DefaultSettings();
    WriteBytes(work.Path + "/rvdusers.dta", &settings, sizeof settings);
    ExpenseDef undefined{};
    undefined.Definition.Set(" Undefined ");
    WriteBytes(work.Path + "/rvdexpen.dta", &undefined, sizeof undefined);
    {
        // The inner block ends this session before qmx opens the same files.
        TmuxSession conv{{QMXCONV_BINARY}, work.Path};
        ASSERT_EQ(conv.WaitForExit(), 0) << conv.Screen();
        EXPECT_EQ(conv.Screen().find("kept"), std::string::npos); // nothing was replaced
    }
    {
        TmuxSession qmx{{QMX_BINARY}, work.Path};
        ASSERT_TRUE(qmx.WaitForText("press SPACE bar")) << qmx.Screen();
        qmx.SendKeys(" ");
        ASSERT_TRUE(qmx.WaitForText("Check  Deposit  Service  Machine  Assign")) << qmx.Screen();
        // Picks Deposit, tabs past date and description, types 4000 cents and stores with F10. The
        // balance goes from 1,000.00 to 1,040.00.
        qmx.SendKeys("d{Tab}{Tab}4000{F10}");
        ASSERT_TRUE(qmx.WaitForText("1,040.00")) << qmx.Screen();
        qmx.SendKeys("{F10}");
        ASSERT_EQ(qmx.WaitForExit(), 0) << qmx.Screen();
    }
    // Taken after qmx has exited, so these are the final bytes the backups must match: two
    // records, the converted check and the added deposit.
    std::vector<unsigned char> entries = ReadFileBytes(work.Path + "/qmxentry.dta");
    std::vector<unsigned char> account = ReadFileBytes(work.Path + "/qmxaccts.dta");
    ASSERT_EQ(entries.size(), 2u * 79);

    // The first run already renamed the legacy settings and expense files, so this one must
    // succeed without them.
    TmuxSession again{{QMXCONV_BINARY}, work.Path};
    ASSERT_EQ(again.WaitForExit(), 0) << again.Screen();
    std::vector<std::string> rows = again.Capture();
    EXPECT_EQ(RowCells(rows[14], 17, 49), "The old qmxentry.dta is kept as qmxentry.dta.~1~");
    EXPECT_EQ(RowCells(rows[15], 17, 49), "The old qmxaccts.dta is kept as qmxaccts.dta.~1~");
    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxentry.dta.~1~"), entries);
    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxaccts.dta.~1~"), account);
    // The new register comes from the legacy file alone: one record, without the deposit, which
    // now lives only in the backup.
    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxentry.dta").size(), 79u);
}
