// The converter's screen: text at given places on the terminal, written as ANSI sequences.
//
// No key is read, the terminal stays in its normal mode and no alternate screen is
// used, so what the program wrote is still on the terminal after it ends. The 25 x 80
// characters written are kept as the screen of record, which tests read. Output that is
// not a terminal gets the lines of that screen as plain text instead, each once it ends.
#pragma once

#include <string>
#include <string_view>

// Clears the screen and puts the cursor at column 1, row 1.
void ConsoleClear();
// Columns and rows count from 1, as on the PC screen.
void ConsoleGotoXY(int col, int row);
// Writes text at the cursor and moves the cursor behind it.
void ConsoleWrite(std::string_view text);
int ConsoleX();
int ConsoleY();
// Moves the cursor to the start of the next line, so that whatever follows on the
// terminal (the shell's prompt, an error report) comes below the program's lines.
void ConsoleEndLine();
// Sends what was written; output is buffered until then or until the buffer fills.
void ConsoleFlush();

// The characters of row (1-based) from column col, count wide, as written so far.
std::string ConsoleText(int row, int col, int count);

// Test hook: while set, the bytes go to this string instead of standard output.
extern std::string* ConsoleCapture;
