// The key map: terminal bytes in, PC key stream out, one table of cases per behaviour.
#include "platform/key_map.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {
std::span<const uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Decodes all of input as the host does when the input has stopped for the Esc delay.
std::vector<int> DecodeAll(std::string_view input, TextCoding coding = TextCoding::Utf8,
                           std::span<const TerminalSequence> terminal = {}) {
    std::vector<int> keys;
    size_t at = 0;
    while (at < input.size()) {
        DecodedKey d = DecodeKey(Bytes(input.substr(at)), false, coding, terminal);
        if (d.Consumed == 0) d = DecodeKey(Bytes(input.substr(at)), true, coding, terminal);
        if (d.Consumed <= 0) {
            ADD_FAILURE() << "nothing consumed at byte " << at;
            break;
        }
        keys.insert(keys.end(), d.Bytes, d.Bytes + d.Count);
        at += size_t(d.Consumed);
    }
    return keys;
}

std::string Printable(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        if (c == 0x1b) {
            out += "\\e";
        } else if (c < 32 || c >= 127) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out;
}

struct KeyCase {
    std::string Input;
    std::vector<int> Keys;
};

void ExpectKeys(const std::vector<KeyCase>& cases, TextCoding coding = TextCoding::Utf8) {
    for (const KeyCase& c : cases)
        EXPECT_EQ(DecodeAll(c.Input, coding), c.Keys) << "input: " << Printable(c.Input);
}

using namespace std::string_literals;
} // namespace

TEST(KeyMap, PlainBytesAndControlKeys) {
    ExpectKeys({
        {"a", {'a'}},
        {"Z9 ", {'Z', '9', ' '}},
        {"\r", {13}},
        {"\n", {13}}, // the keypad's Enter as tmux sends it
        {"\t", {9}},
        {"\x7f", {8}}, // DEL and ^H both mean Backspace
        {"\b", {8}},
        {"\x03", {3}},
        {"\x1a", {26}},
        {"\0"s, {0, 3}}, // Ctrl-@ is an extended key on the PC, so it cannot break the stream
    });
}

TEST(KeyMap, FunctionKeysOfEveryTerminalFamily) {
    ExpectKeys({
        // xterm, vt220, screen and tmux
        {"\x1bOP", {0, 59}},
        {"\x1bOQ", {0, 60}},
        {"\x1bOR", {0, 61}},
        {"\x1bOS", {0, 62}},
        {"\x1b[15~", {0, 63}},
        {"\x1b[17~", {0, 64}},
        {"\x1b[18~", {0, 65}},
        {"\x1b[19~", {0, 66}},
        {"\x1b[20~", {0, 67}},
        {"\x1b[21~", {0, 68}},
        // rxvt and older xterms
        {"\x1b[11~", {0, 59}},
        {"\x1b[12~", {0, 60}},
        {"\x1b[13~", {0, 61}},
        {"\x1b[14~", {0, 62}},
        // the linux console
        {"\x1b[[A", {0, 59}},
        {"\x1b[[B", {0, 60}},
        {"\x1b[[C", {0, 61}},
        {"\x1b[[D", {0, 62}},
        {"\x1b[[E", {0, 63}},
    });
}

TEST(KeyMap, CursorAndEditingKeys) {
    ExpectKeys({
        {"\x1b[A", {0, 72}},
        {"\x1b[B", {0, 80}},
        {"\x1b[C", {0, 77}},
        {"\x1b[D", {0, 75}},
        {"\x1bOA", {0, 72}},
        {"\x1bOB", {0, 80}},
        {"\x1bOC", {0, 77}},
        {"\x1bOD", {0, 75}},
        {"\x1b[H", {0, 71}},
        {"\x1b[F", {0, 79}},
        {"\x1bOH", {0, 71}},
        {"\x1bOF", {0, 79}},
        {"\x1b[1~", {0, 71}},
        {"\x1b[4~", {0, 79}},
        {"\x1b[7~", {0, 71}},
        {"\x1b[8~", {0, 79}},
        {"\x1b[2~", {0, 82}},
        {"\x1b[3~", {0, 83}},
        {"\x1b[5~", {0, 73}},
        {"\x1b[6~", {0, 81}},
        {"\x1b[Z", {0, 15}}, // Shift-Tab
        {"\x1bOM", {13}},    // keypad Enter in the application mode
        {"\x1bOp\x1bOy", {'0', '9'}},
    });
}

TEST(KeyMap, ModifiedKeysGiveThePcCodesOrNothing) {
    ExpectKeys({
        {"\x1b[1;5D", {0, 115}}, // Ctrl-Left
        {"\x1b[1;5C", {0, 116}},
        {"\x1b[1;5H", {0, 119}},
        {"\x1b[1;5F", {0, 117}},
        {"\x1b[5;5~", {0, 132}}, // Ctrl-PgUp
        {"\x1b[6;5~", {0, 118}},
        {"\x1b[1;2P", {0, 84}},   // Shift-F1
        {"\x1b[15;5~", {0, 98}},  // Ctrl-F5
        {"\x1b[21;3~", {0, 113}}, // Alt-F10
        {"\x1b[21;7~", {0, 113}}, // Ctrl-Alt: Alt wins, as in the BIOS
        {"\x1bO5P", {0, 94}},     // older xterms: SS3 with the modifier
        {"\x1b[1;2A", {0, 72}},   // Shift leaves the grey keys alone
        {"\x1b[3;2~", {0, 83}},
        {"\x1b[11^", {0, 94}}, // rxvt Ctrl-F1
        {"\x1b[7^", {0, 119}}, // rxvt Ctrl-Home
        {"\x1b[2$", {0, 82}},  // rxvt Shift-Ins
        {"\x1b[a", {0, 72}},   // rxvt Shift-Up
        {"\x1bOd", {0, 115}},  // rxvt Ctrl-Left
        // no PC code
        {"\x1b[1;5A", {}},
        {"\x1b[1;3B", {}},
        {"\x1bOa", {}},
        {"\x1b[3;5~", {}},
    });
}

TEST(KeyMap, UnknownSequencesAreDroppedWholeAndTheNextKeyKept) {
    ExpectKeys({
        {"\x1b[23~x", {'x'}}, // F11
        {"\x1b[24;2~x", {'x'}},
        {"\x1b[200~hi\x1b[201~", {'h', 'i'}}, // bracketed paste marks
        {"\x1b[99~\x1b[A", {0, 72}},
        {"\x1b[[Zq", {'q'}},
        {"\x1bOzq", {'q'}},
        {"\x1b[1;2;3Aq", {'q'}},
    });
}

TEST(KeyMap, EscStandsAloneUnlessASequenceFollows) {
    ExpectKeys({
        {"\x1b", {27}},
        {"\x1b\x1b", {27, 27}},
        {"\x1bx", {27, 'x'}}, // Alt-x cannot be told from Esc typed just before x
        {"\x1b\x1b[A", {27, 0, 72}},
        {"\x1b[A\x1b", {0, 72, 27}},
        {"\x1b[Aab\x1bOP", {0, 72, 'a', 'b', 0, 59}},
    });
}

TEST(KeyMap, UnfinishedInputWaitsUntilTheDelayHasPassed) {
    struct Case {
        std::string Input;
        int ConsumedOnceComplete;
        std::vector<int> KeysOnceComplete;
    };
    const std::vector<Case> cases = {
        {"\x1b", 1, {27}},    {"\x1b[", 1, {27}},    {"\x1bO", 1, {27}},
        {"\x1b[1", 1, {27}},  {"\x1b[1;5", 1, {27}}, {"\x1b[[", 1, {27}},
        {"\x1b[21", 1, {27}}, {"\xC3", 1, {}},       {"\xE2\x82", 2, {}},
    };
    for (const Case& c : cases) {
        DecodedKey waiting = DecodeKey(Bytes(c.Input), false, TextCoding::Utf8);
        EXPECT_EQ(waiting.Consumed, 0) << "input: " << Printable(c.Input);
        DecodedKey settled = DecodeKey(Bytes(c.Input), true, TextCoding::Utf8);
        EXPECT_EQ(settled.Consumed, c.ConsumedOnceComplete) << "input: " << Printable(c.Input);
        EXPECT_EQ(std::vector<int>(settled.Bytes, settled.Bytes + settled.Count),
                  c.KeysOnceComplete)
            << "input: " << Printable(c.Input);
    }
}

TEST(KeyMap, TextBecomesCodePage437) {
    ExpectKeys({
        {"\xC3\xA9", {130}}, // é
        {"\xC2\xBD", {171}}, // ½
        {"\xC3\xBC"
         "x",
         {129, 'x'}},            // ü
        {"\xE2\x82\xAC", {28}},  // € has no code: a key every screen refuses
        {"\xC2\x85", {}},        // a C1 control is no character
        {"\xE2\x96\x88", {219}}, // █
        {"\xFF"
         "a",
         {'a'}}, // never a UTF-8 byte
        {"\xC3"
         "a",
         {'a'}}, // a lead byte without its continuation
    });
    ExpectKeys({{"\xE9", {130}},
                {"\xA0", {255}},
                {"\xA4", {28}}, // ¤
                {"\x80"
                 "a",
                 {'a'}}},
               TextCoding::Latin1);
}

TEST(KeyMap, TheTerminalsOwnSequencesComeBeforeTheBuiltInOnes) {
    const std::vector<TerminalSequence> terminal = {
        {"\x1b[99~", 59},
        {"\x1b[A", KeyDown}, // against the built-in Up
        {"q", KeyF10},       // not an escape sequence: left out
    };
    const KeyCase cases[] = {
        {"\x1b[99~", {0, 59}},
        {"\x1b[A", {0, KeyDown}},
        {"\x1b[B", {0, KeyDown}},
        {"q", {'q'}},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(DecodeAll(c.Input, TextCoding::Utf8, terminal), c.Keys) << Printable(c.Input);
    // A prefix of a terminal sequence waits for the rest.
    EXPECT_EQ(DecodeKey(Bytes("\x1b[99"), false, TextCoding::Utf8, terminal).Consumed, 0);
}
