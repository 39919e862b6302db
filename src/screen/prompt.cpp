// The prompt line, the three tones, colour classes and the small screen helpers.
#include "screen/prompt.h"

#include "screen/video.h"

// Turns colour settings into attribute bytes and console colours, and builds the prompt line,
// tones and key waits on the video layer. Colour lookups read Settings on every call, so a changed
// setting counts from the next drawing on.
UserSettings Settings;

uint8_t MakeAttr(int foreground, int background) {
    // Background 1 with foreground 14 gives 30; background 9 gives 158, which the mask also brings
    // down to 30.
    return uint8_t((background * 16 + foreground) & 127);
}

void SetColours(int foreground, int background) {
    SetTextColour(foreground);
    SetTextBackground(background);
}

int ClassForeground(int colourClass) {
    // Classes count from 1, so class 0 has no entry here; ClassAttr answers it before looking up.
    return Settings.WindowColors[colourClass - 1].Foreground.Get();
}

int ClassBackground(int colourClass) {
    return Settings.WindowColors[colourClass - 1].Background.Get();
}

void UseColourClass(int colourClass) {
    SetColours(ClassForeground(colourClass), ClassBackground(colourClass));
}

uint8_t ClassAttr(int colourClass) {
    if (colourClass == 0) return 15;
    return MakeAttr(ClassForeground(colourClass), ClassBackground(colourClass));
}

void ShowPrompt(std::string_view text, int colourClass) {
    uint8_t attr = ClassAttr(colourClass);
    FillBox(ScreenRows, 1, 1, ScreenCols, attr, ' ');
    WriteCentred(ScreenRows, 1, ScreenCols, attr, text.substr(0, ScreenCols));
    // A message may announce work (a sort, a file written): it is seen before the work.
    if (!text.empty()) PresentScreen();
}

namespace {
// Leaves the speaker sounding, so two calls run together without a gap and the caller must end
// with StopTone.
void Tone(int hz, int ms) {
    StartTone(hz);
    Pause(ms);
}
} // namespace

void ErrorBeep(int count) {
    for (int i = 0; i < count; ++i) {
        StopTone();
        Tone(880, 60);
        Tone(440, 60);
        StopTone();
    }
}

void KeyClick() {
    StopTone();
    Tone(500, 50);
    StopTone();
}

void AlertTone() {
    if (Settings.SoundOn == 0) {
        Pause(100);
        return;
    }
    Tone(500, 50);
    Tone(250, 50);
    StopTone();
}

void WaitForKey() {
    GetKey();
    // An extended key arrives as 0 plus a scan code; this loop also takes that second half.
    while (KeyWaiting())
        GetKey();
}

void RefuseOnPrompt(std::string_view reason) {
    ShowPrompt(reason, WarningColours);
    AlertTone();
    WaitForKey();
}

void WriteAtPadded(int col, int row, int width, std::string_view text) {
    MoveCursor(col, row);
    PutText(text);
    // Text longer than width is written whole, not cut.
    if (width > int(text.size())) PutText(std::string(size_t(width) - text.size(), ' '));
}
