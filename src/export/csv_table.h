// The register as a CSV table (RFC 4180, UTF-8): a header line, the opening balance as a row
// of its own kind, then one line per entry in file order, deleted entries included.
#pragma once

#include "export/export_text.h"
#include "folder/data_folder.h"

#include <string>

// Lines end in CR LF. Throws ExportFailure for an entry it cannot date.
std::string CsvTable(const DataFolder& folder, const CalendarDate& today);
