// The register as a plain-text journal that ledger and hledger both read.
//
// The journal declares its commodity and every account it uses, so that the strict
// checks of both programs pass. An opening transaction the day before the earliest
// entry gives the account the book balance minus the effects of its entries; so the
// asset account ends on the book balance, to the cent, whatever the entries are.
#pragma once

#include "export/export_text.h"
#include "folder/data_folder.h"

#include <string>
#include <vector>

// The journal of the folders' registers, each bank account with its own asset account and
// opening transaction, the categories shared by name; today dates the opening transaction
// of an empty register; every amount carries commodity ("" for none: bare numbers). Throws
// ExportFailure for an entry it cannot date.
std::string LedgerJournal(const std::vector<DataFolder>& folders, const CalendarDate& today,
                          const std::string& commodity = "");
