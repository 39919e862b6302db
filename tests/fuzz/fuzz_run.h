// What the fuzz targets share: a private working directory emptied for every input,
// files cut from the input, keys made from its bytes, and a run of the program that
// any of its own ends may stop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The input, read from its front.
struct FuzzInput {
    const uint8_t* Data;
    size_t Size;

    // The next chunk: a two-byte length, then that many bytes (cut to what is left).
    // A length of 0xFFFF means no file; then *present is false.
    std::string Chunk(bool* present);
    // Every byte left, each one key of the weighted key table.
    std::string Keys();
};

// Empties the working directory (made on first use; the current directory from then
// on) and gives back the descriptors an earlier run left open.
void FreshDirectory();
void WriteFile(const std::string& name, const std::string& bytes);
// Runs body; the program ending (any exit code) or waiting for keys it lacks is fine.
void RunProgram(const std::function<void()>& body);
// qmx on the data files cut from the input (settings, expense definitions, account,
// entries and help file, each chunk optional), typing keys.
void RunQmxOnFuzzedFiles(FuzzInput& input, const std::string& keys);
