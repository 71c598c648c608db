#pragma once
// A disk decoded from an archive image: its sectors in the order DOS numbers them, each marked
// readable or not. It lives in a file in memory laid out as below, so that the process that
// decodes it writes it in place and the one that reads it maps it without a copy:
//   header (magic, sector size, sector count), one status byte per sector, the sectors.
// The reader trusts nothing in the file but checks the header against the file's size.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/byte_source.h"
#include "platform/sector_status.h"

namespace tabry {

// The largest disk an archive may decode to.
inline constexpr std::size_t MaxSectorImageBytes = std::size_t{16} << 20;
inline constexpr std::uint32_t MinSectorBytes = 128;
inline constexpr std::uint32_t MaxSectorBytes = 4096;

// A file in memory (memfd) to hold a sector image; a forked child that writes it shares it.
class SectorImageFile {
  public:
    static std::optional<SectorImageFile> Make();
    ~SectorImageFile();
    SectorImageFile(SectorImageFile&& other) noexcept;
    SectorImageFile& operator=(SectorImageFile&&) = delete;
    SectorImageFile(const SectorImageFile&) = delete;
    int Descriptor() const { return fd_; }

  private:
    explicit SectorImageFile(int fd) : fd_(fd) {}
    int fd_;
};

// A mapping of a sector image file, unmapped when the owner goes.
class Mapping {
  public:
    Mapping() = default;
    Mapping(std::uint8_t* base, std::size_t size) : base_(base), size_(size) {}
    ~Mapping();
    Mapping(Mapping&& other) noexcept;
    Mapping& operator=(Mapping&& other) noexcept;
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    std::span<std::uint8_t> Bytes() const { return {base_, size_}; }

  private:
    std::uint8_t* base_ = nullptr;
    std::size_t size_ = 0;
};

// Fills a sector image file with a decoded disk: Begin, then the sectors, then Finish, which
// stamps the header last so that a decoder stopped half way leaves no image.
class SectorImageWriter {
  public:
    explicit SectorImageWriter(const SectorImageFile& file) : fd_(file.Descriptor()) {}
    // The same file under another descriptor.
    explicit SectorImageWriter(int fd) : fd_(fd) {}
    // False when the disk would not fit, its sector size is not one a FAT volume uses, or the
    // file cannot be sized.
    bool Begin(std::uint32_t sectorBytes, std::uint32_t sectorCount);
    std::span<std::uint8_t> Sector(std::uint32_t index);
    void MarkReadable(std::uint32_t index) { MarkStatus(index, SectorStatus::Read); }
    // Every sector starts missing.
    void MarkStatus(std::uint32_t index, SectorStatus status);
    SectorStatus StatusOf(std::uint32_t index) const;
    std::uint32_t SectorCount() const { return sectorCount_; }
    void Finish();

  private:
    int fd_;
    Mapping mapping_;
    std::uint32_t sectorBytes_ = 0;
    std::uint32_t sectorCount_ = 0;
};

// The bytes of a decoded disk. A read that touches a sector whose data is not there (missing or
// unreadable) fails, as the read of a damaged sector of a raw image or a device does.
class SectorImageSource : public ByteSource, public SectorStatusSource {
  public:
    // Nothing when the file holds no finished, consistent image.
    static std::unique_ptr<SectorImageSource> Adopt(const SectorImageFile& file);
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;
    std::uint32_t SectorBytes() const { return sectorBytes_; }
    std::uint32_t SectorCount() const { return sectorCount_; }
    std::uint32_t StatusSectorBytes() const override { return sectorBytes_; }
    std::uint32_t StatusSectorCount() const override { return sectorCount_; }
    // A status byte of no known value counts as unreadable.
    SectorStatus StatusOf(std::uint32_t index) override;

  private:
    SectorImageSource(Mapping mapping, std::uint32_t sectorBytes, std::uint32_t sectorCount)
        : mapping_(std::move(mapping)), sectorBytes_(sectorBytes), sectorCount_(sectorCount) {}
    Mapping mapping_;
    std::uint32_t sectorBytes_;
    std::uint32_t sectorCount_;
};

}  // namespace tabry
