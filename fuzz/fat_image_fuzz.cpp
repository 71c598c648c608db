// Any bytes as a disk image: the reader and the scan over it must neither crash, nor hang, nor
// read out of bounds.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tabry::fuzz::ExerciseFatImage(data, size);
    return 0;
}
