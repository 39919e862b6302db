// The setup screen (not built yet: F7 does nothing for now).
#include "settings/setup_screen.h"

void SetupScreen() {}
