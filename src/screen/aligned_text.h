// Text set in a column of fixed width, as reports line up their columns.
#pragma once

#include <string>

// text followed, or preceded, by blanks up to width; a longer text stays whole.
inline std::string LeftAligned(const std::string& text, int width) {
    return text.size() < size_t(width) ? text + std::string(size_t(width) - text.size(), ' ')
                                       : text;
}
inline std::string RightAligned(const std::string& text, int width) {
    return text.size() < size_t(width) ? std::string(size_t(width) - text.size(), ' ') + text
                                       : text;
}
