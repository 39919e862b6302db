// The qmx program entry.
#include "app/qmx.h"
#include "cli/command_line.h"

// TakeNoArguments comes back only when the command line is empty, so RunQmx starts without
// arguments; it ends the process itself.
int main(int argc, char** argv) {
    TakeNoArguments(argc, argv,
                    {"qmx", "",
                     "Keeps the register of one bank account in full-screen text mode. It works\n"
                     "on the data directory named in qmxUSERS.DTA of the current directory, and\n"
                     "asks for the settings at the first start there."});
    RunQmx();
}
