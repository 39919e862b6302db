// The setup screen (F7): paths, printer, sound, calculator decimals and window colours.
#pragma once

// Runs the dialog until F10 or Esc; true when F10 moved the session, so that a new-entry
// prompt that called it ends too. Esc reads the settings file again and changes nothing
// else. F10 keeps the settings only with a data directory that can be used (one missing,
// not a directory or held by another qmx is named on the prompt line and the dialog goes
// on, nothing written); the session then moves there whole, the account saved in its old
// directory first, and stands on the new-entry prompt (or the program ends, when the user
// declines a new entry file).
bool SetupScreen();
