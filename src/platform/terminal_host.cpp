// The terminal host: qmx's screen, keyboard, speaker, clock and memory on a Linux terminal.
//
// The only file that includes curses. Sections, in order: state; giving the terminal
// back (exit, signals, std::terminate); colours and glyphs; presenting VideoRam;
// reading keys; the remaining host calls.
//
// Invariant: while CursesActive is set the terminal is in qmx's mode (raw, no echo, the
// full-screen mode of curses), and every way out of the process gives it back first:
// HostExit, exit(), std::terminate, the end signals (noticed by the key wait and the
// pause, which then call HostExit) and the crash signals (restored from the handler).
#define NCURSES_WIDECHAR 1
#include "platform/host.h"

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/key_map.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <curses.h>
#include <deque>
#include <exception>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>
#include <vector>
#include <wchar.h>

ScreenCell VideoRam[ScreenRows][ScreenCols];
int CursorRow = 1;
int CursorCol = 1;
bool CursorVisible = true;

namespace {
// How long the rest of an escape sequence may take to arrive before a lone Esc is a key;
// ESCDELAY sets it, as for other curses programs (a slow link needs more).
int EscDelayMs = 25;
constexpr char SizeNotice[] =
    "qmx needs at least 80 x 24 cells: enlarge the terminal, or press Ctrl-C to leave";
// The exit code of a terminal qmx cannot use (TERM unset, unknown or dumb).
constexpr int TerminalExitCode = 78;

volatile sig_atomic_t CursesActive = 0;
volatile sig_atomic_t EndSignal = 0; // SIGHUP, SIGTERM ... waiting to end the program
volatile sig_atomic_t Resized = 0;

// What the crash handler writes and restores without calling curses.
struct termios SavedTermios;
bool HaveSavedTermios = false;
char CrashReset[128];
size_t CrashResetLength = 0;

bool TooSmall = false;
bool Sounding = false;
bool BreakPending = false;

// ---- Giving the terminal back ----

void RestoreTerminal() {
    if (!CursesActive) return;
    CursesActive = 0;
    endwin();
    std::fflush(stdout);
}

void EndSignalHandler(int sig) {
    EndSignal = sig;
}
void ResizeHandler(int) {
    Resized = 1;
}

// Only async-signal-safe calls here: the crash may have happened inside curses itself.
void CrashHandler(int sig) {
    if (CursesActive) {
        CursesActive = 0;
        if (write(STDOUT_FILENO, CrashReset, CrashResetLength) < 0) {
        }
        if (HaveSavedTermios) tcsetattr(STDIN_FILENO, TCSANOW, &SavedTermios);
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

std::terminate_handler PreviousTerminate = nullptr;

void TerminateHandler() {
    RestoreTerminal();
    if (PreviousTerminate) PreviousTerminate();
    std::abort();
}

void RestoreAtExit() {
    RestoreTerminal();
}

constexpr int EndSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Installed before curses starts, so that curses keeps its own handlers off them.
// No SA_RESTART: a signal must cut the key wait short.
void InstallSignalHandlers() {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = EndSignalHandler;
    for (int sig : EndSignals)
        sigaction(sig, &sa, nullptr);
    sa.sa_handler = ResizeHandler;
    sigaction(SIGWINCH, &sa, nullptr);
    sa.sa_handler = CrashHandler;
    sa.sa_flags = SA_RESETHAND;
    for (int sig : CrashSignals)
        sigaction(sig, &sa, nullptr);
}

void AppendCapability(const char* name) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return;
    size_t n = std::strlen(s);
    if (CrashResetLength + n > sizeof CrashReset) return;
    std::memcpy(CrashReset + CrashResetLength, s, n);
    CrashResetLength += n;
}

// Ends the program when an end signal has arrived; the key wait and the pause call it.
void TakeEndSignal() {
    if (EndSignal) HostExit(128 + EndSignal);
}

// ---- Colours and glyphs ----

// PC colour numbers to ANSI ones: the PC counts blue-green-red, ANSI red-green-blue.
constexpr short PcToAnsi[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                               COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Curses attributes and colour pair for each PC attribute byte.
attr_t CellAttrs[256];
short CellPairs[256];
// The wide character shown for each code page 437 byte.
wchar_t Glyphs[256];

// Pairs are numbered so that light grey on black, the PC's normal colours, is pair 0:
// a terminal with 64 pairs (8 colours) has only pairs 1..63 to define. Pair 0 is then
// declared grey on black, so curses writes those colours out like any other pair
// rather than leaving the terminal's own default colours on the screen.
short PairNumber(int ansiFg, int ansiBg, int fgCount) {
    return short(ansiBg * fgCount + (ansiFg ^ 7));
}

void SetUpColours() {
    enum { Mono, Eight, Sixteen } mode = Mono;
    if (has_colors() && start_color() != ERR) {
        if (COLORS >= 16 && COLOR_PAIRS >= 128)
            mode = Sixteen;
        else if (COLORS >= 8 && COLOR_PAIRS >= 64)
            mode = Eight;
    }
    int fgCount = mode == Sixteen ? 16 : 8;
    if (mode != Mono) {
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < fgCount; ++fg) {
                short pair = PairNumber(fg, bg, fgCount);
                if (pair != 0) init_pair(pair, short(fg), short(bg));
            }
    }
    for (int attr = 0; attr < 256; ++attr) {
        int fg = attr & 0x0F, bg = (attr >> 4) & 7;
        attr_t a = (attr & 0x80) ? A_BLINK : A_NORMAL;
        short pair = 0;
        if (mode == Sixteen) {
            pair = PairNumber(PcToAnsi[fg & 7] + (fg & 8), PcToAnsi[bg], 16);
        } else if (mode == Eight) {
            pair = PairNumber(PcToAnsi[fg & 7], PcToAnsi[bg], 8);
            if (fg & 8) a |= A_BOLD;
        } else {
            if (bg != 0) a |= A_REVERSE;
            if (fg & 8) a |= A_BOLD;
        }
        CellAttrs[attr] = a;
        CellPairs[attr] = pair;
    }
}

// Under a UTF-8 locale each byte shows as its code page 437 glyph; elsewhere, or where
// the locale does not give a glyph exactly one column, as its ASCII stand-in.
void SetUpGlyphs(bool utf8) {
    for (int code = 0; code < 256; ++code) {
        wchar_t glyph = wchar_t(Cp437ToUnicode(uint8_t(code)));
        if (!utf8 || wcwidth(glyph) != 1) glyph = wchar_t(Cp437ToAscii(uint8_t(code)));
        Glyphs[code] = glyph;
    }
}

// ---- Presenting VideoRam ----

// What the terminal was last given, so that only changed rows are handed to curses.
ScreenCell Shown[ScreenRows][ScreenCols];
bool ShownValid = false;
int ShownCursorVisible = -1;

void CheckSize() {
    TooSmall = LINES < ScreenRows - 1 || COLS < ScreenCols;
}

// A terminal of 24 rows shows 24 of the 25: the row left out is the lowest above the
// prompt line that holds no text (blanks and the upright lines of frames only) and not
// the cursor, such as the main screen's empty row 24. Where every row holds text, the
// bottom row of the frame (24) goes, or the top one (1) when the cursor is on row 24.
int OmittedRow = -1; // the row of VideoRam not shown, from 0; -1 when all are

bool HoldsNoText(int row) {
    for (const ScreenCell& cell : VideoRam[row])
        if (cell.Ch != ' ' && cell.Ch != 0 && cell.Ch != 255 && cell.Ch != 179 && cell.Ch != 186)
            return false;
    return true;
}

int RowToLeaveOut() {
    if (LINES >= ScreenRows) return -1;
    int cursor = CursorVisible ? CursorRow - 1 : -1;
    for (int row = ScreenRows - 2; row >= 0; --row)
        if (row != cursor && HoldsNoText(row)) return row;
    return cursor == ScreenRows - 2 ? 0 : ScreenRows - 2;
}

// The terminal row on which a row of VideoRam shows.
int TerminalRow(int row) {
    return OmittedRow >= 0 && row > OmittedRow ? row - 1 : row;
}

void DrawRow(int row) {
    cchar_t cells[ScreenCols];
    for (int col = 0; col < ScreenCols; ++col) {
        const ScreenCell& cell = VideoRam[row][col];
        wchar_t text[2] = {Glyphs[cell.Ch], L'\0'};
        setcchar(&cells[col], text, CellAttrs[cell.Attr], CellPairs[cell.Attr], nullptr);
    }
    mvadd_wchnstr(TerminalRow(row), 0, cells, ScreenCols);
}

// The size notice in lines of at most width columns, broken at
// blanks (a word longer than a line is broken where the line ends), so that even a narrow terminal
// says how to leave.
std::vector<std::string> WrappedNotice(std::string_view text, int width) {
    std::vector<std::string> wrapped; // "lines" is a macro of term.h
    size_t cut = size_t(std::max(width, 1));
    while (!text.empty()) {
        size_t take = text.size() <= cut ? text.size() : text.rfind(' ', cut);
        if (take == std::string_view::npos || take == 0) take = std::min(cut, text.size());
        wrapped.emplace_back(text.substr(0, take));
        text.remove_prefix(take);
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
    }
    return wrapped;
}

void Present() {
    if (!CursesActive) return;
    if (TooSmall) {
        erase();
        std::vector<std::string> wrapped = WrappedNotice(SizeNotice, COLS);
        for (int row = 0; row < LINES && row < int(wrapped.size()); ++row)
            mvaddnstr(row, 0, wrapped[size_t(row)].c_str(), COLS);
        refresh();
        ShownValid = false;
        return;
    }
    int omitted = RowToLeaveOut();
    if (omitted != OmittedRow) {
        OmittedRow = omitted;
        ShownValid = false;
    }
    for (int row = 0; row < ScreenRows; ++row) {
        if (row == OmittedRow) continue;
        if (ShownValid && std::memcmp(Shown[row], VideoRam[row], sizeof Shown[row]) == 0) continue;
        DrawRow(row);
        std::memcpy(Shown[row], VideoRam[row], sizeof Shown[row]);
    }
    ShownValid = true;
    if (int(CursorVisible) != ShownCursorVisible) {
        curs_set(CursorVisible ? 1 : 0);
        ShownCursorVisible = int(CursorVisible);
    }
    int row = CursorRow < 1 ? 0 : CursorRow > ScreenRows ? ScreenRows - 1 : CursorRow - 1;
    int col = CursorCol < 1 ? 0 : CursorCol > ScreenCols ? ScreenCols - 1 : CursorCol - 1;
    move(TerminalRow(row), col);
    refresh();
}

// resize_term rather than resizeterm: the latter queues a KEY_RESIZE for getch, which
// qmx never calls, and the screen is redrawn here anyway.
void TakeResize() {
    if (!Resized || !CursesActive) return;
    Resized = 0;
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resize_term(ws.ws_row, ws.ws_col);
    CheckSize();
    clearok(curscr, TRUE);
    ShownValid = false;
    Present();
}

// ---- Reading keys ----

TextCoding InputCoding = TextCoding::Utf8;
std::vector<TerminalSequence> TerminfoKeys;
uint8_t Input[256];
size_t InputLength = 0;
uint64_t LastReadMs = 0;
// The PC key stream decoded but not yet read by the program.
std::deque<int> Keys;

uint64_t NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000;
}

void Deliver(const DecodedKey& key) {
    // Ctrl-C stands for Ctrl-Break; it takes effect even while keys are being ignored.
    if (key.Count == 1 && key.Bytes[0] == 3) {
        BreakPending = true;
        return;
    }
    // Keys typed while the size notice shows would act on a screen nobody can see.
    if (TooSmall) return;
    Keys.insert(Keys.end(), key.Bytes, key.Bytes + key.Count);
}

void DecodeInput() {
    size_t at = 0;
    bool settled = NowMs() - LastReadMs >= uint64_t(EscDelayMs);
    while (at < InputLength) {
        DecodedKey key =
            DecodeKey({Input + at, InputLength - at}, settled, InputCoding, TerminfoKeys);
        if (key.Consumed == 0) break;
        at += size_t(key.Consumed);
        Deliver(key);
    }
    std::memmove(Input, Input + at, InputLength - at);
    InputLength -= at;
}

// The coarse clock's reading at the last look at the terminal that did not wait.
int64_t LastPollTick = -1;

// Waits up to timeoutMs (-1: without limit) for the terminal to send something and
// reads it. The end and resize signals are blocked except inside ppoll, so one that
// arrives just before the wait still cuts it short.
void ReadTerminal(int timeoutMs) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int ready = 0;
    if (timeoutMs == 0) {
        // A look that does not wait cannot sleep through a signal: no mask is needed.
        ready = poll(&p, 1, 0);
    } else {
        sigset_t block, old;
        sigemptyset(&block);
        for (int sig : EndSignals)
            sigaddset(&block, sig);
        sigaddset(&block, SIGWINCH);
        sigprocmask(SIG_BLOCK, &block, &old);
        if (!EndSignal && !Resized) {
            timespec ts{timeoutMs / 1000, long(timeoutMs % 1000) * 1000000};
            ready = ppoll(&p, 1, timeoutMs < 0 ? nullptr : &ts, &old);
        }
        sigprocmask(SIG_SETMASK, &old, nullptr);
    }
    if (ready <= 0) return;
    if (p.revents & POLLIN) {
        if (InputLength == sizeof Input) return;
        ssize_t got = read(STDIN_FILENO, Input + InputLength, sizeof Input - InputLength);
        if (got > 0) {
            InputLength += size_t(got);
            LastReadMs = NowMs();
            return;
        }
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
    }
    // End of input or an error: the terminal has gone away.
    EndSignal = SIGHUP;
}

// Blocks until a key or Ctrl-Break is there, ending the program on an end signal.
void WaitForKey() {
    for (;;) {
        TakeEndSignal();
        TakeResize();
        DecodeInput();
        if (!Keys.empty() || BreakPending) return;
        int timeout = -1;
        if (InputLength > 0) {
            uint64_t waited = NowMs() - LastReadMs;
            timeout = waited >= uint64_t(EscDelayMs) ? 0 : EscDelayMs - int(waited);
        }
        ReadTerminal(timeout);
    }
}

// Takes in whatever the terminal has sent, without waiting. End signals and resizes wait
// for the next key wait or pause: the program may be between two writes that belong
// together, or half way through drawing a screen.
void PollTerminal() {
    // A report asks for a waiting key after every record it visits, millions of times: a
    // look at the terminal more often than its clock ticks could find nothing new.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    int64_t tick = int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
    if (InputLength == 0 && tick == LastPollTick) return;
    LastPollTick = tick;
    ReadTerminal(0);
    DecodeInput();
}

// ---- The terminal qmx is given ----

[[noreturn]] void TerminalNotUsable(const char* why) {
    const char* term = std::getenv("TERM");
    if (term == nullptr)
        std::fprintf(stderr, "qmx: TERM is not set; qmx needs it to name a full-screen terminal\n");
    else if (*term == '\0')
        std::fprintf(stderr, "qmx: TERM is empty; qmx needs it to name a full-screen terminal\n");
    else
        std::fprintf(stderr, "qmx: TERM=%s %s; qmx needs a full-screen terminal\n", term, why);
    std::exit(TerminalExitCode);
}

// A terminal without a terminfo entry, or one that cannot place the cursor (dumb), is
// refused before curses starts, so nothing is drawn on it.
void RefuseUnusableTerminal() {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') TerminalNotUsable("");
    int error = 0;
    if (setupterm(term, STDOUT_FILENO, &error) != OK)
        TerminalNotUsable(error == 0 ? "names no terminal of the terminfo database"
                                     : "is not a terminal qmx can use");
    char* cup = tigetstr("cup");
    bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    if (!addressable) TerminalNotUsable("cannot place the cursor");
}

// The sequences the terminal's terminfo entry names for the keys qmx knows.
void ReadTerminfoKeys() {
    const struct {
        const char* Name;
        int Scan;
    } keys[] = {
        {"kf1", KeyF1},        {"kf2", KeyF2},      {"kf3", KeyF3},     {"kf4", KeyF4},
        {"kf5", KeyF5},        {"kf6", KeyF6},      {"kf7", KeyF7},     {"kf8", KeyF8},
        {"kf9", KeyF9},        {"kf10", KeyF10},    {"kcuu1", KeyUp},   {"kcud1", KeyDown},
        {"kcub1", KeyLeft},    {"kcuf1", KeyRight}, {"khome", KeyHome}, {"kend", KeyEnd},
        {"kich1", KeyIns},     {"kdch1", KeyDel},   {"kpp", KeyPgUp},   {"knp", KeyPgDn},
        {"kcbt", KeyShiftTab},
    };
    for (const auto& key : keys) {
        char* s = tigetstr(key.Name);
        if (s != nullptr && s != reinterpret_cast<char*>(-1)) TerminfoKeys.push_back({s, key.Scan});
    }
}

void ReadEscDelay() {
    const char* text = std::getenv("ESCDELAY");
    if (text == nullptr || *text == '\0') return;
    char* end = nullptr;
    long ms = std::strtol(text, &end, 10);
    if (*end == '\0' && ms >= 0 && ms <= 10000) EscDelayMs = int(ms);
}

uint64_t MemAvailable() {
    FILE* f = std::fopen("/proc/meminfo", "r");
    if (f == nullptr) return 0;
    char line[128];
    unsigned long long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) break;
    std::fclose(f);
    return uint64_t(kb) * 1024;
}
} // namespace

void HostStart() {
    if (CursesActive) return;
    // The screen a program finds when it starts: blank, light grey on black.
    for (auto& row : VideoRam)
        for (ScreenCell& cell : row)
            cell = {' ', 7};
    std::setlocale(LC_ALL, "");
    bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    InputCoding = utf8 ? TextCoding::Utf8 : TextCoding::Latin1;
    FileNameCoding = utf8 ? NameCoding::Utf8 : NameCoding::Latin1;
    HaveSavedTermios = tcgetattr(STDIN_FILENO, &SavedTermios) == 0;
    RefuseUnusableTerminal();
    InstallSignalHandlers();
    if (newterm(nullptr, stdout, stdin) == nullptr)
        TerminalNotUsable("is not a terminal qmx can use");
    CursesActive = 1;
    PreviousTerminate = std::set_terminate(TerminateHandler);
    std::atexit(RestoreAtExit);

    // Raw, so that Ctrl-C, Ctrl-S, Ctrl-Z ... arrive as bytes; the keys are decoded here,
    // not by curses, and curses must not look at the input behind our back while it
    // draws (typeahead).
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    meta(stdscr, TRUE);
    typeahead(-1);
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    ReadEscDelay();
    set_escdelay(EscDelayMs);
    ReadTerminfoKeys();
    struct termios t {};
    if (tcgetattr(STDIN_FILENO, &t) == 0) {
        t.c_iflag &= ~tcflag_t(ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF);
        t.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG | IEXTEN);
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &t);
        def_prog_mode();
    }

    AppendCapability("sgr0");
    AppendCapability("cnorm");
    AppendCapability("rmcup");

    SetUpColours();
    SetUpGlyphs(utf8);
    CheckSize();
}

void HostPresent() {
    Present();
}

int HostScreenRows() {
    return LINES >= ScreenRows ? ScreenRows : ScreenRows - 1;
}

int HostReadKey() {
    if (!BreakPending && Keys.empty()) {
        Present();
        WaitForKey();
    }
    if (BreakPending) return 3;
    int key = Keys.front();
    Keys.pop_front();
    return key;
}

bool HostKeyWaiting() {
    if (Keys.empty() && !BreakPending) PollTerminal();
    return !Keys.empty() || BreakPending;
}

bool HostBreakPending() {
    if (!BreakPending) PollTerminal();
    return BreakPending;
}

// One bell per sound: a tone sequence starts from silence and always ends in it.
void HostStartTone(int) {
    if (!Sounding && CursesActive) {
        Present();
        beep();
    }
    Sounding = true;
}

void HostStopTone() {
    Sounding = false;
}

void HostPause(int ms) {
    TakeEndSignal();
    TakeResize();
    Present();
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += ms / 1000;
    until.tv_nsec += long(ms % 1000) * 1000000;
    if (until.tv_nsec >= 1000000000) until.tv_sec += 1, until.tv_nsec -= 1000000000;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        TakeEndSignal();
        TakeResize();
    }
}

CalendarDate HostToday() {
    return SystemDate();
}

uint64_t HostFreeMemory() {
    if (uint64_t available = MemAvailable()) return available;
    long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) : 0;
}

std::string HostProgramDirectory() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || size_t(n) == sizeof path) return "";
    std::string file(path, size_t(n));
    size_t slash = file.rfind('/');
    return slash == std::string::npos || slash == 0 ? "" : file.substr(0, slash);
}

void HostExit(int code, const std::string& message) {
    // The final screen is shown before curses lets go, unless the terminal is gone.
    if (CursesActive && EndSignal != SIGHUP) Present();
    RestoreTerminal();
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::exit(code);
}
