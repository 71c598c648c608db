/*
 * Keeps a decoded disk in a memory file that one side fills and another reads through shared
 * mappings. The writer sizes and maps the file, fills sectors and their status bytes in place, and
 * stamps the header at the end. The reader maps the same file, accepts it only if magic, shape and
 * exact size agree, and then serves byte ranges whose sectors all hold data. Both sides compute
 * positions with the same layout helpers, so a change of layout must go through those.
 */
#include "platform/sector_image.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace tabry {

namespace {

constexpr std::uint32_t Magic = 0x54534543;  // "CEST": a finished image
constexpr std::size_t MagicAt = 0;
constexpr std::size_t SectorBytesAt = 4;
constexpr std::size_t SectorCountAt = 8;
constexpr std::size_t FlagsAt = 16;

// Copied with memcpy, so the position needs no alignment. Numbers are in the machine's own byte
// order, which suits a file that exists only in this machine's memory.
std::uint32_t Load32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

void Store32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t v) {
    std::memcpy(bytes.data() + at, &v, sizeof v);
}

// The product is taken in 64 bits: 4096 bytes times 1048576 sectors is 2^32, which would wrap to 0
// in 32 bits and pass the limit.
bool SoundShape(std::uint32_t sectorBytes, std::uint32_t sectorCount) {
    return sectorBytes >= MinSectorBytes && sectorBytes <= MaxSectorBytes &&
           std::has_single_bit(sectorBytes) && sectorCount > 0 &&
           std::uint64_t{sectorBytes} * sectorCount <= MaxSectorImageBytes;
}

// The sectors follow the status bytes directly. With 720 sectors of 512 bytes the data starts at
// 16 + 720 = 736 and the file is 736 + 368640 = 369376 bytes long.
std::size_t DataAt(std::uint32_t sectorCount) {
    return FlagsAt + sectorCount;
}

std::size_t FileBytes(std::uint32_t sectorBytes, std::uint32_t sectorCount) {
    return DataAt(sectorCount) + std::size_t{sectorBytes} * sectorCount;
}

// The whole file mapped at once, its pages brought in by the call rather than by a fault each.
Mapping MapWhole(int fd, std::size_t size, int protection) {
    // MAP_SHARED makes the writer's stores reach the file, and so every other mapping of it. On
    // failure the empty Mapping is what callers test for.
    void* base = ::mmap(nullptr, size, protection, MAP_SHARED | MAP_POPULATE, fd, 0);
    if (base == MAP_FAILED) return {};
    return Mapping(static_cast<std::uint8_t*>(base), size);
}

}  // namespace

std::optional<SectorImageFile> SectorImageFile::Make() {
    const int fd = ::memfd_create("tabry-sectors", MFD_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return SectorImageFile(fd);
}

SectorImageFile::~SectorImageFile() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so the descriptor is closed once, by the new owner.
SectorImageFile::SectorImageFile(SectorImageFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

Mapping::~Mapping() {
    if (base_ != nullptr) ::munmap(base_, size_);
}

Mapping::Mapping(Mapping&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)), size_(std::exchange(other.size_, 0)) {}

Mapping& Mapping::operator=(Mapping&& other) noexcept {
    // Without this test, assigning a mapping to itself would unmap the memory it goes on to hold.
    if (this != &other) {
        if (base_ != nullptr) ::munmap(base_, size_);
        base_ = std::exchange(other.base_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

bool SectorImageWriter::Begin(std::uint32_t sectorBytes, std::uint32_t sectorCount) {
    if (!SoundShape(sectorBytes, sectorCount)) return false;
    const std::size_t size = FileBytes(sectorBytes, sectorCount);
    // Growing the new file fills it with zeros, so its magic does not match until Finish().
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return false;
    mapping_ = MapWhole(fd_, size, PROT_READ | PROT_WRITE);
    if (mapping_.Bytes().empty()) return false;
    sectorBytes_ = sectorBytes;
    sectorCount_ = sectorCount;
    return true;
}

// The span points straight into the mapping, so it is valid only as long as the writer keeps that
// mapping. Begin() must have succeeded and the index must be below SectorCount(); neither is
// checked here.
std::span<std::uint8_t> SectorImageWriter::Sector(std::uint32_t index) {
    return mapping_.Bytes().subspan(DataAt(sectorCount_) + std::size_t{index} * sectorBytes_,
                                    sectorBytes_);
}

void SectorImageWriter::MarkStatus(std::uint32_t index, SectorStatus status) {
    mapping_.Bytes()[FlagsAt + index] = static_cast<std::uint8_t>(status);
}

SectorStatus SectorImageWriter::StatusOf(std::uint32_t index) const {
    return static_cast<SectorStatus>(mapping_.Bytes()[FlagsAt + index]);
}

void SectorImageWriter::Finish() {
    const auto bytes = mapping_.Bytes();
    Store32(bytes, SectorBytesAt, sectorBytes_);
    Store32(bytes, SectorCountAt, sectorCount_);
    // The magic goes last, after the numbers it vouches for, because Adopt() tests it before it
    // reads them.
    Store32(bytes, MagicAt, Magic);
}

std::unique_ptr<SectorImageSource> SectorImageSource::Adopt(const SectorImageFile& file) {
    struct stat st {};
    // The lower bound makes sure the header can be read; the upper one, largest sector size times
    // largest sector count, limits what gets mapped before the header is known.
    if (::fstat(file.Descriptor(), &st) != 0 || st.st_size < static_cast<off_t>(FlagsAt) ||
        static_cast<std::uint64_t>(st.st_size) >
            FileBytes(MaxSectorBytes, MaxSectorImageBytes / MinSectorBytes))
        return nullptr;
    Mapping mapping = MapWhole(file.Descriptor(), static_cast<std::size_t>(st.st_size), PROT_READ);
    const auto bytes = mapping.Bytes();
    if (bytes.empty() || Load32(bytes, MagicAt) != Magic) return nullptr;
    const std::uint32_t sectorBytes = Load32(bytes, SectorBytesAt);
    const std::uint32_t sectorCount = Load32(bytes, SectorCountAt);
    // The size must match exactly, so every status byte and sector that the header promises lies
    // inside the mapping. The checked numbers are then kept in the object and not read from the
    // shared file again.
    if (!SoundShape(sectorBytes, sectorCount) ||
        FileBytes(sectorBytes, sectorCount) != bytes.size())
        return nullptr;
    return std::unique_ptr<SectorImageSource>(
        new SectorImageSource(std::move(mapping), sectorBytes, sectorCount));
}

bool SectorImageSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    const std::uint64_t size = std::uint64_t{sectorBytes_} * sectorCount_;
    // Comparing with what is left after the offset avoids a sum that could overflow. An empty read
    // exactly at the end succeeds.
    if (offset > size || out.size() > size - offset) return false;
    if (out.empty()) return true;
    const auto bytes = mapping_.Bytes();
    const std::uint64_t first = offset / sectorBytes_;
    // The last byte decides the last sector: with 512-byte sectors, 12 bytes at offset 500 touch
    // sector 0 only, 24 bytes touch 0 and 1. An empty range at offset 0 would wrap here, hence the
    // return above.
    const std::uint64_t last = (offset + out.size() - 1) / sectorBytes_;
    for (std::uint64_t s = first; s <= last; ++s) {
        // All touched sectors are checked before anything is copied, so a refused read leaves the
        // output as it was.
        if (!HoldsData(StatusOf(static_cast<std::uint32_t>(s)))) return false;
    }
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(DataAt(sectorCount_) + offset),
                out.size(), out.begin());
    return true;
}

SectorStatus SectorImageSource::StatusOf(std::uint32_t index) {
    if (index >= sectorCount_) return SectorStatus::Missing;
    const std::uint8_t value = mapping_.Bytes()[FlagsAt + index];
    // The byte comes from the file, so it is checked against the known values before it becomes an
    // enum.
    if (value >= SectorStatusCount) return SectorStatus::Unreadable;
    return static_cast<SectorStatus>(value);
}

}  // namespace tabry
