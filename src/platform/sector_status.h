#pragma once
// What became of one sector of a disk as it was read: read whole; unreadable (the drive or the
// archive said so); missing (the archive lacks it); filled (a raw image holds an imaging tool's
// fill pattern in its place); or read, but marked as deleted data. The values are those that a
// sector image stores for each sector.

#include <cstddef>
#include <cstdint>

namespace tabry {

enum class SectorStatus : std::uint8_t {
    Missing = 0,
    Read = 1,
    Unreadable = 2,
    Filled = 3,
    Deleted = 4,
};
inline constexpr std::size_t SectorStatusCount = 5;

// Whether the sector's bytes are there for a read: a deleted-data mark keeps its data, and a
// fill pattern is bytes too (what they mean is another matter).
constexpr bool HoldsData(SectorStatus status) {
    return status == SectorStatus::Read || status == SectorStatus::Deleted ||
           status == SectorStatus::Filled;
}

// A source that knows each sector's status from how it was decoded (an archive, a flux image),
// in the order DOS numbers the sectors.
class SectorStatusSource {
  public:
    virtual std::uint32_t StatusSectorBytes() const = 0;
    virtual std::uint32_t StatusSectorCount() const = 0;
    virtual SectorStatus StatusOf(std::uint32_t index) = 0;

  protected:
    ~SectorStatusSource() = default;
};

}  // namespace tabry
