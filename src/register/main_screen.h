// The main screen: the register window and the function-key panel below it.
#pragma once

#include <cstdint>

// The attribute of the values in the Account Statistics box: class 4 reversed.
extern uint8_t PanelAttr;

// Clears the screen, draws the panel and opens the register window over it.
void DrawPanel();
