// Fuzzes the data files qmx reads at start-up, with the register walked and shown.
#include "fuzz_run.h"

#include "app/qmx.h"
#include "platform/scripted_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FreshDirectory();
    FuzzInput input{data, size};
    const char* const names[] = {"qmxUSERS.DTA", "qmxEXPEN.DTA", "qmxACCTS.DTA", "qmxENTRY.DTA",
                                 "QMXHELP.DTA"};
    for (const char* name : names) {
        bool present = false;
        std::string bytes = input.Chunk(&present);
        if (present) WriteFile(name, bytes);
    }
    // Missing files are created (Y); the title page, then up the register and back.
    ScriptKeys("yy yy{Up}{Up}{Up}{Up}{Down}{Down}{F1} {Up}{Right}{Esc}{F10}");
    RunProgram(RunQmx);
    return 0;
}
