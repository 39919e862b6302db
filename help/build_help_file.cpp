// Builds QMXHELP.DTA from the UTF-8 page sources, and the header with the title page's total.
//
//   qmx_build_help OUT.DTA OUT-HEADER TITLE-PAGE PAGE-FILE...
//
// Each source is one screen: at most 25 lines of at most 80 characters, each character one
// that code page 437 can show. Short lines and missing lines become blanks. A page in the
// file is its 25 rows of 80 characters, row after row, then 48 zero bytes, 2048 in all. The
// header holds the sum of bytes 0..2046 of the title page, the number qmx compares with the
// page it reads, so the program and the file it is delivered with always agree.
#include "platform/cp437.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr int Rows = 25;
constexpr int Cols = 80;
constexpr int PageBytes = 2048;

struct SourceError {
    std::string Message;
};

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError{path + ": cannot be read"};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Decodes one UTF-8 sequence at text[i], advancing i; a malformed sequence is an error
// rather than a guess, since the page would otherwise show something nobody wrote.
char32_t NextCodePoint(const std::string& text, size_t& i, const std::string& where) {
    auto byte = [&](size_t k) { return uint8_t(text[k]); };
    uint8_t lead = byte(i);
    int extra = lead < 0x80             ? 0
                : (lead & 0xE0) == 0xC0 ? 1
                : (lead & 0xF0) == 0xE0 ? 2
                : (lead & 0xF8) == 0xF0 ? 3
                                        : -1;
    if (extra < 0 || i + size_t(extra) >= text.size())
        throw SourceError{where + ": malformed UTF-8"};
    char32_t ch = extra == 0 ? lead : char32_t(lead & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        uint8_t next = byte(i + size_t(k));
        if ((next & 0xC0) != 0x80) throw SourceError{where + ": malformed UTF-8"};
        ch = (ch << 6) | (next & 0x3F);
    }
    i += size_t(extra) + 1;
    return ch;
}

std::string Hex(char32_t ch) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%04X", unsigned(ch));
    return hex;
}

std::vector<uint8_t> BuildPage(const std::string& path) {
    std::string text = ReadWhole(path);
    std::vector<uint8_t> page(PageBytes, 0);
    std::fill(page.begin(), page.begin() + Rows * Cols, uint8_t(' '));

    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (lines.size() > size_t(Rows))
        throw SourceError{path + ": " + std::to_string(lines.size()) + " lines, a page has " +
                          std::to_string(Rows)};

    for (size_t row = 0; row < lines.size(); ++row) {
        const std::string& line = lines[row];
        std::string where = path + ":" + std::to_string(row + 1);
        int col = 0;
        for (size_t i = 0; i < line.size();) {
            char32_t ch = NextCodePoint(line, i, where);
            int code = UnicodeToCp437(ch);
            if (code < 0)
                throw SourceError{where + ": U+" + Hex(ch) + " has no code page 437 glyph"};
            if (col == Cols)
                throw SourceError{where + ": longer than " + std::to_string(Cols) + " characters"};
            page[size_t(int(row) * Cols + col++)] = uint8_t(code);
        }
    }
    return page;
}

// Rewrites path only when its text changes, so that the program is not rebuilt for an edit
// of a page other than the title page.
void WriteIfChanged(const std::string& path, const std::string& text) {
    std::ifstream old(path, std::ios::binary);
    if (old) {
        std::string was((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
        if (was == text) return;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw SourceError{path + ": cannot be written"};
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: " << argv[0] << " OUT.DTA OUT-HEADER TITLE-PAGE PAGE-FILE...\n";
        return 2;
    }
    try {
        std::string outFile = argv[1], outHeader = argv[2];
        int titlePage = std::stoi(argv[3]);
        std::vector<std::string> sources(argv + 4, argv + argc);
        if (titlePage < 0 || size_t(titlePage) >= sources.size())
            throw SourceError{"the title page " + std::to_string(titlePage) + " is not among the " +
                              std::to_string(sources.size()) + " pages"};

        std::string file;
        long total = 0;
        for (size_t n = 0; n < sources.size(); ++n) {
            std::vector<uint8_t> page = BuildPage(sources[n]);
            if (int(n) == titlePage)
                for (int i = 0; i < PageBytes - 1; ++i)
                    total += page[size_t(i)];
            file.append(page.begin(), page.end());
        }

        std::ofstream out(outFile, std::ios::binary | std::ios::trunc);
        out << file;
        if (!out.flush()) throw SourceError{outFile + ": cannot be written"};

        WriteIfChanged(outHeader,
                       "// Generated by qmx_build_help from the help page sources; do not edit.\n"
                       "#pragma once\n\n"
                       "// The sum of bytes 0..2046 of the title page of the help file built "
                       "with qmx.\n"
                       "constexpr double TitlePageTotal = " +
                           std::to_string(total) + ";\n");
    } catch (const SourceError& e) {
        std::cerr << "qmx_build_help: " << e.Message << "\n";
        return 1;
    }
    return 0;
}
