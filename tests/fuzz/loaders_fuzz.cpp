// Fuzzes the data files qmx reads at start-up, with the register walked and shown.
#include "fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input{data, size};
    // Missing files are created (Y); the title page, then up the register and back.
    RunQmxOnFuzzedFiles(input, "yy yy{Up}{Up}{Up}{Up}{Down}{Down}{F1} {Up}{Right}{Esc}{F10}");
    return 0;
}
