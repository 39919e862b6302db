// The category editor (not built yet: F6 does nothing for now).
#include "screen/desk.h"

void ExpenseWindow() {}
