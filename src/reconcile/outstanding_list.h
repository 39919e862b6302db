// The in-memory list of entries that the reconciliation and the entry sort work on,
// and the scan that reads the entry file for them in large blocks.
//
// A list has no fixed limit: it holds as many items as the register has entries. Memory
// that runs out while it is built ends the program with run-time error 203.
#pragma once

#include "reconcile/entry_order.h"
#include "records/records.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One listed entry: its record number in the entry file and a full copy of it.
struct OutstandingItem {
    Int16LE RecordNumber;
    EntryRec Entry;
};
static_assert(sizeof(OutstandingItem) == 81);

using OutstandingList = std::vector<OutstandingItem>;

// Makes room for count items in all; where names the operation in the error report.
void ReserveItems(OutstandingList& list, size_t count, const std::string& where);
// A list grows as it is filled: room for 256 items first, then twice its room each time
// it is full, each step counted against the host's free memory.
void AppendItem(OutstandingList& list, int32_t record, const EntryRec& entry,
                const std::string& where);

// The same growth for a list that holds memory for more items than its room: room is
// what the list has taken as the free memory counts it. A list given memory for every
// item it may get (HoldItems, which counts nothing; memory never touched costs nothing)
// grows into it without copying itself at each step.
void HoldItems(OutstandingList& list, size_t count, const std::string& where);
void AppendItem(OutstandingList& list, size_t& room, int32_t record, const EntryRec& entry,
                const std::string& where);
// Puts the list in the order by the Shell sort of entry_order.h.
void SortItems(OutstandingList& list, EntryOrder order, const std::string& where);

// Reads records first .. first + count - 1 of the entry file and hands each to visit in
// order; a failed read ends the program with its run-time error.
void ScanEntryFile(int32_t first, int32_t count,
                   const std::function<void(int32_t record, const EntryRec& entry)>& visit);
