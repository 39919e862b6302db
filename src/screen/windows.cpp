// The window stack over the video layer.
#include "screen/windows.h"

#include "screen/prompt.h"
#include "screen/video.h"

#include <memory>
#include <new>

namespace {
// Keeps a stack of overlapping text windows, each holding a copy of the screen cells it covers.
// Opening one notes the cursor of the window below, copies the cells, draws the frame and confines
// the console to the inside; closing puts all of that back, for the topmost window only. Entry 0
// stands for the whole screen, is filled by InitWindows before any window opens, and can't be
// closed.
struct WindowRec {
    uint8_t Top, Left, Height, Width;
    uint8_t TextAttr;
    uint8_t FrameStyle;
    uint8_t SavedColumn, SavedRow;
};

// Top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
constexpr uint8_t FrameChars[10][8] = {
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
    {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9},
    {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC},
    {0xD5, 0xCD, 0xB8, 0xB3, 0xB3, 0xD4, 0xCD, 0xBE},
    {0xDE, 0xDF, 0xDD, 0xDE, 0xDD, 0xDE, 0xDC, 0xDD},
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},
    {0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A},
    {0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0},
    {0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1},
    {0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2},
};

// Top is the index of the current window and also the number open above the base. The extra
// element is for the base entry, whose save area stays empty.
struct WindowStackState {
    WindowRec Entries[MaxWindows + 1];
    std::unique_ptr<ScreenCell[]> SaveAreas[MaxWindows + 1];
    int Top = 0;
};
WindowStackState WindowStack;

// A framed window loses one cell on each side: top 18, left 10, height 5, width 25 leaves columns
// 11 to 33 and rows 19 to 21. Style 0 uses the full box.
void SetConsoleWindow(const WindowRec& w) {
    if (w.FrameStyle == 0)
        SetTextWindow(w.Left, w.Top, w.Left + w.Width - 1, w.Top + w.Height - 1);
    else
        SetTextWindow(w.Left + 1, w.Top + 1, w.Left + w.Width - 2, w.Top + w.Height - 2);
}
} // namespace

void InitWindows(int foreground, int background) {
    SetColours(foreground, background);
    WindowRec& base = WindowStack.Entries[0];
    // The base attribute is read back from a screen cell rather than built from the arguments;
    // CloseWindow returns to it after the last window.
    base = {1,
            1,
            ScreenRows,
            ScreenCols,
            AttrAt(CursorCol, CursorRow),
            0,
            uint8_t(CursorX()),
            uint8_t(CursorY())};
    WindowStack.Top = 0;
    FillBox(1, 1, ScreenRows, ScreenCols, base.TextAttr, ' ');
}

void OpenWindow(int top, int left, int height, int width, int textForeground, int textBackground,
                int frameForeground, int frameBackground, int style) {
    if (WindowStack.Top >= MaxWindows) {
        PutLine("Too many Windows!");
        ErrorBeep(4);
        return;
    }
    size_t cells = size_t(height) * size_t(width);
    // The buffer stays local until the window is certain to open, so a refusal leaves the stack as
    // it was. Too little memory and a failed nothrow allocation both end as a null pointer.
    std::unique_ptr<ScreenCell[]> save;
    if (cells * sizeof(ScreenCell) < HostFreeMemory())
        save.reset(new (std::nothrow) ScreenCell[cells == 0 ? 1 : cells]);
    if (!save) {
        PutLine("Not enough Heap space!");
        ErrorBeep(4);
        return;
    }
    WindowRec& below = WindowStack.Entries[WindowStack.Top];
    // Cursor positions are relative to the text window, so they must be read before
    // SetConsoleWindow switches to the new one.
    below.SavedColumn = uint8_t(CursorX());
    below.SavedRow = uint8_t(CursorY());

    int n = ++WindowStack.Top;
    uint8_t textAttr = uint8_t(textBackground * 16 + textForeground);
    uint8_t frameAttr = uint8_t(frameBackground * 16 + frameForeground);
    WindowStack.Entries[n] = {uint8_t(top),
                              uint8_t(left),
                              uint8_t(height),
                              uint8_t(width),
                              textAttr,
                              uint8_t(style),
                              0,
                              0};
    // Must come before DrawFrame, or the copy would hold the new frame instead of what lies under
    // it.
    SaveBox(top, left, height, width, save.get());
    WindowStack.SaveAreas[n] = std::move(save);
    DrawFrame(top, left, height, width, textAttr, frameAttr, style);
    SetConsoleWindow(WindowStack.Entries[n]);
    SetColours(textForeground, textBackground);
    ClearTextWindow();
}

void OpenClassWindow(int top, int left, int height, int width, int colourClass, int style) {
    const int foreground = ClassForeground(colourClass), background = ClassBackground(colourClass);
    OpenWindow(top, left, height, width, foreground, background, foreground, background, style);
}

void CloseWindow() {
    if (WindowStack.Top == 0) {
        PutLine("No Window To Remove!");
        ErrorBeep(4);
        return;
    }
    int n = WindowStack.Top;
    // The reference stays valid after Top drops, as entries are overwritten only by a later open.
    const WindowRec& w = WindowStack.Entries[n];
    RestoreBox(w.Top, w.Left, w.Height, w.Width, WindowStack.SaveAreas[n].get());
    WindowStack.SaveAreas[n].reset();
    const WindowRec& below = WindowStack.Entries[--WindowStack.Top];
    // Splits the attribute byte again: 30 gives foreground 14 and background 1.
    SetColours(below.TextAttr % 16, below.TextAttr / 16);
    SetConsoleWindow(below);
    // Comes after SetConsoleWindow because the saved position counts from the lower window's own
    // corner.
    MoveCursor(below.SavedColumn, below.SavedRow);
}

void DrawFrame(int top, int left, int height, int width, uint8_t textAttr, uint8_t frameAttr,
               int style) {
    if (height < 2 || width < 2) return;
    // The style indexes the table directly, so it must be 0 to 9.
    const uint8_t* f = FrameChars[style];
    int right = left + width - 1, bottom = top + height - 1;
    WriteText(top, left, frameAttr, std::string(1, char(f[0])));
    FillBox(top, left + 1, 1, width - 2, frameAttr, f[1]);
    WriteText(top, right, frameAttr, std::string(1, char(f[2])));
    FillBox(top + 1, left, height - 2, 1, frameAttr, f[3]);
    FillBox(top + 1, right, height - 2, 1, frameAttr, f[4]);
    WriteText(bottom, left, frameAttr, std::string(1, char(f[5])));
    FillBox(bottom, left + 1, 1, width - 2, frameAttr, f[6]);
    WriteText(bottom, right, frameAttr, std::string(1, char(f[7])));
    FillBox(top + 1, left + 1, height - 2, width - 2, textAttr, ' ');
}

void SetWindowTitle(std::string_view title) {
    const WindowRec& w = WindowStack.Entries[WindowStack.Top];
    // The title goes over the top border; attribute -1 keeps the frame's colours.
    WriteCentred(w.Top, w.Left, w.Left + w.Width - 1, -1, title);
}

int OpenWindowCount() {
    return WindowStack.Top;
}
