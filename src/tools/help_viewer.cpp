// The help viewer (not built yet: F1 does nothing for now).
#include "screen/desk.h"

int HelpContext = 3;

void ShowHelp(int) {}
