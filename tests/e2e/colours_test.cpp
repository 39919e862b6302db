// The PC colours and glyphs on real terminals: 16 colours, 8 colours with bold for the
// bright ones, and the plain-ASCII stand-ins outside a UTF-8 locale.
#include "e2e/tmux_harness.h"
#include "records/records.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {
template <typename T> void WriteRecord(const std::string& path, const T& record) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(&record), sizeof record);
}

// A data directory that opens straight on the main screen, the register window in
// yellow on blue (class 1) and the panel in light cyan on brown (class 4).
void WriteColouredData(const std::string& dir) {
    UserSettings settings = DefaultSettings();
    settings.WindowColors[0].Foreground.Set(14);
    settings.WindowColors[0].Background.Set(1);
    settings.WindowColors[3].Foreground.Set(11);
    settings.WindowColors[3].Background.Set(6);
    WriteRecord(dir + "/qmxUSERS.DTA", settings);
    ExpenseDef undefined{};
    undefined.Definition.Set(" Undefined ");
    WriteRecord(dir + "/qmxEXPEN.DTA", undefined);
    AccountRec account{};
    account.AccountName.Set("Checking");
    WriteRecord(dir + "/qmxACCTS.DTA", account);
    std::ofstream(dir + "/qmxENTRY.DTA");
}

struct TerminalCase {
    const char* Name;
    const char* Term;
    const char* Locale;
    int RegisterFg, RegisterBg, PanelFg, PanelBg; // ANSI colour numbers
    bool BrightAsBold;
    const char* TopLeftCorner; // the PC's single-line corner, row 1 column 1
};

class Terminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(Terminal, ShowsTheColourClassesAndTheFrames) {
    const TerminalCase& c = GetParam();
    TempDir work;
    WriteColouredData(work.Path);
    TmuxSession qmx{
        {"env", std::string("TERM=") + c.Term, std::string("LC_ALL=") + c.Locale, QMX_BINARY},
        work.Path};
    ASSERT_TRUE(qmx.WaitForText("press SPACE bar")) << qmx.Screen();
    qmx.SendKeys(" ");
    ASSERT_TRUE(qmx.WaitForText("Check  Deposit  Service  Machine  Assign")) << qmx.Screen();
    std::vector<std::vector<TerminalCell>> cells = qmx.CaptureCells();
    // Blank cells may come back without a foreground, so the cells looked at hold glyphs:
    // the register's frame and title, and a letter of the panel's legend.
    const TerminalCell& frame = cells[0][0];
    const TerminalCell& title = cells[0][38];
    const TerminalCell& panel = cells[17][10];
    EXPECT_EQ(frame.Glyph, c.TopLeftCorner);
    EXPECT_EQ(title.Glyph, "r");
    EXPECT_EQ(panel.Glyph, "p");
    for (const TerminalCell* cell : {&frame, &title}) {
        EXPECT_EQ(cell->Fg, c.RegisterFg);
        EXPECT_EQ(cell->Bg, c.RegisterBg);
        EXPECT_EQ(cell->Bold, c.BrightAsBold);
    }
    EXPECT_EQ(panel.Fg, c.PanelFg);
    EXPECT_EQ(panel.Bg, c.PanelBg);
    EXPECT_EQ(panel.Bold, c.BrightAsBold);
    qmx.SendKeys("{F10}");
    EXPECT_EQ(qmx.WaitForExit(), 0) << qmx.Screen();
}

// PC 14 (yellow) is ANSI 3 made bright, PC 1 (blue) ANSI 4, PC 11 (light cyan) ANSI 6
// made bright, PC 6 (brown) ANSI 3.
INSTANTIATE_TEST_SUITE_P(
    E2e, Terminal,
    ::testing::Values(TerminalCase{"SixteenColours", "xterm-256color", "C.UTF-8", 11, 4, 14, 3,
                                   false, "┌"},
                      TerminalCase{"EightColours", "screen", "C.UTF-8", 3, 4, 6, 3, true, "┌"},
                      TerminalCase{"NotUtf8", "xterm-256color", "C", 11, 4, 14, 3, false, "+"}),
    [](const ::testing::TestParamInfo<TerminalCase>& info) { return info.param.Name; });
} // namespace
