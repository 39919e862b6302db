// Helpers for converter tests: files in the current directory and legacy records built from values.
#pragma once

#include "convert/legacy_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline void WriteBytes(const std::string& name, const void* bytes, size_t size) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), std::streamsize(size));
    ASSERT_TRUE(out.good()) << name;
}

template <typename Record>
void WriteRecords(const std::string& name, const std::vector<Record>& records) {
    WriteBytes(name, records.data(), records.size() * sizeof(Record));
}

inline std::vector<uint8_t> ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The names in the current directory, sorted.
inline std::vector<std::string> DirectoryNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator("."))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A whole number as the predecessor stored it: its digits from the top of the field.
inline Decimal10 DecimalOf(long long value) {
    Decimal10 d{};
    if (value == 0) return d;
    std::string digits = std::to_string(value < 0 ? -value : value);
    d.Bytes[0] = uint8_t((63 + digits.size()) | (value < 0 ? 0x80 : 0));
    digits.resize(18, '0');
    for (int i = 0; i < 9; ++i)
        d.Bytes[9 - i] = uint8_t((digits[2 * i] - '0') << 4 | (digits[2 * i + 1] - '0'));
    return d;
}

// A legacy entry whose unused bytes and the bytes past each text hold filler, as a
// record edited over the years would.
inline LegacyEntryRec LegacyEntry(const std::string& item, const std::string& date,
                                  const std::string& description, long long cents,
                                  const std::string& code, uint8_t cleared) {
    LegacyEntryRec e;
    std::memset(&e, 0xEE, sizeof e);
    e.Item.Set(item);
    e.Date.Set(date);
    e.Description.Set(description);
    e.Amount = DecimalOf(cents);
    e.Code.Set(code);
    e.Cleared = cleared;
    return e;
}

inline LegacyAccountRec LegacyAccount(const std::string& name, long long nextCheck,
                                      long long cents) {
    LegacyAccountRec a;
    std::memset(&a, 0xEE, sizeof a);
    a.AccountName.Set(name);
    a.NextCheck = DecimalOf(nextCheck);
    a.Balance = DecimalOf(cents);
    return a;
}
