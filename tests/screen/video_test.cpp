// The video layer: direct cell operations and the text console.
#include "screen/video.h"

#include "platform/scripted_host.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {
// Checks the video layer by comparing the character and attribute cells in VideoRam with values
// worked out by hand. Before a test body runs, the screen gets a pattern in which neighbouring
// cells differ, and a copy is kept, so a stray write or a scroll by one row shows up. Direct cell
// calls and screen reads count from 1, row first; MoveCursor takes the column first and counts
// inside the text window; the arrays count from 0. The last test stands outside the fixture and
// sets the screen up itself.
class VideoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitVideo();
        // The letters move on by one per row and per column and include no blank, so cleared cells
        // stand out. The largest attribute is 24 * 3 + 79 = 151, which fits the byte.
        for (int r = 0; r < ScreenRows; ++r)
            for (int c = 0; c < ScreenCols; ++c)
                VideoRam[r][c] = {uint8_t('a' + (r + c) % 26), uint8_t(r * 3 + c)};
        std::memcpy(before_, VideoRam, sizeof before_);
        TextAttr = 7;
    }
    bool Unchanged() const { return std::memcmp(before_, VideoRam, sizeof before_) == 0; }
    ScreenCell before_[ScreenRows][ScreenCols];
};
} // namespace

TEST_F(VideoTest, EmptyShapesChangeNothing) {
    WriteText(3, 3, 7, "");
    FillBox(3, 3, 0, 5, 7, 'x');
    FillBox(3, 3, 5, 0, 7, 'x');
    PaintBox(3, 3, 0, 5, 7);
    PaintBox(3, 3, 5, 5, -1);
    ScreenCell buffer[1] = {{'q', 1}};
    SaveBox(3, 3, 0, 0, buffer);
    EXPECT_TRUE(Unchanged());
    EXPECT_EQ(buffer[0].Ch, 'q');
}

TEST_F(VideoTest, NegativeAttributeChangesCharactersOnly) {
    WriteText(2, 5, -1, "XY");
    FillBox(4, 1, 2, 2, -1, '#');
    EXPECT_EQ(ScreenText(2, 5, 2), "XY");
    EXPECT_EQ(ScreenAttr(2, 5), before_[1][4].Attr);
    EXPECT_EQ(ScreenText(5, 1, 2), "##");
    EXPECT_EQ(ScreenAttr(5, 2), before_[4][1].Attr);
}

TEST_F(VideoTest, CentredTextStartsWhereTheHalfFalls) {
    // (80 - 7) / 2 leaves 36 whole columns on the left, so the text starts in column 37; ten
    // characters leave 35 and start in 36.
    WriteCentred(25, 1, 80, 7, "W A I T");
    EXPECT_EQ(ScreenText(25, 37, 7), "W A I T");
    EXPECT_EQ(ScreenText(25, 36, 1), std::string(1, char(before_[24][35].Ch)));
    WriteCentred(24, 1, 80, 7, "0123456789");
    EXPECT_EQ(ScreenText(24, 36, 10), "0123456789");
}

TEST_F(VideoTest, SaveAndRestoreGiveBackEveryCell) {
    std::vector<ScreenCell> buffer(6 * 20);
    SaveBox(5, 10, 6, 20, buffer.data());
    FillBox(1, 1, 25, 80, 0x1F, ' ');
    RestoreBox(5, 10, 6, 20, buffer.data());
    for (int r = 5; r < 11; ++r)
        for (int c = 10; c < 30; ++c) {
            EXPECT_EQ(VideoRam[r - 1][c - 1].Ch, before_[r - 1][c - 1].Ch);
            EXPECT_EQ(VideoRam[r - 1][c - 1].Attr, before_[r - 1][c - 1].Attr);
        }
}

TEST_F(VideoTest, BottomRightCellScrollsOnlyTheWindow) {
    SetTextWindow(10, 5, 20, 8);
    std::string rowAbove = ScreenRow(4), rowBelow = ScreenRow(9);
    std::string secondRow = ScreenText(6, 10, 11);
    // Window column 11, row 4 is screen column 20, row 8: the last cell. Writing there wraps the
    // cursor and scrolls at once, which takes the Z up to row 7.
    MoveCursor(11, 4);
    PutText("Z");
    EXPECT_EQ(ScreenText(5, 10, 11), secondRow); // everything moved up one row
    EXPECT_EQ(ScreenText(7, 20, 1), "Z");
    EXPECT_EQ(ScreenText(8, 10, 11), std::string(11, ' '));
    EXPECT_EQ(CursorX(), 1);
    EXPECT_EQ(CursorY(), 4);
    EXPECT_EQ(ScreenRow(4), rowAbove);
    EXPECT_EQ(ScreenRow(9), rowBelow);
}

// Boxes of every width modulo four, whole and clipped at each edge: the cells inside
// the screen take the character and attribute, every other cell keeps its bytes.
TEST_F(VideoTest, FillBoxSetsExactlyTheClippedBox) {
    struct Box {
        int Row, Col, Height, Width;
    };
    // For {0, -2, 3, 6} rows 0 to 2 and columns -2 to 3 are asked for, which leaves rows 1 and 2,
    // columns 1 to 3; {-3, 40, 5, 11} leaves row 1 alone.
    const Box boxes[] = {{3, 5, 1, 1},   {3, 5, 2, 2},  {3, 5, 3, 3},   {3, 5, 1, 4},
                         {3, 5, 2, 5},   {3, 5, 1, 7},  {4, 1, 1, 80},  {1, 1, 25, 80},
                         {24, 75, 5, 9}, {0, -2, 3, 6}, {10, 78, 2, 9}, {-3, 40, 5, 11}};
    for (const Box& b : boxes) {
        // The pattern is put back for each box, otherwise cells filled by the box before would
        // fail the comparison with before_.
        SetUp();
        FillBox(b.Row, b.Col, b.Height, b.Width, 0x4E, '#');
        for (int r = 1; r <= ScreenRows; ++r)
            for (int c = 1; c <= ScreenCols; ++c) {
                bool inside =
                    r >= b.Row && r < b.Row + b.Height && c >= b.Col && c < b.Col + b.Width;
                ScreenCell want = inside ? ScreenCell{'#', 0x4E} : before_[r - 1][c - 1];
                ASSERT_EQ(VideoRam[r - 1][c - 1].Ch, want.Ch)
                    << "box " << b.Row << "," << b.Col << " " << b.Height << "x" << b.Width
                    << " cell " << r << "," << c;
                ASSERT_EQ(VideoRam[r - 1][c - 1].Attr, want.Attr)
                    << "box " << b.Row << "," << b.Col << " " << b.Height << "x" << b.Width
                    << " cell " << r << "," << c;
            }
    }
}

TEST_F(VideoTest, LongTextWrapsAtTheWindowEdgeAndScrolls) {
    SetTextWindow(10, 5, 14, 7);
    TextAttr = 0x1F;
    MoveCursor(4, 1);
    // The window is 5 wide and 3 high: ab ends row 1, cdefg fills row 2, hijkl fills row 3, and
    // the wrap after l scrolls.
    PutText("abcdefghijkl");
    EXPECT_EQ(ScreenText(5, 10, 5), "cdefg"); // the first row scrolled away
    EXPECT_EQ(ScreenText(6, 10, 5), "hijkl");
    EXPECT_EQ(ScreenText(7, 10, 5), "     ");
    EXPECT_EQ(ScreenAttr(6, 14), 0x1F);
    EXPECT_EQ(ScreenText(5, 9, 1), std::string(1, char(before_[4][8].Ch)));
    EXPECT_EQ(ScreenText(6, 15, 1), std::string(1, char(before_[5][14].Ch)));
    EXPECT_EQ(CursorX(), 1);
    EXPECT_EQ(CursorY(), 3);
    // A carriage return keeps the row, so Z overwrites x; a line feed keeps the column, so 1 lands
    // in column 2; 5 starts the next row, and the backspace lets 6 replace it.
    PutText("xy\rZ\n12345\b6");
    // The line feed and the wrap after "1234" each scrolled the window once.
    EXPECT_EQ(ScreenText(5, 10, 5), "Zy   ");
    EXPECT_EQ(ScreenText(6, 10, 5), " 1234");
    EXPECT_EQ(ScreenText(7, 10, 5), "6    ");
    EXPECT_EQ(CursorX(), 2);
    EXPECT_EQ(CursorY(), 3);
}

TEST_F(VideoTest, CursorStaysInsideTheWindow) {
    SetTextWindow(10, 5, 20, 8);
    MoveCursor(3, 2);
    // This move and the next two name places outside the 11 by 4 window. They are ignored whole,
    // not clamped, so column 3, row 2 stays.
    MoveCursor(12, 1);
    MoveCursor(1, 5);
    MoveCursor(0, 1);
    EXPECT_EQ(CursorX(), 3);
    EXPECT_EQ(CursorY(), 2);
    EXPECT_EQ(CursorCol, 12);
    EXPECT_EQ(CursorRow, 6);
}

TEST_F(VideoTest, ConsoleControlCharacters) {
    SetTextWindow(1, 1, 80, 25);
    MoveCursor(1, 1);
    PutText("abc\bX\rY");
    EXPECT_EQ(ScreenText(1, 1, 3), "YbX");
    PutText("\b\b");
    EXPECT_EQ(CursorX(), 1); // never past the window's left column
    int bells = ScriptBells;
    PutText("\a");
    EXPECT_EQ(ScriptBells, bells + 1);
    EXPECT_EQ(CursorX(), 1);
}

TEST_F(VideoTest, PutTextRightAlignsInAWiderField) {
    MoveCursor(1, 1);
    PutText("42", 5);
    EXPECT_EQ(ScreenText(1, 1, 5), "   42");
    PutText("123456", 3); // never cut
    EXPECT_EQ(ScreenText(1, 6, 6), "123456");
}

TEST_F(VideoTest, TextColours) {
    TextAttr = 0;
    SetTextBackground(1);
    SetTextColour(7);
    EXPECT_EQ(TextAttr, 23);
    // 20 is 16 + 4: the 4 replaces the low colour bits and the 16 turns into bit 7, giving 128 +
    // 16 + 4 = 148 with the background kept.
    SetTextColour(20);
    EXPECT_EQ(TextAttr, 148);
}

TEST_F(VideoTest, InsertAndDeleteLinesStayInTheWindow) {
    SetTextWindow(5, 3, 10, 6);
    std::string r3 = ScreenText(3, 5, 6), r4 = ScreenText(4, 5, 6), r5 = ScreenText(5, 5, 6);
    MoveCursor(1, 2);
    // Old rows 4 and 5 move down one and old row 6 falls off the bottom of the window, so the
    // later delete brings up a blank there, not the lost row.
    InsertTextLine();
    EXPECT_EQ(ScreenText(3, 5, 6), r3);
    EXPECT_EQ(ScreenText(4, 5, 6), "      ");
    EXPECT_EQ(ScreenText(5, 5, 6), r4);
    EXPECT_EQ(ScreenText(6, 5, 6), r5);
    DeleteTextLine();
    EXPECT_EQ(ScreenText(4, 5, 6), r4);
    EXPECT_EQ(ScreenText(6, 5, 6), "      ");
}

TEST(ConsoleBreak, CtrlBreakShowsCaretCAndEnds) {
    InitVideo();
    SetTextWindow(1, 1, 80, 25);
    ScriptKeys("{Break}");
    try {
        GetKey();
        // FAIL leaves the test at once, so the checks after the catch run only when ProgramExit
        // was thrown.
        FAIL() << "the program went on";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.Code, 130);
    }
    EXPECT_EQ(ScreenText(1, 1, 2), "^C");
    EXPECT_EQ(CursorY(), 2);
}
