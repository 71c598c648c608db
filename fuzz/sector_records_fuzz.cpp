// Any bytes as an ImageDisk or TeleDisk file: the sector statuses its records give stay within
// the file and the disk, and reading ends.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tabry::fuzz::ExerciseSectorRecords(data, size);
    return 0;
}
