// Start-up, the main key loop and the orderly shut-down of qmx.
#include "app/qmx.h"

#include "entrysort/entry_sort.h"
#include "reconcile/reconcile.h"
#include "register/account.h"
#include "register/entry_edit.h"
#include "register/entry_file.h"
#include "register/entry_open.h"
#include "register/register_find.h"
#include "register/register_screen.h"
#include "register/session.h"
#include "reports/report_dialog.h"
#include "screen/desk.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"
#include "settings/settings.h"
#include "settings/setup_screen.h"

#include <algorithm>

namespace {
// The key that the last keyboard read of the main loop returned first (0: extended).
int LastKey = 0;

// Widening the text window to the full screen first makes the clear reach every cell, not just the
// window in use.
[[noreturn]] void ClearScreenAndEnd() {
    SetTextWindow(1, 1, ScreenCols, ScreenRows);
    ClearTextWindow();
    ShowCursor();
    HostExit(0);
}

// Dispatches on KeyState, which MainKeyLoop has just set from the second half of an extended key.
// MainKeyLoop tests KeyState again afterwards, so a handler that leaves QuitRequest there ends the
// loop.
void MainLoopKey() {
    switch (KeyState) {
    case KeyF1: ShowHelp(MainKeysHelp); break;
    case KeyF2: Reconcile(); break;
    case KeyF3: Calculator(); break;
    case KeyF4: ReportScreen(); break;
    case KeyF5: ShowCalendar(); break;
    case KeyF6: ExpenseWindow(); break;
    case KeyF7: SetupScreen(); break;
    case KeyF8: AccountsWindow(); break;
    case KeyF9:
        if (EntryCount > 1) SortEntries();
        break;
    case KeyUp:
        if (CurrentEntry > 0)
            RegisterStep(-1);
        else
            AlertTone();
        break;
    case KeyDown:
        // CurrentEntry may equal EntryCount, the place after the last entry; going further down is
        // ignored without a tone.
        if (CurrentEntry < EntryCount) RegisterStep(+1);
        break;
    case KeyPgUp:
    case KeyHome:
    case KeyCtrlHome:
        // With CurrentEntry 4 and a RegisterLines of 10, PgUp computes max(0, -6) and lands on 0,
        // as Home does.
        if (CurrentEntry == 0)
            AlertTone();
        else
            RegisterJump(KeyState == KeyPgUp ? std::max(0, CurrentEntry - RegisterLines) : 0);
        break;
    case KeyPgDn: RegisterJump(std::min(int(EntryCount), CurrentEntry + RegisterLines)); break;
    case KeyEnd:
    case KeyCtrlEnd: RegisterJump(EntryCount); break;
    case KeyRight:
    case KeyDel:
        // The place after the last entry holds nothing to edit.
        if (CurrentEntry < EntryCount) EditEntry();
        break;
    default: break;
    }
}

// The key loop while the cursor stands on an entry; returns on the quit request.
void MainKeyLoop() {
    KeyState = 0;
    for (;;) {
        if (!ShowHeldPromptMessage()) ShowPrompt("Function key or arrows", PanelColours);
        LastKey = GetKey();
        // An extended key arrives as 0 followed by its code; a 0 with nothing behind it only
        // sounds the tone.
        if (LastKey == 0) {
            if (KeyWaiting()) {
                KeyState = uint8_t(GetKey());
                ShowPrompt("", PanelColours);
                MainLoopKey();
            } else {
                AlertTone();
            }
        } else if (LastKey == KeyEnter && CurrentEntry < EntryCount) {
            KeyState = StepDown;
            RegisterStep(+1);
        } else if (!FindKey(LastKey)) {
            // Enter on the place after the last entry also goes through FindKey, and sounds the
            // tone if refused there.
            AlertTone();
        }
        ShowPrompt("", PanelColours);
        if (KeyState == QuitRequest) return;
    }
}
} // namespace

void RunQmx() {
    InitVideo();
    InitWindows(7, 0);
    KeyState = 0;
    HideCursor();
    LoadSettings();
    ShowHelp(TitlePage);
    LoadSession();
    ShowCursor();
    OpenEntryFile();
    // Quitting during the opening skips both CloseEntryFile and SaveAccount.
    if (KeyState == QuitRequest) {
        CloseWindow();
        ClearScreenAndEnd();
    }
    ShowAccountName();
    RegisterStep(+1);
    // MainKeyLoop zeroes KeyState on entry, so a quit request from the first step must be caught
    // here or it would be lost. The closing and saving below still run.
    if (KeyState != QuitRequest) MainKeyLoop();
    CloseWindow();
    ShowPrompt("W A I T", WarningColours);
    CloseEntryFile();
    SaveAccount();
    ClearScreenAndEnd();
}
