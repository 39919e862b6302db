// The entries a report reads: the register's records held in memory for one report,
// and the date range test both reports apply.
#pragma once

#include "records/records.h"

#include <cstdint>
#include <string>
#include <vector>

// The number of records in the entry file when the report screen opened; the reports
// read records 0 up to this number.
extern int16_t ReportEntriesInFile;
// The records a report works on, read in large blocks so that the detail report's
// pass per definition never goes back to the file.
extern std::vector<EntryRec> ReportEntries;

// Reads the first ReportEntriesInFile records of the entry file into ReportEntries.
void LoadReportEntries();

// The text by which report dates compare: the year in full ("YY" 00-68 is 20YY,
// 69-99 is 19YY), then "MM-DD", so a range can run across 1999 and 2000.
std::string ReportDateKey(const LStr<8>& date);
// True when the entry's date lies between ReportStartDate and ReportEndDate, both
// included.
bool InReportRange(const EntryRec& entry);
