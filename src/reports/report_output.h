// The output channel of a report: opening it on the screen, the printer or a disk file,
// the pause a key press causes, the first lines of every page, and the report's end.
//
// Every device gets the same text: code page 437, lines ended by carriage return and
// line feed. Only the printer gets form feeds. The screen is the console device, the
// whole screen as one scrolling text stream; the printer's text is spooled and handed
// to the print service as one job; the disk text goes to a new file that is put under
// the chosen name when the report is complete.
#pragma once

#include "records/real6.h"

#include <cstdint>
#include <string>
#include <string_view>

// The working state of the report screen, shared by the dialog and the two reports.
extern int ReportKey;  // the last key the dialog, the channel or a report read
extern bool ReportOk;  // true while the report may go on
extern int PageNumber; // the page being written, 0 before the first
extern int LineCount;  // the lines a page has used, margins included
extern Real6 TotalDeposits;
extern Real6 TotalExpenses;

// Whether a key waits at a report's pause check: KeyWaiting. A test points it at its
// own keyboard to press a key at a chosen check; the program never changes it.
extern bool (*ReportKeyWaiting)();

// True when the printer of the settings reports the status 90h and nothing else.
bool PrinterIsReady();
// Opens the channel on ReportDevice, asking about a printer that is not ready or a
// disk file that exists; ReportOk is false when the report is not to run.
void OpenReportOutput();
// Called when a key waits: discards what was typed, waits for a key; Esc clears ReportOk.
void PauseReport();

// Writes text to the channel as it is; ReportLine adds the line end.
void ReportText(std::string_view text);
void ReportLine(std::string_view text = "");
// The lines every page starts with: a form feed before all but the first printed page,
// the top margin, the account name centred, an empty line. Counts the page.
void ReportPageStart();
// The normal end: the last form feed when printing, the channel closed, then "Press
// SPACE bar to continue.." and its key, left in ReportKey.
void ReportEnd();
// The end after an abort: the channel closed at once. A printed report goes to the
// printer as far as it got; a disk report is dropped, leaving the disk as it was.
void ReportAbortEnd();

// Cents as a report shows them, 11 characters.
std::string ReportAmount(double cents);
