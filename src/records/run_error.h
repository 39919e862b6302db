// The one way a failed file operation ends the program.
#pragma once

#include <string>
#include <string_view>

// Restores the terminal, reports "Runtime error <code> at <where>." and exits with code.
[[noreturn]] void RunError(int code, const std::string& where);

// The DOS error number for an OS error, or fallback when the table has none.
int DosErrorFor(int osError, int fallback);

// text with its terminal control bytes written as \xNN, fit to be shown in a message.
std::string ShownText(std::string_view text);
