// Fuzzes the data files under both reports, written to disk, and the reconciliation list.
#include "fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input{data, size};
    RunQmxOnFuzzedFiles(input, "yy yy{Up}"
                               "{F4}010170{Enter}123168{Enter}t{Enter}d{F10}y {Esc}"
                               "{F4}010170{Enter}123168{Enter}d{Enter}d{F10}y {Esc}"
                               "{F2}{Enter}{Esc}{F10}");
    return 0;
}
