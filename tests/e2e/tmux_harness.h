// The tmux end-to-end harness: a built program run in a private tmux server's 80 x 25 pane.
//
// Each TmuxSession starts its own server (a socket in its own temporary directory), so
// tests never share or disturb a tmux the user runs. The program runs under a small
// shell wrapper that records the terminal modes before and after it and its exit code;
// the pane stays alive after the program ends, so its last screen and the terminal's
// modes (cursor, alternate screen) can still be read.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

using namespace std::chrono_literals;

// One character cell as the terminal shows it: the glyph as UTF-8 and its rendition.
// Colours are ANSI numbers (0..255), -1 for the terminal's default colour.
struct TerminalCell {
    std::string Glyph;
    int Fg = -1;
    int Bg = -1;
    bool Bold = false;
    bool Blink = false;
    bool Reverse = false;
};

// A new empty directory under the system's temporary directory, removed with its
// contents when the object goes.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string Path;
};

class TmuxSession {
  public:
    static constexpr int Rows = 25;
    static constexpr int Cols = 80;

    // Starts program (with arguments) in workDir with LANG=C.UTF-8 and the TERM tmux gives,
    // in a pane of 80 columns and rows rows.
    TmuxSession(const std::vector<std::string>& program, const std::string& workDir,
                int rows = Rows);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Types keys in the scripted host's notation: plain characters stand for themselves,
    // {F1}..{F10}, {Up}, {Down}, {Left}, {Right}, {Home}, {End}, {PgUp}, {PgDn}, {Ins},
    // {Del}, {Enter}, {KPEnter} (the keypad's), {Esc}, {Tab}, {Bksp}, {Break} (Ctrl-C) and
    // {Ctrl-X} for the others.
    void SendKeys(const std::string& notation);
    // Types bytes as they are, as a terminal sends a key's escape sequence.
    void SendBytes(const std::string& bytes);

    // Polls the screen until a row contains text; false when timeout passes first.
    bool WaitForText(const std::string& text, std::chrono::milliseconds timeout = 10s);
    // The pane's rows (25 unless the session was started with another height) as UTF-8
    // text, each its full 80 cells wide.
    std::vector<std::string> Capture();
    // The pane's cells with their colours and attributes.
    std::vector<std::vector<TerminalCell>> CaptureCells();
    // The screen as one text, for failure messages.
    std::string Screen();

    // Waits for the program to end and returns its exit code; -1 when timeout passes.
    int WaitForExit(std::chrono::milliseconds timeout = 10s);
    // The terminal modes (stty -g) just before the program started and just after it ended.
    std::string TtyModesBefore();
    std::string TtyModesAfter();

    // Resizes the pane's window, as a user dragging the terminal's edge does.
    void Resize(int cols, int rows);
    // The process id of the program (the wrapper shell's child); -1 when it has ended.
    int ProgramPid();

    // A tmux format evaluated for the pane, such as "#{cursor_x}" or "#{alternate_on}".
    std::string PaneFormat(const std::string& format);

  private:
    std::string Tmux(const std::vector<std::string>& args, bool check = true);

    std::string StateDir;
    std::string Socket;
    int Height;
};

// Polls condition until it holds; false when timeout passes first.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s);

// The bytes of a file; empty when it cannot be read.
std::vector<unsigned char> ReadFileBytes(const std::string& path);
bool FileExistsAt(const std::string& path);
// How many names a directory holds, "." and ".." left out.
int EntriesIn(const std::string& dir);

// The UTF-8 text of cells [col, col + count) of a captured row (0-based column).
std::string RowCells(const std::string& row, int col, int count);
