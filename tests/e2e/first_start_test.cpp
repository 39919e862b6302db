// The first start in an empty directory, in a real terminal: the creation questions,
// their window, the files they create, and the terminal given back however qmx ends.
#include "e2e/tmux_harness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace {
// A settings file as the creation dialog writes it: empty paths, printer 1, six window
// colour pairs 7 on 0, sound on, then 2, 62, 80, 7, 3, 6.
std::vector<unsigned char> DefaultSettingsBytes() {
    std::vector<unsigned char> bytes(100, 0);
    bytes[31] = 1;
    for (int pair = 0; pair < 6; ++pair)
        bytes[size_t(63 + 4 * pair)] = 7;
    bytes[87] = 1;
    const int words[] = {2, 62, 80, 7, 3, 6};
    for (int i = 0; i < 6; ++i) {
        bytes[size_t(88 + 2 * i)] = static_cast<unsigned char>(words[i] & 0xFF);
        bytes[size_t(89 + 2 * i)] = static_cast<unsigned char>(words[i] >> 8);
    }
    return bytes;
}

// qmx started in an empty directory, standing at its first question.
class FirstStart : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Qmx.WaitForText("USERS DATA file does not exist")) << Qmx.Screen();
    }

    // The terminal is as the shell left it: modes, main screen, visible cursor.
    void ExpectTerminalGivenBack() {
        EXPECT_EQ(Qmx.TtyModesAfter(), Qmx.TtyModesBefore());
        EXPECT_EQ(Qmx.PaneFormat("#{alternate_on}"), "0");
        EXPECT_EQ(Qmx.PaneFormat("#{cursor_flag}"), "1");
    }

    std::string SettingsFile() const { return Work.Path + "/qmxUSERS.DTA"; }

    TempDir Work;
    TmuxSession Qmx{{QMX_BINARY}, Work.Path};
};

// The single-line frame of a window at 1-based top, left, height x width.
void ExpectSingleFrame(const std::vector<std::string>& rows, int top, int left, int height,
                       int width) {
    std::string line;
    for (int i = 0; i < width - 2; ++i)
        line += "─";
    EXPECT_EQ(RowCells(rows[size_t(top - 1)], left - 1, width), "┌" + line + "┐");
    EXPECT_EQ(RowCells(rows[size_t(top + height - 2)], left - 1, width), "└" + line + "┘");
    for (int r = top + 1; r < top + height - 1; ++r) {
        EXPECT_EQ(RowCells(rows[size_t(r - 1)], left - 1, 1), "│") << "row " << r;
        EXPECT_EQ(RowCells(rows[size_t(r - 1)], left + width - 2, 1), "│") << "row " << r;
    }
}
} // namespace

TEST_F(FirstStart, AsksForEachFileCreatesThemAndGivesTheTerminalBack) {
    std::vector<std::string> rows = Qmx.Capture();
    ExpectSingleFrame(rows, 14, 20, 5, 40);
    EXPECT_EQ(RowCells(rows[14], 20, 31), " USERS DATA file does not exist");
    EXPECT_EQ(RowCells(rows[15], 20, 31), " Would you like to create it  ?");
    // The cursor rests on the question mark.
    EXPECT_EQ(Qmx.PaneFormat("#{cursor_x},#{cursor_y}"), "50,15");
    std::vector<std::vector<TerminalCell>> cells = Qmx.CaptureCells();
    for (int r = 14; r <= 18; ++r)
        for (int c = 20; c <= 59; ++c) {
            const TerminalCell& cell = cells[size_t(r - 1)][size_t(c - 1)];
            EXPECT_TRUE(cell.Fg == 7 && cell.Bg == 0 && !cell.Bold && !cell.Blink && !cell.Reverse)
                << "row " << r << " column " << c << ": colours " << cell.Fg << " on " << cell.Bg
                << (cell.Bold ? " bold" : "") << (cell.Blink ? " blink" : "")
                << (cell.Reverse ? " reverse" : "");
        }
    EXPECT_FALSE(FileExistsAt(SettingsFile()));

    Qmx.SendKeys("y");
    // The folder has no help file, but the build put one beside the program.
    ASSERT_TRUE(Qmx.WaitForText("press SPACE bar to continue")) << Qmx.Screen();
    EXPECT_NE(Qmx.Screen().find("q   m   x"), std::string::npos) << Qmx.Screen();
    Qmx.SendKeys(" ");
    ASSERT_TRUE(Qmx.WaitForText("Expense file does not exist.")) << Qmx.Screen();
    EXPECT_EQ(ReadFileBytes(SettingsFile()), DefaultSettingsBytes());
    Qmx.SendKeys("y");
    ASSERT_TRUE(Qmx.WaitForText("No Accounts in this drive/directory.")) << Qmx.Screen();
    Qmx.SendKeys("y");
    ASSERT_TRUE(Qmx.WaitForText("No data in this drive/directory.")) << Qmx.Screen();
    Qmx.SendKeys("y");
    ASSERT_TRUE(Qmx.WaitForText("Check  Deposit  Service  Machine  Assign")) << Qmx.Screen();
    Qmx.SendKeys("{F10}");

    ASSERT_EQ(Qmx.WaitForExit(), 0) << Qmx.Screen();
    ExpectTerminalGivenBack();
    EXPECT_EQ(ReadFileBytes(SettingsFile()), DefaultSettingsBytes());
    EXPECT_TRUE(FileExistsAt(Work.Path + "/qmxENTRY.DTA"));
    EXPECT_TRUE(ReadFileBytes(Work.Path + "/qmxENTRY.DTA").empty());
}

TEST_F(FirstStart, CtrlCIsCtrlBreakAndEndsAt130) {
    Qmx.SendKeys("{Break}");
    ASSERT_EQ(Qmx.WaitForExit(), 130) << Qmx.Screen();
    ExpectTerminalGivenBack();
    EXPECT_TRUE(Qmx.WaitForText("^C")) << Qmx.Screen();
    EXPECT_FALSE(FileExistsAt(SettingsFile()));
}

TEST_F(FirstStart, TerminationSignalEndsAt143WithTheTerminalGivenBack) {
    int pid = Qmx.ProgramPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_EQ(Qmx.WaitForExit(), 128 + SIGTERM) << Qmx.Screen();
    ExpectTerminalGivenBack();
    EXPECT_FALSE(FileExistsAt(SettingsFile()));
}

TEST_F(FirstStart, ATooSmallTerminalShowsANoticeUntilItIsEnlarged) {
    Qmx.Resize(79, 25);
    ASSERT_TRUE(Qmx.WaitForText("qmx needs at least 80 x 24 cells")) << Qmx.Screen();
    // A key typed at the notice would answer a question nobody can see: it is ignored.
    Qmx.SendKeys("y");
    Qmx.Resize(80, 23);
    ASSERT_TRUE(Qmx.WaitForText("qmx needs at least 80 x 24 cells")) << Qmx.Screen();
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(FileExistsAt(SettingsFile()));

    Qmx.Resize(80, 25);
    ASSERT_TRUE(Qmx.WaitForText(" Would you like to create it  ?")) << Qmx.Screen();
    EXPECT_EQ(RowCells(Qmx.Capture()[14], 20, 31), " USERS DATA file does not exist");
    Qmx.SendKeys("y");
    EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(SettingsFile()) == DefaultSettingsBytes(); }))
        << Qmx.Screen();
}
