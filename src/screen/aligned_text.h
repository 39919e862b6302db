// Text set in a column of fixed width, as reports line up their columns, and text trimmed
// of the blanks around it.
#pragma once

#include <string>
#include <string_view>

// text followed, or preceded, by blanks up to width; a longer text stays whole.
inline std::string LeftAligned(const std::string& text, int width) {
    return text.size() < size_t(width) ? text + std::string(size_t(width) - text.size(), ' ')
                                       : text;
}
inline std::string RightAligned(const std::string& text, int width) {
    return text.size() < size_t(width) ? std::string(size_t(width) - text.size(), ' ') + text
                                       : text;
}

// text without the blanks (by default only " ") at either end.
inline std::string_view Trimmed(std::string_view text, std::string_view blanks = " ") {
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
