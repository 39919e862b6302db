// The host seam: everything qmx needs from the machine it runs on.
//
// The program draws into VideoRam, the 25 x 80 cell array that stands for the PC's
// text screen, and reads the PC key byte stream. Two hosts implement these functions
// and are chosen at link time: the terminal host (ncursesw, the real program) and the
// scripted host (tests and benchmarks); the programs without a screen define HostExit
// alone (see there). The host presents VideoRam lazily, when the program waits for a key
// or pauses, so a full redraw costs one presentation.
#pragma once

#include "platform/calendar_date.h"

#include <cstdint>
#include <string>

constexpr int ScreenRows = 25;
constexpr int ScreenCols = 80;

struct ScreenCell {
    uint8_t Ch;   // code page 437
    uint8_t Attr; // bits 0-3 foreground, 4-6 background, 7 blink
};
static_assert(sizeof(ScreenCell) == 2);

// The screen of record, row-major from the top-left cell.
extern ScreenCell VideoRam[ScreenRows][ScreenCols];
// The hardware cursor, 1-based absolute position, and whether it shows.
extern int CursorRow;
extern int CursorCol;
extern bool CursorVisible;

// Prepares the host's screen and keyboard; called once, before any other host call.
void HostStart();

// The rows of VideoRam the terminal shows at once: all 25, or 24 on a terminal of 24
// rows, which leaves out one row with nothing to read (a blank row 24 when there is one).
int HostScreenRows();

// Presents VideoRam now, before work that may take a noticeable time, so that the
// message announcing it is seen.
void HostPresent();

// Waits for the next byte of the PC key stream: a character, or 0 followed by a scan code.
int HostReadKey();
bool HostKeyWaiting();
// True once Ctrl-Break was pressed; the program then ends at its next key read or console output.
bool HostBreakPending();

void HostStartTone(int hz);
void HostStopTone();
void HostPause(int ms);

CalendarDate HostToday();

// Free memory in bytes, for the window stack's save areas.
uint64_t HostFreeMemory();

// The directory that holds the running program's own file (a host path, no separator at its
// end); empty when the host cannot tell.
std::string HostProgramDirectory();

// Printer port N (1..3) stands for the print queue "lptN" of the system print service;
// port 1 is the default queue when there is no lpt1.
constexpr uint8_t PrinterReady = 0x90;
// The PC's status byte of the port: PrinterReady when its queue exists, accepts jobs
// and is not stopped.
uint8_t HostPrinterStatus(int port);
// Submits a report's bytes as one job on the port's queue: exactly as written to a raw
// queue, as UTF-8 text with each page on one sheet to a queue with a driver; false when
// the print service refused it.
bool HostPrintJob(int port, const std::string& bytes);

// Ends the program: restores the terminal, writes message (if any) on its own line
// after the screen is given back, and exits with code. Never returns.
//
// A run-time error of the record layer ends the program through it too, so every program
// defines it, and these five are all: terminal_host.cpp (qmx) and scripted_host.cpp (tests
// and benchmarks, where it throws), and, without the rest of the seam, convert/main.cpp
// (qmxconv: the report below its lines on the console), export/main.cpp and import/main.cpp
// (qmxexport and qmximport: the report on standard error, with the exit code 1 of their
// other failures).
[[noreturn]] void HostExit(int code, const std::string& message = "");
