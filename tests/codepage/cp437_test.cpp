/*
 * These checks convert code page bytes to Unicode and then to the narrow fallback, which pairs an
 * ASCII character with an optional line-drawing letter. A sweep over all 256 bytes sets the
 * general rules, and a table fixes chosen pairs.
 */
#include "codepage/cp437.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tabry {
namespace {

TEST(Cp437Narrow, EveryGlyphHasAPlainFormAndBoxesALineDrawingLetter) {
    constexpr std::string_view Letters = "jklmnqtuvwxa0";
    for (int byte = 0; byte < 256; ++byte) {
        // A lineDrawing of 0 means the glyph has only its ASCII form, so the letter is checked
        // only when it is nonzero.
        const cp437::NarrowGlyph narrow = cp437::Narrow(cp437::ToUnicode(byte));
        EXPECT_GE(narrow.ascii, ' ') << byte;
        EXPECT_LE(narrow.ascii, '~') << byte;
        if (narrow.lineDrawing != 0) {
            EXPECT_NE(Letters.find(narrow.lineDrawing), std::string_view::npos) << byte;
        }
        if (byte >= ' ' && byte <= '~') {
            EXPECT_EQ(narrow.ascii, byte);
        }
    }
    struct Case {
        std::uint8_t byte;
        cp437::NarrowGlyph narrow;
    };
    for (const Case& c : {Case{0xC9, {'+', 'l'}}, Case{0xCD, {'=', 'q'}}, Case{0xBA, {'|', 'x'}},
                          Case{0xB3, {'|', 'x'}}, Case{0xD8, {'+', 'n'}}, Case{0xDB, {'#', '0'}},
                          Case{0xDC, {'_', '0'}}, Case{0xB1, {'#', 'a'}}, Case{0x82, {'e', 0}},
                          Case{0x90, {'E', 0}}, Case{0x01, {'o', 0}}, Case{0x1A, {'>', 0}},
                          Case{0xF8, {'o', 0}}, Case{0xFF, {' ', 0}}}) {
        EXPECT_EQ(cp437::Narrow(cp437::ToUnicode(c.byte)), c.narrow) << int{c.byte};
    }
    // The euro sign is not in code page 437, so it takes the fallback.
    EXPECT_EQ(cp437::Narrow(U'€'), (cp437::NarrowGlyph{'?', 0}));
}

}  // namespace
}  // namespace tabry
