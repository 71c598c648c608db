// Any bytes as an archive image of one format of the table (TABRY_FUZZ_FORMAT, its key), taken
// by that format's decoder: in a child as the program decodes (the program must survive
// whatever libdsk does), or with TABRY_FUZZ_IN_PROCESS in this process, where a fault of libdsk
// itself or of the decoding around it shows. Then the FAT reader and the scan over the decoded
// disk.
#include <cstddef>
#include <cstdint>

#include <cstdlib>

#include "disk/archive_format.h"
#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tabry::ArchiveFormat* const format = tabry::ArchiveFormatNamed(TABRY_FUZZ_FORMAT);
    if (format == nullptr) std::abort();
#if TABRY_FUZZ_IN_PROCESS
    tabry::fuzz::ExerciseArchiveInProcess(data, size, *format);
#else
    tabry::fuzz::ExerciseArchive(data, size, *format);
#endif
    return 0;
}
