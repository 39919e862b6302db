// The key state shared by the register's loops, and the loading block of a session.
#pragma once

#include "screen/video.h"

#include <cstdint>

// The code of the last extended key; it doubles as a command word between the loops.
extern uint8_t KeyState;

constexpr uint8_t QuitRequest = KeyF10; // whoever sets it asks the program to end
constexpr uint8_t StepUp = KeyUp;
constexpr uint8_t StepDown = KeyDown;
constexpr uint8_t ToggleDelete = KeyDel;

// Loads what a data directory holds (expense definitions, account), sets today and the
// report range, draws the main screen and sets the running balance.
void LoadSession();

// Ends the program, touching nothing, when another qmx has this register open.
[[noreturn]] void RefuseSharedRegister();
