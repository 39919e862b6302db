// The window stack: frames, titles, nesting, restoring, and its three failures.
#include "screen/windows.h"

#include "platform/scripted_host.h"
#include "screen/prompt.h"
#include "screen/video.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {
// Opens and closes windows on the global window stack and then checks the screen bytes, the text
// window, the cursor and the colours. OpenWindow takes row, column, height and width, then the
// text colours, the frame colours and the frame style; CloseWindow puts back the cells that were
// covered. A refused call writes its message in the current text window and beeps, which the tests
// count as four tones of 880 Hz.
class WindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitVideo();
        InitWindows(7, 0);
        Settings.SoundOn = 1;
    }
    static std::string Snapshot() {
        // The size is passed because cells may hold zero bytes, at which a plain C string would
        // end.
        return std::string(reinterpret_cast<const char*>(VideoRam), sizeof VideoRam);
    }
    static int ErrorBeepStarts() {
        int n = 0;
        for (const ToneEvent& t : ScriptTones)
            n += t.Hz == 880;
        return n;
    }
};
} // namespace

TEST_F(WindowsTest, OpenAndCloseLeaveScreenWindowAndCursorAsBefore) {
    PutText("hello");
    std::string before = Snapshot();
    TextWindowRect window = TextWindow;
    int x = CursorX(), y = CursorY();
    OpenWindow(5, 10, 6, 30, 14, 1, 15, 4, 2);
    PutText("inside");
    CloseWindow();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(TextWindow.Left, window.Left);
    EXPECT_EQ(TextWindow.Bottom, window.Bottom);
    EXPECT_EQ(CursorX(), x);
    EXPECT_EQ(CursorY(), y);
    EXPECT_EQ(TextAttr, 7);
}

TEST_F(WindowsTest, ColoursComeBackAsTheWindowBelowWasOpened) {
    OpenWindow(2, 2, 10, 40, 14, 1, 14, 1, 1);
    SetColours(15, 4); // the edit-line colours of a field
    OpenWindow(4, 4, 5, 20, 7, 0, 7, 0, 1);
    CloseWindow();
    // 0x1E is 14 on 1, from the window's opening call; the 15 on 4 set later by SetColours does
    // not come back.
    EXPECT_EQ(TextAttr, 0x1E);
}

TEST_F(WindowsTest, ThreeDeepRestoreEachIntermediateScreen) {
    std::string level0 = Snapshot();
    OpenWindow(2, 2, 10, 40, 7, 1, 7, 1, 1);
    PutText("one");
    std::string level1 = Snapshot();
    OpenWindow(4, 4, 10, 40, 7, 2, 7, 2, 2);
    PutText("two");
    std::string level2 = Snapshot();
    OpenWindow(6, 6, 10, 40, 7, 3, 7, 3, 3);
    CloseWindow();
    EXPECT_EQ(Snapshot(), level2);
    CloseWindow();
    EXPECT_EQ(Snapshot(), level1);
    CloseWindow();
    EXPECT_EQ(Snapshot(), level0);
}

TEST_F(WindowsTest, FrameStylesAndTextWindows) {
    OpenWindow(3, 5, 5, 25, 7, 0, 7, 0, 1);
    EXPECT_EQ(TextWindow.Left, 6);
    // Column 5 and width 25 put the right frame in column 29, so the text ends at 28; the rows run
    // likewise from 4 to 6.
    EXPECT_EQ(TextWindow.Right, 28);
    EXPECT_EQ(TextWindow.Top, 4);
    EXPECT_EQ(TextWindow.Bottom, 6);
    EXPECT_EQ(ScreenText(3, 5, 3), "\xDA\xC4\xC4");
    EXPECT_EQ(ScreenText(7, 29, 1), "\xD9");
    // Style 0 has no frame, so the text takes the whole box: columns 10 to 19, rows 10 to 13.
    OpenWindow(10, 10, 4, 10, 7, 0, 7, 0, 0);
    EXPECT_EQ(TextWindow.Left, 10);
    EXPECT_EQ(TextWindow.Right, 19);
    EXPECT_EQ(TextWindow.Top, 10);
    EXPECT_EQ(TextWindow.Bottom, 13);
}

TEST_F(WindowsTest, TitleIsCentredInTheFrameColours) {
    OpenWindow(5, 27, 6, 27, 7, 0, 14, 1, 2);
    SetWindowTitle("0123456789");
    // (27 - 10) / 2 is 8, and 27 + 8 gives column 35; column 34 still holds the frame.
    EXPECT_EQ(ScreenText(5, 35, 10), "0123456789");
    EXPECT_EQ(ScreenAttr(5, 35), 0x1E);
    EXPECT_EQ(ScreenText(5, 34, 1), "\xCD");
}

TEST_F(WindowsTest, FrameOfHeightOrWidthOneDrawsNothing) {
    std::string before = Snapshot();
    DrawFrame(3, 3, 1, 10, 7, 7, 2);
    DrawFrame(3, 3, 10, 1, 7, 7, 2);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(WindowsTest, ThirtyFirstWindowIsRefused) {
    // i % 20 keeps the top row at 20 or less, so a box of 5 rows stays on the 25-row screen
    // however many windows are opened.
    for (int i = 0; i < MaxWindows; ++i)
        OpenWindow(1 + i % 20, 1, 5, 20, 7, 0, 7, 0, 1);
    TextWindowRect top = TextWindow;
    OpenWindow(10, 40, 5, 20, 7, 0, 7, 0, 1);
    EXPECT_EQ(OpenWindowCount(), MaxWindows);
    EXPECT_EQ(ScreenText(top.Top, top.Left, 17), "Too many Windows!");
    EXPECT_EQ(ErrorBeepStarts(), 4);
    EXPECT_EQ(TextWindow.Left, top.Left);
}

TEST_F(WindowsTest, SaveAreaThatDoesNotFitIsRefused) {
    // 5 by 20 cells of two bytes need 200; exactly 200 free is refused, 201 is enough.
    ScriptFreeMemory = 5 * 20 * 2; // not smaller than the save area
    OpenWindow(10, 40, 5, 20, 7, 0, 7, 0, 1);
    EXPECT_EQ(OpenWindowCount(), 0);
    EXPECT_EQ(ScreenText(1, 1, 22), "Not enough Heap space!");
    EXPECT_EQ(ErrorBeepStarts(), 4);
    ScriptFreeMemory = 5 * 20 * 2 + 1;
    OpenWindow(10, 40, 5, 20, 7, 0, 7, 0, 1);
    EXPECT_EQ(OpenWindowCount(), 1);
}

TEST_F(WindowsTest, ClosingWithNoWindowOpenIsRefused) {
    CloseWindow();
    EXPECT_EQ(ScreenText(1, 1, 20), "No Window To Remove!");
    EXPECT_EQ(ErrorBeepStarts(), 4);
}
