// The video layer: direct cell access, the text console, keyboard and speaker.
//
// Direct operations write cells at absolute 1-based positions and ignore the text
// window and the cursor. The console writes at its cursor inside the current text
// window, in the current text attribute, wrapping and scrolling inside the window;
// its cursor is the hardware cursor.
#pragma once

#include "platform/host.h"
#include "platform/pc_keys.h" // the codes GetKey returns

#include <cstdint>
#include <string>
#include <string_view>

void InitVideo();

// Direct cell access. A negative attribute leaves attribute bytes as they are.
void WriteText(int row, int col, int attr, std::string_view text);
void WriteCentred(int row, int left, int right, int attr, std::string_view text);
void FillBox(int row, int col, int height, int width, int attr, uint8_t ch);
void PaintBox(int row, int col, int height, int width, int attr);
// Box buffers hold height x width cells, row after row.
void SaveBox(int row, int col, int height, int width, ScreenCell* buffer);
void RestoreBox(int row, int col, int height, int width, const ScreenCell* buffer);
void HideCursor();
void ShowCursor();
// Shows the screen as it stands now; otherwise it is shown when the program waits for a key.
void PresentScreen();
uint8_t AttrAt(int col, int row);

// The text console; cursor positions are relative to the text window.
struct TextWindowRect {
    int Left, Top, Right, Bottom; // absolute
};
extern TextWindowRect TextWindow;
extern uint8_t TextAttr; // the current text attribute

void SetTextWindow(int left, int top, int right, int bottom);
void ClearTextWindow();
void ClearToLineEnd();
void InsertTextLine();
void DeleteTextLine();
void MoveCursor(int x, int y);
int CursorX();
int CursorY();
void SetTextColour(int colour);
void SetTextBackground(int colour);
void PutText(std::string_view text, int width = 0);
void PutLine(std::string_view text);

// Keyboard and speaker.
int GetKey();
// Inline: the reports ask after every record they visit, millions of times a report.
inline bool KeyWaiting() {
    return HostKeyWaiting();
}
// The key with a-z folded to A-Z; every other code stays as it is, whatever the locale.
inline int FoldedKey(int key) {
    return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
}
void StartTone(int hz);
void StopTone();
void Pause(int ms);
