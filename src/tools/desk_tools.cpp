// The desk tools that are not built yet: their keys do nothing for now.
#include "screen/desk.h"

int HelpContext = 3;

void ShowHelp(int) {}
void Calculator() {}
void ShowCalendar() {}
void ExpenseWindow() {}
