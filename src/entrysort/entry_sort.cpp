// The entry sort: the register read whole, its deleted entries dropped, the rest put in
// date order and written as the new entry file.
#include "entrysort/entry_sort.h"

#include "platform/host.h"
#include "records/record_file.h"
#include "records/run_error.h"
#include "register/account.h"
#include "register/entry_file.h"
#include "register/key_state.h"
#include "register/outstanding_list.h"
#include "register/register_screen.h"
#include "screen/prompt.h"
#include "screen/video.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
const std::string Where = "SortEntries";
// The free memory the sort asks for per record of the file, deleted ones included.
constexpr uint64_t BytesPerRecord = 98;

OutstandingList ReadKeptEntries(int32_t records) {
    OutstandingList items;
    ReserveItems(items, size_t(records), Where);
    ScanEntryFile(0, records, [&items](int32_t record, const EntryRec& e) {
        if (EntryKind(e) != DeletedMark) AppendItem(items, record, e, Where);
    });
    return items;
}

// The sorted register, held whole for the file that replaces the old one.
std::vector<EntryRec> SortedEntries(const OutstandingList& items) {
    std::vector<EntryRec> entries;
    Allocating(Where, [&] { entries.reserve(items.size()); });
    for (const OutstandingItem& item : items)
        entries.push_back(item.Entry);
    return entries;
}

// The question before deleted entries go for good; true for Y, false for N or Esc.
bool AgreeToDrop(size_t deleted) {
    ShowPrompt("The sort removes " + std::to_string(deleted) +
                   (deleted == 1 ? " deleted entry" : " deleted entries") + " for good. Sort? Y/N",
               5);
    for (;;) {
        int key = GetKey();
        if (key == 0 && KeyWaiting()) {
            GetKey(); // an extended key answers nothing
            continue;
        }
        if (key == 'y' || key == 'Y') return true;
        if (key == 'n' || key == 'N' || key == KeyEsc) return false;
    }
}
} // namespace

void SortEntries() {
    int32_t records = RecordCount(EntryFile);
    if (uint64_t(records) * BytesPerRecord > HostFreeMemory()) {
        ShowPrompt("Not enough memory for sort", WarningColours);
        AlertTone();
        Pause(1500);
        return;
    }
    ShowPrompt("Reading Entry File..", WarningColours);
    int16_t kept;
    {
        OutstandingList items = ReadKeptEntries(records);
        size_t deleted = size_t(records) - items.size();
        if (deleted > 0 && !AgreeToDrop(deleted)) return;
        ShowPrompt("Sorting entries..", WarningColours);
        SortItems(items, EntryOrder::YearDateItem, Where);
        ShowPrompt("Writing Sorted file to disk..", WarningColours);
        // The register as it was stays beside the sorted one until the next sort.
        BackUpFile(EntryFile.Name, EntryBackupFileName());
        ReplaceEntryFile(SortedEntries(items));
        kept = int16_t(std::min(items.size(), size_t(MaxEntries)));
        if (kept > 0)
            EntryBuffer = items[size_t(kept - 1)].Entry;
        else
            std::memset(&EntryBuffer, 0, sizeof EntryBuffer);
    }
    EntryCount = kept;
    CurrentEntry = int16_t(kept - 1);
    // Dropping deleted entries moves no balance.
    RunningBalance = Account.Balance;
    ClearTextWindow();
    if (EntryCount == 0) {
        // Nothing is left: the register stands on the new-entry line of an empty file,
        // as at a start on one.
        KeyState = 0;
        StepAndShowBalances();
        RegisterStep(+1);
        return;
    }
    ShowRegisterEnd();
    StepAndShowBalances();
    ShowEntryCategory();
}
