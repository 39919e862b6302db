// The key tables: what terminals send for each PC key, and the decoder that walks them.
//
// Keys a terminal cannot send, so the PC codes for them never appear:
// - Ctrl-Backspace (127 on the PC): terminals send DEL or ^H for Backspace and the same
//   or the other for Ctrl-Backspace, so both bytes mean Backspace (8).
// - Ctrl-Break: the terminal host takes Ctrl-C (byte 3) for it.
// - Alt with a letter or digit: terminals send Esc and the key, which cannot be told from
//   Esc typed just before it, so they arrive as Esc and the key.
// - Ctrl-Up, Ctrl-Down, Ctrl-Ins, Ctrl-Del and Alt with the cursor keys: the PC's keyboard
//   service of the time did not deliver them either, so their sequences are dropped.
// - F11, F12 and the rxvt shifted function keys, which rxvt sends as F11 and up: dropped.
// - Num Lock and Scroll Lock as keys, and Alt with keypad digits.
// 8-bit CSI and SS3 bytes (0x9B, 0x8F) are not decoded; terminals send them only when
// told to, and qmx never tells them.
#include "platform/key_map.h"

#include "platform/cp437.h"

#include <cstring>
#include <string>

namespace {
// A table key: a character 1..255, or an extended key (0 then the scan code) as
// Extended + scan code; Dropped for a sequence the PC has no key for.
constexpr int Extended = 0x100;
constexpr int Dropped = -1;
constexpr int Ext(int scan) {
    return Extended | scan;
}

struct KeySequence {
    const char* Bytes;
    int Key;
};

// clang-format off
constexpr KeySequence Sequences[] = {
    // Cursor keys: CSI in the normal cursor mode, SS3 in the application mode.
    {"\x1b[A", Ext(KeyUp)}, {"\x1b[B", Ext(KeyDown)},
    {"\x1b[C", Ext(KeyRight)}, {"\x1b[D", Ext(KeyLeft)},
    {"\x1bOA", Ext(KeyUp)}, {"\x1bOB", Ext(KeyDown)},
    {"\x1bOC", Ext(KeyRight)}, {"\x1bOD", Ext(KeyLeft)},
    // Home and End: xterm (CSI or SS3 H and F); vt220, the linux console, screen and tmux
    // (1~ and 4~); rxvt (7~ and 8~).
    {"\x1b[H", Ext(KeyHome)}, {"\x1b[F", Ext(KeyEnd)},
    {"\x1bOH", Ext(KeyHome)}, {"\x1bOF", Ext(KeyEnd)},
    {"\x1b[1~", Ext(KeyHome)}, {"\x1b[4~", Ext(KeyEnd)},
    {"\x1b[7~", Ext(KeyHome)}, {"\x1b[8~", Ext(KeyEnd)},
    // The editing pad.
    {"\x1b[2~", Ext(KeyIns)}, {"\x1b[3~", Ext(KeyDel)},
    {"\x1b[5~", Ext(KeyPgUp)}, {"\x1b[6~", Ext(KeyPgDn)},
    // F1-F4: SS3 P-S (xterm, vt220, screen, tmux); CSI 11~-14~ (rxvt, older xterms);
    // CSI [ A-E for F1-F5 (the linux console).
    {"\x1bOP", Ext(KeyF1)}, {"\x1bOQ", Ext(KeyF2)},
    {"\x1bOR", Ext(KeyF3)}, {"\x1bOS", Ext(KeyF4)},
    {"\x1b[11~", Ext(KeyF1)}, {"\x1b[12~", Ext(KeyF2)},
    {"\x1b[13~", Ext(KeyF3)}, {"\x1b[14~", Ext(KeyF4)},
    {"\x1b[[A", Ext(KeyF1)}, {"\x1b[[B", Ext(KeyF2)},
    {"\x1b[[C", Ext(KeyF3)}, {"\x1b[[D", Ext(KeyF4)},
    {"\x1b[[E", Ext(KeyF5)},
    // F5-F10, the same everywhere.
    {"\x1b[15~", Ext(KeyF5)}, {"\x1b[17~", Ext(KeyF6)}, {"\x1b[18~", Ext(KeyF7)},
    {"\x1b[19~", Ext(KeyF8)}, {"\x1b[20~", Ext(KeyF9)}, {"\x1b[21~", Ext(KeyF10)},
    // Shift-Tab.
    {"\x1b[Z", Ext(KeyShiftTab)},
    // rxvt's shifted cursor keys are the plain ones on the PC; its Ctrl-Left and Ctrl-Right
    // have PC codes, its Ctrl-Up and Ctrl-Down none.
    {"\x1b[a", Ext(KeyUp)}, {"\x1b[b", Ext(KeyDown)},
    {"\x1b[c", Ext(KeyRight)}, {"\x1b[d", Ext(KeyLeft)},
    {"\x1bOa", Dropped}, {"\x1bOb", Dropped},
    {"\x1bOc", Ext(KeyCtrlRight)}, {"\x1bOd", Ext(KeyCtrlLeft)},
    // The numeric keypad in the application mode, which some terminals are left in.
    {"\x1bOM", KeyEnter}, {"\x1bOj", '*'}, {"\x1bOk", '+'}, {"\x1bOl", ','}, {"\x1bOm", '-'},
    {"\x1bOn", '.'}, {"\x1bOo", '/'}, {"\x1bOp", '0'}, {"\x1bOq", '1'}, {"\x1bOr", '2'},
    {"\x1bOs", '3'}, {"\x1bOt", '4'}, {"\x1bOu", '5'}, {"\x1bOv", '6'}, {"\x1bOw", '7'},
    {"\x1bOx", '8'}, {"\x1bOy", '9'},
};

// What the PC delivers for a grey key held with Shift, Ctrl or Alt (0: nothing). Shift
// leaves them as they are; the function keys have codes of their own for each (pc_keys.h).
struct ModifiedKey {
    int Scan, Shift, Ctrl, Alt;
};
constexpr ModifiedKey ModifiedKeys[] = {
    {KeyHome, KeyHome, KeyCtrlHome, 0}, {KeyUp, KeyUp, 0, 0},
    {KeyPgUp, KeyPgUp, KeyCtrlPgUp, 0}, {KeyLeft, KeyLeft, KeyCtrlLeft, 0},
    {KeyRight, KeyRight, KeyCtrlRight, 0}, {KeyEnd, KeyEnd, KeyCtrlEnd, 0},
    {KeyDown, KeyDown, 0, 0},           {KeyPgDn, KeyPgDn, KeyCtrlPgDn, 0},
    {KeyIns, KeyIns, 0, 0},             {KeyDel, KeyDel, 0, 0},
};

// Single bytes the PC spells differently; every other byte below 128 is itself.
struct ByteKey {
    uint8_t Byte;
    int Key;
};
constexpr ByteKey ByteKeys[] = {
    {0x7F, KeyBackspace},   // DEL: what most terminals send for Backspace
    {0x0A, KeyEnter},       // LF: the keypad's Enter on tmux and some terminals
    {0x00, Ext(KeyCtrlAt)}, // Ctrl-Space and Ctrl-@
};
// clang-format on

// Modifier bits of xterm's parameter (the parameter is 1 + the bits).
constexpr int ModShift = 1, ModAlt = 2, ModCtrl = 4, ModMeta = 8;

// Longer than any key sequence: input that runs on without ending is dropped.
constexpr size_t MaxSequence = 32;

// The bytes a decoded key gives the program, and how much of the input it took.
DecodedKey DecodedAs(int key, size_t consumed) {
    DecodedKey d{int(consumed), 0, {0, 0}};
    if (key == Dropped) return d;
    if (key & Extended) {
        d.Count = 2;
        d.Bytes[1] = key & 0xFF;
    } else {
        d.Count = 1;
        d.Bytes[0] = key;
    }
    return d;
}

DecodedKey Drop(size_t consumed) {
    return DecodedAs(Dropped, consumed);
}
DecodedKey NeedMore() {
    return DecodedKey{0, 0, {0, 0}};
}

bool StartsWith(std::span<const uint8_t> input, const char* bytes, size_t n) {
    return input.size() >= n && std::memcmp(input.data(), bytes, n) == 0;
}

int FindSequence(const std::string& bytes) {
    for (const KeySequence& s : Sequences)
        if (bytes == s.Bytes) return s.Key;
    return Dropped;
}

// The PC key for key held with the modifier bits, by the BIOS's order: Alt, then Ctrl, then Shift.
int ApplyModifiers(int key, int mods) {
    if (key == Dropped || mods == 0) return key;
    if (!(key & Extended)) return Dropped;
    bool alt = mods & (ModAlt | ModMeta), ctrl = mods & ModCtrl;
    int f = (key & 0xFF) - KeyF1;
    if (f >= 0 && f < FunctionKeys)
        return Ext((alt ? KeyAltF1 : ctrl ? KeyCtrlF1 : KeyShiftF1) + f);
    for (const ModifiedKey& m : ModifiedKeys) {
        if (m.Scan != (key & 0xFF)) continue;
        int scan = alt ? m.Alt : ctrl ? m.Ctrl : m.Shift;
        return scan ? Ext(scan) : Dropped;
    }
    return Dropped;
}

// Splits "1;5" into its numbers; false when a parameter is not a plain number.
bool Parameters(std::span<const uint8_t> text, int (&out)[2], int& count) {
    count = 0;
    int value = -1;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ';') {
            if (count == 2) return false;
            out[count++] = value;
            value = -1;
        } else if (text[i] >= '0' && text[i] <= '9') {
            value = (value < 0 ? 0 : value * 10) + (text[i] - '0');
            if (value > 999) return false;
        } else {
            return false;
        }
    }
    return true;
}

// A complete CSI or SS3 sequence the table does not hold word for word: a key with
// modifiers (xterm's CSI 1;5D, CSI 15;2~ and SS3 5P; rxvt's CSI 11^ and CSI 7$).
int ModifiedSequence(std::span<const uint8_t> seq) {
    bool csi = seq[1] == '[';
    uint8_t final = seq.back();
    int params[2] = {-1, -1};
    int count = 0;
    if (!Parameters(seq.subspan(2, seq.size() - 3), params, count)) return Dropped;
    std::string intro = csi ? "\x1b[" : "\x1bO";
    if (csi && (final == '^' || final == '$' || final == '@') && count == 1 && params[0] >= 0) {
        int mods = final == '^' ? ModCtrl : final == '$' ? ModShift : ModCtrl | ModShift;
        return ApplyModifiers(FindSequence(intro + std::to_string(params[0]) + "~"), mods);
    }
    int modParam = csi ? (count == 2 ? params[1] : -1) : params[0];
    if (modParam < 2) return Dropped;
    int mods = modParam - 1;
    if (final == '~') {
        if (!csi || params[0] < 0) return Dropped;
        return ApplyModifiers(FindSequence(intro + std::to_string(params[0]) + "~"), mods);
    }
    if (csi && params[0] > 1) return Dropped;
    // xterm sends the modified SS3 keys (F1-F4) as CSI 1;m P.
    int key = FindSequence(intro + char(final));
    if (key == Dropped) key = FindSequence(std::string("\x1bO") + char(final));
    return ApplyModifiers(key, mods);
}

// The length of the CSI or SS3 sequence at the start of input: 0 when it is not finished
// yet, and the negated length of the part already read when a byte breaks the grammar.
long SequenceLength(std::span<const uint8_t> input) {
    size_t i = 2;
    // The linux console's function keys: CSI [ and one letter.
    if (input[1] == '[' && input.size() > 2 && input[2] == '[') return input.size() > 3 ? 4 : 0;
    while (i < input.size() && ((input[i] >= '0' && input[i] <= '9') || input[i] == ';'))
        ++i;
    if (i == input.size()) return 0;
    // The final byte is 0x40..0x7E; rxvt also ends shifted keys with '$'.
    uint8_t final = input[i];
    if ((final >= 0x40 && final <= 0x7E) || final == '$') return long(i + 1);
    return -long(i);
}

DecodedKey DecodeEscape(std::span<const uint8_t> input, bool complete,
                        std::span<const TerminalSequence> terminal) {
    bool longer = input.size() == 1;
    for (const TerminalSequence& s : terminal) {
        size_t n = s.Bytes.size();
        if (n < 2 || s.Bytes[0] != KeyEsc || n >= MaxSequence) continue;
        if (StartsWith(input, s.Bytes.data(), n)) return DecodedAs(Ext(s.Scan), n);
        if (input.size() < n && std::memcmp(input.data(), s.Bytes.data(), input.size()) == 0)
            longer = true;
    }
    for (const KeySequence& s : Sequences) {
        size_t n = std::strlen(s.Bytes);
        if (StartsWith(input, s.Bytes, n)) return DecodedAs(s.Key, n);
        if (input.size() < n && std::memcmp(input.data(), s.Bytes, input.size()) == 0)
            longer = true;
    }
    if (!longer && (input[1] == '[' || input[1] == 'O')) {
        long n = SequenceLength(input);
        if (n > 0) return DecodedAs(ModifiedSequence(input.first(size_t(n))), size_t(n));
        if (n < 0) return Drop(size_t(-n));
        if (input.size() >= MaxSequence) return Drop(input.size());
        longer = true;
    }
    if (longer && !complete) return NeedMore();
    // Esc alone, or Esc before a key that is not part of a sequence.
    return DecodedAs(KeyEsc, 1);
}

// The code page 437 byte of a typed character; C1 control codes are no characters.
int TypedCharacter(char32_t cp) {
    int code = UnicodeToCp437(cp);
    return code >= 0 ? code : cp < 0xA0 ? Dropped : NoSuchCharacter;
}

DecodedKey DecodeText(std::span<const uint8_t> input, bool complete, TextCoding coding) {
    uint8_t lead = input[0];
    if (coding == TextCoding::Latin1) {
        return DecodedAs(TypedCharacter(lead), 1);
    }
    size_t length = lead >= 0xC2 && lead < 0xE0   ? 2
                    : lead >= 0xE0 && lead < 0xF0 ? 3
                    : lead >= 0xF0 && lead < 0xF5 ? 4
                                                  : 0;
    if (length == 0) return Drop(1);
    char32_t cp = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if (i == input.size()) return complete ? Drop(i) : NeedMore();
        if ((input[i] & 0xC0) != 0x80) return Drop(i);
        cp = (cp << 6) | (input[i] & 0x3F);
    }
    return DecodedAs(TypedCharacter(cp), length);
}
} // namespace

DecodedKey DecodeKey(std::span<const uint8_t> input, bool complete, TextCoding coding,
                     std::span<const TerminalSequence> terminal) {
    uint8_t b = input[0];
    if (b == KeyEsc) return DecodeEscape(input, complete, terminal);
    if (b >= 0x80) return DecodeText(input, complete, coding);
    for (const ByteKey& k : ByteKeys)
        if (k.Byte == b) return DecodedAs(k.Key, 1);
    return DecodedAs(b, 1);
}
