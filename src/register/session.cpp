// The loading block run at start-up, and the move to another data directory.
#include "register/session.h"

#include "categories/expense_file.h"
#include "platform/host.h"
#include "records/file_identity.h"
#include "records/record_file.h"
#include "records/run_error.h"
#include "records/stored_date.h"
#include "register/account.h"
#include "register/entry_commit.h"
#include "register/entry_file.h"
#include "register/entry_open.h"
#include "register/main_screen.h"
#include "register/register_screen.h"
#include "screen/date_field.h"
#include "screen/desk.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"

#include <utility>

int SessionCount = 0;

namespace {
// Held from the start of a session on its data directory until the next one: two
// programs writing one register would overwrite each other's entries.
DirectoryLock DataDirectoryLock;
// The directory the next LoadSession moves to, locked beside the session's own once
// checked, so that neither is free for a moment while the old one is saved.
DirectoryLock NextDirectoryLock;
// The data directory as the settings named it when the session was loaded.
std::string SessionPath;

} // namespace

void ReleaseDataDirectory() {
    UnlockDirectory(DataDirectoryLock);
    UnlockDirectory(NextDirectoryLock);
}

const std::string& SessionDataPath() {
    return SessionPath;
}

DirectoryState ReserveDataDirectory(const std::string& dir) {
    if (LockHolds(NextDirectoryLock, dir)) return DirectoryState::Usable;
    UnlockDirectory(NextDirectoryLock);
    DirectoryState state = DirectoryStateOf(dir);
    // flock belongs to the open file description: locking the held directory again
    // through another spelling would conflict with our own lock.
    if (state != DirectoryState::Usable || LockHolds(DataDirectoryLock, dir)) return state;
    return LockDirectory(NextDirectoryLock, dir) ? state : DirectoryState::InUse;
}

void RefuseSharedRegister() {
    std::string dir = Settings.DataPath.Text();
    HostExit(1, "qmx: the data directory " + ShownText(dir.empty() ? "." : dir) + " is in use by " +
                    ShownText(DirectoryLockHolder(dir)) +
                    "; finish that one first (nothing was changed).");
}

void LoadSession() {
    SessionPath = Settings.DataPath.Text();
    DirectoryState state = ReserveDataDirectory(SessionPath);
    if (state == DirectoryState::InUse) RefuseSharedRegister();
    // A missing directory is not locked: its first file's creation ends the program.
    if (NextDirectoryLock.Fd >= 0) {
        UnlockDirectory(DataDirectoryLock);
        DataDirectoryLock = std::exchange(NextDirectoryLock, DirectoryLock{});
    }
    CompletePendingChange();
    RemoveLeftoverFiles(Settings.DataPath.Text());
    PanelAttr = MakeAttr(ClassBackground(PanelColours), ClassForeground(PanelColours));
    LoadExpenseFile();
    LoadAccount();
    // The year keeps its last two digits, so 2026 shows as "26".
    Today.Set(StoredDateText(HostToday()));
    ++SessionCount;
    DrawPanel();
    ExpenseCursor = 1;
    HelpContext = MainKeysHelp;
    RunningBalance = Account.Balance;
}

void MoveSession() {
    CloseEntryFile();
    SaveAccount();
    CloseWindow();
    CloseWindow();
    KeyState = 0;
    LoadSession();
    ShowAccountName();
    OpenEntryFile();
    if (KeyState == QuitRequest) {
        CloseWindow();
        SetTextWindow(1, 1, ScreenCols, ScreenRows);
        ClearTextWindow();
        ShowCursor();
        HostExit(0);
    }
    RegisterStep(+1);
}
