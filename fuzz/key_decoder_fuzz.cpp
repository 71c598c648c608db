// Any terminal input as the key decoder sees it.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tabry::fuzz::ExerciseKeyDecoder(data, size);
    return 0;
}
