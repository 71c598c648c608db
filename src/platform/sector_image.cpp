#include "platform/sector_image.h"

#include <sys/mman.h>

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
constexpr std::size_t MaxSectors = MaxSectorImageBytes / MinSectorBytes;
constexpr std::size_t DataAt = FlagsAt + MaxSectors;
constexpr std::uint8_t Readable = 1;

std::uint32_t Load32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

void Store32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t v) {
    std::memcpy(bytes.data() + at, &v, sizeof v);
}

bool SoundShape(std::uint32_t sectorBytes, std::uint32_t sectorCount) {
    return sectorBytes >= MinSectorBytes && sectorBytes <= MaxSectorBytes &&
           std::has_single_bit(sectorBytes) && sectorCount > 0 &&
           std::uint64_t{sectorBytes} * sectorCount <= MaxSectorImageBytes;
}

}  // namespace

std::size_t SectorImageRegionBytes() {
    return DataAt + MaxSectorImageBytes;
}

std::optional<SharedRegion> SharedRegion::Make(std::size_t bytes) {
    void* base = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) return std::nullopt;
    return SharedRegion(static_cast<std::uint8_t*>(base), bytes);
}

SharedRegion::~SharedRegion() {
    if (base_ != nullptr) ::munmap(base_, size_);
}

SharedRegion::SharedRegion(SharedRegion&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)), size_(std::exchange(other.size_, 0)) {}

bool SectorImageWriter::Begin(std::uint32_t sectorBytes, std::uint32_t sectorCount) {
    if (region_.size() < SectorImageRegionBytes() || !SoundShape(sectorBytes, sectorCount))
        return false;
    sectorBytes_ = sectorBytes;
    sectorCount_ = sectorCount;
    Store32(region_, MagicAt, 0);
    std::fill_n(region_.begin() + FlagsAt, sectorCount, std::uint8_t{0});
    return true;
}

std::span<std::uint8_t> SectorImageWriter::Sector(std::uint32_t index) {
    return region_.subspan(DataAt + std::size_t{index} * sectorBytes_, sectorBytes_);
}

void SectorImageWriter::MarkReadable(std::uint32_t index) {
    region_[FlagsAt + index] = Readable;
}

void SectorImageWriter::Finish() {
    Store32(region_, SectorBytesAt, sectorBytes_);
    Store32(region_, SectorCountAt, sectorCount_);
    Store32(region_, MagicAt, Magic);
}

std::unique_ptr<SectorImageSource> SectorImageSource::Adopt(SharedRegion region) {
    const auto bytes = region.Bytes();
    if (bytes.size() < SectorImageRegionBytes() || Load32(bytes, MagicAt) != Magic) return nullptr;
    const std::uint32_t sectorBytes = Load32(bytes, SectorBytesAt);
    const std::uint32_t sectorCount = Load32(bytes, SectorCountAt);
    if (!SoundShape(sectorBytes, sectorCount)) return nullptr;
    return std::unique_ptr<SectorImageSource>(
        new SectorImageSource(std::move(region), sectorBytes, sectorCount));
}

bool SectorImageSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    const std::uint64_t size = std::uint64_t{sectorBytes_} * sectorCount_;
    if (offset > size || out.size() > size - offset) return false;
    if (out.empty()) return true;
    const auto bytes = region_.Bytes();
    const std::uint64_t first = offset / sectorBytes_;
    const std::uint64_t last = (offset + out.size() - 1) / sectorBytes_;
    for (std::uint64_t s = first; s <= last; ++s) {
        if (bytes[FlagsAt + s] != Readable) return false;
    }
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(DataAt + offset), out.size(),
                out.begin());
    return true;
}

}  // namespace tabry
