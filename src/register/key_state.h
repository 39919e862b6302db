// The key state shared by the register's loops.
#pragma once

#include "screen/video.h"

#include <cstdint>

// The code of the last extended key; it doubles as a command word between the loops.
extern uint8_t KeyState;

constexpr uint8_t QuitRequest = KeyF10; // whoever sets it asks the program to end
constexpr uint8_t StepUp = KeyUp;
constexpr uint8_t StepDown = KeyDown;
constexpr uint8_t ToggleDelete = KeyDel;
