// The setup screen (F7): paths, printer, sound, calculator decimals and window colours.
#pragma once

void SetupScreen();
