// The qmxconv program and its way of ending on a plain terminal.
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

int main() {
    int code = RunQmxConv();
    ConsoleEndLine();
    ConsoleFlush();
    return code;
}
