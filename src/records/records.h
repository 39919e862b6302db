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

// Record numbers are 16-bit, so a register holds at most this many entries.
constexpr int MaxEntries = 32767;
// The whole cents a Real6 holds exactly (40 significant bits): up to 2^40, 10,995,116,277.76.
constexpr int64_t MaxExactCents = int64_t(1) << 40;

// The byte at record offset 13 decides the kind, whatever the length of Item.
inline uint8_t EntryKind(const EntryRec& e) {
    return e.Item.Chars[0];
}

// What the kind byte makes of an entry: a digit is a check, "D", "S", "M" and "A" the four
// kind words' entries; anything else (the deleted mark among them) moves no balance.
enum class EntryClass { Check, Deposit, Service, Machine, Assign, Other };
constexpr EntryClass ClassOfKind(uint8_t kind) {
    if (kind >= '0' && kind <= '9') return EntryClass::Check;
    switch (kind) {
    case 'D': return EntryClass::Deposit;
    case 'S': return EntryClass::Service;
    case 'M': return EntryClass::Machine;
    case 'A': return EntryClass::Assign;
    default: return EntryClass::Other;
    }
}

// The Item of a new entry of each kind but a check, blank-filled to its 8 characters.
inline constexpr const char* DepositWord = "Deposit ";
inline constexpr const char* ServiceWord = "Service ";
inline constexpr const char* MachineWord = "Machine ";
inline constexpr const char* AssignWord = "Assign  ";

// Which way the entry moves the balances: +1 for a deposit, -1 for a check, service charge
// or teller withdrawal, 0 for assign, deleted and other entries.
inline int EffectSign(const EntryRec& e) {
    switch (ClassOfKind(EntryKind(e))) {
    case EntryClass::Deposit: return 1;
    case EntryClass::Check:
    case EntryClass::Service:
    case EntryClass::Machine: return -1;
    default: return 0;
    }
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
// The definitions qmx holds; a longer file's others are not loaded.
constexpr int ExpenseSlots = 250;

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
