// The setup screen (F7): paths, printer, sound, calculator decimals and window colours.
#pragma once

// Runs the dialog until F10 or Esc. Esc reads the settings file again and changes
// nothing else. F10 first checks and locks the data directory typed: one that is
// missing, not a directory or held by another qmx is named on the prompt line and the
// dialog goes on, nothing written. Otherwise it saves the settings, puts the account
// back into its directory and rebuilds the session on the settings' data directory,
// ending with the new-entry prompt there (or the program, when the user declines a new
// entry file); it then returns true, so that a new-entry prompt that called it ends too.
bool SetupScreen();
