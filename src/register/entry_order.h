// The two orders of the register's entries and the Shell sort that puts a list in them.
//
// Both compare texts by byte values, a text that is a prefix of a longer one first. The
// year (the date's characters 7 and 8, as far as its length goes) compares as SortYear
// orders it, so 01-05-00 comes after 12-31-99.
#pragma once

#include "records/records.h"

#include <cstdint>
#include <vector>

enum class EntryOrder {
    YearItemDate, // the reconciliation: by year, then Item, then the whole date
    YearDateItem, // the entry sort: by year, then the whole date, then Item
};

// True when a is in order before b; entries equal in every key are not.
bool InOrder(const EntryRec& a, const EntryRec& b, EntryOrder order);

// Where the gap-halving Shell sort (gap n/2, n/4 .. 1; within a gap, an item moves
// down past every item that is not in order before it) leaves each of the entries:
// position k of the result holds the index of the entry that ends at position k.
// Entries equal in every key end exactly where that procedure leaves them.
std::vector<int32_t> ShellSortOrder(const std::vector<const EntryRec*>& entries, EntryOrder order);
