// The record of imported transactions, qmxIMPORT.DTA beside the data files: the bank accounts
// whose statements a data folder took in and, under each, every transaction taken with the
// id, posted day and amount the bank gave it, so that a statement imported again changes
// nothing more.
//
// The file is text, one item a line ending in LF: the line "qmximport 1", then the line
// "closing CENTS YYYY-MM-DD" once a statement imported gave its closing balance (without the day
// when it gave none), then "account KEY" lines, each followed by the lines "YYYY-MM-DD CENTS ID"
// of its transactions. A record written before closing balances were kept has no closing line.
// A statement that names no account (a CSV) has the account line with an empty key. In KEY and
// ID every byte up to the blank, DEL and "%" is written as "%XX" (hexadecimal), so each is one
// word of the line.
#pragma once

#include "import/statement.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ImportedId {
    std::string Id;
    PostedDay Posted;
    int64_t Cents = 0;
    bool operator==(const ImportedId&) const = default;
};

struct ImportedAccount {
    std::string Key;             // the statement's AccountKey; "" for statements naming none
    std::vector<ImportedId> Ids; // in the order they were imported
    bool operator==(const ImportedAccount&) const = default;
};

struct ImportRecord {
    std::vector<ImportedAccount> Accounts; // in the order first imported
    std::optional<StatementBalance>
        LastClosing; // the closing balance of the last statement imported that gave one
    bool operator==(const ImportRecord&) const = default;
};

// The text of the file.
std::string ImportRecordText(const ImportRecord& record);
// Reads the text of the file name; throws FolderFailure naming the line that is not valid.
ImportRecord ParseImportRecord(std::string_view text, const std::string& name);
// The record of dir; an empty one when the folder has none yet. Throws FolderFailure when it is
// damaged.
ImportRecord ReadImportRecord(const std::string& dir);
