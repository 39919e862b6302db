// The report output channel on its three devices.
#include "reports/report_output.h"

#include "platform/host.h"
#include "records/record_file.h"
#include "records/run_error.h"
#include "register/account.h"
#include "reports/report_file.h"
#include "reports/report_settings.h"
#include "screen/number_text.h"
#include "screen/prompt.h"
#include "screen/video.h"

int ReportKey = 0;
bool ReportOk = false;
int PageNumber = 0;
int LineCount = 0;
Real6 TotalDeposits;
Real6 TotalExpenses;
bool (*ReportKeyWaiting)() = KeyWaiting;

namespace {
constexpr char FormFeed[] = "\f";
constexpr char LineEnd[] = "\r\n";

int OpenDevice = 0; // the device of the open channel, 0 when none is open
std::string PrinterSpool;
ReportFile DiskFile;

int PrinterPort() {
    return Settings.PrinterNumber;
}

// Reads a key; when another is already waiting (the scan code of an extended key),
// that one replaces it.
int ReadAnswerKey() {
    int key = GetKey();
    if (KeyWaiting()) key = GetKey();
    return key;
}

void AskUntilPrinterReady() {
    if (!PrinterIsReady()) {
        do {
            ShowPrompt("Printer not ready. SPACE when ready or Esc to abort", 5);
            ReportKey = ReadAnswerKey();
        } while (!PrinterIsReady() && ReportKey != KeyEsc);
    }
    ShowPrompt("", 1);
    if (ReportKey == KeyEsc) ReportOk = false;
    ReportKey = 0;
}

// The answer stays in ReportKey as typed: Esc leaves the report screen, "N" does not.
bool AgreeToOverwrite() {
    ShowPrompt("File Exists! Overwrite it? Y/N", 5);
    for (;;) {
        ReportKey = ReadAnswerKey();
        int answer = FoldedKey(ReportKey);
        if (answer == 'Y') return true;
        if (answer == 'N' || ReportKey == KeyEsc) return false;
    }
}

void CloseChannel(bool complete) {
    switch (OpenDevice) {
    case PrinterDevice:
        if (!HostPrintJob(PrinterPort(), PrinterSpool)) {
            PrinterSpool.clear();
            OpenDevice = 0;
            RunError(160, "print lpt" + std::to_string(PrinterPort()));
        }
        PrinterSpool.clear();
        break;
    case DiskDevice:
        if (complete)
            FinishReportFile(DiskFile);
        else
            DiscardReportFile(DiskFile);
        break;
    default: break;
    }
    OpenDevice = 0;
}
} // namespace

bool PrinterIsReady() {
    return HostPrinterStatus(PrinterPort()) == PrinterReady;
}

void OpenReportOutput() {
    ReportOk = true;
    bool overwrite = false;
    std::string fileName = ReportFileName.Text();
    if (ReportDevice == PrinterDevice) {
        AskUntilPrinterReady();
    } else if (ReportDevice == DiskDevice && FileExists(fileName)) {
        overwrite = AgreeToOverwrite();
        ReportOk = overwrite;
    }
    if (!ReportOk) return;
    switch (ReportDevice) {
    case PrinterDevice: PrinterSpool.clear(); break;
    case DiskDevice: ReportOk = OpenReportFile(DiskFile, fileName, overwrite); break;
    default: break;
    }
    if (!ReportOk) return;
    OpenDevice =
        ReportDevice == PrinterDevice || ReportDevice == DiskDevice ? ReportDevice : ScreenDevice;
    if (OpenDevice == DiskDevice) ShowPrompt("Writing disk file " + fileName, 5);
}

void PauseReport() {
    while (KeyWaiting())
        ReportKey = GetKey();
    ShowPrompt("Paused.. press SPACE to continue or Esc to abort", 5);
    ReportKey = GetKey();
    if (ReportKey == KeyEsc && KeyWaiting()) ReportKey = GetKey();
    // An extended key goes on with its first half; the second, still waiting, makes
    // the next check pause again.
    if (ReportKey == KeyEsc) ReportOk = false;
    ReportKey = 0;
    ShowPrompt("", 1);
}

void ReportText(std::string_view text) {
    switch (OpenDevice) {
    case ScreenDevice: PutText(text); break;
    case PrinterDevice: PrinterSpool.append(text); break;
    case DiskDevice: WriteReportFile(DiskFile, text); break;
    default: break;
    }
}

void ReportLine(std::string_view text) {
    ReportText(text);
    ReportText(LineEnd);
}

void ReportPageStart() {
    if (PageNumber > 0 && OpenDevice == PrinterDevice) ReportText(FormFeed);
    ++PageNumber;
    for (int i = 0; i < Settings.TopMargin.Get(); ++i)
        ReportLine();
    // Centred about column 40 whatever the left margin.
    int length = Account.AccountName.Length();
    ReportLine(std::string(size_t(40 - (length + 1) / 2), ' ') + Account.AccountName.Text());
    ReportLine();
}

void ReportEnd() {
    if (OpenDevice == PrinterDevice) ReportText(FormFeed);
    // The file is in place and the job with the print service before the key wait, so
    // a hang-up at the prompt loses nothing of the report.
    CloseChannel(true);
    ShowPrompt("Press SPACE bar to continue..", 5);
    ReportKey = GetKey();
    while (KeyWaiting())
        ReportKey = GetKey();
    ShowCursor();
}

void ReportAbortEnd() {
    CloseChannel(false);
    ShowCursor();
}

std::string ReportAmount(double cents) {
    return FormatAmount(ReportMoneyMask, cents / 100);
}
