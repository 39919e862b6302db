// The video layer over the host's cell array.
#include "screen/video.h"

#include <algorithm>
#include <cstring>

// Two ways of writing share one cell array. The direct functions take absolute positions, keep to
// the screen's bounds and leave the cursor alone. The console functions work from the cursor,
// TextWindow and TextAttr, and their text goes through ConsoleWrite, which wraps and scrolls.
// CursorCol and CursorRow are absolute; MoveCursor, CursorX and CursorY convert to and from
// positions counted from the window's corner. Console output and key reads first check for a
// pending break.
TextWindowRect TextWindow = {1, 1, ScreenCols, ScreenRows};
uint8_t TextAttr = 7;

namespace {
// Clips a rectangle to the screen; false when nothing of it is left. Inline, as it
// runs for every write of the prompt line and the panels, several times a key.
inline bool Clip(int& row, int& col, int& height, int& width) {
    // The part off the top or left comes off the size before the start moves to 1: col -2 with
    // width 10 becomes col 1 with width 7.
    if (row < 1) height -= 1 - row, row = 1;
    if (col < 1) width -= 1 - col, col = 1;
    height = std::min(height, ScreenRows - row + 1);
    width = std::min(width, ScreenCols - col + 1);
    return height > 0 && width > 0;
}

ScreenCell& Cell(int row, int col) {
    return VideoRam[row - 1][col - 1];
}

// Sets count cells to one value, four cells to a store: the prompt line and the
// panels are refilled several times for every key.
void FillCells(ScreenCell* cells, int count, ScreenCell value) {
    // The cell is reread as one 16-bit number, so ScreenCell must be exactly two bytes.
    uint16_t one;
    std::memcpy(&one, &value, sizeof one);
    const uint64_t four = uint64_t(one) * 0x0001000100010001u; // in memory: value 4 times
    for (; count >= 4; count -= 4, cells += 4)
        std::memcpy(cells, &four, sizeof four);
    for (int i = 0; i < count; ++i)
        cells[i] = value;
}

// The console's plain characters: everything but bell, backspace, line feed and return.
bool IsPlain(uint8_t c) {
    return c != 7 && c != 8 && c != 10 && c != 13;
}

// Scrolls the text window up one row; a blank row in the text attribute appears below.
void ScrollUp() {
    const TextWindowRect& w = TextWindow;
    int width = w.Right - w.Left + 1;
    // Top row first, so each row is read before the next copy overwrites it.
    for (int r = w.Top; r < w.Bottom; ++r)
        std::memcpy(&Cell(r, w.Left), &Cell(r + 1, w.Left), size_t(width) * sizeof(ScreenCell));
    FillBox(w.Bottom, w.Left, 1, width, TextAttr, ' ');
}

// Keeps the column; on the window's bottom row the text moves up and the cursor stays.
void LineFeed() {
    if (CursorRow < TextWindow.Bottom)
        ++CursorRow;
    else
        ScrollUp();
}

void ConsoleWrite(std::string_view text);

// Ctrl-Break ends the program at the next key read or console output, showing ^C and
// a line end; the program's closing steps do not run.
void CheckBreak() {
    if (!HostBreakPending()) return;
    // ConsoleWrite, not PutText: PutText calls CheckBreak and would recurse while the break is
    // still pending.
    ConsoleWrite("^C\r\n");
    HostExit(130, "^C");
}

// Control characters act one at a time, plain ones are stored in runs. The wrap happens as soon as
// the right column is filled, not at the next character, so writing the last cell of the bottom
// row scrolls the window at once.
void ConsoleWrite(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        uint8_t c = uint8_t(text[i]);
        switch (c) {
        case 7:
            StartTone(800);
            Pause(100);
            StopTone();
            break;
        case 8:
            // Moves without erasing, and stops at the window's left column.
            if (CursorCol > TextWindow.Left) --CursorCol;
            break;
        case 13: CursorCol = TextWindow.Left; break;
        case 10: LineFeed(); break;
        default: {
            // A run of plain characters as far as the window's right column at most,
            // and always the first one, wherever the cursor is.
            const size_t room = size_t(std::max(TextWindow.Right - CursorCol + 1, 1));
            // With the cursor at column 78 and Right at 80, five plain characters go out as a run
            // of three, a wrap and a run of two.
            const size_t limit = std::min(room, text.size() - i);
            const uint8_t attr = TextAttr;
            const char* chars = text.data() + i;
            ScreenCell* cells = &Cell(CursorRow, CursorCol);
            size_t run = 0;
            do
                cells[run] = {uint8_t(chars[run]), attr};
            while (++run < limit && IsPlain(uint8_t(chars[run])));
            i += run;
            CursorCol += int(run);
            if (CursorCol > TextWindow.Right) {
                CursorCol = TextWindow.Left;
                LineFeed();
            }
            // i already stands behind the run, so the increment below must be skipped.
            continue;
        }
        }
        ++i;
    }
}
} // namespace

void InitVideo() {
    HostStart();
    TextWindow = {1, 1, ScreenCols, ScreenRows};
}

void WriteText(int row, int col, int attr, std::string_view text) {
    int height = 1, width = int(text.size());
    // Keeps the requested column, as Clip may move col to 1: text starting at column -1 then skips
    // its first two characters.
    int first = col;
    if (!Clip(row, col, height, width)) return;
    const char* chars = text.data() + (col - first);
    ScreenCell* cells = &Cell(row, col);
    if (attr >= 0) {
        for (int i = 0; i < width; ++i)
            cells[i] = {uint8_t(chars[i]), uint8_t(attr)};
    } else {
        for (int i = 0; i < width; ++i)
            cells[i].Ch = uint8_t(chars[i]);
    }
}

void WriteCentred(int row, int left, int right, int attr, std::string_view text) {
    // Five characters between 1 and 80 start at (1 + 80 + 1 - 5) / 2 = 38; the odd blank falls on
    // the right.
    WriteText(row, (left + right + 1 - int(text.size())) / 2, attr, text);
}

void FillBox(int row, int col, int height, int width, int attr, uint8_t ch) {
    if (!Clip(row, col, height, width)) return;
    for (int r = row; r < row + height; ++r) {
        ScreenCell* cells = &Cell(r, col);
        if (attr >= 0) {
            FillCells(cells, width, {ch, uint8_t(attr)});
        } else {
            for (int c = 0; c < width; ++c)
                cells[c].Ch = ch;
        }
    }
}

void PaintBox(int row, int col, int height, int width, int attr) {
    if (attr < 0 || !Clip(row, col, height, width)) return;
    for (int r = row; r < row + height; ++r)
        for (int c = col; c < col + width; ++c)
            Cell(r, c).Attr = uint8_t(attr);
}

// Tests each cell instead of using Clip, so every cell keeps its place in the buffer when the box
// hangs off the screen. Places off the screen stay unwritten; RestoreBox skips the same ones if
// given the same box.
void SaveBox(int row, int col, int height, int width, ScreenCell* buffer) {
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            int rr = row + r, cc = col + c;
            if (rr >= 1 && rr <= ScreenRows && cc >= 1 && cc <= ScreenCols)
                buffer[r * width + c] = Cell(rr, cc);
        }
}

void RestoreBox(int row, int col, int height, int width, const ScreenCell* buffer) {
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            int rr = row + r, cc = col + c;
            if (rr >= 1 && rr <= ScreenRows && cc >= 1 && cc <= ScreenCols)
                Cell(rr, cc) = buffer[r * width + c];
        }
}

void HideCursor() {
    CursorVisible = false;
}
void ShowCursor() {
    CursorVisible = true;
}

// Takes the column first, unlike the row-first direct functions; positions off the screen give 0.
uint8_t AttrAt(int col, int row) {
    if (row < 1 || row > ScreenRows || col < 1 || col > ScreenCols) return 0;
    return Cell(row, col).Attr;
}

// A reversed rectangle or one leaving the screen is ignored, with window and cursor unchanged; an
// accepted one moves the cursor to its top-left corner.
void SetTextWindow(int left, int top, int right, int bottom) {
    if (left < 1 || left > right || right > ScreenCols || top < 1 || top > bottom ||
        bottom > ScreenRows)
        return;
    TextWindow = {left, top, right, bottom};
    CursorCol = left;
    CursorRow = top;
}

void ClearTextWindow() {
    const TextWindowRect& w = TextWindow;
    FillBox(w.Top, w.Left, w.Bottom - w.Top + 1, w.Right - w.Left + 1, TextAttr, ' ');
    CursorCol = w.Left;
    CursorRow = w.Top;
}

void ClearToLineEnd() {
    FillBox(CursorRow, CursorCol, 1, TextWindow.Right - CursorCol + 1, TextAttr, ' ');
}

void InsertTextLine() {
    const TextWindowRect& w = TextWindow;
    int width = w.Right - w.Left + 1;
    // Bottom row first: going down instead would copy the cursor's row into every row below it.
    for (int r = w.Bottom; r > CursorRow; --r)
        std::memcpy(&Cell(r, w.Left), &Cell(r - 1, w.Left), size_t(width) * sizeof(ScreenCell));
    FillBox(CursorRow, w.Left, 1, width, TextAttr, ' ');
}

void DeleteTextLine() {
    const TextWindowRect& w = TextWindow;
    int width = w.Right - w.Left + 1;
    for (int r = CursorRow; r < w.Bottom; ++r)
        std::memcpy(&Cell(r, w.Left), &Cell(r + 1, w.Left), size_t(width) * sizeof(ScreenCell));
    FillBox(w.Bottom, w.Left, 1, width, TextAttr, ' ');
}

void MoveCursor(int x, int y) {
    // In a window with Left 11, x 3 is screen column 13. A position outside the window leaves the
    // cursor where it was.
    int col = TextWindow.Left + x - 1, row = TextWindow.Top + y - 1;
    if (x < 1 || y < 1 || col > TextWindow.Right || row > TextWindow.Bottom) return;
    CursorCol = col;
    CursorRow = row;
}

int CursorX() {
    return CursorCol - TextWindow.Left + 1;
}
int CursorY() {
    return CursorRow - TextWindow.Top + 1;
}

void SetTextColour(int colour) {
    int fg = colour & 0x0F;
    // Keeps the background bits and sets the blink bit anew: colour 20 is colour 4 blinking.
    // SetTextBackground leaves that bit as it finds it.
    TextAttr = uint8_t((TextAttr & 0x70) | fg | (colour >= 16 ? 0x80 : 0));
}

void SetTextBackground(int colour) {
    TextAttr = uint8_t((TextAttr & 0x8F) | ((colour & 7) << 4));
}

void PutText(std::string_view text, int width) {
    CheckBreak();
    // The blanks go first, so width right-aligns: "42" in width 5 gets three blanks before it.
    // Longer text is not cut.
    if (width > int(text.size())) ConsoleWrite(std::string(size_t(width) - text.size(), ' '));
    ConsoleWrite(text);
}

void PutLine(std::string_view text) {
    PutText(text);
    // Text that exactly fills the row has already wrapped, so this line end leaves an empty row
    // after it.
    PutText("\r\n");
}

int GetKey() {
    CheckBreak();
    int key = HostReadKey();
    // A break can also arrive while HostReadKey waits; this check acts on it before the key is
    // returned.
    CheckBreak();
    return key;
}

void StartTone(int hz) {
    // At 18 Hz or less nothing is started, and a tone already sounding is not stopped.
    if (hz > 18) HostStartTone(hz);
}

void PresentScreen() {
    HostPresent();
}

void StopTone() {
    HostStopTone();
}

void Pause(int ms) {
    if (ms > 0) HostPause(ms);
}
