// The prompt line, colour classes, the three tones and the small helpers.
#include "screen/not_available.h"
#include "screen/prompt.h"

#include "platform/scripted_host.h"
#include "screen/video.h"
#include "screen/windows.h"

#include <gtest/gtest.h>

namespace {
class PromptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitVideo();
        InitWindows(7, 0);
        // All classes start alike, so a prompt drawn in the wrong class cannot pass for class 1,
        // which is entry 0: 14 on 1, or 1 * 16 + 14 = 0x1E.
        for (ColourPair& p : Settings.WindowColors) {
            p.Foreground.Set(7);
            p.Background.Set(0);
        }
        Settings.WindowColors[0].Foreground.Set(14);
        Settings.WindowColors[0].Background.Set(1);
        // Settings outlives a test, and one test here turns the sound off.
        Settings.SoundOn = 1;
    }
    static std::vector<int> Tones() {
        std::vector<int> hz;
        for (const ToneEvent& t : ScriptTones)
            hz.push_back(t.Hz);
        return hz;
    }
};
} // namespace

// Only the low three bits of the background count: 12 becomes 4, and 4 * 16 + 14 = 78.
TEST(MakeAttr, BlinkBitIsAlwaysClear) {
    EXPECT_EQ(MakeAttr(15, 1), 31);
    EXPECT_EQ(MakeAttr(14, 12), 78);
    EXPECT_EQ(MakeAttr(7, 0), 7);
    EXPECT_EQ(MakeAttr(1, 15), 113);
}

TEST_F(PromptTest, PromptIsCentredOnRow25AndLeavesTheCursor) {
    MoveCursor(5, 6);
    ShowPrompt("W A I T", 1);
    // Seven characters leave 73 blanks on the row, and the odd one goes to the right.
    EXPECT_EQ(ScreenRow(25), std::string(36, ' ') + "W A I T" + std::string(37, ' '));
    EXPECT_EQ(ScreenAttr(25, 1), 0x1E);
    EXPECT_EQ(ScreenAttr(25, 80), 0x1E);
    EXPECT_EQ(CursorX(), 5);
    EXPECT_EQ(CursorY(), 6);
}

TEST_F(PromptTest, EmptyPromptClearsTheRowAndClassZeroIsWhiteOnBlack) {
    ShowPrompt("something", 2);
    ShowPrompt("", 1);
    EXPECT_EQ(ScreenRow(25), std::string(80, ' '));
    EXPECT_EQ(ScreenAttr(25, 40), 0x1E);
    ShowPrompt("x", 0);
    EXPECT_EQ(ScreenAttr(25, 40), 15);
}

TEST_F(PromptTest, TheThreeTones) {
    AlertTone();
    EXPECT_EQ(Tones(), (std::vector<int>{500, 250, 0}));
    EXPECT_EQ(ScriptClockMs, 100u);
    ScriptTones.clear();
    KeyClick();
    EXPECT_EQ(Tones(), (std::vector<int>{0, 500, 0}));
    ScriptTones.clear();
    ErrorBeep(2);
    // Each repeat adds the same four entries, 0, 880, 440, 0, so a count of zero adds none.
    EXPECT_EQ(Tones(), (std::vector<int>{0, 880, 440, 0, 0, 880, 440, 0}));
    ScriptTones.clear();
    ErrorBeep(0);
    EXPECT_TRUE(Tones().empty());
}

TEST_F(PromptTest, SoundOffSilencesOnlyTheAlert) {
    Settings.SoundOn = 0;
    uint64_t start = ScriptClockMs;
    AlertTone();
    EXPECT_TRUE(Tones().empty());
    // The pause stays when the tone is dropped, so timing does not depend on the setting.
    EXPECT_EQ(ScriptClockMs - start, 100u);
    KeyClick();
    ErrorBeep(1);
    EXPECT_EQ(Tones(), (std::vector<int>{0, 500, 0, 0, 880, 440, 0}));
}

TEST_F(PromptTest, WriteAtPaddedPadsButNeverCuts) {
    WriteText(18, 1, 7, std::string(30, 'x'));
    // Column comes before row here, while ScreenText takes the row first. Width 11 from column 8
    // ends at 18, so the x in column 19 stays.
    WriteAtPadded(8, 18, 11, "Help");
    EXPECT_EQ(ScreenText(18, 8, 12), "Help       x");
    WriteAtPadded(1, 3, 3, "Calculator");
    EXPECT_EQ(ScreenText(3, 1, 11), "Calculator ");
}

TEST_F(PromptTest, NotAvailableLeavesNoKeyWaiting) {
    std::string before(reinterpret_cast<const char*>(VideoRam), sizeof VideoRam);
    ScriptTypeAhead = true; // keys typed while the window was still opening
    // F3 arrives as two codes, a zero and a second one, so both must be read for none to be left.
    ScriptKeys("abc{F3}");
    NotAvailable();
    EXPECT_EQ(ScriptKeysLeft(), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(VideoRam), sizeof VideoRam), before);
    EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(PromptTest, NotAvailableWindowText) {
    ScriptKeys("");
    // With no key to read, the wait throws while the window is still open, leaving its text on
    // screen to check.
    EXPECT_THROW(NotAvailable(), ScriptEnd);
    EXPECT_EQ(ScreenText(19, 11, 23), "  Not Available here.  ");
    EXPECT_EQ(ScreenText(20, 11, 16), "  Press a key...");
    EXPECT_EQ(ScreenText(18, 10, 1), "\xC9");
}
