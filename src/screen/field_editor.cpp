// The field editor and the extended-key translation.
#include "screen/field_editor.h"

#include "screen/desk.h"
#include "screen/prompt.h"
#include "screen/video.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {
// Extended keys that have an editing code. Everything else a keyboard can send as
// 0 + scan code (F11, F12, Alt and Ctrl combinations) maps to 0 and is ignored.
constexpr std::array<uint8_t, 256> MakeExtKeyTable() {
    std::array<uint8_t, 256> table{};
    table[KeyF1] = EditKey::F1;
    table[KeyF2] = EditKey::F2;
    table[KeyF3] = EditKey::F3;
    table[KeyF4] = EditKey::F4;
    table[KeyF5] = EditKey::F5;
    table[KeyF6] = EditKey::F6;
    table[KeyF7] = EditKey::F7;
    table[KeyF8] = EditKey::F8;
    table[KeyF9] = EditKey::F9;
    table[KeyF10] = EditKey::F10;
    table[KeyHome] = EditKey::Home;
    table[KeyUp] = EditKey::Up;
    table[KeyPgUp] = EditKey::PgUp;
    table[KeyLeft] = EditKey::Left;
    table[KeyRight] = EditKey::Right;
    table[KeyEnd] = EditKey::End;
    table[KeyDown] = EditKey::Down;
    table[KeyPgDn] = EditKey::PgDn;
    table[KeyIns] = EditKey::Ins;
    table[KeyDel] = EditKey::Del;
    return table;
}
constexpr std::array<uint8_t, 256> ExtKeyTable = MakeExtKeyTable();

bool InSet(const KeySet& set, int key) {
    return key >= 0 && key < 256 && set.test(size_t(key));
}
} // namespace

KeySet MakeKeySet(std::initializer_list<int> codes) {
    KeySet set;
    for (int c : codes)
        if (c >= 0 && c < 256) set.set(size_t(c));
    return set;
}

const KeySet FieldExits = MakeKeySet(
    {EditKey::Up, EditKey::Tab, EditKey::Return, EditKey::Down, EditKey::F10, EditKey::Esc});

int ExtKeyCode(int scanCode) {
    return scanCode >= 0 && scanCode < 256 ? ExtKeyTable[size_t(scanCode)] : 0;
}

void ReadExtKey(int& key) {
    key = ExtKeyCode(GetKey());
}

std::string RepeatChar(char c, int count) {
    return std::string(size_t(std::clamp(count, 0, 80)), c);
}

void OpenFieldTool(int code) {
    switch (code) {
    case EditKey::F1: ShowHelp(CurrentHelp); break;
    case EditKey::F3: Calculator(); break;
    case EditKey::F5: ShowCalendar(); break;
    case EditKey::F6: ExpenseWindow(); break;
    }
}

void EditFieldChars(uint8_t& length, uint8_t* chars, int storage, int x, int y, int capacity,
                    const KeySet& exits, bool upperCase, int& key, bool digitsOnly) {
    capacity = std::clamp(capacity, 0, storage);
    int len = std::min(int(length), storage);
    auto from = [&](int pos) {
        return std::string_view(reinterpret_cast<const char*>(chars) + pos, size_t(len - pos));
    };
    auto setLength = [&](int n) {
        len = n;
        length = uint8_t(n);
    };

    MoveCursor(x, y);
    PutText(from(0));
    PutText(RepeatChar('_', capacity - len));

    // Entered from below, the cursor goes to the end, but onto the last character of a
    // full field: behind it the field would end at once.
    int pos = 0;
    if (key == EditKey::Up) pos = std::max(0, len < capacity ? len : len - 1);

    do {
        MoveCursor(x + pos, y);
        key = pos < capacity ? GetKey() : EditKey::Tab;
        if (upperCase && key >= 'a' && key <= 'z') key -= 'a' - 'A';
        if (key == 0 && KeyWaiting()) {
            ReadExtKey(key);
            if (key >= EditKey::F1 && key <= EditKey::F9) {
                // The expense window leaves the register's help topic behind; the field
                // keeps its own, as the date field does.
                const int helpContext = HelpContext;
                OpenFieldTool(key);
                HelpContext = helpContext;
                key = 0;
                // The window stack has restored the field under the tool; only the
                // colours need setting back.
                UseColourClass(EditColours);
            }
        }

        // Code page 437's letters and signs above 127 are typed like the ASCII ones.
        if ((key >= 32 && key <= 126) || key >= 128) {
            bool typeable = !digitsOnly || (key >= '0' && key <= '9');
            if (pos < capacity && typeable) {
                PutText(std::string(1, char(key)));
                if (pos == len) setLength(len + 1);
                chars[pos++] = uint8_t(key);
            } else {
                KeyClick();
            }
            continue;
        }
        switch (key) {
        case EditKey::Left:
            if (pos > 0)
                --pos;
            else
                key = EditKey::Up;
            break;
        case EditKey::Right:
            if (pos < len)
                ++pos;
            else
                key = EditKey::Down;
            break;
        case EditKey::Home: pos = 0; break;
        case EditKey::End: pos = len; break;
        case EditKey::Del:
            if (pos < len) {
                std::memmove(chars + pos, chars + pos + 1, size_t(len - pos - 1));
                setLength(len - 1);
                PutText(from(pos));
                PutText("_");
            }
            break;
        case EditKey::Backspace:
        case EditKey::CtrlBksp:
            if (pos > 0) {
                std::memmove(chars + pos - 1, chars + pos, size_t(len - pos));
                setLength(len - 1);
                --pos;
                MoveCursor(x + pos, y);
                PutText(from(pos));
                PutText("_");
            } else {
                KeyClick();
            }
            break;
        case EditKey::CtrlY:
            PutText(RepeatChar('_', len - pos));
            setLength(pos);
            break;
        case EditKey::Ins:
            // No insert mode: each Ins opens room for one character.
            if (len > 0 && len < capacity) {
                std::memmove(chars + pos + 1, chars + pos, size_t(len - pos));
                chars[pos] = ' ';
                setLength(len + 1);
                PutText(from(pos));
            }
            break;
        case 0: break;
        default:
            if (!InSet(exits, key)) KeyClick();
        }
    } while (!InSet(exits, key));

    MoveCursor(x + len, y);
    PutText(RepeatChar(' ', capacity - len));
}
