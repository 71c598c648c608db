// Fuzz target: arbitrary bytes as a console font file, plain or gzip-compressed.
#include <cstddef>
#include <cstdint>
#include <span>

#include "preview/psf_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)tabry::preview::ParsePsfFont(std::span<const std::uint8_t>(data, size));
    return 0;
}
