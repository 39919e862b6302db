// The settings file: loading, the creation dialog, saving.
#include "settings/settings.h"

#include "screen/video.h"
#include "screen/windows.h"
#include "support/scripted_run.h"

#include <gtest/gtest.h>

namespace {
// Runs LoadSettings and SaveSettings in a temporary directory with scripted keys and compares file
// bytes, the Settings record and the screen. The video layer and then the window stack are brought
// up first, since loading may open the creation dialog. Ended stays false both when the load
// returns and when the keys run out with the dialog still open; it turns true when the program
// stops itself.
void StartScreen() {
    InitVideo();
    InitWindows(7, 0);
}

// Spells the 100-byte record out by offset, apart from the struct, so a field that changes size or
// place shows up as a difference. Byte 0 is the length of the data path, byte 87 the sound switch,
// and six two-byte numbers, low byte first, fill 88 to 99.
Bytes DefaultSettingsBytes() {
    Bytes b(100, 0);
    b[31] = 1;
    for (int i = 0; i < 6; ++i)
        b[63 + 4 * i] = 7;
    b[87] = 1;
    const int words[] = {2, 62, 80, 7, 3, 6};
    for (int i = 0; i < 6; ++i)
        b[88 + 2 * i] = uint8_t(words[i]);
    return b;
}
} // namespace

TEST(Settings, CreationDialogAsksAndWritesTheDefaults) {
    TempDir dir;
    StartScreen();
    RunOutcome run = RunScript("x", [] { LoadSettings(); });
    ASSERT_FALSE(run.Ended);
    EXPECT_EQ(ScreenText(14, 20, 3), "\xDA\xC4\xC4");
    EXPECT_EQ(ScreenText(15, 21, 31), " USERS DATA file does not exist");
    EXPECT_EQ(ScreenText(16, 21, 31), " Would you like to create it  ?");
    // The question takes 31 characters from column 21, so the cursor waits on its last one, in
    // column 51.
    EXPECT_EQ(CursorCol, 51);
    EXPECT_EQ(ScreenAttr(15, 21), 7);
    EXPECT_FALSE(dir.Exists("qmxUSERS.DTA"));
}

TEST(Settings, YesCreatesAFileOfExactlyTheDefaults) {
    TempDir dir;
    StartScreen();
    std::string before(reinterpret_cast<const char*>(VideoRam), sizeof VideoRam);
    // Keys that are no answer are passed over: q and 7 change nothing, y creates the file.
    RunScript("q7y", [] { LoadSettings(); });
    EXPECT_EQ(dir.Read("qmxUSERS.DTA"), DefaultSettingsBytes());
    EXPECT_EQ(OpenWindowCount(), 0);
    EXPECT_EQ(ScreenText(25, 37, 8), "Creating");
}

TEST(Settings, NoGoesOnWithTheDefaultsAndWritesNothing) {
    TempDir dir;
    StartScreen();
    RunOutcome run = RunScript("n", [] { LoadSettings(); });
    EXPECT_FALSE(run.Ended);
    EXPECT_EQ(OpenWindowCount(), 0);
    EXPECT_EQ(BytesOf(Settings), DefaultSettingsBytes());
    EXPECT_FALSE(dir.Exists("qmxUSERS.DTA"));
}

TEST(Settings, ExistingFileIsReadAsItIsAndSavedAtExactly100Bytes) {
    TempDir dir;
    Bytes stored = DefaultSettingsBytes();
    stored[0] = 5;
    for (int i = 1; i <= 5; ++i)
        stored[size_t(i)] = uint8_t('a' + i);
    stored[87] = 0;
    stored.resize(130, 0xEE); // a longer file: only the first record counts
    dir.Write("QMXUSERS.DTA", stored);
    StartScreen();
    RunScript("", [] { LoadSettings(); });
    EXPECT_EQ(Settings.DataPath.Text(), "bcdef");
    EXPECT_EQ(Settings.SoundOn, 0);
    SaveSettings();
    Bytes saved = dir.Read("QMXUSERS.DTA");
    EXPECT_EQ(saved, Bytes(stored.begin(), stored.begin() + 100));
}

TEST(Settings, ShortFileIsAReadError) {
    TempDir dir;
    // 60 bytes cannot fill the 100-byte record. The file exists, so no creation question comes,
    // and the run ends with code 100.
    dir.Write("qmxUSERS.DTA", Bytes(60, 0));
    StartScreen();
    RunOutcome run = RunScript("", [] { LoadSettings(); });
    EXPECT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 100);
}
