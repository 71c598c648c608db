// MAME's floppy image: "MAMEFLOPPYIMAGE\0", the cylinders (the top two bits a resolution: 1 <<
// it tracks a cylinder, half and quarter steps), the heads, the form factor and variant, then
// for each track, cylinder by cylinder and head by head, its place, compressed size, size and
// write splice (32 bits each, low byte first). A track is a zlib stream of 32-bit cells: a
// type in the top four bits (0 a flux reversal, else the start or end of a zone without
// flux) and the time since the last cell in the rest, 200,000,000 to the revolution.
#include <array>
#include <string_view>

#include "flux/flux_container.h"
#include "flux/flux_file.h"
#include "flux/zlib_library.h"

namespace tabry {

namespace {

constexpr std::string_view Magic{"MAMEFLOPPYIMAGE\0", 16};
constexpr std::size_t HeaderBytes = 32;
constexpr std::size_t EntryBytes = 16;
constexpr std::uint32_t ResolutionShift = 30;
constexpr std::uint32_t CylinderMask = (1U << ResolutionShift) - 1;
constexpr std::uint32_t MaxHeads = 2;
constexpr std::uint32_t CellTypeShift = 28;
constexpr std::uint32_t CellTimeMask = (1U << CellTypeShift) - 1;
constexpr std::uint32_t FluxCell = 0;
constexpr std::size_t CellBytes = 4;
// A revolution is 200,000,000 units: at 300 rpm, one a nanosecond.

struct Entry {
    std::uint32_t offset = 0;
    std::uint32_t compressed = 0;
    std::uint32_t size = 0;
};

class MfiContainer : public FluxContainer {
  public:
    MfiContainer(FluxFile file, std::uint32_t cylinders, std::uint32_t heads,
                 std::uint32_t resolution)
        : file_(std::move(file)), cylinders_(cylinders), heads_(heads), resolution_(resolution) {}
    std::uint32_t Cylinders() const override { return cylinders_; }
    std::uint32_t Heads() const override { return heads_; }
    FluxTrack ReadTrack(std::uint32_t cylinder, std::uint32_t head) const override;

  private:
    std::optional<Entry> EntryOf(std::uint32_t cylinder, std::uint32_t head) const;
    FluxFile file_;
    std::uint32_t cylinders_;
    std::uint32_t heads_;
    std::uint32_t resolution_;
};

std::optional<Entry> MfiContainer::EntryOf(std::uint32_t cylinder, std::uint32_t head) const {
    const std::uint64_t index = ((std::uint64_t{cylinder} << resolution_) * heads_) + head;
    std::array<std::uint8_t, EntryBytes> raw{};
    if (!file_.Read(HeaderBytes + index * EntryBytes, raw)) return std::nullopt;
    return Entry{Le32(raw, 0), Le32(raw, 4), Le32(raw, 8)};
}

FluxTrack MfiContainer::ReadTrack(std::uint32_t cylinder, std::uint32_t head) const {
    FluxTrack track;
    const auto entry = EntryOf(cylinder, head);
    if (!entry || entry->size == 0 || entry->size % CellBytes != 0 ||
        entry->size / CellBytes > MaxTrackFlux || entry->compressed > file_.Size())
        return track;
    std::vector<std::uint8_t> packed(entry->compressed);
    if (!file_.Read(entry->offset, packed)) return track;
    std::vector<std::uint8_t> cells(entry->size);
    if (!Uncompress(packed, cells)) return track;
    track.intervals.reserve(cells.size() / CellBytes);
    std::uint64_t since = 0;
    for (std::size_t at = 0; at < cells.size(); at += CellBytes) {
        const std::uint32_t cell = Le32(cells, at);
        since += cell & CellTimeMask;
        if (cell >> CellTypeShift != FluxCell) continue;
        track.Add(static_cast<std::uint32_t>(std::min<std::uint64_t>(since, UINT32_MAX)));
        since = 0;
    }
    track.EndRevolution();
    return track;
}

}  // namespace

std::unique_ptr<FluxContainer> OpenMfi(const std::string& path) {
    auto file = FluxFile::Open(path);
    if (!file) return nullptr;
    std::array<std::uint8_t, HeaderBytes> header{};
    if (!file->Read(0, header) ||
        std::string_view(reinterpret_cast<const char*>(header.data()), Magic.size()) != Magic)
        return nullptr;
    const std::uint32_t word = Le32(header, 16);
    const std::uint32_t cylinders = word & CylinderMask;
    const std::uint32_t resolution = word >> ResolutionShift;
    const std::uint32_t heads = Le32(header, 20);
    if (cylinders == 0 || cylinders > MaxFluxCylinders || heads == 0 || heads > MaxHeads)
        return nullptr;
    return std::make_unique<MfiContainer>(std::move(*file), cylinders, heads, resolution);
}

}  // namespace tabry
