// The report settings: what the dialog shows when it opens again.
#include "reports/report_settings.h"

bool ReportDetails = false;
int16_t ReportDevice = ScreenDevice;
int16_t ReportField = 1;
LStr<23> ReportFileName = {10, {'R', 'E', 'P', 'O', 'R', 'T', '.', 'T', 'X', 'T'}};

std::string DeviceName(int device) {
    switch (device) {
    case PrinterDevice: return "Printer";
    case DiskDevice: return "Disk   ";
    default: return "Screen ";
    }
}
