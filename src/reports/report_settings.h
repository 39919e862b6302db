// The report settings chosen in the report dialog, kept in memory for the whole run.
#pragma once

#include "records/lstr.h"

#include <cstdint>
#include <string>

// Where a report goes.
constexpr int ScreenDevice = 1;
constexpr int PrinterDevice = 2;
constexpr int DiskDevice = 3;

extern bool ReportDetails;      // true: the detail report; false: the totals report
extern int16_t ReportDevice;    // ScreenDevice, PrinterDevice or DiskDevice
extern int16_t ReportField;     // the dialog field (1..5) the dialog resumes on
extern LStr<23> ReportFileName; // the disk file, relative to the current directory

// The name of a device as the dialog shows it, 7 characters.
std::string DeviceName(int device);
