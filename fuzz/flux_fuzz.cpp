// Any bytes as a flux image of one format (TABRY_FUZZ_FLUX: mfi, scp, hfe, kryoflux), decoded
// in process as the program does: the container's reader, the loop and the field reader must
// neither crash, nor hang, nor take memory without bound; then the FAT reader and the scan
// over the decoded disk.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tabry::fuzz::ExerciseFlux(data, size, TABRY_FUZZ_FLUX);
    return 0;
}
