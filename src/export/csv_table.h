// The registers as one CSV table (RFC 4180, UTF-8): a header line, then for each folder the
// opening balance as a row of its own kind and one line per entry in file order, deleted
// entries included, each with the asset account of its folder and the account of its other
// side, as the journal books it (share/qmx.csv.rules lets hledger read it so).
#pragma once

#include "export/export_text.h"
#include "folder/data_folder.h"

#include <string>
#include <vector>

// Lines end in CR LF. Throws ExportFailure for an entry it cannot date.
std::string CsvTable(const std::vector<DataFolder>& folders, const CalendarDate& today);
