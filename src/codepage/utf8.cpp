/*
 * Decodes one UTF-8 sequence by taking its length from the lead byte and six bits from each byte
 * after it: C3 A9 gives 0xE9.
 */
#include "codepage/utf8.h"

#include <array>
#include <cstdint>

namespace tabry {

std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<std::uint8_t>(text[pos++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // Checked before the loop, so a sequence cut off by the end of the text is not read past it.
    if (pos + extra > text.size()) return std::nullopt;
    for (int i = 0; i < extra; ++i) {
        const auto b = static_cast<std::uint8_t>(text[pos + i]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Moved only once all continuation bytes have passed, so after a broken one the next call
    // starts right behind the lead byte.
    pos += extra;
    static constexpr std::array<char32_t, 4> Smallest = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, such as C0 80 for zero, as well as surrogates and values above the
    // Unicode range.
    if (cp < Smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    return cp;
}

}  // namespace tabry
