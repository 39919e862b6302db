// The one builder of register entries for tests: a test names the fields that matter to
// it, in the record's order, and takes a plain entry for the rest.
#pragma once

#include "records/real6.h"
#include "records/records.h"

#include <cstdint>
#include <string>

// What a test entry holds; unnamed fields are a blank item of no amount on 03-15-26, with
// no description, no code and not cleared.
struct EntryFields {
    std::string Item = "";
    std::string Date = "03-15-26";
    std::string Description = "";
    double Cents = 0;
    std::string Code = "";
    uint8_t Cleared = ' ';
};

// The entry record of fields, bytes past each text's length zero.
inline EntryRec MakeEntry(const EntryFields& fields) {
    EntryRec e{};
    e.Item.Set(fields.Item);
    e.Date.Set(fields.Date);
    e.Description.Set(fields.Description);
    e.Amount = ToReal6(fields.Cents);
    e.Code.Set(fields.Code);
    e.Cleared = fields.Cleared;
    return e;
}
