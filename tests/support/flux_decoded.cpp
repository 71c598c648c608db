/*
 * Detects the format of a flux file or stream folder, decodes it, and copies the disk out sector
 * by sector until its end, so that tests can compare it with a raw image.
 */
#include "support/flux_decoded.h"

#include <filesystem>

#include "flux/flux_format.h"
#include "support/fat_fixture.h"

namespace tabry::test {

std::optional<DecodedFlux> DecodeFluxFile(const std::string& path) {
    constexpr std::uint32_t SectorBytes = 512;
    // A folder has no first bytes to show, so detection gets its path and an empty head.
    const std::string head =
        std::filesystem::is_directory(path) ? "" : ReadWholeFile(path).substr(0, SectorBytes);
    const FluxFormat* format =
        DetectFlux(path, {reinterpret_cast<const std::uint8_t*>(head.data()), head.size()});
    if (format == nullptr) return std::nullopt;
    auto source = DecodeFlux(*format, path);
    if (!source) return std::nullopt;
    DecodedFlux d;
    std::vector<std::uint8_t> sector(SectorBytes);
    // The disk ends where a read of nothing just past a sector fails.
    for (std::uint32_t s = 0; source->ReadAt(std::uint64_t{s + 1} * SectorBytes, {}); ++s) {
        if (!source->ReadAt(std::uint64_t{s} * SectorBytes, sector)) {
            d.unreadable.push_back(s);
            // Zeros keep the later sectors at their offsets.
            sector.assign(SectorBytes, 0);
        }
        d.bytes.append(sector.begin(), sector.end());
    }
    return d;
}

}  // namespace tabry::test
