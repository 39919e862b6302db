// The help viewer: one full-screen page of QMXHELP.DTA, shown until a key is pressed.
#include "tools/help_viewer.h"

#include "platform/files.h"
#include "platform/host.h"
#include "records/qmx_files.h"
#include "records/record_file.h"
#include "screen/desk.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"

#include "title_page_total.h"

#include <cstdint>

int HelpContext = MainKeysHelp;

#ifndef QMX_INSTALLED_HELP
#define QMX_INSTALLED_HELP "" // no install prefix: no copy to fall back on
#endif
const char* InstalledHelpFile = QMX_INSTALLED_HELP;

namespace {
struct HelpPage {
    uint8_t Cells[ScreenRows][ScreenCols];
    uint8_t Unused[HelpPageBytes - ScreenRows * ScreenCols];
};
static_assert(sizeof(HelpPage) == HelpPageBytes);

// A file shorter than one page has nothing to show: it counts as missing.
bool OpenHelpFile(RecordFile& file, const std::string& name) {
    if (!FileExists(name)) return false;
    OpenRecordFile(file, name, HelpPageBytes, Access::ReadOnly);
    if (RecordCount(file) > 0) return true;
    CloseRecordFile(file);
    return false;
}

void ShowCredit() {
    WriteCentred(12, 20, 60, 143, "qmx, a checkbook manager for the terminal");
}
} // namespace

// An edited title page, or an impatient user, gets the credit line instead of the page.
bool TitlePageIntact(const uint8_t* page) {
    ShowPrompt("Loading support files..", WarningColours);
    double total = 0;
    for (int i = 0; i < HelpPageBytes - 1; ++i) {
        if (KeyWaiting()) return false;
        total += page[i];
    }
    return total == TitlePageTotal;
}

void ShowHelp(int page) {
    OpenClassWindow(1, 1, ScreenRows, ScreenCols, PanelColours, 0);
    uint8_t helpAttr = ClassAttr(PanelColours);
    // A screen that hid its cursor (the calendar) gets it back hidden.
    bool cursorShown = CursorVisible;
    HideCursor();
    std::string name = FileInDirectory(Settings.HelpPath.Text(), QmxHelpFile);
    RecordFile file;
    bool found = OpenHelpFile(file, name);
    // An installed qmx started in any directory still has its pages, and so does one run
    // from where it was built, whose help file the build put beside it.
    if (!found && *InstalledHelpFile) found = OpenHelpFile(file, InstalledHelpFile);
    std::string programDirectory = HostProgramDirectory();
    if (!found && !programDirectory.empty())
        found = OpenHelpFile(file, programDirectory + "/" + QmxHelpFile);
    if (!found) {
        ShowPrompt("Unable to find " + name + " press SPACE bar..", WarningColours);
    } else {
        int pages = RecordCount(file);
        if (page < 0) page = HelpContext;
        if (page >= pages) page = pages - 1;
        HelpPage text;
        ReadRecord(file, page, &text);
        if (page != TitlePage || TitlePageIntact(&text.Cells[0][0])) {
            for (int row = 0; row < ScreenRows; ++row)
                WriteText(
                    row + 1, 1, helpAttr,
                    std::string_view(reinterpret_cast<const char*>(text.Cells[row]), ScreenCols));
        } else {
            ShowCredit();
        }
        CloseRecordFile(file);
        ShowPrompt("press SPACE bar to continue", WarningColours);
    }
    WaitForKey();
    if (cursorShown) ShowCursor();
    CloseWindow();
}
