// The fuzz targets' working directory, input cutting and program runs.
#include "fuzz_run.h"

#include "app/qmx.h"
#include "platform/scripted_host.h"

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace {
// Weighted like the keystroke monkey: field characters, kind letters, answers, the
// editing and cursor keys and every function key.
const char* const KeyTable[] = {
    "0",       "1",       "5",       "9",      "c",        "d",      "s",      "m",
    "a",       "y",       "n",       "x",      "-",        ".",      "+",      " ",
    "{Enter}", "{Enter}", "{Tab}",   "{Esc}",  "{Esc}",    "{Up}",   "{Up}",   "{Down}",
    "{Down}",  "{Left}",  "{Right}", "{Home}", "{End}",    "{PgUp}", "{PgDn}", "{Ins}",
    "{Del}",   "{Bksp}",  "{F1}",    "{F2}",   "{F3}",     "{F4}",   "{F5}",   "{F6}",
    "{F7}",    "{F8}",    "{F9}",    "{F10}",  "{Ctrl-Y}", "{#251}", "{#0}",   "{#200}",
};

// The descriptors that were open when the working directory was made. They belong to the fuzzer
// and must stay open; FreshDirectory closes the others it finds before each input.
std::set<int> BaselineFds;

// Takes the numbers from the names in /proc/self/fd, which exists on Linux.
std::set<int> OpenFds() {
    std::set<int> fds;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
        fds.insert(std::atoi(e.path().filename().c_str()));
    return fds;
}
} // namespace

// The length has its low byte first. The bytes 03 00 a b c 05 00 d give "abc" and then "d", as the
// second length is cut to the one byte left. A length of 0 is a present but empty file, while
// fewer than two bytes left count as no file.
std::string FuzzInput::Chunk(bool* present) {
    *present = false;
    if (Size < 2) return "";
    size_t length = size_t(Data[0]) | size_t(Data[1]) << 8;
    Data += 2;
    Size -= 2;
    if (length == 0xFFFF) return "";
    *present = true;
    if (length > Size) length = Size;
    std::string bytes(reinterpret_cast<const char*>(Data), length);
    Data += length;
    Size -= length;
    return bytes;
}

// The remainder makes each byte a valid key: with 48 entries, byte 50 gives entry 2, the key "5".
// Changing the table's order or size changes what saved inputs type.
std::string FuzzInput::Keys() {
    std::string keys;
    for (size_t i = 0; i < Size; ++i)
        keys += KeyTable[Data[i] % (sizeof KeyTable / sizeof KeyTable[0])];
    Size = 0;
    return keys;
}

void FreshDirectory() {
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/qmx-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        dir = pattern;
        std::filesystem::current_path(dir);
        BaselineFds = OpenFds();
    }
    // A run ended by an exception leaves the files it had open; thousands of runs
    // would run out of descriptors.
    for (int fd : OpenFds())
        if (!BaselineFds.count(fd)) close(fd);
    for (const auto& e : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(e.path());
}

void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

void RunProgram(const std::function<void()>& body) {
    try {
        body();
    } catch (const ProgramExit&) {
    } catch (const ScriptEnd&) {
    }
    // Keys the run did not use would otherwise be typed at the start of the next one.
    ScriptDiscardKeys();
}

void RunQmxOnFuzzedFiles(FuzzInput& input, const std::string& keys) {
    FreshDirectory();
    const char* const names[] = {"qmxUSERS.DTA", "qmxEXPEN.DTA", "qmxACCTS.DTA", "qmxENTRY.DTA",
                                 "QMXHELP.DTA"};
    // This order is part of the input format: changing it gives the chunks of saved inputs to
    // other files.
    for (const char* name : names) {
        bool present = false;
        std::string bytes = input.Chunk(&present);
        if (present) WriteFile(name, bytes);
    }
    ScriptKeys(keys);
    RunProgram(RunQmx);
}
