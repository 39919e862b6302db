// The register as a CSV table (RFC 4180, UTF-8): a header line, then one line per entry in
// file order, deleted entries included.
#pragma once

#include "folder/data_folder.h"

#include <string>

// Lines end in CR LF. Throws ExportFailure for an entry it cannot date.
std::string CsvTable(const DataFolder& folder);
