/*
 * Names and counts sector statuses and tells what is damaged on a disk whose DiskHealth has been
 * filled in. Counts are worked out from the surface at each call, not kept. A file's damage is
 * looked up through byPath_, the positions in files sorted by directory and name; IndexFiles
 * builds it and must run again after files changes. Without an index the lookup walks the files
 * instead.
 */
#include "disk/sector_health.h"

#include <algorithm>
#include <cstring>

namespace tabry {

namespace {

struct StatusFacts {
    SectorStatus status;
    std::string_view name;
    char mark;
};
// One row a status: its name in listings, its character in a picture of the surface.
constexpr std::array<StatusFacts, SectorStatusCount> StatusTable = {{
    {SectorStatus::Missing, "missing", 'M'},
    {SectorStatus::Read, "read", '.'},
    {SectorStatus::Unreadable, "unreadable", 'X'},
    {SectorStatus::Filled, "filled", 'F'},
    {SectorStatus::Deleted, "deleted", 'D'},
}};

// The value is the index, so the rows must stand in the order of the enum's values; the remainder
// keeps any other value inside the table.
const StatusFacts& FactsOf(SectorStatus status) {
    return StatusTable[static_cast<std::size_t>(status) % StatusTable.size()];
}

}  // namespace

std::array<std::uint32_t, SectorStatusCount> SectorSurface::Counts() const {
    std::array<std::uint32_t, SectorStatusCount> counts{};
    for (const SectorStatus s : sectors) {
        const auto k = static_cast<std::size_t>(s);
        if (k < counts.size()) ++counts[k];
    }
    return counts;
}

std::uint32_t SectorSurface::Cylinders() const {
    const std::uint32_t perCylinder = sectorsPerTrack * heads;
    if (perCylinder == 0) return 0;
    // Rounds up, so a last cylinder that is only partly there counts: at 9 sectors and 2 heads,
    // 720 sectors make 40 and 721 make 41.
    return static_cast<std::uint32_t>((sectors.size() + perCylinder - 1) / perCylinder);
}

std::string_view StatusName(SectorStatus status) {
    return FactsOf(status).name;
}

char StatusMark(SectorStatus status) {
    return FactsOf(status).mark;
}

bool IsFilled(std::span<const std::uint8_t> sector) {
    // A sector shorter than one pattern does not count as filled, an empty one included.
    if (sector.size() < BadSectorFill.size()) return false;
    for (std::size_t i = 0; i < sector.size(); ++i) {
        if (sector[i] != static_cast<std::uint8_t>(BadSectorFill[i % BadSectorFill.size()]))
            return false;
    }
    return true;
}

bool DiskHealth::Damaged() const {
    return BadSectors() > 0 || fatCopiesDiffer;
}

// Eight statuses at a time: a byte of the word is not zero where its sector was not read.
// A large volume has hundreds of thousands of sectors, and every listing asks.
std::uint32_t DiskHealth::BadSectors() const {
    static_assert(sizeof(SectorStatus) == 1);
    constexpr std::uint64_t EachByte = 0x0101010101010101ULL;
    const auto* bytes = reinterpret_cast<const unsigned char*>(surface.sectors.data());
    const std::size_t size = surface.sectors.size();
    std::uint32_t bad = 0;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= size; i += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, sizeof word);
        // Leaves a zero byte for each Read sector; the shifts then fold each byte's bits into its
        // lowest. Bits that cross over from the next byte land above that one, so the mask drops
        // them. With two sectors of eight not read, two ones remain and the sum is 2.
        std::uint64_t x = word ^ (EachByte * static_cast<std::uint8_t>(SectorStatus::Read));
        x |= x >> 4;
        x |= x >> 2;
        x |= x >> 1;
        // One bit a byte; the product's top byte is their sum.
        bad += static_cast<std::uint32_t>(((x & EachByte) * EachByte) >> 56);
    }
    for (; i < size; ++i) bad += surface.sectors[i] != SectorStatus::Read ? 1 : 0;
    return bad;
}

namespace {

bool Before(const DamagedFile& f, std::string_view directory, std::string_view name) {
    return f.directory != directory ? f.directory < directory : f.name < name;
}

}  // namespace

void DiskHealth::IndexFiles() {
    byPath_.resize(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) byPath_[i] = i;
    // Stable, so of files with the same path the first in the walk stays first, and the binary
    // search finds the same one as the walk.
    std::stable_sort(byPath_.begin(), byPath_.end(), [this](std::size_t a, std::size_t b) {
        return Before(files[a], files[b].directory, files[b].name);
    });
}

const DamagedFile* DiskHealth::FileAt(std::string_view directory, std::string_view name) const {
    const auto matches = [&](const DamagedFile& f) {
        return f.name == name && f.directory == directory;
    };
    if (byPath_.size() != files.size()) {
        const auto it = std::find_if(files.begin(), files.end(), matches);
        return it == files.end() ? nullptr : &*it;
    }
    const auto it = std::lower_bound(byPath_.begin(), byPath_.end(), 0, [&](std::size_t i, int) {
        return Before(files[i], directory, name);
    });
    return it != byPath_.end() && matches(files[*it]) ? &files[*it] : nullptr;
}

}  // namespace tabry
