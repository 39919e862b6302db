// The loading block run at start-up for the data directory of the settings.
#include "register/session.h"

#include "categories/expense_file.h"
#include "platform/host.h"
#include "records/record_file.h"
#include "register/account.h"
#include "register/entry_file.h"
#include "register/main_screen.h"
#include "register/register_screen.h"
#include "reports/report_dates.h"
#include "screen/desk.h"
#include "screen/prompt.h"

#include <cstdio>

uint8_t KeyState = 0;

namespace {
std::string TwoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n % 100);
    return text;
}

// Refuses before anything in the directory is created or changed when a running qmx
// holds the register's lock.
void RefuseIfRegisterInUse() {
    std::string name = EntryFileName();
    if (!FileExists(name)) return;
    RecordFile probe;
    OpenRecordFile(probe, name, sizeof(EntryRec), Access::ReadOnly);
    bool free = LockRecordFile(probe);
    CloseRecordFile(probe);
    if (!free) RefuseSharedRegister();
}
} // namespace

void RefuseSharedRegister() {
    HostExit(1, "qmx: " + EntryFileName() +
                    " is open in another qmx; finish that one first (nothing was changed).");
}

void LoadSession() {
    RefuseIfRegisterInUse();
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
