// qmx_script: the real program run headless in a data directory on a script of keys.
//
// A whole process, so that an outside timer can time any scenario on any folder. The
// keys are typed one at a time, each after the program dealt with the one before;
// the run ends when the program ends or waits for a key the script no longer has.
#include "app/qmx.h"
#include "platform/cp437.h"
#include "platform/scripted_host.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <stdexcept>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr const char* Usage =
    "usage: qmx_script [--screen] [--no-title] DIR KEYS\n"
    "Runs qmx in DIR (its current directory) on the keys KEYS, written as in the\n"
    "scripted-run tests: plain characters, {F1}..{F10}, {Up}, {Down}, {Left}, {Right},\n"
    "{Home}, {End}, {PgUp}, {PgDn}, {Ins}, {Del}, {Ctrl-Home}, {Ctrl-End}, {Enter},\n"
    "{Esc}, {Tab}, {Bksp}, {Ctrl-X}, {#nnn}; {{ is a plain {. {NAME*N} types {NAME}\n"
    "N times.\n"
    "When DIR holds qmxUSERS.DTA, a blank is typed first for the title page that\n"
    "qmx waits on at start-up (--no-title leaves it to KEYS; a first start in an empty\n"
    "directory asks its questions before that page). Exits 0 when the program ends\n"
    "normally or waits for a key the script no longer has, else with the program's\n"
    "exit code. --screen then prints the 25 screen rows.\n";

struct Token {
    std::string Notation; // one key in the notation, or plain text
    long Count;           // how many times it is typed
};

// Splits keys at each {NAME*N}; everything else stays notation typed once.
std::vector<Token> Tokens(const std::string& keys) {
    std::vector<Token> tokens;
    std::string plain;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == '{' && i + 1 < keys.size() && keys[i + 1] == '{') {
            plain += "{{";
            ++i;
            continue;
        }
        size_t close = keys[i] == '{' ? keys.find('}', i) : std::string::npos;
        if (keys[i] == '{' && close == std::string::npos)
            throw std::invalid_argument("unclosed { in keys");
        std::string name = keys[i] == '{' ? keys.substr(i + 1, close - i - 1) : "";
        size_t star = name.rfind('*');
        if (star == std::string::npos || star == 0) {
            plain += keys[i];
            continue;
        }
        char* end = nullptr;
        long count = std::strtol(name.c_str() + star + 1, &end, 10);
        if (*end != '\0' || count < 0) throw std::invalid_argument("bad count in {" + name + "}");
        if (!plain.empty()) tokens.push_back({plain, 1});
        plain.clear();
        tokens.push_back({"{" + name.substr(0, star) + "}", count});
        i = close;
    }
    if (!plain.empty()) tokens.push_back({plain, 1});
    return tokens;
}

// The bytes a key of the notation stands for, found by queueing it alone and reading
// it back; empty when they cannot stand as plain characters (a Break, or a "{").
std::string KeyBytes(const std::string& notation) {
    if (strcasecmp(notation.c_str(), "{Break}") == 0) return "";
    ScriptKeys(notation);
    std::string bytes;
    while (ScriptKeysLeft() > 0)
        bytes += char(HostReadKey());
    return bytes.find('{') == std::string::npos ? bytes : "";
}

// Queues the keys. A repeated key is queued as the plain bytes it stands for: a walk
// over a full register would otherwise spend a twentieth of its time parsing names.
void QueueKeys(const std::string& keys, bool title) {
    std::vector<Token> tokens = Tokens(keys);
    // Read back before anything else is queued, as the queue gives keys from its front.
    std::vector<std::string> repeated;
    for (const Token& t : tokens)
        repeated.push_back(t.Count != 1 ? KeyBytes(t.Notation) : "");
    if (title) ScriptKeys(" ");
    for (size_t i = 0; i < tokens.size(); ++i) {
        std::string once = repeated[i].empty() ? tokens[i].Notation : repeated[i];
        std::string all;
        all.reserve(once.size() * size_t(tokens[i].Count));
        for (long n = 0; n < tokens[i].Count; ++n)
            all += once;
        ScriptKeys(all);
    }
}

// The settings file, under any spelling of its name, as qmx finds it.
bool HasSettingsFile() {
    DIR* dir = opendir(".");
    if (!dir) return false;
    bool found = false;
    while (dirent* e = readdir(dir))
        if (strcasecmp(e->d_name, "qmxUSERS.DTA") == 0) found = true;
    closedir(dir);
    return found;
}

void PutUtf8(char32_t c) {
    if (c < 0x80) {
        std::putchar(int(c));
    } else if (c < 0x800) {
        std::putchar(int(0xC0 | c >> 6));
        std::putchar(int(0x80 | (c & 0x3F)));
    } else {
        std::putchar(int(0xE0 | c >> 12));
        std::putchar(int(0x80 | (c >> 6 & 0x3F)));
        std::putchar(int(0x80 | (c & 0x3F)));
    }
}

// The rows as a terminal under a UTF-8 locale shows them.
void PrintScreen() {
    for (int row = 1; row <= ScreenRows; ++row) {
        for (char c : ScreenRow(row))
            PutUtf8(Cp437ToUnicode(uint8_t(c)));
        std::putchar('\n');
    }
}
} // namespace

int main(int argc, char** argv) {
    bool screen = false;
    bool title = true;
    int arg = 1;
    for (; arg < argc && argv[arg][0] == '-' && argv[arg][1] == '-'; ++arg) {
        if (std::strcmp(argv[arg], "--screen") == 0)
            screen = true;
        else if (std::strcmp(argv[arg], "--no-title") == 0)
            title = false;
        else
            break;
    }
    if (argc - arg != 2) {
        std::fputs(Usage, stderr);
        return 2;
    }
    if (chdir(argv[arg]) != 0) {
        std::fprintf(stderr, "qmx_script: %s: %s\n", argv[arg], std::strerror(errno));
        return 2;
    }
    try {
        QueueKeys(argv[arg + 1], title && HasSettingsFile());
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "qmx_script: %s\n", e.what());
        return 2;
    }
    int code = 0;
    try {
        RunQmx();
    } catch (const ProgramExit& e) {
        code = e.Code;
        if (!e.Message.empty()) std::fprintf(stderr, "%s\n", e.Message.c_str());
    } catch (const ScriptEnd&) {
    }
    if (screen) PrintScreen();
    return code;
}
