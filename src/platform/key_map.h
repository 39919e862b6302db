// Terminal input bytes to the PC key stream: escape sequences, control bytes and text, by table.
//
// The decoder is a pure function of the bytes read so far, so the terminal host can
// call it on whatever a read() gave and a test can call it on a string.
#pragma once

#include "platform/pc_keys.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// What a typed character without a code page 437 code arrives as: Ctrl-\, a key no
// screen takes, so that each refuses it with its own sound.
constexpr int NoSuchCharacter = 28;

struct DecodedKey {
    // Input bytes the key took. 0 means the bytes so far begin a longer sequence:
    // wait for more, or call again with complete = true once the Esc delay has passed.
    int Consumed;
    // PC key bytes: 1 for a character, 2 for 0 and a scan code, 0 when the input was
    // dropped (a sequence or character the PC keyboard has no key for).
    int Count;
    int Bytes[2];
};

// How bytes 128..255 arrive: as UTF-8, or one byte per character in Latin-1.
enum class TextCoding { Utf8, Latin1 };

// A sequence the terminal's own description names for an extended key.
struct TerminalSequence {
    std::string Bytes;
    int Scan;
};

// Decodes the key at the start of input (not empty). With complete, no further bytes
// are coming soon, so an unfinished sequence is settled: a lone Esc is key 27. The
// terminal's sequences are matched before the built-in ones; those that do not start
// with Esc, or are longer than any key, are left out.
DecodedKey DecodeKey(std::span<const uint8_t> input, bool complete, TextCoding coding,
                     std::span<const TerminalSequence> terminal = {});
