// The loading block of a session: what a data directory holds, and its lock.
#pragma once

#include "register/key_state.h"

// Takes the lock of the settings' data directory (releasing the one held before),
// completes a change a crash interrupted, loads the expense definitions and the
// account, sets today and the report range, draws the main screen and sets the
// running balance. A directory another qmx holds ends the program, touching nothing.
void LoadSession();

// Ends the program, touching nothing, when another qmx has this data directory.
[[noreturn]] void RefuseSharedRegister();
