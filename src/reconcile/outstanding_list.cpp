// Building, sorting and filling the list of entries, with memory and read failures
// turned into run-time errors.
#include "reconcile/outstanding_list.h"

#include "platform/host.h"
#include "records/record_file.h"
#include "records/run_error.h"
#include "register/entry_file.h"

#include <algorithm>
#include <new>

namespace {
constexpr int32_t BlockRecords = 512;
constexpr size_t FirstItems = 256;

constexpr int OutOfMemory = 203;

// The host's free memory stands for the heap the list is taken from, as it does for the
// window stack's save areas.
void TakeRoom(size_t items, const std::string& where) {
    if (items * sizeof(OutstandingItem) > HostFreeMemory()) RunError(OutOfMemory, where);
}

void Reserve(OutstandingList& list, size_t count, const std::string& where) {
    try {
        list.reserve(count);
    } catch (const std::bad_alloc&) {
        RunError(OutOfMemory, where);
    }
}
} // namespace

void ReserveItems(OutstandingList& list, size_t count, const std::string& where) {
    if (count <= list.capacity()) return;
    TakeRoom(count - list.capacity(), where);
    Reserve(list, count, where);
}

void HoldItems(OutstandingList& list, size_t count, const std::string& where) {
    Reserve(list, count, where);
}

namespace {
// The next step of a list's room, once it is full.
void Grow(OutstandingList& list, size_t& room, const std::string& where) {
    size_t more = std::max(FirstItems, 2 * room);
    TakeRoom(more - room, where);
    room = more;
    if (list.size() == list.capacity()) Reserve(list, room, where);
}

void Put(OutstandingList& list, int32_t record, const EntryRec& entry) {
    OutstandingItem& item = list.emplace_back();
    item.RecordNumber.Set(record);
    item.Entry = entry;
}
} // namespace

void AppendItem(OutstandingList& list, size_t& room, int32_t record, const EntryRec& entry,
                const std::string& where) {
    if (list.size() == room) Grow(list, room, where);
    Put(list, record, entry);
}

void AppendItem(OutstandingList& list, int32_t record, const EntryRec& entry,
                const std::string& where) {
    if (list.size() == list.capacity()) {
        size_t room = list.capacity();
        Grow(list, room, where);
    }
    Put(list, record, entry);
}

void SortItems(OutstandingList& list, EntryOrder order, const std::string& where) {
    try {
        std::vector<const EntryRec*> entries;
        entries.reserve(list.size());
        for (const OutstandingItem& item : list)
            entries.push_back(&item.Entry);
        std::vector<int32_t> at = ShellSortOrder(entries, order);
        // Each item goes where the order puts it, a cycle of the order at a time, so the
        // list is not copied whole.
        for (size_t k = 0; k < at.size(); ++k) {
            if (size_t(at[k]) == k) continue;
            OutstandingItem held = list[k];
            size_t to = k;
            for (;;) {
                size_t from = size_t(at[to]);
                at[to] = int32_t(to);
                if (from == k) {
                    list[to] = held;
                    break;
                }
                list[to] = list[from];
                to = from;
            }
        }
    } catch (const std::bad_alloc&) {
        RunError(OutOfMemory, where);
    }
}

void ScanEntryFile(int32_t first, int32_t count,
                   const std::function<void(int32_t record, const EntryRec& entry)>& visit) {
    std::vector<EntryRec> block(size_t(std::min(BlockRecords, std::max(count, 1))));
    for (int32_t done = 0; done < count;) {
        int32_t n = std::min(int32_t(block.size()), count - done);
        ReadRecords(EntryFile, first + done, n, block.data());
        for (int32_t i = 0; i < n; ++i)
            visit(first + done + i, block[size_t(i)]);
        done += n;
    }
}
