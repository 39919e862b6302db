// The window stack: pop-up windows that save what they cover and give it back.
//
// Entry 0 is the whole screen and never leaves. Each OpenWindow that succeeds pushes
// one entry with the cells it covers; CloseWindow puts them back and returns the
// console to the window below, with that window's colours and cursor.
#pragma once

#include <cstdint>
#include <string_view>

constexpr int MaxWindows = 30;

void InitWindows(int foreground, int background);
void OpenWindow(int top, int left, int height, int width, int textForeground, int textBackground,
                int frameForeground, int frameBackground, int style);
// OpenWindow with text and frame both in one window colour class, as nearly every
// window of qmx has them.
void OpenClassWindow(int top, int left, int height, int width, int colourClass, int style);
void CloseWindow();
void DrawFrame(int top, int left, int height, int width, uint8_t textAttr, uint8_t frameAttr,
               int style);
void SetWindowTitle(std::string_view title);
// The number of pop-up windows open (0 when only the whole screen is).
int OpenWindowCount();
