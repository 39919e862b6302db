// The record layouts of the data files, byte for byte.
//
// Every member is byte-sized, so the structs have no padding; the offsets the file
// formats fix are checked at compile time.
#pragma once

#include "records/lstr.h"
#include "records/real6.h"

#include <cstddef>
#include <cstdint>

// One register entry of qmxENTRY.DTA.
struct EntryRec {
    uint8_t Reserved[12];
    LStr<8> Item; // check number or kind word; byte 13 decides the kind
    LStr<8> Date; // "MM-DD-YY"
    LStr<35> Description;
    Real6 Amount; // cents
    LStr<5> Code;
    uint8_t Cleared; // 251 cleared; 32 or 0 not
};
static_assert(sizeof(EntryRec) == 79);
static_assert(offsetof(EntryRec, Item) == 12 && offsetof(EntryRec, Date) == 21);
static_assert(offsetof(EntryRec, Description) == 30 && offsetof(EntryRec, Amount) == 66);
static_assert(offsetof(EntryRec, Code) == 72 && offsetof(EntryRec, Cleared) == 78);

constexpr uint8_t ClearedMark = 251;
constexpr uint8_t DeletedMark = '*';

// The byte at record offset 13 decides the kind, whatever the length of Item.
inline uint8_t EntryKind(const EntryRec& e) {
    return e.Item.Chars[0];
}

// Which way the entry moves the balances: +1 for a deposit, -1 for a check, service charge
// or teller withdrawal, 0 for assign, deleted and other entries.
inline int EffectSign(const EntryRec& e) {
    uint8_t kind = EntryKind(e);
    if (kind == 'D') return 1;
    if ((kind >= '0' && kind <= '9') || kind == 'S' || kind == 'M') return -1;
    return 0;
}

// How the entry moves the balances: its Amount with the sign of EffectSign.
double EntryEffect(const EntryRec& e);

// The single record of qmxACCTS.DTA.
struct AccountRec {
    LStr<37> AccountName;
    Real6 NextCheck;
    Real6 Balance; // cents, the book balance after the last entry
    uint8_t AccountSpare[2];
    Int16LE ReconcileStart;
    uint8_t AccountSpareTail[4];
};
static_assert(sizeof(AccountRec) == 58);
static_assert(offsetof(AccountRec, NextCheck) == 38 && offsetof(AccountRec, Balance) == 44);
static_assert(offsetof(AccountRec, ReconcileStart) == 52);

// One expense definition of qmxEXPEN.DTA.
struct ExpenseDef {
    uint8_t Reserved;
    LStr<5> Family;
    LStr<5> IdCode;
    LStr<25> Definition;
    uint8_t ReservedTail[4];
};
static_assert(sizeof(ExpenseDef) == 43);
static_assert(offsetof(ExpenseDef, IdCode) == 7 && offsetof(ExpenseDef, Definition) == 13);

struct ColourPair {
    Int16LE Foreground;
    Int16LE Background;
};

// The single record of qmxUSERS.DTA.
struct UserSettings {
    LStr<30> DataPath;
    uint8_t PrinterNumber;
    LStr<30> HelpPath;
    ColourPair WindowColors[6]; // window colour classes 1..6
    uint8_t SoundOn;
    Int16LE CalcDecimals;
    Int16LE PageLength;
    Int16LE PageWidth;
    Int16LE LeftMargin;
    Int16LE TopMargin;
    Int16LE BottomMargin;
};
static_assert(sizeof(UserSettings) == 100);
static_assert(offsetof(UserSettings, HelpPath) == 32 && offsetof(UserSettings, WindowColors) == 63);
static_assert(offsetof(UserSettings, SoundOn) == 87 && offsetof(UserSettings, BottomMargin) == 98);
