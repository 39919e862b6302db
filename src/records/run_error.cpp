// Run-time errors: the DOS error numbers the system reports, and the fatal exit.
#include "records/run_error.h"

#include "platform/host.h"

#include <cerrno>
#include <cstdint>

namespace {
struct ErrorMapping {
    int OsError;
    int DosError;
};

// OS errors in the words of DOS and its run-time library.
// clang-format off
constexpr ErrorMapping ErrorTable[] = {
    {ENOENT,       2},   // file not found
    {ENOTDIR,      3},   // path not found
    {ENAMETOOLONG, 3},
    {ELOOP,        3},
    {EMFILE,       4},   // too many open files
    {ENFILE,       4},
    {EACCES,       5},   // file access denied
    {EPERM,        5},
    {EISDIR,       5},
    {EEXIST,       5},   // DOS refuses to rename onto an existing name
    {ETXTBSY,      5},
    {EBADF,        103}, // file not open
    {ENOSPC,       101}, // disk write error: the disk is full
    {EDQUOT,       101},
    {EFBIG,        101},
    {EROFS,        150}, // disk is write-protected
    {EIO,          162}, // hardware failure
    {ENXIO,        152}, // drive not ready
    {ENODEV,       152},
};
// clang-format on
} // namespace

int DosErrorFor(int osError, int fallback) {
    for (const ErrorMapping& m : ErrorTable)
        if (m.OsError == osError) return m.DosError;
    return fallback;
}

std::string ShownText(std::string_view text) {
    static const char Hex[] = "0123456789ABCDEF";
    std::string shown;
    for (char c : text) {
        uint8_t byte = uint8_t(c);
        // Terminal control bytes from a path in the settings would act on the terminal.
        if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0)) {
            shown += "\\x";
            shown += Hex[byte >> 4];
            shown += Hex[byte & 15];
        } else {
            shown += c;
        }
    }
    return shown;
}

void RunError(int code, const std::string& where) {
    std::string message = "Runtime error ";
    message.append(std::to_string(code)).append(" at ").append(ShownText(where)).append(".");
    HostExit(code, message);
}

void OutOfMemory(const std::string& where) {
    RunError(203, where);
}
