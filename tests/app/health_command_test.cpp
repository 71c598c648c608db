// tabry --health: the report of a disk, row by row: its summary, the picture of its surface
// (one row a cylinder, each side's sectors in order) and what the bad sectors hit.
#include "app/health_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "health/surface_picture.h"

namespace tabry {
namespace {

std::vector<std::string> Rows(const std::string& text) {
    std::vector<std::string> rows;
    std::istringstream in(text);
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    return rows;
}

// Two cylinders of two sides of four sectors: one of each status.
DiskHealth SmallDisk() {
    DiskHealth h;
    h.surface.sectorBytes = 512;
    h.surface.sectorsPerTrack = 4;
    h.surface.heads = 2;
    h.surface.sectors.assign(16, SectorStatus::Read);
    h.surface.sectors[5] = SectorStatus::Unreadable;  // cylinder 0, side 1, sector 2
    h.surface.sectors[8] = SectorStatus::Missing;     // cylinder 1, side 0, sector 1
    h.surface.sectors[14] = SectorStatus::Filled;     // cylinder 1, side 1, sector 3
    h.surface.sectors[15] = SectorStatus::Deleted;
    h.fatBadSectors = {0, 1};
    h.fatCopiesDiffer = true;
    h.directories.push_back({"GAMES", 1, 16});
    h.files.push_back({"GAMES", "PAC\x8D" + std::string("AN.EXE"), 2});  // a code page 437 letter
    h.files.push_back({"", "README.TXT", 1});
    return h;
}

TEST(HealthReport, ShowsTheSurfaceByCylindersAndSidesThenTheDamage) {
    const std::vector<std::string> want = {
        "disk.img: 4 of 16 sectors not read: 1 unreadable, 1 missing, 1 filled, 1 deleted",
        " cyl  side 0  side 1",
        "   0  ....    .X..",
        "   1  M...    ..FD",
        "    . read  X unreadable  M missing  F filled  D deleted",
        "  FAT copy 2: 1 bad sector",
        "  the FAT copies differ",
        "  directory \\GAMES: 1 bad sector, up to 16 entries not listed",
        "  file \\GAMES\\PAC\xC3\xAC" + std::string("AN.EXE: 2 bad sectors"),
        "  file \\README.TXT: 1 bad sector",
        "",  // a blank line before the next disk
    };
    const auto rows = Rows(HealthReport("disk.img", SmallDisk(), false, true));
    EXPECT_EQ(rows, want);
}

TEST(HealthReport, ColoursEachMarkAndAHealthyDiskSaysSo) {
    const auto picture = SurfacePicture(SmallDisk().surface, true);
    ASSERT_GE(picture.size(), 2u);
    EXPECT_EQ(picture[1],
              "   0  \x1b[32m.\x1b[0m\x1b[32m.\x1b[0m\x1b[32m.\x1b[0m\x1b[32m.\x1b[0m"
              "    \x1b[32m.\x1b[0m\x1b[1;31mX\x1b[0m\x1b[32m.\x1b[0m\x1b[32m.\x1b[0m");
    DiskHealth healthy;
    healthy.surface = {512, 9, 1, std::vector<SectorStatus>(9, SectorStatus::Read)};
    EXPECT_EQ(Rows(HealthReport("a", healthy, false, true))[0], "a: all 9 sectors read");
}

}  // namespace
}  // namespace tabry
