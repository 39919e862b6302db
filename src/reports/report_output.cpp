// The report output channel on its three devices.
#include "reports/report_output.h"

#include "platform/host.h"
#include "records/record_file.h"
#include "register/account.h"
#include "reports/report_file.h"
#include "reports/report_settings.h"
#include "screen/number_text.h"
#include "screen/prompt.h"
#include "screen/video.h"

#include <algorithm>
#include <vector>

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

// Every line a screen report wrote, so that its closing prompt can scroll back to the
// first; a last line without its end stays in ScreenLine.
std::vector<std::string> ScreenLines;
std::string ScreenLine;

void KeepScreenText(std::string_view text) {
    for (char c : text) {
        if (c == '\n') {
            if (!ScreenLine.empty() && ScreenLine.back() == '\r') ScreenLine.pop_back();
            ScreenLines.push_back(std::move(ScreenLine));
            ScreenLine.clear();
        } else {
            ScreenLine += c;
        }
    }
}

// The screen report's lines from top on, over the rows above the prompt line that the
// terminal shows; a terminal of 24 rows leaves row 24 blank, the one it does not show.
void ShowScreenLines(size_t top, size_t rows) {
    for (size_t row = 1; row < size_t(ScreenRows); ++row) {
        size_t line = top + row - 1;
        std::string text = row <= rows && line < ScreenLines.size() ? ScreenLines[line] : "";
        if (row <= rows && line == ScreenLines.size()) text = ScreenLine;
        text.resize(size_t(ScreenCols), ' ');
        WriteText(int(row), 1, TextAttr, text);
    }
}

// The closing prompt of a screen report: PgUp, PgDn, Up, Down, Home and End scroll
// through the whole report; any other key ends it and is left in ReportKey.
void ReadScreenReportKey() {
    size_t rows = size_t(HostScreenRows() - 1);
    size_t lines = ScreenLines.size() + (ScreenLine.empty() ? 0 : 1);
    size_t last = lines > rows ? lines - rows : 0;
    size_t top = last;
    if (rows < size_t(ScreenRows - 1)) ShowScreenLines(top, rows);
    for (;;) {
        ReportKey = GetKey();
        if (ReportKey != 0 || !KeyWaiting()) break;
        ReportKey = GetKey();
        size_t was = top;
        switch (ReportKey) {
        case KeyPgUp: top = top > rows ? top - rows : 0; break;
        case KeyPgDn: top = std::min(last, top + rows); break;
        case KeyUp: top = top > 0 ? top - 1 : 0; break;
        case KeyDown: top = std::min(last, top + 1); break;
        case KeyHome: top = 0; break;
        case KeyEnd: top = last; break;
        default: return;
        }
        if (top != was) ShowScreenLines(top, rows);
    }
    while (KeyWaiting())
        ReportKey = GetKey();
}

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

constexpr char NotReady[] = "Printer not ready. SPACE when ready or Esc to abort";

void AskUntilPrinterReady() {
    if (!PrinterIsReady()) {
        do {
            ShowPrompt(NotReady, WarningColours);
            ReportKey = ReadAnswerKey();
        } while (!PrinterIsReady() && ReportKey != KeyEsc);
    }
    ShowPrompt("", RegisterColours);
    if (ReportKey == KeyEsc) ReportOk = false;
    ReportKey = 0;
}

// The job is whole in memory until the print service takes it: one that refuses it, or is
// gone for a restart, is asked again as a printer that is not ready. False when the user
// gave the job up with Esc.
bool SubmitUntilTaken() {
    while (!HostPrintJob(PrinterPort(), PrinterSpool)) {
        ShowPrompt(NotReady, WarningColours);
        if (ReadAnswerKey() == KeyEsc) {
            ShowPrompt("", RegisterColours);
            return false;
        }
    }
    return true;
}

// The answer stays in ReportKey as typed: Esc leaves the report screen, "N" does not.
bool AgreeToOverwrite() {
    ShowPrompt("File Exists! Overwrite it? Y/N", WarningColours);
    for (;;) {
        ReportKey = ReadAnswerKey();
        int answer = FoldedKey(ReportKey);
        if (answer == 'Y') return true;
        if (answer == 'N' || ReportKey == KeyEsc) return false;
    }
}

// False when a printed report's job was given up.
bool CloseChannel(bool complete) {
    bool taken = true;
    switch (OpenDevice) {
    case PrinterDevice:
        taken = SubmitUntilTaken();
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
    return taken;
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
    } else if (ReportDevice == DiskDevice) {
        // The dialog refused what is not a file; whatever stands there now, the channel
        // cannot be opened on it.
        ReportTarget target = LookAtReportName(fileName);
        if (target == ReportTarget::File) {
            overwrite = AgreeToOverwrite();
            ReportOk = overwrite;
        } else if (target != ReportTarget::Nothing) {
            ReportOk = false;
        }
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
    ScreenLines.clear();
    ScreenLine.clear();
    if (OpenDevice == DiskDevice) ShowPrompt("Writing disk file " + fileName, WarningColours);
}

void PauseReport() {
    while (KeyWaiting())
        ReportKey = GetKey();
    ShowPrompt("Paused.. press SPACE to continue or Esc to abort", WarningColours);
    ReportKey = GetKey();
    if (ReportKey == KeyEsc && KeyWaiting()) ReportKey = GetKey();
    // An extended key goes on with its first half; the second, still waiting, makes
    // the next check pause again.
    if (ReportKey == KeyEsc) ReportOk = false;
    ReportKey = 0;
    ShowPrompt("", RegisterColours);
}

void ReportText(std::string_view text) {
    switch (OpenDevice) {
    case ScreenDevice:
        PutText(text);
        KeepScreenText(text);
        break;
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
    bool onScreen = OpenDevice == ScreenDevice;
    // The file is in place and the job with the print service before the key wait, so
    // a hang-up at the prompt loses nothing of the report. A job given up brings the
    // dialog back at once.
    if (!CloseChannel(true)) {
        ReportKey = 0;
        ShowCursor();
        return;
    }
    ShowPrompt("Press SPACE bar to continue..", WarningColours);
    if (onScreen) {
        ReadScreenReportKey();
        ScreenLines = {};
        ScreenLine.clear();
    } else {
        ReportKey = GetKey();
        while (KeyWaiting())
            ReportKey = GetKey();
    }
    ShowCursor();
}

void ReportAbortEnd() {
    CloseChannel(false);
    ShowCursor();
}

std::string ReportAmount(double cents) {
    return FormatAmount(ReportMoneyMask, cents / 100);
}
