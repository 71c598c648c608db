#pragma once
// Code page 437: the character set of every screen cell and of the printer stream.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabry::cp437 {

// Box-drawing and block characters the program uses, by their CP437 bytes.
inline constexpr char DoubleTopLeft = '\xC9';      // 201
inline constexpr char DoubleTopRight = '\xBB';     // 187
inline constexpr char DoubleBottomLeft = '\xC8';   // 200
inline constexpr char DoubleBottomRight = '\xBC';  // 188
inline constexpr char DoubleHorizontal = '\xCD';   // 205
inline constexpr char DoubleVertical = '\xBA';     // 186
inline constexpr char SingleHorizontal = '\xC4';   // 196
inline constexpr char SingleVertical = '\xB3';     // 179
inline constexpr char FullBlock = '\xDB';          // 219
inline constexpr char LowerHalfBlock = '\xDC';     // 220
inline constexpr char UpperHalfBlock = '\xDF';     // 223

// The Unicode character shown for a byte; bytes 0 to 31 and 127 are their glyphs, never
// control codes (byte 0 shows as a space).
char32_t ToUnicode(std::uint8_t byte);
// The byte for a Unicode character that CP437 holds (printable glyphs only: the result is
// 32..255), or nothing.
[[nodiscard]] std::optional<std::uint8_t> FromUnicode(char32_t ch);
// How a glyph can show where the terminal's character set is not UTF-8, without a byte above
// 127 (which an 8-bit terminal may take for a control code): box lines, blocks and shades by a
// letter of the terminal's line-drawing set (the VT100 letters that ncurses' ACS uses: 'q' a
// horizontal line, 'l' an upper left corner, '0' a block), and every glyph by its nearest
// ASCII character. A character that is no glyph of the code page is '?'.
struct NarrowGlyph {
    char ascii = '?';
    char lineDrawing = 0;  // 0: none
    bool operator==(const NarrowGlyph&) const = default;
};
[[nodiscard]] NarrowGlyph Narrow(char32_t glyph);
// UTF-8 text of one byte's glyph, and of a whole CP437 string.
std::string ToUtf8(std::uint8_t byte);
std::string ToUtf8(std::string_view bytes);
// Encodes one Unicode character as UTF-8.
std::string EncodeUtf8(char32_t ch);

}  // namespace tabry::cp437
