// The calendar (not built yet: F5 does nothing for now).
#include "screen/desk.h"

void ShowCalendar() {}
