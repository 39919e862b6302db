// The help viewer: one full-screen page of QMXHELP.DTA, shown until a key is pressed.
#include "screen/desk.h"

#include "records/record_file.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"

#include <cstdint>

int HelpContext = 3;

namespace {
constexpr int PageBytes = 2048;
constexpr int TitlePage = 2;
// The sum of bytes 0..2046 of the title page of the help file delivered with qmx.
constexpr double TitlePageTotal = 0;

struct HelpPage {
    uint8_t Cells[ScreenRows][ScreenCols];
    uint8_t Unused[PageBytes - ScreenRows * ScreenCols];
};
static_assert(sizeof(HelpPage) == PageBytes);

// The title page's total, cut short when a key is waiting: an edited page, or an impatient
// user, gets the credit line instead of the page.
bool TitlePageIntact(const HelpPage& page) {
    ShowPrompt("Loading support files..", 5);
    const uint8_t* bytes = &page.Cells[0][0];
    double total = 0;
    for (int i = 0; i < PageBytes - 1; ++i) {
        if (KeyWaiting()) return false;
        total += bytes[i];
    }
    return total == TitlePageTotal;
}

void ShowCredit() {
    WriteCentred(12, 20, 60, 143, "qmx, a checkbook manager for the terminal");
}
} // namespace

void ShowHelp(int page) {
    OpenWindow(1, 1, ScreenRows, ScreenCols, ClassForeground(4), ClassBackground(4),
               ClassForeground(4), ClassBackground(4), 0);
    uint8_t helpAttr = ClassAttr(4);
    HideCursor();
    std::string name = (Settings.HelpPath.Text() + "QMXHELP.DTA").substr(0, 80);
    RecordFile file;
    bool found = FileExists(name);
    if (found) {
        OpenRecordFile(file, name, PageBytes, Access::ReadOnly);
        // A file shorter than one page has nothing to show: it counts as missing.
        if (RecordCount(file) == 0) {
            CloseRecordFile(file);
            found = false;
        }
    }
    if (!found) {
        ShowPrompt("Unable to find " + name + " press SPACE bar..", 5);
    } else {
        int pages = RecordCount(file);
        if (page < 0) page = HelpContext;
        if (page >= pages) page = pages - 1;
        HelpPage text;
        ReadRecord(file, page, &text);
        if (page != TitlePage || TitlePageIntact(text)) {
            for (int row = 0; row < ScreenRows; ++row)
                WriteText(
                    row + 1, 1, helpAttr,
                    std::string_view(reinterpret_cast<const char*>(text.Cells[row]), ScreenCols));
        } else {
            ShowCredit();
        }
        CloseRecordFile(file);
        ShowPrompt("press SPACE bar to continue", 5);
    }
    GetKey();
    while (KeyWaiting())
        GetKey();
    ShowCursor();
    CloseWindow();
}
