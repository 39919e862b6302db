// The help viewer's pages: QMXHELP.DTA holds screens of 2048 bytes, page n at n x 2048.
#pragma once

#include <cstdint>

constexpr int HelpPageBytes = 2048;

// The help file where installing qmx puts it, shown when the help directory holds none;
// empty when the build names no install prefix. Tests point it where they like.
extern const char* InstalledHelpFile;

// Adds up bytes 0..2046 of the title page and compares the sum with the total of the
// title page qmx is delivered with. A key waiting cuts the sum short, and the page then
// counts as altered.
bool TitlePageIntact(const uint8_t* page);
