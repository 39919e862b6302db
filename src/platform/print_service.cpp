// The printers of the terminal host: the system print service, through libcups.
//
// Port N is the queue "lptN"; port 1 is the default queue when there is no lpt1. A
// report reaches the queue as one raw job holding exactly the bytes the report wrote.
#include "platform/host.h"

#include <cups/cups.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// Status bytes for the ways a port is not ready; only PrinterReady means ready.
constexpr uint8_t NoQueue = 0x30;   // paper out and selected: what an empty port reads
constexpr uint8_t QueueBusy = 0x10; // selected but busy: stopped or refusing jobs

// libcups asks for a password on the terminal when a queue wants one, which would
// write over the screen; such a queue is simply not ready.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) {
    return nullptr;
}

struct Queue {
    cups_dest_t* Dest = nullptr;
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;
    explicit Queue(int port) {
        cupsSetPasswordCB2(NoPassword, nullptr);
        if (port < 1 || port > 3) return;
        std::string name = "lpt" + std::to_string(port);
        Dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
        if (Dest == nullptr && port == 1)
            Dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    }
    ~Queue() {
        if (Dest != nullptr) cupsFreeDests(1, Dest);
    }
    const char* Option(const char* name) const {
        return cupsGetOption(name, Dest->num_options, Dest->options);
    }
};
} // namespace

uint8_t HostPrinterStatus(int port) {
    Queue queue(port);
    if (queue.Dest == nullptr) return NoQueue;
    const char* accepting = queue.Option("printer-is-accepting-jobs");
    const char* state = queue.Option("printer-state");
    bool stopped = state != nullptr && std::atoi(state) == IPP_PSTATE_STOPPED;
    bool refusing = accepting != nullptr && std::strcmp(accepting, "true") != 0;
    return stopped || refusing ? QueueBusy : PrinterReady;
}

bool HostPrintJob(int port, const std::string& bytes) {
    Queue queue(port);
    if (queue.Dest == nullptr) return false;
    const char* name = queue.Dest->name;
    int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name, "qmx report", 0, nullptr);
    if (job <= 0) return false;
    bool sent =
        cupsStartDocument(CUPS_HTTP_DEFAULT, name, job, "report", CUPS_FORMAT_RAW, 1) ==
            HTTP_STATUS_CONTINUE &&
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) == HTTP_STATUS_CONTINUE;
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name) == IPP_STATUS_OK && sent) return true;
    cupsCancelJob2(CUPS_HTTP_DEFAULT, name, job, 1);
    return false;
}
