// The scripted host behind tests and benchmarks.
#include "platform/scripted_host.h"

#include "platform/files.h"
#include "platform/pc_keys.h"

#include <cctype>
#include <deque>
#include <stdexcept>
#include <strings.h>

// Stands in for the terminal, keyboard, speaker, clock and printer with plain globals in memory. A
// test queues keys through ScriptKeys, the program takes them one byte at a time through
// HostReadKey, and its tones, print jobs and kept screens pile up in the Script variables for the
// test to read. Running out of keys and HostExit both leave by exception, so whoever runs the
// program has to catch them. The state outlasts a run: HostStart resets the screen, cursor and
// file name coding, but not keys, clock or records.
ScreenCell VideoRam[ScreenRows][ScreenCols];
int CursorRow = 1;
int CursorCol = 1;
bool CursorVisible = true;

std::vector<ToneEvent> ScriptTones;
uint64_t ScriptClockMs = 0;
int ScriptBells = 0;
bool ScriptTypeAhead = false;
CalendarDate ScriptDate = {2026, 12, 22};
int ScriptScreenRows = ScreenRows;
bool ScriptKeepPresented = false;
std::vector<std::string> ScriptPresented;
uint64_t ScriptFreeMemory = uint64_t(1) << 30;
std::string ScriptProgramDirectory;
// Indexed by port number, 1 to 3; HostPrinterStatus answers 0 by itself for any other port.
uint8_t ScriptPrinterStatus[4] = {0, PrinterReady, PrinterReady, PrinterReady};
std::vector<PrintJob> ScriptPrintJobs;
int ScriptRefusedJobs = 0;

namespace {
std::deque<int> Keys;
// Once set it stays set until ScriptDiscardKeys.
bool BreakPending = false;
bool SecondHalfWaiting = false; // the scan code after a 0 that was just read
bool Sounding = false;

struct NamedKey {
    const char* Name;
    int Code; // scan code when Extended, else the character
    bool Extended;
};

constexpr NamedKey NamedKeys[] = {
    {"F1", KeyF1, true},
    {"F2", KeyF2, true},
    {"F3", KeyF3, true},
    {"F4", KeyF4, true},
    {"F5", KeyF5, true},
    {"F6", KeyF6, true},
    {"F7", KeyF7, true},
    {"F8", KeyF8, true},
    {"F9", KeyF9, true},
    {"F10", KeyF10, true},
    {"Home", KeyHome, true},
    {"Up", KeyUp, true},
    {"PgUp", KeyPgUp, true},
    {"Left", KeyLeft, true},
    {"Right", KeyRight, true},
    {"End", KeyEnd, true},
    {"Down", KeyDown, true},
    {"PgDn", KeyPgDn, true},
    {"Ins", KeyIns, true},
    {"Del", KeyDel, true},
    {"Ctrl-Home", KeyCtrlHome, true},
    {"Ctrl-End", KeyCtrlEnd, true},
    {"Enter", KeyEnter, false},
    {"Esc", KeyEsc, false},
    {"Tab", KeyTab, false},
    {"Bksp", KeyBackspace, false},
};

// Break is queued as a marker outside the byte range.
constexpr int BreakMarker = -1;

// The table is searched first and without regard to case; an unknown name throws, so a typing slip
// in a script does not pass unnoticed.
void QueueNamed(const std::string& name) {
    for (const NamedKey& k : NamedKeys) {
        if (strcasecmp(k.Name, name.c_str()) == 0) {
            if (k.Extended) Keys.push_back(0);
            Keys.push_back(k.Code);
            return;
        }
    }
    if (strcasecmp(name.c_str(), "Break") == 0) {
        Keys.push_back(BreakMarker);
    } else if (name.size() == 6 && strncasecmp(name.c_str(), "Ctrl-", 5) == 0 &&
               std::isalpha(uint8_t(name[5]))) {
        // {Ctrl-C} gives 'C' - 'A' + 1 = 3, an ordinary character: unlike {Break} it does not set
        // BreakPending.
        Keys.push_back(std::toupper(uint8_t(name[5])) - 'A' + 1);
    } else if (name.size() > 1 && name[0] == '#') {
        // Only the low byte is kept, so {#300} queues 44. {#0}{#59} queues the same two bytes as
        // {F1}.
        Keys.push_back(std::stoi(name.substr(1)) & 0xFF);
    } else {
        throw std::invalid_argument("unknown key {" + name + "}");
    }
}

// A Break marker at the head of the queue takes effect as the PC's Ctrl-Break does:
// it is noticed at the next key read or console output.
void TakeBreak() {
    // A marker behind other keys waits until those have been read; several in a row count as one
    // Break.
    while (!Keys.empty() && Keys.front() == BreakMarker) {
        Keys.pop_front();
        BreakPending = true;
    }
}
} // namespace

// Adds to what is already queued. When a bad name throws, the keys before it stay in the queue.
void ScriptKeys(const std::string& notation) {
    for (size_t i = 0; i < notation.size(); ++i) {
        char c = notation[i];
        if (c == '{' && i + 1 < notation.size() && notation[i + 1] == '{') {
            Keys.push_back('{');
            ++i;
        } else if (c == '{') {
            size_t close = notation.find('}', i);
            if (close == std::string::npos) throw std::invalid_argument("unclosed { in keys");
            QueueNamed(notation.substr(i + 1, close - i - 1));
            i = close;
        } else {
            // The cast keeps byte 0xFF at 255; as a signed char it would be -1, the Break marker.
            Keys.push_back(uint8_t(c));
        }
    }
}

// Counts queue entries, not keys: an extended key counts as two until its 0 is read.
size_t ScriptKeysLeft() {
    return Keys.size();
}

void ScriptDiscardKeys() {
    Keys.clear();
    BreakPending = false;
    SecondHalfWaiting = false;
}

// The screen as a program finds it: blank, light grey on black, cursor at the top left.
void HostStart() {
    for (auto& row : VideoRam)
        for (ScreenCell& cell : row)
            cell = {' ', 7};
    CursorRow = CursorCol = 1;
    CursorVisible = true;
    // As under the UTF-8 locale of the end-to-end tests.
    FileNameCoding = NameCoding::Utf8;
}

int HostReadKey() {
    TakeBreak();
    // The flag is not cleared here, so further reads give 3 again and take nothing from the queue.
    if (BreakPending) return 3;
    if (Keys.empty()) throw ScriptEnd{};
    int key = Keys.front();
    Keys.pop_front();
    // {F1} is queued as 0, 59: reading the 0 sets the flag, reading the 59 clears it. A 0 read as
    // a second half does not start another pair.
    SecondHalfWaiting = key == 0 && !SecondHalfWaiting && !Keys.empty();
    return key;
}

bool HostKeyWaiting() {
    // A report asks after every record it visits: an empty queue answers at once.
    if (Keys.empty()) return false;
    // This may take the last entry, hence the second test for an empty queue.
    TakeBreak();
    // Without ScriptTypeAhead, queued keys stay hidden from polling, except the scan code of a key
    // already half read.
    return !Keys.empty() && (ScriptTypeAhead || SecondHalfWaiting);
}

bool HostBreakPending() {
    TakeBreak();
    return BreakPending;
}

void HostStartTone(int hz) {
    // A change of pitch while a tone sounds belongs to the same bell.
    if (!Sounding) ++ScriptBells;
    Sounding = true;
    ScriptTones.push_back({hz, ScriptClockMs});
}

void HostStopTone() {
    Sounding = false;
    ScriptTones.push_back({0, ScriptClockMs});
}

void HostPause(int ms) {
    // Only the scripted clock moves, so pauses cost a test no real time.
    if (ms > 0) ScriptClockMs += uint64_t(ms);
}

CalendarDate HostToday() {
    return ScriptDate;
}

void HostPresent() {
    if (!ScriptKeepPresented) return;
    std::string screen;
    for (int row = 1; row <= ScreenRows; ++row)
        screen += ScreenRow(row);
    // The rows are joined without line ends: row r starts at offset (r - 1) * ScreenCols.
    ScriptPresented.push_back(screen);
}

int HostScreenRows() {
    return ScriptScreenRows;
}

uint64_t HostFreeMemory() {
    return ScriptFreeMemory;
}

std::string HostProgramDirectory() {
    return ScriptProgramDirectory;
}

uint8_t HostPrinterStatus(int port) {
    return port >= 1 && port <= 3 ? ScriptPrinterStatus[port] : 0;
}

bool HostPrintJob(int port, const std::string& bytes) {
    // With the counter at 2, the next two jobs fail unrecorded and the third is kept.
    if (ScriptRefusedJobs > 0) {
        --ScriptRefusedJobs;
        return false;
    }
    ScriptPrintJobs.push_back({port, bytes});
    return true;
}

void HostExit(int code, const std::string& message) {
    throw ProgramExit{code, message};
}

std::string ScreenRow(int row) {
    return ScreenText(row, 1, ScreenCols);
}

// Row and column count from 1 and must lie on the screen; a count past the right edge gives a
// shorter text.
std::string ScreenText(int row, int col, int count) {
    std::string text;
    for (int c = col; c < col + count && c <= ScreenCols; ++c)
        text += char(VideoRam[row - 1][c - 1].Ch);
    return text;
}

uint8_t ScreenAttr(int row, int col) {
    return VideoRam[row - 1][col - 1].Attr;
}
