// Finding an entry: the find field on the prompt line, the match, and the scan of the
// entry file in either direction around its ends.
#include "register/register_find.h"

#include "platform/cp437.h"
#include "records/record_file.h"
#include "register/entry_file.h"
#include "register/register_screen.h"
#include "screen/aligned_text.h"
#include "screen/field_editor.h"
#include "screen/prompt.h"
#include "screen/video.h"
#include "screen/windows.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

std::optional<FindPattern> LastFind;

namespace {
// As long as the longest field a find looks at, the description.
constexpr int FindLength = 35;
constexpr std::string_view FindLabel = "Find: ";
// Records read at a time while a find scans the file.
constexpr int FindBlock = 512;

// Cents of an amount as the register shows or a statement prints it: a sign before or
// after, digits with thousands commas, one dot and at most two decimals; none when the
// text is no such amount.
std::optional<double> AmountCents(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    else if (!text.empty() && text.back() == '-')
        text.remove_suffix(1);
    size_t dot = text.find('.');
    if (dot == std::string_view::npos || text.size() - dot - 1 > 2) return std::nullopt;
    double cents = 0;
    int digits = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            cents = cents * 10 + (c - '0');
            ++digits;
        } else if (!(c == ',' && i < dot && digits > 0) && i != dot) {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    for (size_t decimals = text.size() - dot - 1; decimals < 2; ++decimals)
        cents *= 10;
    return cents;
}

bool IsDateText(std::string_view text) {
    if (text.size() != 8 || text[2] != '-' || text[5] != '-') return false;
    for (size_t i : {0, 1, 3, 4, 6, 7})
        if (!std::isdigit(uint8_t(text[i]))) return false;
    return true;
}

// Whether field holds upper (in capitals, not empty) in any case.
bool HoldsText(std::string_view field, std::string_view upper) {
    size_t m = upper.size();
    uint8_t first = uint8_t(upper[0]);
    for (size_t i = 0; i + m <= field.size(); ++i) {
        if (Cp437UpperCase(uint8_t(field[i])) != first) continue;
        size_t j = 1;
        while (j < m && Cp437UpperCase(uint8_t(field[i + j])) == uint8_t(upper[j]))
            ++j;
        if (j == m) return true;
    }
    return false;
}

// The first matching record of low .. high, scanned upward from high or downward from
// low; -1 when none matches.
int ScanRange(const FindPattern& pattern, int low, int high, bool down) {
    static std::vector<EntryRec> block(FindBlock);
    for (int done = 0, count = high - low + 1; done < count;) {
        int n = std::min(FindBlock, count - done);
        int start = down ? low + done : high - done - n + 1;
        ReadRecords(EntryFile, start, n, block.data());
        for (int i = 0; i < n; ++i) {
            int k = down ? i : n - 1 - i;
            if (EntryMatches(pattern, block[size_t(k)])) return start + k;
        }
        done += n;
    }
    return -1;
}

// Finds from the entry beside the cursor on, round the end of the register and back to the
// cursor's own entry, which is looked at last.
void Find(const FindPattern& pattern, bool down) {
    int here = CurrentEntry, last = EntryCount - 1;
    bool wrapped = false;
    int found =
        down ? ScanRange(pattern, here + 1, last, true) : ScanRange(pattern, 0, here - 1, false);
    if (found < 0) {
        wrapped = true;
        found = down ? ScanRange(pattern, 0, std::min(here, last), true)
                     : ScanRange(pattern, here, last, false);
    }
    if (found < 0) {
        HoldPromptMessage("Not found: " + pattern.Text);
        return;
    }
    if (wrapped) HoldPromptMessage(down ? "Search wrapped to top." : "Search wrapped to bottom.");
    RegisterJump(found);
}

// The find field on the prompt line; nothing when the user leaves it with Esc.
std::optional<std::string> AskFindText() {
    int windows = OpenWindowCount();
    OpenClassWindow(ScreenRows, 1, 1, ScreenCols, EditColours, 0);
    // The window stack has said why it could not open.
    if (OpenWindowCount() == windows) return std::nullopt;
    int left = (ScreenCols - int(FindLabel.size()) - FindLength) / 2 + 1;
    MoveCursor(left, 1);
    PutText(FindLabel);
    LStr<FindLength> text{};
    int key = 0;
    EditField(text, left + int(FindLabel.size()), 1, FindLength, FieldExits, false, key);
    CloseWindow();
    if (key == EditKey::Esc) return std::nullopt;
    return text.Text();
}
} // namespace

FindPattern MakeFindPattern(const std::string& text) {
    FindPattern p;
    p.Text = text;
    for (char c : text)
        p.UpperText += char(Cp437UpperCase(uint8_t(c)));
    std::string_view core = Trimmed(text);
    if (std::optional<double> cents = AmountCents(core)) {
        p.IsAmount = true;
        p.Cents = *cents;
    }
    if (IsDateText(core)) p.Date = core;
    return p;
}

bool EntryMatches(const FindPattern& p, const EntryRec& e) {
    if (p.IsAmount && std::round(std::fabs(RealValue(e.Amount))) == p.Cents) return true;
    if (!p.Date.empty() && e.Date.View() == p.Date) return true;
    return HoldsText(e.Description.View(), p.UpperText) || HoldsText(e.Item.View(), p.UpperText) ||
           HoldsText(e.Code.View(), p.UpperText);
}

bool FindKey(int key) {
    if (key == 'n' || key == 'N') {
        if (!LastFind) return false;
        Find(*LastFind, key == 'N');
        return true;
    }
    if (key != '/') return false;
    std::optional<std::string> text = AskFindText();
    if (!text) return true;
    // An empty find repeats the last one, as in less.
    if (!text->empty()) LastFind = MakeFindPattern(*text);
    if (LastFind) Find(*LastFind, false);
    return true;
}
