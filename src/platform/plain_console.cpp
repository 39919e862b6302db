// The converter's screen on a plain terminal: buffered ANSI output and a copy of the text.
#include "platform/plain_console.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <unistd.h>

std::string* ConsoleCapture = nullptr;

namespace {
constexpr int Rows = 25;
constexpr int Cols = 80;
// A full progress counter per record would be one system call each; a few
// kilobytes at a time still shows it move.
constexpr size_t FlushSize = 4096;

char Screen[Rows][Cols];
bool ScreenCleared = false;
// Rows changed since they were last written out as lines of plain text.
bool RowChanged[Rows];
int Col = 1;
int Row = 1;
std::string Pending;

// Output that is not a terminal (a pipe, a file) gets the screen's lines as plain text
// when a line ends, without the escape sequences that place them.
bool PlainText() {
    static const bool plain = !isatty(STDOUT_FILENO);
    return plain && ConsoleCapture == nullptr;
}

void Emit(std::string_view bytes) {
    if (PlainText()) return;
    if (ConsoleCapture) {
        ConsoleCapture->append(bytes);
        return;
    }
    Pending.append(bytes);
    if (Pending.size() >= FlushSize) ConsoleFlush();
}

void ClearCopy() {
    for (auto& row : Screen)
        for (char& c : row)
            c = ' ';
    ScreenCleared = true;
}

void WriteChangedRows() {
    for (int row = 0; row < Rows; ++row) {
        if (!RowChanged[row]) continue;
        RowChanged[row] = false;
        std::string line(Screen[row], Cols);
        line.erase(line.find_last_not_of(' ') + 1);
        if (line.empty()) continue;
        Pending += line;
        Pending += '\n';
    }
}
} // namespace

void ConsoleClear() {
    ClearCopy();
    Col = 1;
    Row = 1;
    Emit("\x1b[H\x1b[2J");
}

void ConsoleGotoXY(int col, int row) {
    Col = col < 1 ? 1 : col > Cols ? Cols : col;
    Row = row < 1 ? 1 : row > Rows ? Rows : row;
    char seq[24];
    std::snprintf(seq, sizeof seq, "\x1b[%d;%dH", Row, Col);
    Emit(seq);
}

void ConsoleWrite(std::string_view text) {
    if (!ScreenCleared) ClearCopy();
    // The terminal wraps at the right edge; the copy follows it without scrolling.
    for (char c : text) {
        if (Col > Cols) {
            Col = 1;
            if (Row < Rows) ++Row;
        }
        Screen[Row - 1][Col - 1] = c;
        RowChanged[Row - 1] = true;
        ++Col;
    }
    Emit(text);
}

int ConsoleX() {
    return Col;
}
int ConsoleY() {
    return Row;
}

void ConsoleEndLine() {
    if (PlainText()) WriteChangedRows();
    Col = 1;
    if (Row < Rows) ++Row;
    Emit("\r\n");
}

void ConsoleFlush() {
    size_t done = 0;
    while (done < Pending.size()) {
        ssize_t n = ::write(STDOUT_FILENO, Pending.data() + done, Pending.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; // nobody is reading the screen: nothing more to do for it
        done += size_t(n);
    }
    Pending.clear();
}

std::string ConsoleText(int row, int col, int count) {
    if (!ScreenCleared) ClearCopy();
    std::string text;
    for (int c = col; c < col + count && c <= Cols; ++c)
        text += Screen[row - 1][c - 1];
    return text;
}
