// Any bytes as a ddrescue mapfile: a map read from them is sound, and reading ends.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tabry::fuzz::ExerciseRescueMap(data, size);
    return 0;
}
