// The loading block run at start-up, and again after the data directory changed.
#include "register/session.h"

#include "categories/expense_file.h"
#include "platform/host.h"
#include "records/record_file.h"
#include "records/run_error.h"
#include "register/account.h"
#include "register/entry_commit.h"
#include "register/entry_file.h"
#include "register/main_screen.h"
#include "register/register_screen.h"
#include "reports/report_dates.h"
#include "screen/desk.h"
#include "screen/prompt.h"

#include <cstdio>

namespace {
// Held from the start of a session on its data directory until the next one: two
// programs writing one register would overwrite each other's entries.
DirectoryLock DataDirectoryLock;

std::string TwoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n % 100);
    return text;
}
} // namespace

void RefuseSharedRegister() {
    std::string dir = Settings.DataPath.Text();
    HostExit(1, "qmx: the data directory " + ShownText(dir.empty() ? "." : dir) +
                    " is in use by another qmx; finish that one first (nothing was changed).");
}

void LoadSession() {
    UnlockDirectory(DataDirectoryLock);
    if (!LockDirectory(DataDirectoryLock, Settings.DataPath.Text())) RefuseSharedRegister();
    CompletePendingChange();
    PanelAttr = MakeAttr(ClassBackground(4), ClassForeground(4));
    LoadExpenseFile();
    LoadAccount();
    HostDate date = HostToday();
    // The year keeps its last two digits, so 2026 shows as "26".
    Today.Set(TwoDigits(date.Month) + "-" + TwoDigits(date.Day) + "-" + TwoDigits(date.Year));
    ReportStartDate.Set("01-01-" + TwoDigits(date.Year));
    ReportEndDate = Today;
    DrawPanel();
    ExpenseCursor = 1;
    HelpContext = 3;
    RunningBalance = Account.Balance;
}
