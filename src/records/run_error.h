// The one way a failed file operation ends the program.
#pragma once

#include <new>
#include <string>
#include <string_view>

// Restores the terminal, reports "Runtime error <code> at <where>." and exits with code.
[[noreturn]] void RunError(int code, const std::string& where);

// Running out of memory while an in-memory list is built: run-time error 203 at where.
[[noreturn]] void OutOfMemory(const std::string& where);
// Runs build, which takes the memory of an in-memory list; running out of it is OutOfMemory.
template <typename Build> void Allocating(const std::string& where, Build build) {
    try {
        build();
    } catch (const std::bad_alloc&) {
        OutOfMemory(where);
    }
}

// The DOS error number for an OS error, or fallback when the table has none.
int DosErrorFor(int osError, int fallback);

// text with its terminal control bytes written as \xNN, fit to be shown in a message.
std::string ShownText(std::string_view text);
