// The printers of the terminal host (not built yet: no printer is ever ready).
#include "platform/host.h"

uint8_t HostPrinterStatus(int) {
    return 0;
}

bool HostPrintJob(int, const std::string&) {
    return false;
}
