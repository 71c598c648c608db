#pragma once
// A disk read from flux, as a sector image: its geometry found from the ID fields of the first
// tracks (sectors a track and their size from cylinder 0, a second side when its first track
// has IDs, double stepping when the third physical track holds cylinder 1), then each track
// decoded the first time one of its sectors is read (the tracks of a read of many, or of the
// whole disk, on every core). A sector with no good copy, or with no ID at all, stays
// unreadable, as in an archive image: the first is told unreadable (its ID was found, its
// data's CRC failed), the second missing.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "flux/flux_container.h"
#include "flux/flux_sectors.h"
#include "platform/byte_source.h"
#include "platform/sector_image.h"

namespace tabry {

struct FluxGeometry {
    std::uint32_t cylinders = 0;
    std::uint32_t heads = 0;
    std::uint32_t sectorsPerTrack = 0;
    std::uint32_t sectorBytes = 0;
    std::uint32_t step = 1;  // physical tracks a cylinder
};

class FluxDisk : public ByteSource, public SectorStatusSource {
  public:
    // Nothing when the first track holds no sector.
    static std::unique_ptr<FluxDisk> Open(std::unique_ptr<FluxContainer> container);
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;
    const FluxGeometry& Geometry() const { return geometry_; }
    std::uint32_t StatusSectorBytes() const override { return geometry_.sectorBytes; }
    std::uint32_t StatusSectorCount() const override;
    // Decodes the sector's track first.
    SectorStatus StatusOf(std::uint32_t index) override;

  private:
    FluxDisk(std::unique_ptr<FluxContainer> container, const FluxGeometry& geometry,
             SectorImageFile file);
    // Decodes `tracks` (logical: cylinder * heads + head) and keeps their sectors.
    void Decode(std::span<const std::uint32_t> tracks);
    // The sectors of a few tracks, their flux read and decoded side by side.
    std::vector<std::vector<FoundSector>> DecodeTogether(
        std::span<const std::uint32_t> tracks) const;
    void Keep(std::uint32_t track, const std::vector<FoundSector>& sectors);
    void Place(std::uint32_t track, const std::vector<FoundSector>& sectors);

    std::unique_ptr<FluxContainer> container_;
    FluxGeometry geometry_;
    SectorImageFile file_;
    SectorImageWriter writer_;
    std::unique_ptr<SectorImageSource> image_;
    std::vector<bool> decoded_;  // by logical track (cylinder * heads + head)
};

}  // namespace tabry
