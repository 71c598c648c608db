// Any bytes as a logo or notes file: every item is at most 255 characters and reading ends.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tabry::fuzz::ExerciseTextItems(data, size);
    return 0;
}
