// The entry sort (F9): the entry file put in date order without its deleted entries.
#pragma once

void SortEntries();
