#pragma once
// A disk decoded from an archive image: its sectors in the order DOS numbers them, each marked
// readable or not. It lives in one block of shared memory laid out as below, so that the process
// that decodes it writes it in place and the one that reads it takes it over without a copy:
//   header (magic, sector size, sector count), one readable flag per sector, the sectors.
// The reader trusts nothing in the block but checks the header against the block's size.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/byte_source.h"

namespace tabry {

// Anonymous memory mapped shared, so that a forked child's writes reach the parent; unmapped
// when the owner goes. Pages never written cost nothing.
class SharedRegion {
  public:
    static std::optional<SharedRegion> Make(std::size_t bytes);
    ~SharedRegion();
    SharedRegion(SharedRegion&& other) noexcept;
    SharedRegion& operator=(SharedRegion&&) = delete;
    SharedRegion(const SharedRegion&) = delete;
    std::span<std::uint8_t> Bytes() const { return {base_, size_}; }

  private:
    SharedRegion(std::uint8_t* base, std::size_t size) : base_(base), size_(size) {}
    std::uint8_t* base_;
    std::size_t size_;
};

// The largest disk an archive may decode to, and so the size of the region that holds it.
inline constexpr std::size_t MaxSectorImageBytes = std::size_t{16} << 20;
inline constexpr std::uint32_t MinSectorBytes = 128;
inline constexpr std::uint32_t MaxSectorBytes = 4096;
std::size_t SectorImageRegionBytes();

// Fills a region with a decoded disk: Begin, then the sectors, then Finish, which stamps the
// header last so that a decoder stopped half way leaves no image.
class SectorImageWriter {
  public:
    explicit SectorImageWriter(std::span<std::uint8_t> region) : region_(region) {}
    // False when the disk would not fit or its sector size is not one a FAT volume uses.
    bool Begin(std::uint32_t sectorBytes, std::uint32_t sectorCount);
    std::span<std::uint8_t> Sector(std::uint32_t index);
    void MarkReadable(std::uint32_t index);
    void Finish();

  private:
    std::span<std::uint8_t> region_;
    std::uint32_t sectorBytes_ = 0;
    std::uint32_t sectorCount_ = 0;
};

// The bytes of a decoded disk. A read that touches a sector that could not be read fails, as
// the read of a damaged sector of a raw image or a device does.
class SectorImageSource : public ByteSource {
  public:
    // Nothing when the region holds no finished, consistent image.
    static std::unique_ptr<SectorImageSource> Adopt(SharedRegion region);
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;
    std::uint32_t SectorBytes() const { return sectorBytes_; }
    std::uint32_t SectorCount() const { return sectorCount_; }

  private:
    SectorImageSource(SharedRegion region, std::uint32_t sectorBytes, std::uint32_t sectorCount)
        : region_(std::move(region)), sectorBytes_(sectorBytes), sectorCount_(sectorCount) {}
    SharedRegion region_;
    std::uint32_t sectorBytes_;
    std::uint32_t sectorCount_;
};

}  // namespace tabry
