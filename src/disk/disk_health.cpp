#include "disk/disk_health.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <functional>

#include "disk/ddrescue_map.h"
#include "disk/disk_image.h"
#include "disk/fat_volume.h"
#include "platform/volume.h"

namespace tabry {

namespace {

constexpr std::size_t EntryBytes = 32;
// Deeper than any walk goes (the scan stops far sooner): a survey never recurses without end.
constexpr int MaxDepth = 64;
// The layout assumed for the picture when the boot sector gives none.
constexpr std::uint32_t FallbackSectorsPerTrack = 9;
constexpr std::uint32_t FallbackHeads = 2;
// How much of a disk one read of the survey takes, at the least a track.
constexpr std::size_t ReadPieceBytes = 64 * 1024;
// The largest volume read whole for its sectors' health: above every floppy format (2.88 MB
// and the extended ones). A larger FAT volume is a hard disk's or a memory stick's, which no
// floppy imager wrote: reading all of it would make a listing of a 2 GB stick read 2 GB.
constexpr std::uint64_t MostSurveyedBytes = std::uint64_t{4} << 20;
// A FAT16's largest table (65,536 entries of two bytes): a copy up to this is read at once.
constexpr std::size_t MostFatBytesReadWhole = 128 * 1024;

// The track layout of the volume, from its boot sector or, on the early disks, its media byte.
void LayOut(ByteSource& source, SectorSurface& surface) {
    surface.sectorsPerTrack = FallbackSectorsPerTrack;
    surface.heads = FallbackHeads;
    std::array<std::uint8_t, BootSectorSize> boot{};
    std::optional<DiskLayout> layout;
    if (source.ReadAt(0, boot)) layout = LayoutFromBootSector(boot);
    std::array<std::uint8_t, 3> fatStart{};
    if (!layout && source.ReadAt(EarlyFatOffset, fatStart)) layout = LayoutFromMediaByte(fatStart);
    if (layout && layout->sectorsPerTrack > 0 && layout->heads > 0) {
        surface.sectorsPerTrack = layout->sectorsPerTrack;
        surface.heads = layout->heads;
    }
}

// The statuses as the source knows them, when it does for sectors of this size.
bool StatusesFromSource(ByteSource& source, SectorSurface& surface) {
    auto* known = dynamic_cast<SectorStatusSource*>(&source);
    if (known == nullptr || known->StatusSectorBytes() != surface.sectorBytes) return false;
    const std::uint32_t count = known->StatusSectorCount();
    for (std::uint32_t i = 0; i < surface.sectors.size(); ++i)
        surface.sectors[i] = i < count ? known->StatusOf(i) : SectorStatus::Missing;
    return true;
}

// Reads every sector, a piece of whole tracks at a time, and sector by sector where a piece
// fails: a sector that fails is unreadable, one that holds the fill pattern filled. Sectors
// whose status is known already are looked at for the pattern only when their data is there.
void ReadEverySector(ByteSource& source, SectorSurface& surface, bool known) {
    const std::size_t sectorBytes = surface.sectorBytes;
    const std::size_t trackBytes = sectorBytes * surface.sectorsPerTrack;
    const std::size_t perPiece =
        std::max<std::size_t>(1, ReadPieceBytes / trackBytes) * surface.sectorsPerTrack;
    std::vector<std::uint8_t> piece(perPiece * sectorBytes);
    const std::size_t total = surface.sectors.size();
    for (std::size_t first = 0; first < total; first += perPiece) {
        const std::size_t n = std::min(perPiece, total - first);
        const std::span<std::uint8_t> bytes(piece.data(), n * sectorBytes);
        const bool whole = source.ReadAt(first * sectorBytes, bytes);
        for (std::size_t s = 0; s < n; ++s) {
            SectorStatus& status = surface.sectors[first + s];
            if (known && status != SectorStatus::Read) continue;
            const auto sector = bytes.subspan(s * sectorBytes, sectorBytes);
            if (!whole && !source.ReadAt((first + s) * sectorBytes, sector)) {
                status = SectorStatus::Unreadable;
            } else if (IsFilled(sector)) {
                status = SectorStatus::Filled;
            }
        }
    }
}

// Every block that ddrescue did not finish makes the sectors it touches unreadable.
void ApplyMap(const RescueMap& map, SectorSurface& surface) {
    const std::uint64_t sectorBytes = surface.sectorBytes;
    const std::uint64_t total = surface.sectors.size();
    for (const RescueBlock& b : map.unfinished) {
        const std::uint64_t first = b.position / sectorBytes;
        const std::uint64_t last = std::min((b.position + b.size - 1) / sectorBytes, total - 1);
        for (std::uint64_t s = first; s <= last && s < total; ++s)
            surface.sectors[s] = SectorStatus::Unreadable;
    }
}

void TakeMap(const std::string& path, const HealthOptions& options, DiskHealth& health) {
    const std::optional<std::string> mapFile =
        options.mapFile.empty() ? RescueMapBeside(path) : std::optional(options.mapFile);
    if (!mapFile) return;
    const RescueMapRead read = ReadRescueMap(*mapFile);
    if (!read.map) {
        health.mapProblem = *mapFile + ": " + read.problem;
        return;
    }
    ApplyMap(*read.map, health.surface);
}

using Sectors = std::vector<std::uint32_t>;

bool IsBad(SectorStatus s) {
    return s != SectorStatus::Read;
}

// Walks the tree of the volume and tells what each bad sector holds.
class SectorOwners {
  public:
    SectorOwners(FatVolume& volume, DiskHealth& health)
        : volume_(volume), g_(volume.Geometry()), health_(health) {}

    void Run() {
        NoteSystemArea();
        // A disk whose sectors were all read has nothing more to tell: its tree is not walked.
        if (health_.BadSectors() == 0) return;
        const Listing* root = volume_.Root();
        const std::uint32_t rootFirst =
            static_cast<std::uint32_t>(g_.rootOffset / g_.bytesPerSector);
        NoteDirectory("", Span(rootFirst, g_.rootBytes / g_.bytesPerSector));
        if (root != nullptr) Walk(*root, "", 0);
    }

  private:
    SectorStatus StatusAt(std::uint32_t sector) const {
        const auto& all = health_.surface.sectors;
        return sector < all.size() ? all[sector] : SectorStatus::Missing;
    }

    std::uint32_t CountBad(std::uint32_t first, std::uint32_t count) const {
        std::uint32_t bad = 0;
        for (std::uint32_t s = first; s < first + count; ++s) bad += IsBad(StatusAt(s));
        return bad;
    }

    static Sectors Span(std::uint32_t first, std::uint32_t count) {
        Sectors out(count);
        for (std::uint32_t s = 0; s < count; ++s) out[s] = first + s;
        return out;
    }

    // The sectors of a chain's clusters, at most `limit` of them.
    Sectors OfChain(std::uint32_t first, std::size_t clusters, std::size_t limit) const {
        bool broken = false;
        Sectors out;
        const std::uint64_t dataFirst = g_.dataOffset / g_.bytesPerSector;
        for (const std::uint32_t c : volume_.Chain(first, clusters, broken)) {
            for (std::uint32_t k = 0; k < g_.sectorsPerCluster && out.size() < limit; ++k)
                out.push_back(static_cast<std::uint32_t>(
                    dataFirst + std::uint64_t{c - 2} * g_.sectorsPerCluster + k));
        }
        return out;
    }

    void NoteSystemArea() {
        health_.bootBadSectors = CountBad(0, g_.reservedSectors);
        const auto fatFirst = static_cast<std::uint32_t>(g_.fatOffset / g_.bytesPerSector);
        for (std::uint32_t copy = 0; copy < g_.fatCount; ++copy)
            health_.fatBadSectors.push_back(
                CountBad(fatFirst + copy * g_.sectorsPerFat, g_.sectorsPerFat));
        health_.fatCopiesDiffer = FatCopiesDiffer(fatFirst);
    }

    // Whether a sector read in every copy differs between two of them. Each copy is read whole
    // where it is no larger than a FAT16's, else (or where a whole read fails) sector by sector.
    bool FatCopiesDiffer(std::uint32_t fatFirst) const {
        if (g_.fatCount < 2) return false;
        const std::size_t fatBytes = std::size_t{g_.sectorsPerFat} * g_.bytesPerSector;
        if (fatBytes > MostFatBytesReadWhole) return SectorsOfFatCopiesDiffer(fatFirst);
        std::vector<std::uint8_t> first(fatBytes), other(fatBytes);
        if (!volume_.Source()->ReadAt(CopyOffset(fatFirst, 0, 0), first))
            return SectorsOfFatCopiesDiffer(fatFirst);
        for (std::uint32_t copy = 1; copy < g_.fatCount; ++copy) {
            if (!volume_.Source()->ReadAt(CopyOffset(fatFirst, copy, 0), other))
                return SectorsOfFatCopiesDiffer(fatFirst);
            for (std::uint32_t s = 0; s < g_.sectorsPerFat; ++s) {
                const std::size_t at = std::size_t{s} * g_.bytesPerSector;
                if (ReadInEveryCopy(fatFirst, s) &&
                    !std::equal(first.begin() + at, first.begin() + at + g_.bytesPerSector,
                                other.begin() + at))
                    return true;
            }
        }
        return false;
    }

    bool SectorsOfFatCopiesDiffer(std::uint32_t fatFirst) const {
        ByteSource& source = *volume_.Source();
        std::vector<std::uint8_t> first(g_.bytesPerSector), other(g_.bytesPerSector);
        for (std::uint32_t s = 0; s < g_.sectorsPerFat; ++s) {
            if (!ReadInEveryCopy(fatFirst, s)) continue;
            if (!source.ReadAt(CopyOffset(fatFirst, 0, s), first)) continue;
            for (std::uint32_t copy = 1; copy < g_.fatCount; ++copy) {
                if (source.ReadAt(CopyOffset(fatFirst, copy, s), other) && other != first)
                    return true;
            }
        }
        return false;
    }

    bool ReadInEveryCopy(std::uint32_t fatFirst, std::uint32_t s) const {
        for (std::uint32_t copy = 0; copy < g_.fatCount; ++copy)
            if (IsBad(StatusAt(fatFirst + copy * g_.sectorsPerFat + s))) return false;
        return true;
    }

    std::uint64_t CopyOffset(std::uint32_t fatFirst, std::uint32_t copy, std::uint32_t s) const {
        return std::uint64_t{fatFirst + copy * g_.sectorsPerFat + s} * g_.bytesPerSector;
    }

    void NoteDirectory(const std::string& path, const Sectors& sectors) {
        DamagedDirectory d{path, 0, 0};
        const std::uint32_t perSector = g_.bytesPerSector / EntryBytes;
        bool stopped = false;
        for (const std::uint32_t s : sectors) {
            const SectorStatus status = StatusAt(s);
            d.badSectors += IsBad(status);
            stopped = stopped || !HoldsData(status);
            if (stopped || status == SectorStatus::Filled) d.unlistedEntries += perSector;
        }
        if (d.badSectors > 0) health_.directories.push_back(std::move(d));
    }

    void NoteFile(const std::string& directory, const DirEntry& entry) {
        const std::size_t sectors =
            (std::size_t{entry.size} + g_.bytesPerSector - 1) / g_.bytesPerSector;
        const std::size_t clusters =
            (std::size_t{entry.size} + g_.clusterBytes - 1) / g_.clusterBytes;
        if (sectors == 0) return;
        const Sectors chain = OfChain(entry.ref, clusters, sectors);
        std::uint32_t bad = 0;
        for (const std::uint32_t s : chain) bad += IsBad(StatusAt(s));
        if (bad > 0) health_.files.push_back({directory, entry.name.String(), bad});
    }

    static std::string Below(const std::string& path, const DirEntry& entry) {
        return path.empty() ? entry.name.String() : path + "\\" + entry.name.String();
    }

    void Walk(const Listing& listing, const std::string& path, int depth) {
        std::vector<const DirEntry*> subdirectories;
        for (const DirEntry& e : listing.entries) {
            if (e.attribute & attr::VolumeLabel) continue;
            if (e.attribute & attr::Directory) {
                if (e.enterable) subdirectories.push_back(&e);
            } else {
                NoteFile(path, e);
            }
        }
        if (depth >= MaxDepth) return;
        for (const DirEntry* e : subdirectories) {
            const std::string below = Below(path, *e);
            const std::size_t limit = MaxDirectoryEntries * EntryBytes / g_.clusterBytes + 1;
            NoteDirectory(below, OfChain(e->ref, limit, limit * g_.sectorsPerCluster));
            if (const Listing* child = volume_.Subdirectory(listing, *e)) {
                Walk(*child, below, depth + 1);
                volume_.Forget(*child);
            }
        }
    }

    FatVolume& volume_;
    const FatGeometry& g_;
    DiskHealth& health_;
};

}  // namespace

std::optional<DiskHealth> SurveyHealth(const std::shared_ptr<ByteSource>& source,
                                       const std::string& path, bool rawFile,
                                       const HealthOptions& options) {
    const auto volume = FatVolume::Mount(source);
    if (!volume) return std::nullopt;
    const FatGeometry& g = volume->Geometry();
    DiskHealth health;
    SectorSurface& surface = health.surface;
    surface.sectorBytes = g.bytesPerSector;
    surface.sectors.assign(g.totalSectors, SectorStatus::Read);
    LayOut(*source, surface);
    const bool known = StatusesFromSource(*source, surface);
    if (std::uint64_t{surface.sectorBytes} * surface.sectors.size() <= MostSurveyedBytes)
        ReadEverySector(*source, surface, known);
    if (rawFile && !known) TakeMap(path, options, health);
    SectorOwners(*volume, health).Run();
    health.IndexFiles();
    return health;
}

std::optional<DiskHealth> SurveySource(const std::string& path, const HealthOptions& options) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    const bool regular = S_ISREG(st.st_mode);
    const MountedImage mounted = MountImage(path, regular);
    const auto volume = std::dynamic_pointer_cast<FatVolume>(mounted.volume);
    if (!volume) return std::nullopt;
    return SurveyHealth(volume->Source(), path, regular && !mounted.decoded, options);
}

}  // namespace tabry
