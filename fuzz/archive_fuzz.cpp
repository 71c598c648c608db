// Any bytes as an archive image of one family (TABRY_FUZZ_FAMILY), taken by that family's
// libdsk drivers: decoded in a child as the program does (the program must survive whatever
// libdsk does), or with TABRY_FUZZ_IN_PROCESS in this process, where a fault of libdsk itself
// or of the decoding around it shows. Then the FAT reader and the scan over the decoded disk.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto formats = tabry::fuzz::FamilyFormats(TABRY_FUZZ_FAMILY);
#if TABRY_FUZZ_IN_PROCESS
    tabry::fuzz::ExerciseArchiveInProcess(data, size, formats);
#else
    tabry::fuzz::ExerciseArchive(data, size, formats);
#endif
    return 0;
}
