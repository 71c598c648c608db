#pragma once
// Decoding UTF-8 text one code point at a time, for host names and text shown on a terminal.

#include <cstddef>
#include <optional>
#include <string_view>

namespace tabry {

// One code point of UTF-8 text at `pos`, which moves past it; nothing for a byte that does not
// start a valid sequence (the byte is then consumed alone). Pre: pos < text.size().
[[nodiscard]] std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& pos);

}  // namespace tabry
