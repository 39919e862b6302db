// Writing an import's plan into its data folder as one change, across a crash, a kill or a
// failed write.
//
// The order: the new entry file written whole beside the old one and synced; the intent,
// carrying the entry file's length and hash, the new account record and the new record of
// imported transactions, written and synced; the entry file renamed into place; the account
// record written; the import record written whole; the intent removed. A stop before the rename
// leaves the old files (and an intent that the next start drops); a stop after it leaves an
// intent that the next start of qmx or qmximport completes.
#pragma once

#include "import/import_plan.h"

#include <string>

// Writes plan into dir, which the caller has locked and settled. A failed file operation ends
// the program with its run-time error.
void ApplyImport(const std::string& dir, const ImportPlan& plan);
