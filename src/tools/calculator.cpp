// The calculator (not built yet: F3 does nothing for now).
#include "screen/desk.h"

void Calculator() {}
