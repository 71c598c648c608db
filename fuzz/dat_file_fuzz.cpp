// The DAT reader over any bytes: libxml2's parse and the walk of sets and roms.

#include <cstddef>
#include <cstdint>
#include <string>

#include "collection/dat_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    const auto dat =
        tabry::collection::ReadDat({reinterpret_cast<const char*>(data), size}, problem);
    if (dat) {
        std::size_t roms = 0;
        for (const auto& set : dat->sets) roms += set.roms.size();
        (void)roms;
    }
    return 0;
}
