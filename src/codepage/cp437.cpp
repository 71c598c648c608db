/*
 * Translates between code page 437 bytes, Unicode, UTF-8 and plain terminal characters. Everything
 * rests on tables indexed by byte: Glyphs gives the Unicode character directly, and two maps built
 * from the tables on first use serve the lookups that start from a character. The UTF-8 functions
 * go through ToUnicode and one shared encoder, so a change to a glyph reaches all of these paths.
 */
#include "codepage/cp437.h"

#include <array>
#include <unordered_map>

namespace tabry::cp437 {

namespace {

// Every byte's glyph, 16 to a line.
constexpr std::u32string_view Glyphs =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼"
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    U" !\"#$%&'()*+,-./"
    U"0123456789:;<=>?"
    U"@ABCDEFGHIJKLMNO"
    U"PQRSTUVWXYZ[\\]^_"
    U"`abcdefghijklmno"
    U"pqrstuvwxyz{|}~⌂"
    U"ÇüéâäàåçêëèïîìÄÅ"
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩"
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
// ToUnicode indexes this table with any byte and no check, so it must hold exactly 256 entries.
static_assert(Glyphs.size() == 256);

// The nearest ASCII character of every byte's glyph, in the same order.
constexpr std::string_view NearestAscii =
    " oo****.#o#mfdd*"
    "><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_[]^"
    "aBGpSsutFTOd8fen"
    "=+><()/~o..vn2# ";
static_assert(NearestAscii.size() == 256);

// The line-drawing letters of the box, block and shade glyphs, bytes 176 to 223: double and
// mixed lines become single ones, shades the checker board, blocks the solid block.
constexpr std::uint8_t FirstLineDrawing = 0xB0;
// Indexed by byte minus 176. Byte 201, the double upper left corner, is entry 25, which is 'l'.
// The length of this text also sets where the range ends.
constexpr std::string_view LineDrawing =
    "aaaxuuukkuxkjjjk"
    "mvwtqnttmlvwtqnv"
    "vwwmmllnnjl00000";

// Filled from 255 down to 32, so if two bytes shared a glyph the lower one would win. Bytes below
// 32 are left out: the space maps to 32 and not to 0, and a glyph such as the smiling face is not
// found. The map is never freed, so it stays usable while static objects are destroyed at exit.
const std::unordered_map<char32_t, std::uint8_t>& Reverse() {
    static const auto* map = [] {
        auto* m = new std::unordered_map<char32_t, std::uint8_t>;
        for (int b = 255; b >= 32; --b)
            (*m)[Glyphs[static_cast<std::size_t>(b)]] = static_cast<std::uint8_t>(b);
        return m;
    }();
    return *map;
}

const std::unordered_map<char32_t, NarrowGlyph>& NarrowGlyphs() {
    static const auto* map = [] {
        auto* m = new std::unordered_map<char32_t, NarrowGlyph>;
        for (std::size_t b = 0; b < Glyphs.size(); ++b) {
            // The lower bound is tested first, because the unsigned subtraction would wrap round
            // for bytes below 176.
            const bool line = b >= FirstLineDrawing && b - FirstLineDrawing < LineDrawing.size();
            // try_emplace keeps the first entry for a glyph, which matters for the space, the
            // glyph of both byte 0 and byte 32.
            m->try_emplace(Glyphs[b], NarrowGlyph{NearestAscii[b],
                                                  line ? LineDrawing[b - FirstLineDrawing] : '\0'});
        }
        return m;
    }();
    return *map;
}

}  // namespace

char32_t ToUnicode(std::uint8_t byte) {
    return Glyphs[byte];
}

std::optional<std::uint8_t> FromUnicode(char32_t ch) {
    const auto& map = Reverse();
    const auto it = map.find(ch);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

NarrowGlyph Narrow(char32_t glyph) {
    const auto& map = NarrowGlyphs();
    const auto it = map.find(glyph);
    return it == map.end() ? NarrowGlyph{} : it->second;
}

namespace {

// The leading byte tells the length and each later byte carries six bits: U+2591 becomes E2 96 91.
// The value is not checked, so the caller must pass a valid code point.
void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

// The printable ASCII bytes are their own glyphs.
constexpr bool IsPrintableAscii(std::uint8_t byte) {
    // 127 is excluded because its glyph is a small house, not the character itself.
    return byte >= 0x20 && byte < 0x7F;
}

}  // namespace

std::string EncodeUtf8(char32_t ch) {
    std::string out;
    AppendUtf8(out, ch);
    return out;
}

std::string ToUtf8(std::uint8_t byte) {
    return EncodeUtf8(ToUnicode(byte));
}

std::string ToUtf8(std::string_view bytes) {
    std::string out;
    // A lower bound only: glyphs outside ASCII take two or three bytes each.
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (IsPrintableAscii(byte)) {
            out.push_back(c);
        } else {
            AppendUtf8(out, ToUnicode(byte));
        }
    }
    return out;
}

}  // namespace tabry::cp437
