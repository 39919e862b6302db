// The cost of a full-screen redraw: 2000 cell writes through the video layer and one
// presentation by the real terminal host, on a pseudo-terminal (TERM=xterm-256color).
//
// The benchmark's own standard input and output are the pseudo-terminal's slave side,
// which is what the host draws on; a thread reads the master side as a terminal
// emulator would, so the host never blocks on a full buffer. The report goes to the
// standard output the program was started with.
#include "platform/host.h"
#include "screen/video.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {
int Master = -1;
std::atomic<uint64_t> BytesToTerminal{0};
std::atomic<bool> Draining{true};

void DrainTerminal() {
    char buf[1 << 16];
    while (Draining) {
        pollfd p{Master, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        ssize_t n = read(Master, buf, sizeof buf);
        if (n > 0) BytesToTerminal += uint64_t(n);
        if (n < 0 && errno != EINTR && errno != EAGAIN) break;
    }
}

// Every cell changes from one redraw to the next, so the host cannot skip any of them;
// characters run through all 256 codes (box drawing, accented letters, control glyphs)
// and attributes through all colours and blink.
void PaintSingleCharacters(int frame) {
    for (int row = 1; row <= ScreenRows; ++row)
        for (int col = 1; col <= ScreenCols; ++col) {
            char ch = char((frame + row * ScreenCols + col) & 0xFF);
            WriteText(row, col, (frame * 7 + row + col) & 0xFF, std::string_view(&ch, 1));
        }
}

void CountBytes(benchmark::State& state, uint64_t before) {
    // Let the drain thread catch up with the last frame before counting.
    usleep(20000);
    state.counters["bytes_per_redraw"] =
        benchmark::Counter(double(BytesToTerminal - before) / double(state.iterations()),
                           benchmark::Counter::kDefaults);
}

void BM_RedrawSingleCharacterWrites(benchmark::State& state) {
    int frame = 0;
    uint64_t before = BytesToTerminal;
    for (auto _ : state) {
        PaintSingleCharacters(++frame);
        HostPause(0); // presents VideoRam, as the wait for a key does
    }
    CountBytes(state, before);
}
BENCHMARK(BM_RedrawSingleCharacterWrites)->Unit(benchmark::kMicrosecond);

void BM_RedrawFillBox(benchmark::State& state) {
    int frame = 0;
    uint64_t before = BytesToTerminal;
    for (auto _ : state) {
        ++frame;
        FillBox(1, 1, ScreenRows, ScreenCols, (frame * 7) & 0x7F, uint8_t('A' + frame % 26));
        HostPause(0);
    }
    CountBytes(state, before);
}
BENCHMARK(BM_RedrawFillBox)->Unit(benchmark::kMicrosecond);

// The cells only: what the video layer costs before the host is involved.
void BM_SingleCharacterWritesOnly(benchmark::State& state) {
    int frame = 0;
    for (auto _ : state) {
        PaintSingleCharacters(++frame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SingleCharacterWritesOnly)->Unit(benchmark::kMicrosecond);

// A key wait with nothing changed: the price of presenting lazily at every key.
void BM_PresentUnchanged(benchmark::State& state) {
    PaintSingleCharacters(0);
    HostPause(0);
    for (auto _ : state)
        HostPause(0);
}
BENCHMARK(BM_PresentUnchanged)->Unit(benchmark::kMicrosecond);

// A full redraw followed by a key read when the key is already typed: the host sees the
// waiting key, defers the presentation and hands the key over through its decoder.
void BM_RedrawUnderTypeAhead(benchmark::State& state) {
    int frame = 0;
    for (auto _ : state) {
        PaintSingleCharacters(++frame);
        if (write(Master, "x", 1) != 1) state.SkipWithError("cannot type on the terminal");
        if (GetKey() != 'x') state.SkipWithError("the key read back is not the key typed");
    }
}
BENCHMARK(BM_RedrawUnderTypeAhead)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) {
    winsize size{};
    size.ws_row = ScreenRows;
    size.ws_col = ScreenCols;
    int slave = -1;
    if (openpty(&Master, &slave, nullptr, nullptr, &size) != 0) {
        perror("openpty");
        return 1;
    }
    int report = dup(STDOUT_FILENO);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    close(slave);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    std::thread drain(DrainTerminal);

    InitVideo();
    benchmark::Initialize(&argc, argv);
    std::ostringstream out;
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    reporter.SetOutputStream(&out);
    reporter.SetErrorStream(&out);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::string text = out.str();
    if (write(report, text.data(), text.size()) != ssize_t(text.size())) return 1;

    // The host's closing steps still write to the terminal, so the drain goes on until exit.
    drain.detach();
    HostExit(0);
}
