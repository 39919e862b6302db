// The predecessor's entry and account records, as its data files hold them.
#pragma once

#include "convert/decimal10.h"
#include "records/lstr.h"

#include <cstddef>
#include <cstdint>

// One entry of rvdentry.dta: the fields of EntryRec, with the amount as a Decimal10.
struct LegacyEntryRec {
    uint8_t Reserved[12];
    LStr<8> Item;
    LStr<8> Date;
    LStr<35> Description;
    Decimal10 Amount;
    LStr<5> Code;
    uint8_t Cleared;
    uint8_t Unused[6]; // never read
};
static_assert(sizeof(LegacyEntryRec) == 89);
static_assert(offsetof(LegacyEntryRec, Item) == 12 && offsetof(LegacyEntryRec, Date) == 21);
static_assert(offsetof(LegacyEntryRec, Description) == 30);
static_assert(offsetof(LegacyEntryRec, Amount) == 66 && offsetof(LegacyEntryRec, Code) == 76);
static_assert(offsetof(LegacyEntryRec, Cleared) == 82);

// Record 0 of rvdaccts.dta.
struct LegacyAccountRec {
    LStr<37> AccountName;
    Decimal10 NextCheck;
    Decimal10 Balance;
    uint8_t Tail[8]; // becomes bytes 50-57 of AccountRec
};
static_assert(sizeof(LegacyAccountRec) == 66);
static_assert(offsetof(LegacyAccountRec, NextCheck) == 38);
static_assert(offsetof(LegacyAccountRec, Balance) == 48 && offsetof(LegacyAccountRec, Tail) == 58);
