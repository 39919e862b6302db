// The scripted host: what a test sets before a run and reads after it.
//
// Keys come from a queue the test fills; reading past its end ends the run with
// ScriptEnd. Tones and pauses are recorded on a virtual clock and never sleep.
// HostExit throws ProgramExit so the test sees the exit code.
#pragma once

#include "platform/host.h"

#include <cstdint>
#include <string>
#include <vector>

struct ProgramExit {
    int Code;
    std::string Message;
};
struct ScriptEnd {};

// Queues keys in the test notation: plain characters stand for themselves, and
// {F1}..{F10}, {Up}, {Down}, {Left}, {Right}, {Home}, {End}, {PgUp}, {PgDn}, {Ins},
// {Del}, {Ctrl-Home}, {Ctrl-End}, {Enter}, {Esc}, {Tab}, {Bksp}, {Break}, {Ctrl-X} (any
// letter) and {#nnn} (the byte nnn) for the others. "{{" is a plain "{".
void ScriptKeys(const std::string& notation);
// Keys still queued.
size_t ScriptKeysLeft();
// Drops the keys a run left unread, and a Ctrl-Break not yet noticed.
void ScriptDiscardKeys();
// By default the queued keys are typed one at a time, each after the program has
// dealt with the one before: only the second half of an extended key is ever waiting.
// With type-ahead on, every queued key counts as typed already.
extern bool ScriptTypeAhead;

struct ToneEvent {
    int Hz;        // the tone started, or 0 for silence
    uint64_t AtMs; // virtual time
};
extern std::vector<ToneEvent> ScriptTones;
extern uint64_t ScriptClockMs;  // advanced by pauses
extern int ScriptBells;         // starts of a sound after silence
extern CalendarDate ScriptDate; // what HostToday returns
extern int ScriptScreenRows;    // what HostScreenRows returns
// While set, each HostPresent keeps the screen's 25 rows, joined, in ScriptPresented.
extern bool ScriptKeepPresented;
extern std::vector<std::string> ScriptPresented;
extern uint64_t ScriptFreeMemory;          // what HostFreeMemory returns
extern std::string ScriptProgramDirectory; // what HostProgramDirectory returns; none at first
extern uint8_t ScriptPrinterStatus[4];     // what HostPrinterStatus returns for ports 1..3

struct PrintJob {
    int Port;
    std::string Bytes;
};
extern std::vector<PrintJob> ScriptPrintJobs; // every job submitted, in order
extern int ScriptRefusedJobs; // the print service refuses this many more jobs, kept nowhere

// The text of screen row (1-based) as its 80 characters.
std::string ScreenRow(int row);
// The characters of row from column col (1-based), count wide.
std::string ScreenText(int row, int col, int count);
uint8_t ScreenAttr(int row, int col);
