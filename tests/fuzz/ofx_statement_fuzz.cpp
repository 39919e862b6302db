// Fuzzes the OFX reader: its own scan of the text and libofx's parse beside it.
#include "fuzz_run.h"

#include "import/statement.h"

// libofx loses some of what it allocates on files it cannot parse whole; qmximport reads one
// statement and ends, so only leaks of our own count.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libofx.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FreshDirectory();
    WriteFile("bank.ofx", std::string(reinterpret_cast<const char*>(data), size));
    try {
        Statement statement = ReadOfxStatement("bank.ofx");
        for (const StatementLine& line : statement.Lines)
            if (line.Id.empty() || line.Where.empty()) __builtin_trap();
    } catch (const StatementFailure&) {
    }
    return 0;
}
