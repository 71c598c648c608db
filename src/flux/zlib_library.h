#pragma once
// zlib, loaded at the first compressed track rather than with the program: only MAME's floppy
// images need it, and the runs that read none (and `tabry --version`) never load it.

#include <cstdint>
#include <span>

namespace tabry {

// The soname of Debian's zlib1g.
inline constexpr const char* ZlibSoname = "libz.so.1";

// Inflates the zlib stream `packed` into exactly `out`; false when it does not fill `out`
// exactly, is broken, or zlib cannot be loaded.
[[nodiscard]] bool Uncompress(std::span<const std::uint8_t> packed, std::span<std::uint8_t> out);

}  // namespace tabry
