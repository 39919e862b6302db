// Fuzzes the predecessor's files that qmxconv reads and renames.
#include "fuzz_run.h"

#include "convert/converter.h"
#include "platform/plain_console.h"

// Cuts five optional files from the input and runs the converter on them, with its console text
// collected in a local string. ConsoleCapture points at that string, so it is reset before the
// function returns.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FreshDirectory();
    FuzzInput input{data, size};
    const char* const names[] = {"rvdentry.dta", "rvdaccts.dta", "rvdusers.dta", "rvdexpen.dta",
                                 "qmxentry.dta"};
    for (const char* name : names) {
        bool present = false;
        std::string bytes = input.Chunk(&present);
        if (present) WriteFile(name, bytes);
    }
    std::string output;
    ConsoleCapture = &output;
    RunProgram([] { RunQmxConv(); });
    ConsoleCapture = nullptr;
    return 0;
}
