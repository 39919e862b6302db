// The tmux end-to-end harness: starting the server, typing keys, reading the pane.
#include "e2e/tmux_harness.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <strings.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// mkdtemp replaces the six X in place, so the returned pattern is the real, unique path. Tests
// running side by side therefore do not share a directory.
std::string MakeTempDir(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed: " + std::string(std::strerror(errno)));
    return pattern;
}

// Runs argv and returns its standard output; status receives the exit status.
std::string Run(const std::vector<std::string>& argv, int& status) {
    // The words go straight to execvp without a shell, so they need no quoting here. Standard
    // error is not redirected and shows up in the test's own output.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        // Standard output now refers to the pipe, so both original descriptors can go.
        close(pipeFds[0]);
        close(pipeFds[1]);
        // A tmux the tests themselves run inside must not be taken for ours.
        unsetenv("TMUX");
        // The tests compare UTF-8 glyphs, so the locale is fixed; LC_ALL would override LANG and
        // is removed for that reason.
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only if execvp failed. _exit skips the exit handlers and buffered output copied
        // from the test process, which exit would run and write a second time.
        _exit(127);
    }
    // The parent must give up its write end, or the read loop below would wait for an end of file
    // that cannot come.
    close(pipeFds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    // Reading to the end before waitpid matters: a child with more output than the pipe holds
    // would block on writing while the parent waited for its exit. An interrupted read is tried
    // again.
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) out.append(buf, size_t(n));
    close(pipeFds[0]);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return out;
}

// Inside single quotes the shell takes everything literally except the quote itself, which is
// written by closing, escaping and reopening: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A file that cannot be opened reads as an empty string, which ProgramPid uses to recognize a
// missing process.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A final line break adds no extra line, but empty lines in between are kept: "a\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Expects the first byte of a character: 0xC3 gives 2, 0xE2 gives 3. Callers advance by the result
// to stay on character boundaries.
size_t Utf8Length(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

struct NamedKey {
    const char* Name;
    const char* TmuxKey;
};
// Most names are the same on both sides; tmux has its own for paging, Ins, Del, Esc and Bksp, and
// Break is sent as Ctrl-C.
constexpr NamedKey NamedKeys[] = {
    {"F1", "F1"},       {"F2", "F2"},           {"F3", "F3"},     {"F4", "F4"},
    {"F5", "F5"},       {"F6", "F6"},           {"F7", "F7"},     {"F8", "F8"},
    {"F9", "F9"},       {"F10", "F10"},         {"Up", "Up"},     {"Down", "Down"},
    {"Left", "Left"},   {"Right", "Right"},     {"Home", "Home"}, {"End", "End"},
    {"PgUp", "PPage"},  {"PgDn", "NPage"},      {"Ins", "IC"},    {"Del", "DC"},
    {"Enter", "Enter"}, {"Esc", "Escape"},      {"Tab", "Tab"},   {"Bksp", "BSpace"},
    {"Break", "C-c"},   {"KPEnter", "KPEnter"},
};

// Upper and lower case do not matter: {Ctrl-Y} and {ctrl-y} both become C-y. An unknown name
// throws, so a typing error in a test cannot pass for text.
std::string TmuxKeyName(const std::string& name) {
    for (const NamedKey& k : NamedKeys)
        if (strcasecmp(k.Name, name.c_str()) == 0) return k.TmuxKey;
    if (name.size() == 6 && strncasecmp(name.c_str(), "Ctrl-", 5) == 0)
        return std::string("C-") + char(std::tolower(static_cast<unsigned char>(name[5])));
    throw std::invalid_argument("unknown key {" + name + "}");
}

// Applies one SGR sequence's parameters to the current rendition.
void ApplySgr(const std::string& params, TerminalCell& r) {
    // Parameters are applied from left to right on top of what r already holds. "1;38;5;12" sets
    // bold and then foreground 12. An empty parameter counts as 0, and an empty list is a reset.
    std::vector<int> p;
    std::stringstream in(params);
    std::string item;
    while (std::getline(in, item, ';'))
        p.push_back(item.empty() ? 0 : std::stoi(item));
    if (p.empty()) p.push_back(0);
    for (size_t i = 0; i < p.size(); ++i) {
        int v = p[i];
        if (v == 0) {
            // Clears the glyph as well, which does no harm because CaptureCells sets it
            // afterwards.
            r = TerminalCell{};
        } else if (v == 1) {
            r.Bold = true;
        } else if (v == 22) {
            r.Bold = false;
        } else if (v == 5 || v == 6) {
            r.Blink = true;
        } else if (v == 25) {
            r.Blink = false;
        } else if (v == 7) {
            r.Reverse = true;
        } else if (v == 27) {
            r.Reverse = false;
        } else if (v >= 30 && v <= 37) {
            r.Fg = v - 30;
        } else if (v == 39) {
            r.Fg = -1;
        } else if (v >= 40 && v <= 47) {
            r.Bg = v - 40;
        } else if (v == 49) {
            r.Bg = -1;
        } else if (v >= 90 && v <= 97) {
            // The bright colours follow the eight normal ones: 91 becomes 9.
            r.Fg = v - 90 + 8;
        } else if (v >= 100 && v <= 107) {
            r.Bg = v - 100 + 8;
        } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
            (v == 38 ? r.Fg : r.Bg) = p[i + 2];
            // Skips the parameters just used; otherwise the 5 would be applied again as blink and
            // the colour number as an attribute.
            i += 2;
        } else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
            (v == 38 ? r.Fg : r.Bg) = 1000; // a direct colour; qmx never sends one
            i += 4;
        }
    }
}

// True when pid has ended: no longer there, or a zombie that only waits to be reaped.
bool ProcessGone(int pid) {
    // The line looks like "1234 (name) S ...". The name may itself hold blanks and parentheses, so
    // the last ")" is the reliable mark, and the state letter stands two characters after it.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t name = text.rfind(')');
    return name == std::string::npos || name + 2 >= text.size() || text[name + 2] == 'Z';
}
} // namespace

TempDir::TempDir() : Path(MakeTempDir("qmx-e2e-work-")) {}

TempDir::~TempDir() {
    // With an error code, remove_all reports a failed removal without throwing, as a destructor
    // requires.
    std::error_code ec;
    fs::remove_all(Path, ec);
}

TmuxSession::TmuxSession(const std::vector<std::string>& program, const std::string& workDir,
                         int rows)
    : StateDir(MakeTempDir("qmx-e2e-tmux-")), Socket(StateDir + "/tmux.sock"), Height(rows) {
    // With no escape time tmux passes Esc on at once, so the waiting seen in a test is the
    // program's. Without a status line the pane has all Height rows.
    std::ofstream(StateDir + "/tmux.conf") << "set -s escape-time 0\n"
                                              "set -g status off\n"
                                              "set -g remain-on-exit on\n";
    // Each word is quoted by itself, so blanks inside an argument survive the shell that runs the
    // script.
    std::string command;
    for (const std::string& word : program)
        command += (command.empty() ? "" : " ") + ShellQuote(word);
    // The order of the script matters. The terminal modes are saved before the exit code appears,
    // so they can be read once WaitForExit has returned. The code is written under another name
    // and then moved, which keeps a reader from seeing a half-written file.
    std::ofstream(StateDir + "/run.sh")
        << "unset LC_ALL LC_CTYPE LC_MESSAGES\n"
           "export LANG=C.UTF-8\n"
           "state="
        << ShellQuote(StateDir)
        << "\n"
           "stty -g > \"$state/stty-before\"\n"
           "cd "
        << ShellQuote(workDir) << " || exit 127\n"
        << command
        << "\n"
           "code=$?\n"
           "stty -g > \"$state/stty-after\"\n"
           "echo $code > \"$state/exit-code.new\" && mv \"$state/exit-code.new\" "
           "\"$state/exit-code\"\n"
           // The pane stays alive, so the terminal's state after the program can be read.
           "exec sleep 86400\n";
    Tmux({"-f", StateDir + "/tmux.conf", "new-session", "-d", "-x", std::to_string(Cols), "-y",
          std::to_string(Height), "-s", "qmx", "-c", workDir,
          "sh " + ShellQuote(StateDir + "/run.sh")});
}

TmuxSession::~TmuxSession() {
    // The process number must be fetched before the server is killed, because finding it means
    // asking that server. It stays -1 when no program is running.
    int program = -1;
    try {
        program = ProgramPid();
    } catch (const std::exception&) {
        // The server is gone already: there is no program left to end.
    }
    Tmux({"kill-server"}, false);
    // The hang-up ends the program; one that is still there after a while (seen under heavy
    // load in sanitizer builds, stuck in the leak check at exit) must not outlive the test.
    if (program > 0 && !WaitUntil([&] { return ProcessGone(program); }, 5s)) kill(program, SIGKILL);
    std::error_code ec;
    fs::remove_all(StateDir, ec);
}

// The socket in StateDir gives each session a server of its own, apart from the user's and from
// other tests. With check, a signal or a nonzero exit status throws; the destructor turns that
// off.
std::string TmuxSession::Tmux(const std::vector<std::string>& args, bool check) {
    std::vector<std::string> argv = {"tmux", "-u", "-S", Socket};
    argv.insert(argv.end(), args.begin(), args.end());
    int status = 0;
    std::string out = Run(argv, status);
    if (check && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        throw std::runtime_error("tmux " + args.front() + " failed");
    return out;
}

// Plain characters are gathered and sent as one literal, and are flushed before each named key so
// that the order holds. " C{F1}" makes two calls: the text " C", then the key F1. "{{" types a
// single brace.
void TmuxSession::SendKeys(const std::string& notation) {
    std::string literal;
    auto flush = [&] {
        // -l keeps tmux from reading a text such as "Enter" as a key name, and "--" lets a text
        // begin with a dash.
        if (!literal.empty()) Tmux({"send-keys", "-t", "qmx", "-l", "--", literal});
        literal.clear();
    };
    for (size_t i = 0; i < notation.size(); ++i) {
        if (notation[i] == '{' && i + 1 < notation.size() && notation[i + 1] == '{') {
            literal += '{';
            ++i;
        } else if (notation[i] == '{') {
            size_t close = notation.find('}', i);
            if (close == std::string::npos) throw std::invalid_argument("unclosed { in keys");
            flush();
            Tmux({"send-keys", "-t", "qmx", "--",
                  TmuxKeyName(notation.substr(i + 1, close - i - 1))});
            i = close;
        } else {
            literal += notation[i];
        }
    }
    flush();
}

void TmuxSession::SendBytes(const std::string& bytes) {
    std::vector<std::string> args = {"send-keys", "-t", "qmx", "-H"};
    // The loop variable is unsigned so that a byte like 0x82 prints as "82" and is not widened to
    // a negative number first.
    for (unsigned char b : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", b);
        args.push_back(hex);
    }
    Tmux(args);
}

// -N keeps trailing blanks, which the row comparisons in the tests count on. Padding to Height
// makes every index below it valid, even when tmux returns fewer lines.
std::vector<std::string> TmuxSession::Capture() {
    std::vector<std::string> rows = SplitLines(Tmux({"capture-pane", "-p", "-N", "-t", "qmx"}));
    rows.resize(size_t(Height));
    return rows;
}

std::vector<std::vector<TerminalCell>> TmuxSession::CaptureCells() {
    std::vector<std::string> lines =
        SplitLines(Tmux({"capture-pane", "-p", "-e", "-N", "-t", "qmx"}));
    lines.resize(size_t(Height));
    std::vector<std::vector<TerminalCell>> cells{size_t(Height)};
    // capture-pane writes a rendition only where it changes, so it runs on across lines.
    TerminalCell rendition;
    for (int r = 0; r < Height; ++r) {
        const std::string& line = lines[size_t(r)];
        for (size_t i = 0; i < line.size();) {
            if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
                // Finds the letter that ends the sequence. Only "m" changes the rendition; others
                // are stepped over and take up no cell.
                size_t end = line.find_first_of("ABCDEFGHJKSTfmnsu", i + 2);
                if (end == std::string::npos) break;
                if (line[end] == 'm') ApplySgr(line.substr(i + 2, end - i - 2), rendition);
                i = end + 1;
                continue;
            }
            size_t n = Utf8Length(static_cast<unsigned char>(line[i]));
            TerminalCell cell = rendition;
            cell.Glyph = line.substr(i, n);
            cells[size_t(r)].push_back(cell);
            i += n;
        }
        // Brings every row to Cols cells. The added blanks take the current colours but not bold,
        // blink or reverse.
        cells[size_t(r)].resize(Cols, TerminalCell{" ", rendition.Fg, rendition.Bg});
    }
    return cells;
}

// The bars make leading and trailing blanks visible in failure messages.
std::string TmuxSession::Screen() {
    std::string text;
    for (const std::string& row : Capture())
        text += "|" + row + "|\n";
    return text;
}

// Each row is searched alone, so a text wrapped onto a second row is not found. A text that was on
// the screen before the keys were sent matches at once and proves nothing about them.
bool TmuxSession::WaitForText(const std::string& text, std::chrono::milliseconds timeout) {
    return WaitUntil(
        [&] {
            for (const std::string& row : Capture())
                if (row.find(text) != std::string::npos) return true;
            return false;
        },
        timeout);
}

// -1 stands for a timeout and cannot be mistaken for an exit status, which lies between 0 and 255.
int TmuxSession::WaitForExit(std::chrono::milliseconds timeout) {
    std::string file = StateDir + "/exit-code";
    if (!WaitUntil([&] { return FileExistsAt(file); }, timeout)) return -1;
    return std::stoi(ReadText(file));
}

// Height keeps its old value, so Capture still returns the number of rows given to the
// constructor.
void TmuxSession::Resize(int cols, int rows) {
    Tmux({"resize-window", "-t", "qmx", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

// The pane's own process is the shell running run.sh, and qmx is its child. Once the script has
// turned into sleep there is no child and the result is -1.
int TmuxSession::ProgramPid() {
    std::string shell = PaneFormat("#{pane_pid}");
    std::string children = ReadText("/proc/" + shell + "/task/" + shell + "/children");
    return children.empty() ? -1 : std::stoi(children);
}

std::string TmuxSession::TtyModesBefore() {
    return ReadText(StateDir + "/stty-before");
}
std::string TmuxSession::TtyModesAfter() {
    return ReadText(StateDir + "/stty-after");
}

std::string TmuxSession::PaneFormat(const std::string& format) {
    std::string out = Tmux({"display-message", "-p", "-t", "qmx", format});
    // tmux ends its answer with a line break, which would spoil comparisons and the /proc path
    // built from the process number.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// The condition is tested before the clock, so it runs at least once even with a timeout of zero.
// The steady clock keeps changes of the system time out of the deadline.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
}

std::vector<unsigned char> ReadFileBytes(const std::string& path) {
    std::string text = ReadText(path);
    return std::vector<unsigned char>(text.begin(), text.end());
}

bool FileExistsAt(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Columns are counted in characters, not bytes, each taken as one cell wide. In "│ab", column 1
// starts at byte 3 and one cell from there is "a". A row that ends early gives a shorter or empty
// result.
std::string RowCells(const std::string& row, int col, int count) {
    size_t i = 0;
    for (int c = 0; c < col && i < row.size(); ++c)
        i += Utf8Length(static_cast<unsigned char>(row[i]));
    size_t start = i;
    for (int c = 0; c < count && i < row.size(); ++c)
        i += Utf8Length(static_cast<unsigned char>(row[i]));
    return row.substr(start, i - start);
}

// Counts one level only: a subdirectory is one entry, whatever it holds.
int EntriesIn(const std::string& dir) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
        ++count;
    return count;
}
