// qmxconv in a real terminal: its two lines and the counter, the files it writes and
// renames, and a missing legacy file ending it with the run-time error.
#include "convert/legacy_files.h"
#include "e2e/tmux_harness.h"
#include "records/records.h"

#include <gtest/gtest.h>

TEST(Qmxconv, ConvertsALegacyDirectoryAndLeavesItsLinesOnTheTerminal) {
    TempDir work;
    WriteRecords(
        work.Path + "/rvdentry.dta",
        std::vector<LegacyEntryRec>{LegacyEntry("101", "03-15-89", "Rent", 50000, "", ' '),
                                    LegacyEntry("Deposit", "03-16-89", "Pay", 250000, "", 251),
                                    LegacyEntry("102", "03-17-89", "Food", 1234, "", ' ')});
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
    EXPECT_EQ(RowCells(rows[10], 17, 42), "RVD to qmx file conversion program ver 1.0");
    EXPECT_EQ(RowCells(rows[12], 17, 30), "Converting record number :   3");

    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxentry.dta").size(), 3u * 79);
    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxaccts.dta").size(), 58u);
    const auto* settingsBytes = reinterpret_cast<const unsigned char*>(&settings);
    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxusers.dta"),
              std::vector<unsigned char>(settingsBytes, settingsBytes + sizeof settings));
    const auto* rentBytes = reinterpret_cast<const unsigned char*>(&rent);
    EXPECT_EQ(ReadFileBytes(work.Path + "/qmxexpen.dta"),
              std::vector<unsigned char>(rentBytes, rentBytes + sizeof rent));
    EXPECT_FALSE(FileExistsAt(work.Path + "/rvdusers.dta"));
    EXPECT_FALSE(FileExistsAt(work.Path + "/RVDEXPEN.DTA"));
    EXPECT_TRUE(FileExistsAt(work.Path + "/rvdentry.dta"));

    // qmx opens the converted register with its balance.
    TmuxSession qmx{{QMX_BINARY}, work.Path};
    ASSERT_TRUE(qmx.WaitForText("press SPACE bar")) << qmx.Screen();
    qmx.SendKeys(" ");
    ASSERT_TRUE(qmx.WaitForText("Check  Deposit  Service  Machine  Assign")) << qmx.Screen();
    EXPECT_EQ(RowCells(qmx.Capture()[21], 41, 38), "  1,987.66   ◄ Balances ►     1,987.66");
    qmx.SendKeys("{F10}");
    EXPECT_EQ(qmx.WaitForExit(), 0) << qmx.Screen();
}

TEST(Qmxconv, AMissingEntryFileEndsWithRuntimeError2) {
    TempDir work;
    TmuxSession conv{{QMXCONV_BINARY}, work.Path};
    ASSERT_EQ(conv.WaitForExit(), 2) << conv.Screen();
    EXPECT_TRUE(conv.WaitForText("Runtime error 2 at open rvdentry.dta.")) << conv.Screen();
    EXPECT_FALSE(FileExistsAt(work.Path + "/qmxentry.dta"));
}
