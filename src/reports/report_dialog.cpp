// The report screen and its dialog.
#include "reports/report_dialog.h"

#include "categories/expense_file.h"
#include "categories/expense_sort.h"
#include "records/run_error.h"
#include "register/entry_file.h"
#include "register/function_screens.h"
#include "register/session.h"
#include "reports/detail_report.h"
#include "reports/report_dates.h"
#include "reports/report_entries.h"
#include "reports/report_file.h"
#include "reports/report_output.h"
#include "reports/report_settings.h"
#include "reports/totals_report.h"
#include "screen/date_field.h"
#include "screen/desk.h"
#include "screen/field_editor.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"

#include <cctype>

namespace {
constexpr int FieldCount = 5;

bool EndsChoice(int key) {
    switch (key) {
    case EditKey::Up:
    case EditKey::Tab:
    case EditKey::Return:
    case EditKey::Down:
    case EditKey::F10:
    case EditKey::Esc: return true;
    default: return false;
    }
}

// Reads the key of a choice field. An extended key becomes its editing code; F1, F3,
// F5 and F6 open their tools first. Either way the code then counts as typed.
int ChoiceKey() {
    ReportKey = GetKey();
    if (ReportKey == 0 && KeyWaiting()) {
        ReadExtKey(ReportKey);
        OpenFieldTool(ReportKey);
        HelpContext = ReportHelp;
    }
    ReportKey = FoldedKey(ReportKey);
    return ReportKey;
}

void KindChoice() {
    do {
        MoveCursor(15, 5);
        int key = ChoiceKey();
        if (key == ' ' || key == 'T' || key == 'D') {
            if (key == ' ')
                ReportDetails = !ReportDetails;
            else
                ReportDetails = key == 'D';
            PutText(ReportDetails ? "Details" : "Totals ");
        }
    } while (!EndsChoice(ReportKey));
}

void ShowFileName() {
    WriteAtPadded(2, 9, 25, ReportDevice == DiskDevice ? ReportFileName.Text() : "");
}

void DeviceChoice() {
    do {
        MoveCursor(14, 7);
        int key = ChoiceKey();
        if (key == ' ' || key == 'D' || key == 'P' || key == 'S') {
            ReportDevice = ReportDevice % DiskDevice + 1;
            if (key == 'S') ReportDevice = ScreenDevice;
            if (key == 'P') ReportDevice = PrinterDevice;
            if (key == 'D') ReportDevice = DiskDevice;
            PutText(DeviceName(ReportDevice));
            ShowFileName();
        }
    } while (!EndsChoice(ReportKey));
}

// Why a disk report cannot go under name, as the prompt line says it; empty when it can.
std::string FileNameRefusal(const std::string& name) {
    bool drive = name.size() >= 2 && name[1] == ':' && std::isalpha(uint8_t(name[0]));
    if (drive) return name.substr(0, 2) + " names a DOS drive! Use a path without it.";
    if (IsQmxFile(name, SessionDataPath()))
        return ShownText(name) + " is qmx's own file! Use another name.";
    switch (LookAtReportName(name)) {
    case ReportTarget::Directory: return ShownText(name) + " is a directory! Use a file name.";
    case ReportTarget::NotAFile:
        return ShownText(name) + " is a device or a pipe! Use a file name.";
    case ReportTarget::Unreachable:
        return ShownText(name) + " cannot be reached! Use another name.";
    default: return "";
    }
}

// Refuses a disk report over one of qmx's own files, over what is not a file, or with a DOS
// drive letter that names nothing here, with nothing written; the dialog comes back after a
// key.
bool RefusedFileName() {
    if (ReportDevice != DiskDevice) return false;
    std::string refusal = FileNameRefusal(ReportFileName.Text());
    if (refusal.empty()) return false;
    RefuseOnPrompt(refusal + " Press a key");
    return true;
}

void RunField() {
    switch (ReportField) {
    case 1:
        ShowPrompt("Report starting date  MM-DD-YY", EditColours);
        EditDate(ReportStartDate, ReportKey, 14, 2);
        break;
    case 2:
        ShowPrompt("Report ending date  MM-DD-YY", EditColours);
        EditDate(ReportEndDate, ReportKey, 14, 3);
        break;
    case 3:
        ShowPrompt("press SPACE bar to change", EditColours);
        KindChoice();
        break;
    case 4:
        ShowPrompt("press SPACE bar to change", EditColours);
        DeviceChoice();
        break;
    default:
        if (ReportDevice == DiskDevice) {
            ShowPrompt("Disk file name", EditColours);
            // Linux names keep the case they were typed in.
            EditField(ReportFileName, 2, 9, 23, FieldExits, false, ReportKey);
        } else if (!EndsChoice(ReportKey)) {
            // Passed over in the direction of travel; with no direction (never the case
            // on the way here) it goes on down rather than stand still.
            ReportKey = EditKey::Down;
        }
        break;
    }
}
} // namespace

void ReportDialog() {
    OpenClassWindow(5, 27, 15, 27, PanelColours, 2);
    SetWindowTitle("\xB5 Reports \xC6");
    WriteAtPadded(5, 2, 15, "Begining " + ReportStartDate.Text());
    WriteAtPadded(5, 3, 15, "& ending " + ReportEndDate.Text());
    WriteAtPadded(5, 5, 15, ReportDetails ? "Reporting Details" : "Reporting Totals");
    WriteAtPadded(7, 7, 10, "to the " + DeviceName(ReportDevice));
    WriteAtPadded(3, 13, 20, "F10-Begin    Esc-Exit");
    if (ReportDevice == DiskDevice) ShowFileName();
    do {
        RunField();
        if (ReportKey == EditKey::Up)
            --ReportField;
        else if (ReportKey == EditKey::Tab || ReportKey == EditKey::Return ||
                 ReportKey == EditKey::Down)
            ++ReportField;
        if (ReportField < 1) ReportField = FieldCount;
        if (ReportField > FieldCount) ReportField = 1;
    } while (ReportKey != EditKey::F10 && ReportKey != EditKey::Esc);
}

void ReportScreen() {
    OpenClassWindow(1, 1, 25, 80, RegisterColours, 0);
    const int savedHelp = HelpContext;
    HelpContext = ReportHelp;
    ReportEntriesInFile = EntryCount;
    TakeSessionReportDates();
    ShowPrompt("Sorting categories..", WarningColours);
    SortExpenses(ExpenseOrder::ByFamily, ExpenseCount);
    ReportKey = 0;
    do {
        ClearTextWindow();
        ReportDialog();
        CloseWindow();
        if (ReportKey == EditKey::F10 && !RefusedFileName()) {
            if (ReportDetails)
                DetailReport();
            else
                TotalsReport();
        }
    } while (ReportKey != EditKey::Esc);
    // The register's copy goes back to free memory with the report screen.
    std::vector<EntryRec>().swap(ReportEntries);
    CloseWindow();
    HelpContext = savedHelp;
}
