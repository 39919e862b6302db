// The qmxconv program and its way of ending on a plain terminal.
#include "cli/command_line.h"
#include "convert/converter.h"
#include "platform/host.h"
#include "platform/plain_console.h"

#include <cstdio>
#include <cstdlib>

// The screen is left as it is: the report goes on its own line below the program's.
void HostExit(int code, const std::string& message) {
    ConsoleEndLine();
    if (!message.empty()) {
        ConsoleWrite(message);
        ConsoleEndLine();
    }
    ConsoleFlush();
    std::exit(code);
}

int main(int argc, char** argv) {
    TakeNoArguments(
        argc, argv,
        {"qmxconv", "",
         "Converts the predecessor's data files in the current directory (rvdentry.dta,\n"
         "rvdaccts.dta, rvdusers.dta, rvdexpen.dta) into the files qmx reads."});
    int code = RunQmxConv();
    ConsoleEndLine();
    ConsoleFlush();
    return code;
}
