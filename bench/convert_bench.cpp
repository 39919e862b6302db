// Benchmarks of qmxconv: a full legacy register of 32,767 entries, and one number conversion.
#include "convert/converter.h"
#include "convert/decimal10.h"
#include "platform/plain_console.h"
#include "platform/scripted_host.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
// The number of entries the benchmark writes. The converted file's size and the reported
// throughput are both derived from it, so they stay in step.
constexpr int FullRegister = 32767;

// The first byte holds 63 plus the digit count, with the top bit as sign. The 18 digits are packed
// two to a byte from Bytes[9] down, zero-filled on the right. For 1234567 the first byte is 70,
// Bytes[9] is 0x12 and Bytes[6] is 0x70.
Decimal10 DecimalOf(long long value) {
    Decimal10 d{};
    std::string digits = std::to_string(value < 0 ? -value : value);
    d.Bytes[0] = uint8_t((63 + digits.size()) | (value < 0 ? 0x80 : 0));
    digits.resize(18, '0');
    for (int i = 0; i < 9; ++i)
        d.Bytes[9 - i] = uint8_t((digits[2 * i] - '0') << 4 | (digits[2 * i + 1] - '0'));
    return d;
}

// Writes into the current directory, so the caller must have switched to the scratch one first.
void WriteLegacyDirectory() {
    std::vector<LegacyEntryRec> entries(FullRegister);
    for (int i = 0; i < FullRegister; ++i) {
        LegacyEntryRec& e = entries[i];
        std::memset(&e, 0, sizeof e);
        e.Item.Set(i % 9 == 0 ? "Deposit " : std::to_string(1000 + i));
        e.Date.Set("06-15-93");
        e.Description.Set("Entry number " + std::to_string(i) + " of the register");
        // The remainder plus one keeps amounts within 1 to 99999999, so none is zero. Entry 1 gets
        // 7920.
        e.Amount = DecimalOf(1 + i * 7919LL % 99999999);
        e.Code.Set("HOME");
        e.Cleared = i % 2 ? 251 : 32;
    }
    std::ofstream("rvdentry.dta", std::ios::binary)
        .write(reinterpret_cast<const char*>(entries.data()),
               std::streamsize(entries.size() * sizeof(LegacyEntryRec)));
    LegacyAccountRec account{};
    account.AccountName.Set("Checking");
    account.NextCheck = DecimalOf(1001);
    account.Balance = DecimalOf(123456789);
    std::ofstream("rvdaccts.dta", std::ios::binary)
        .write(reinterpret_cast<const char*>(&account), sizeof account);
}

void ConvertFullRegister(benchmark::State& state) {
    std::filesystem::path previous = std::filesystem::current_path();
    // mkdtemp overwrites the X characters in place, so it needs a writable string.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "qmxconv-bench-XXXXXX").string();
    std::filesystem::path dir = ::mkdtemp(pattern.data());
    std::filesystem::current_path(dir);
    WriteLegacyDirectory();
    // A failing run ends through the scripted host's HostExit, which throws.
    HostStart();
    std::string screen;
    for (auto _ : state) {
        screen.clear();
        ConsoleCapture = &screen;
        try {
            benchmark::DoNotOptimize(RunQmxConv());
        } catch (const ProgramExit& e) {
            state.SkipWithError(e.Message.c_str());
            // SkipWithError does not leave the loop by itself.
            break;
        }
        ConsoleCapture = nullptr;
    }
    // The break above skips the reset inside the loop, and the pointer must not outlive screen.
    ConsoleCapture = nullptr;
    // One output record is due for each legacy entry. Only the size is compared, not the content.
    if (std::filesystem::file_size("qmxentry.dta") != uint64_t(FullRegister) * sizeof(EntryRec))
        state.SkipWithError("qmxentry.dta has the wrong size");
    state.SetItemsProcessed(state.iterations() * FullRegister);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}
BENCHMARK(ConvertFullRegister)->Unit(benchmark::kMillisecond);

// A typical amount, and an 18-digit fraction that takes every rounding step.
void ConvertOneNumber(benchmark::State& state) {
    const Decimal10 fields[] = {DecimalOf(1234567),
                                {{0x2A, 0x98, 0x76, 0x54, 0x32, 0x10, 0x98, 0x76, 0x54, 0x32}}};
    const Decimal10& field = fields[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(DecimalToReal6(field));
}
// The arguments are indexes into fields, so they must stay below its length.
BENCHMARK(ConvertOneNumber)->Arg(0)->Arg(1);
} // namespace

BENCHMARK_MAIN();
