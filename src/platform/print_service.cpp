// The printers of the terminal host: the system print service, through libcups.
//
// Port N is the queue "lptN"; port 1 is the default queue when there is no lpt1. A report
// is one job. A raw queue hands it to the device untouched, so it gets exactly the bytes
// the report wrote, code page 437, as the PC's printers took them. Any other queue has a
// driver whose filters turn plain text into the printer's language: it gets the report as
// UTF-8 text, with the line spacing and margins that put each report page on one sheet.
#include "platform/cp437.h"
#include "platform/host.h"

#include <cups/cups.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {
// Status bytes for the ways a port is not ready; only PrinterReady means ready.
constexpr uint8_t NoQueue = 0x30;   // paper out and selected: what an empty port reads
constexpr uint8_t QueueBusy = 0x10; // selected but busy: stopped or refusing jobs

// What CUPS calls the model of a queue without a driver.
constexpr char RawModel[] = "Local Raw Printer";

// The text filter's sheet, in points: the height of Letter, the lower of Letter and A4,
// less half an inch above and below, and the width of A4, the narrower, less a quarter
// inch at each side. That width holds 77 of the filter's 10 characters per inch; a
// report's line is wider when its left margin is 13 or more.
constexpr int EndMargin = 36;
constexpr int SideMargin = 18;
constexpr double SheetHeight = 792 - 2 * EndMargin;
constexpr double SheetWidth = 595 - 2 * SideMargin;
// The spacing of ordinary printer text, which a page of 58 lines or fewer keeps.
constexpr double NormalLpi = 6;
constexpr double NormalCpi = 10;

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
    bool IsRaw() const {
        const char* model = Option("printer-make-and-model");
        return model != nullptr && std::strcmp(model, RawModel) == 0;
    }
};

struct JobOptions {
    int Count = 0;
    cups_option_t* List = nullptr;
    JobOptions() = default;
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;
    ~JobOptions() { cupsFreeOptions(Count, List); }
    void Add(const char* name, const std::string& value) {
        Count = cupsAddOption(name, value.c_str(), Count, &List);
    }
};

// The report as UTF-8 text: line ends and form feeds stay, every other byte becomes the
// glyph the PC shows for it.
std::string Utf8Text(std::string_view bytes) {
    std::string text;
    while (!bytes.empty()) {
        size_t end = std::min(bytes.find_first_of("\r\n\f"), bytes.size());
        text += Cp437ToUtf8(bytes.substr(0, end));
        if (end < bytes.size()) text += bytes[end++];
        bytes.remove_prefix(end);
    }
    return text;
}

// The most lines on one page of the report.
size_t LongestPage(std::string_view bytes) {
    size_t most = 0, lines = 0;
    for (char c : bytes) {
        if (c == '\f') lines = 0;
        if (c == '\n') ++lines;
        bool lineStarted = c != '\f' && c != '\n';
        most = std::max(most, lines + (lineStarted ? 1 : 0));
    }
    return most;
}

// The most characters on one line of the report, code page 437 bytes each one.
size_t WidestLine(std::string_view bytes) {
    size_t most = 0, width = 0;
    for (char c : bytes) {
        if (c == '\n' || c == '\f')
            width = 0;
        else if (c != '\r')
            most = std::max(most, ++width);
    }
    return most;
}

// The spacing, in tenths per inch, at which count fit into inches with room for one
// more: the filter rounds its count down. Never closer than normal.
std::string Spacing(size_t count, double normal, double points) {
    double perInch = std::max(normal, std::ceil(double(count + 1) * 72 / points * 10) / 10);
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", perInch);
    return text;
}

// The lines per inch that fit lines into the sheet's height; the line end after a page's
// last line takes one more line.
std::string LinesPerInch(size_t lines) {
    return Spacing(lines + 1, NormalLpi, SheetHeight);
}

// The characters per inch that fit the widest line into the sheet's width, so that no
// line wraps onto a second.
std::string CharsPerInch(size_t width) {
    return Spacing(width, NormalCpi, SheetWidth);
}

bool Submit(const char* queue, const char* format, const std::string& data,
            const JobOptions& options) {
    int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue, "qmx report", options.Count, options.List);
    if (job <= 0) return false;
    bool sent =
        cupsStartDocument(CUPS_HTTP_DEFAULT, queue, job, "report", format, 1) ==
            HTTP_STATUS_CONTINUE &&
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.data(), data.size()) == HTTP_STATUS_CONTINUE;
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, queue) == IPP_STATUS_OK && sent) return true;
    cupsCancelJob2(CUPS_HTTP_DEFAULT, queue, job, 1);
    return false;
}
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
    JobOptions options;
    if (queue.IsRaw()) return Submit(queue.Dest->name, CUPS_FORMAT_RAW, bytes, options);
    // The filter's own spacing puts about 60 lines on a sheet, fewer than a page may hold,
    // and 77 characters on a line of A4.
    options.Add("lpi", LinesPerInch(LongestPage(bytes)));
    options.Add("cpi", CharsPerInch(WidestLine(bytes)));
    options.Add("page-top", std::to_string(EndMargin));
    options.Add("page-bottom", std::to_string(EndMargin));
    options.Add("page-left", std::to_string(SideMargin));
    options.Add("page-right", std::to_string(SideMargin));
    return Submit(queue.Dest->name, CUPS_FORMAT_TEXT, Utf8Text(bytes), options);
}
