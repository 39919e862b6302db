// The entry sort (not built yet: F9 does nothing for now).
#include "entrysort/entry_sort.h"

void SortEntries() {}
