// The date field editor.
#include "screen/date_field.h"

#include "screen/desk.h"
#include "screen/field_editor.h"
#include "screen/video.h"

#include <string>

// Runs a key loop over the caller's date, writing each digit straight into it, so leaving with Esc
// keeps what was typed. The cursor position counts from 1 and is kept off the two separators by
// every move. The loop ends once the key variable holds an exit code, set by an exit key or by
// moving past either end.
LStr<8> Today;

namespace {
constexpr char DateForm[] = "  -  -  ";
constexpr int DateLength = 8;

// The separators sit at fixed places; jumping exactly these (rather than any character
// that matches the form) keeps a date with blanks in it from losing its "-".
bool IsSeparator(int pos) {
    return pos == 3 || pos == 6;
}

bool IsDateExit(int key) {
    switch (key) {
    case EditKey::Up:
    case EditKey::Down:
    case EditKey::F10:
    case EditKey::Tab:
    case EditKey::Return:
    case EditKey::Esc: return true;
    default: return false;
    }
}

// From 4 the first decrement lands on separator 3 and the second gives 2; at 1 nothing moves.
void StepBack(int& pos) {
    if (pos > 1 && IsSeparator(--pos)) --pos;
}
} // namespace

void EditDate(LStr<8>& date, int& key, int x, int y) {
    int pos = key == EditKey::Up ? DateLength : 1;
    key = 0;
    const int helpContext = HelpContext;
    // A stored "12-" keeps its three characters and gains the form's last five, giving "12-  -  ".
    for (int i = date.Length(); i < DateLength; ++i)
        date.Chars[i] = uint8_t(DateForm[i]);
    date.Len = DateLength;

    MoveCursor(x, y);
    PutText(date.Text());
    do {
        MoveCursor(x - 1 + pos, y);
        int ch = GetKey();
        // ch stays 0 through this branch, so the digit and control-key tests below ignore extended
        // keys.
        if (ch == 0 && KeyWaiting()) {
            int code = 0;
            ReadExtKey(code);
            switch (code) {
            case EditKey::Home: pos = 1; break;
            case EditKey::End: pos = DateLength; break;
            case EditKey::Left:
                if (pos > 1)
                    StepBack(pos);
                else
                    key = EditKey::Up;
                break;
            case EditKey::Right:
                if (pos < DateLength) {
                    if (IsSeparator(++pos)) ++pos;
                } else {
                    key = EditKey::Down;
                }
                break;
            case EditKey::Up:
            case EditKey::Down:
            case EditKey::F10: key = code; break;
            default: OpenFieldTool(code);
            }
            HelpContext = helpContext;
        }

        if (ch >= '0' && ch <= '9') {
            date.Chars[pos - 1] = uint8_t(ch);
            PutText(std::string(1, char(ch)));
            // After a digit at 2 the cursor goes to 4; at 8 it stays, so another digit replaces
            // the last.
            if (pos < DateLength) ++pos;
            if (IsSeparator(pos)) ++pos;
        } else if (ch == EditKey::Backspace) {
            StepBack(pos);
        } else if (ch == EditKey::Tab || ch == EditKey::Return || ch == EditKey::Esc) {
            key = ch;
        }
    } while (!IsDateExit(key));
}
