#pragma once
// A 360 KB floppy image made with mkfs.fat and mtools, and the tools to damage it as imaging
// tools record damage: a ddrescue mapfile written by ddrescuelog (of GNU ddrescue), the
// Greaseweazle fill pattern in a sector, an ImageDisk record type or a TeleDisk flag patched
// into an archive that dsktrans wrote. Sectors are numbered as DOS numbers them (9 a track,
// two sides).

#include <cstdint>
#include <string>
#include <vector>

#include "support/fat_fixture.h"

namespace tabry::test {

// True when ddrescuelog can be run.
bool DdrescueAvailable();
#define TABRY_REQUIRE_DDRESCUE()                               \
    do {                                                       \
        if (!::tabry::test::DdrescueAvailable())               \
            GTEST_SKIP() << "ddrescuelog missing (gddrescue)"; \
    } while (0)

// The disk: label DAMAGED, serial 1234-5600 (a test that changes its low byte makes another
// disk), ALPHA.DAT (3000 bytes, six sectors), BETA.TXT, and SUB holding GAMMA.TXT, in that order.
class DamagedDisk {
  public:
    DamagedDisk();
    const std::string& Path() const { return image_.Path(); }
    // The `k`th sector of a file's or directory's chain ("SUB/GAMMA.TXT"), as mshowfat tells
    // its clusters.
    std::uint32_t SectorOf(const std::string& path, std::uint32_t k = 0) const;
    static constexpr std::uint32_t RootSector = 5;
    static constexpr std::uint32_t SectorCount = 720;

  private:
    FatImage image_;
};

// Writes a mapfile for an image of `sectors` 512-byte sectors in which `bad` were not read.
void WriteRescueMap(const std::string& map, std::uint32_t sectors,
                    const std::vector<std::uint32_t>& bad);
// Fills a sector of a raw image with the Greaseweazle pattern.
void FillBadSector(const std::string& image, std::uint32_t sector);
// Sets the record type of a sector in an ImageDisk file that dsktrans wrote (which stores each
// sector whole, type 1, or compressed, type 2); a type without data drops the sector's data.
void PatchImageDiskType(const std::string& imd, std::uint32_t sector, std::uint8_t type);
// Sets flag bits of a sector's header in a TeleDisk file that dsktrans wrote.
void PatchTeleDiskFlags(const std::string& td, std::uint32_t sector, std::uint8_t flags);

}  // namespace tabry::test
