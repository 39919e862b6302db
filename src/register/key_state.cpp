// The key state shared by the register's loops.
#include "register/key_state.h"

uint8_t KeyState = 0;
