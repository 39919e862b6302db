// The code page 437 tables: known glyphs, stand-ins and the way back from Unicode.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

TEST(Cp437, KnownGlyphsAndStandIns) {
    // The code is an int so that a failure prints it as a number; a uint8_t would be printed as a
    // character.
    struct Case {
        int Code;
        char32_t Glyph;
        char StandIn;
    };
    const Case cases[] = {
        {0, U' ', ' '},        {1, U'☺', 'o'},   {3, U'♥', '*'},      {16, U'►', '>'},
        {17, U'◄', '<'},       {24, U'↑', '^'},  {25, U'↓', 'v'},     {30, U'▲', '^'},
        {31, U'▼', 'v'},       {'A', U'A', 'A'}, {'\\', U'\\', '\\'}, {127, U'⌂', '^'},
        {128, U'Ç', 'C'},      {130, U'é', 'e'}, {156, U'£', 'L'},    {165, U'Ñ', 'N'},
        {176, U'░', '#'},      {178, U'▓', '#'}, {179, U'│', '|'},    {181, U'╡', '+'},
        {186, U'║', '|'},      {191, U'┐', '+'}, {196, U'─', '-'},    {198, U'╞', '+'},
        {201, U'╔', '+'},      {205, U'═', '-'}, {218, U'┌', '+'},    {219, U'█', '#'},
        {225, U'ß', 'B'},      {227, U'π', 'p'}, {251, U'√', 'v'},    {254, U'■', '#'},
        {255, U'\u00A0', ' '},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp437ToUnicode(uint8_t(c.Code)), c.Glyph) << "code " << c.Code;
        EXPECT_EQ(Cp437ToAscii(uint8_t(c.Code)), c.StandIn) << "code " << c.Code;
    }
}

// Starts at 1 because code 0 shows a space, the same glyph as code 32, and would count as a
// repeat.
TEST(Cp437, EveryCodeHasItsOwnGlyphAndAPrintableStandIn) {
    std::set<char32_t> seen;
    for (int code = 1; code < 256; ++code) {
        char32_t glyph = Cp437ToUnicode(uint8_t(code));
        EXPECT_GE(glyph, U' ') << "code " << code << " shows a control character";
        // The second part of what insert returns is false when the glyph is already in the set.
        EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " repeats a glyph";
        char standIn = Cp437ToAscii(uint8_t(code));
        EXPECT_TRUE(standIn >= 32 && standIn < 127) << "code " << code;
        if (code >= 32 && code < 127) {
            EXPECT_EQ(glyph, char32_t(code)) << "code " << code;
            EXPECT_EQ(standIn, char(code)) << "code " << code;
        }
    }
}

// Codes 179 to 218 are the forty single, double and mixed line pieces, so a frame drawn in ASCII
// uses just three characters.
TEST(Cp437, BoxDrawingStandsInAsLines) {
    for (int code = 179; code <= 218; ++code)
        EXPECT_NE(std::string("+-|").find(Cp437ToAscii(uint8_t(code))), std::string::npos)
            << "code " << code;
}

TEST(Cp437, PrintableGlyphsMapBackToTheirCodes) {
    for (int code = 32; code < 256; ++code) {
        // Code 127 shows ⌂, which is refused on the way back, as checked below.
        if (code == 127) continue;
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(uint8_t(code))), code) << "code " << code;
    }
    // Control codes never come back from text: a typed ☺ is not Ctrl-A.
    EXPECT_EQ(UnicodeToCp437(U'☺'), -1);
    EXPECT_EQ(UnicodeToCp437(U'⌂'), -1);
    EXPECT_EQ(UnicodeToCp437(U'€'), -1);
    EXPECT_EQ(UnicodeToCp437(U'\n'), -1);
}
