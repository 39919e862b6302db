// The import's report on standard output: each statement line under what became of it, and
// the statement's closing balance beside the balance qmx's reconciliation starts from.
//
// Four sections, each headed by its name and count, its lines in statement order:
//   Cleared: 2
//     03-14-26              -50.00  CHECK 1234                           entry 12: 1234 ...
// a line being the posted day, the signed amount, the payee as a new entry would store it
// (35 columns) and what it met in the register, entries counted from 1 in the order of the
// entry file. Then
//   Statement balance:      1,234.56
//   Cleared balance in qmx: 1,234.56 (in step)
#pragma once

#include "import/import_plan.h"
#include "import/statement.h"

#include <string>

std::string ImportTable(const Statement& statement, const ImportPlan& plan);
