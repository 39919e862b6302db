// The prompt line on row 25, the three tones, colour classes and small screen helpers.
#pragma once

#include "records/records.h"

#include <cstdint>
#include <string_view>

// The settings in force for this run (loaded and saved by settings/); the colour
// classes and the sound switch below read it.
extern UserSettings Settings;

// The window colour classes (Settings.WindowColors[class - 1]), named by what they colour.
constexpr int PlainColours = 0;      // ShowPrompt only: white on black, whatever the settings
constexpr int RegisterColours = 1;   // the register, Sort By, a report on screen, key hints
constexpr int ListColours = 2;       // the expense definitions editor, the calendar's days
constexpr int CalculatorColours = 3; // the calculator
constexpr int PanelColours = 4;      // help, the key panel, the report dialog, calendar frame
constexpr int WarningColours = 5;    // warnings and questions in small windows, status lines
constexpr int EditColours = 6;       // the line being edited and the fields' instructions

// The attribute byte background x 16 + foreground, blink bit always clear.
uint8_t MakeAttr(int foreground, int background);
void SetColours(int foreground, int background);
// Console colours of window colour class 1..6.
void UseColourClass(int colourClass);
// The attribute of a colour class; class 0 is white on black whatever the settings say.
uint8_t ClassAttr(int colourClass);
int ClassForeground(int colourClass);
int ClassBackground(int colourClass);

// Clears row 25 in the class's colours and writes text centred on it.
void ShowPrompt(std::string_view text, int colourClass);

void ErrorBeep(int count);
void KeyClick();
// The two-tone refusal; a silent 100 ms pause when sound is off.
void AlertTone();

// Waits for a key and drops whatever else was typed ahead, so that no key pressed at a
// notice acts on the screen behind it.
void WaitForKey();
// Refuses what the user asked for: the reason on the prompt line in the warning
// colours, the refusal tone, then a key to go on, type-ahead dropped.
void RefuseOnPrompt(std::string_view reason);

// Writes text at (col, row) of the text window, then blanks up to width.
void WriteAtPadded(int col, int row, int width, std::string_view text);
