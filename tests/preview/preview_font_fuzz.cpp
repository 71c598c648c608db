// Fuzz target: arbitrary bytes as a console font file (plain or gzip) and as zlib data.
#include <cstddef>
#include <cstdint>
#include <span>

#include "preview/inflate.h"
#include "preview/psf_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    (void)tabry::preview::ParsePsfFont(bytes);
    (void)tabry::preview::ZlibDecompress(bytes, std::size_t{1} << 20);
    (void)tabry::preview::Inflate(bytes, std::size_t{1} << 20);
    return 0;
}
