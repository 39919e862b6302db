// Drawing the main screen: the two panel boxes, their legend and the register window.
#include "register/main_screen.h"

#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"

#include <string>

uint8_t PanelAttr = 0;

namespace {
struct LegendLabel {
    int Row, Column;
    const char* Label;
};

constexpr LegendLabel Legend[] = {
    {18, 8, "Help"},     {18, 25, "Balance"},    {19, 8, "Calculator"},  {19, 25, "Reports"},
    {20, 8, "Calendar"}, {20, 25, "Categories"}, {21, 8, "Colors etc."}, {21, 25, "Accounts"},
    {22, 8, "Sort"},     {22, 25, "Finished.."},
};
} // namespace

void DrawPanel() {
    SetColours(0, 0);
    ClearTextWindow();
    // Everything is drawn black on black and painted in its colours at the end, so the
    // panel appears at once.
    DrawFrame(17, 1, 7, 40, 0, 0, 2);
    WriteCentred(17, 2, 40, 0, "\xB5 Function Keys \xC6");
    DrawFrame(17, 41, 7, 40, 0, 0, 2);
    WriteCentred(17, 41, 80, 0, "\xB5 Account Statistics \xC6");
    WriteCentred(19, 41, 80, 0, Settings.DataPath.Text());
    for (int i = 1; i <= 5; ++i) {
        WriteText(17 + i, 4, 0, "F" + std::to_string(2 * i - 1));
        WriteText(17 + i, 21, 0, "F" + std::to_string(2 * i));
    }
    WriteCentred(22, 41, 80, 0, "\x11 Balances \x10");
    for (const LegendLabel& l : Legend) {
        // The labels go through the console, whose window is the whole screen here.
        WriteAtPadded(l.Column, l.Row, 11, l.Label);
    }
    PaintBox(17, 1, 7, 80, ClassAttr(PanelColours));
    OpenClassWindow(1, 1, 16, 80, RegisterColours, 1);
    SetWindowTitle(" Varnholt ");
    ClearTextWindow();
}
