// Loading and saving the user's settings in qmxUSERS.DTA (the record is Settings).
#pragma once

#include "screen/prompt.h"

// The record a new settings file holds: empty paths, printer 1, light grey on black,
// sound on, the calculator's decimals and the page layout.
UserSettings DefaultSettings();
// Fills Settings from the file, or asks whether to create it and sets the defaults; the
// question waits with the current directory locked for the session (another qmx there
// ends the program first).
void LoadSettings();
// Writes Settings as the file's single record.
void SaveSettings();
