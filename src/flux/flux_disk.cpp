#include "flux/flux_disk.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "flux/every_core.h"
#include "flux/flux_decode.h"
#include "flux/flux_pll.h"

namespace tabry {

namespace {

constexpr std::uint32_t MaxSectorsPerTrack = 64;
constexpr std::uint32_t MaxSizeCode = 5;  // 4096 bytes, the largest a sector image holds
constexpr std::uint32_t ProbeTrack = 2;   // holds cylinder 1 when the drive double-steps
// The most tracks whose flux a decode on every core holds at once, MaxTrackFlux each at most.
constexpr std::size_t MaxTracksAtOnce = 32;

// The sectors a track and their size, from the IDs of cylinder 0's first side: the most
// common size, and the highest sector number of that size.
std::optional<FluxGeometry> ShapeOf(const std::vector<FoundSector>& sectors) {
    std::array<std::uint32_t, MaxSizeCode + 1> bySize{};
    for (const FoundSector& s : sectors) {
        if (s.id.sizeCode <= MaxSizeCode) ++bySize[s.id.sizeCode];
    }
    const auto common = std::max_element(bySize.begin(), bySize.end());
    if (*common == 0) return std::nullopt;
    const auto sizeCode = static_cast<std::uint8_t>(common - bySize.begin());
    FluxGeometry g;
    g.sectorBytes = std::uint32_t{128} << sizeCode;
    for (const FoundSector& s : sectors) {
        if (s.id.sizeCode == sizeCode && s.id.sector <= MaxSectorsPerTrack)
            g.sectorsPerTrack = std::max<std::uint32_t>(g.sectorsPerTrack, s.id.sector);
    }
    if (g.sectorsPerTrack == 0 || g.sectorBytes < MinSectorBytes) return std::nullopt;
    return g;
}

bool HoldsCylinder(const std::vector<FoundSector>& sectors, std::uint8_t cylinder) {
    return std::any_of(sectors.begin(), sectors.end(),
                       [&](const FoundSector& s) { return s.id.cylinder == cylinder; });
}

}  // namespace

std::unique_ptr<FluxDisk> FluxDisk::Open(std::unique_ptr<FluxContainer> container) {
    if (!container || container->Cylinders() == 0 || container->Heads() == 0) return nullptr;
    // The tracks the geometry is read from, decoded together: cylinder 0's sides, the probe.
    std::vector<FluxTrack> look;
    look.push_back(container->ReadTrack(0, 0));
    const bool sides = container->Heads() > 1;
    if (sides) look.push_back(container->ReadTrack(0, 1));
    const bool probe = container->Cylinders() > ProbeTrack;
    if (probe) look.push_back(container->ReadTrack(ProbeTrack, 0));
    const std::vector<std::vector<FoundSector>> found = DecodeTracks(look);
    const std::vector<FoundSector>& first = found[0];
    auto shape = ShapeOf(first);
    if (!shape) return nullptr;
    FluxGeometry g = *shape;
    const std::vector<FoundSector> none;
    const std::vector<FoundSector>& second = sides ? found[1] : none;
    g.heads = second.empty() ? 1 : 2;
    if (probe && HoldsCylinder(found.back(), 1)) g.step = 2;
    g.cylinders = (container->Cylinders() + g.step - 1) / g.step;
    const std::uint64_t cylinderBytes = std::uint64_t{g.sectorBytes} * g.sectorsPerTrack * g.heads;
    g.cylinders = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(g.cylinders, MaxSectorImageBytes / cylinderBytes));
    auto file = SectorImageFile::Make();
    if (!file || g.cylinders == 0) return nullptr;
    std::unique_ptr<FluxDisk> disk(new FluxDisk(std::move(container), g, std::move(*file)));
    if (!disk->image_) return nullptr;
    disk->Keep(0, first);
    if (g.heads == 2) disk->Keep(1, second);
    // The probe is the first side of cylinder 1 when the drive double-steps, else of cylinder 2.
    const std::uint32_t probeCylinder = ProbeTrack / g.step;
    if (probe && probeCylinder < g.cylinders) disk->Keep(probeCylinder * g.heads, found.back());
    return disk;
}

// The image is stamped finished at once, every sector unreadable; a track's sectors are
// written into it (the same shared mapping the source reads) as the track is decoded.
FluxDisk::FluxDisk(std::unique_ptr<FluxContainer> container, const FluxGeometry& geometry,
                   SectorImageFile file)
    : container_(std::move(container)),
      geometry_(geometry),
      file_(std::move(file)),
      writer_(file_),
      decoded_(std::size_t{geometry.cylinders} * geometry.heads, false) {
    if (!writer_.Begin(geometry_.sectorBytes,
                       geometry_.cylinders * geometry_.heads * geometry_.sectorsPerTrack))
        return;
    writer_.Finish();
    image_ = SectorImageSource::Adopt(file_);
}

void FluxDisk::Place(std::uint32_t track, const std::vector<FoundSector>& sectors) {
    const std::uint32_t cylinder = track / geometry_.heads;
    for (const FoundSector& s : sectors) {
        if (s.id.cylinder != cylinder || s.id.sector == 0 ||
            s.id.sector > geometry_.sectorsPerTrack)
            continue;
        const std::uint32_t index = track * geometry_.sectorsPerTrack + s.id.sector - 1;
        if (s.data.size() != geometry_.sectorBytes) {
            // An ID without a good data field: unreadable, unless another copy was good.
            if (writer_.StatusOf(index) == SectorStatus::Missing)
                writer_.MarkStatus(index, SectorStatus::Unreadable);
            continue;
        }
        std::copy(s.data.begin(), s.data.end(), writer_.Sector(index).begin());
        writer_.MarkReadable(index);
    }
}

void FluxDisk::Keep(std::uint32_t track, const std::vector<FoundSector>& sectors) {
    Place(track, sectors);
    decoded_[track] = true;
}

std::vector<std::vector<FoundSector>> FluxDisk::DecodeTogether(
    std::span<const std::uint32_t> tracks) const {
    std::vector<FluxTrack> flux;
    flux.reserve(tracks.size());
    for (const std::uint32_t track : tracks) {
        const std::uint32_t cylinder = track / geometry_.heads;
        const std::uint32_t head = track % geometry_.heads;
        flux.push_back(container_->ReadTrack(cylinder * geometry_.step, head));
    }
    return DecodeTracks(flux);
}

// A few tracks are decoded here, side by side; more, in pieces on every core, each thread
// reading its piece's flux and decoding it as it would be decoded here (a track's sectors
// depend on its own flux alone), then keeping the sectors under the lock. A piece is as many
// tracks as decode side by side, fewer where there are many cores: no more than
// MaxTracksAtOnce tracks' flux is held at once.
void FluxDisk::Decode(std::span<const std::uint32_t> tracks) {
    if (tracks.size() <= LoopsSideBySide) {
        const auto found = DecodeTogether(tracks);
        for (std::size_t i = 0; i < tracks.size(); ++i) Keep(tracks[i], found[i]);
        return;
    }
    const std::size_t threads = std::min(UsableCores(), MaxWorkers);
    const std::size_t size = std::clamp<std::size_t>(MaxTracksAtOnce / threads, 1, LoopsSideBySide);
    std::mutex keeping;
    ForEachOnCores((tracks.size() + size - 1) / size, [&](std::size_t p) {
        const auto piece = tracks.subspan(p * size, std::min(size, tracks.size() - p * size));
        const auto found = DecodeTogether(piece);
        const std::lock_guard lock(keeping);
        for (std::size_t i = 0; i < piece.size(); ++i) Keep(piece[i], found[i]);
    });
}

// The tracks the read lies on that are not decoded yet.
bool FluxDisk::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    const std::uint64_t trackBytes =
        std::uint64_t{geometry_.sectorBytes} * geometry_.sectorsPerTrack;
    const std::uint64_t size = trackBytes * decoded_.size();
    if (offset > size || out.size() > size - offset) return false;
    if (out.empty()) return true;
    const std::uint64_t last = (offset + out.size() - 1) / trackBytes;
    std::vector<std::uint32_t> tracks;
    for (std::uint64_t t = offset / trackBytes; t <= last; ++t) {
        if (!decoded_[t]) tracks.push_back(static_cast<std::uint32_t>(t));
    }
    if (!tracks.empty()) Decode(tracks);
    return image_->ReadAt(offset, out);
}

std::uint32_t FluxDisk::StatusSectorCount() const {
    return static_cast<std::uint32_t>(decoded_.size()) * geometry_.sectorsPerTrack;
}

SectorStatus FluxDisk::StatusOf(std::uint32_t index) {
    if (index >= StatusSectorCount()) return SectorStatus::Missing;
    const std::uint32_t track = index / geometry_.sectorsPerTrack;
    if (!decoded_[track]) {
        // Every track not decoded yet: a status is asked by a survey of the whole disk, which
        // asks of every sector in turn.
        std::vector<std::uint32_t> tracks;
        for (std::uint32_t t = 0; t < decoded_.size(); ++t) {
            if (!decoded_[t]) tracks.push_back(t);
        }
        Decode(tracks);
    }
    return image_->StatusOf(index);
}

}  // namespace tabry
