// The health of a disk: the status of every sector from each source that records one (a
// ddrescue mapfile, the Greaseweazle fill pattern, ImageDisk's record types, TeleDisk's flags,
// the statuses a decoded sector image carries out of its child), and what the bad sectors
// hold: files by their chains, directories (whose entries there go unlisted), the FAT copies.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "disk/ddrescue_map.h"
#include "disk/disk_health.h"
#include "disk/fat_volume.h"
#include "disk/isolated_decode.h"
#include "support/archive_fixture.h"
#include "support/damaged_disk.h"
#include "support/fat_fixture.h"
#include "support/flux_fixture.h"

namespace tabry {
namespace {

using namespace test;

std::uint32_t CountOf(const DiskHealth& h, SectorStatus s) {
    return h.surface.Counts()[static_cast<std::size_t>(s)];
}

std::string FilesOf(const DiskHealth& h) {
    std::string out;
    for (const DamagedFile& f : h.files)
        out += f.directory + "|" + f.name + " " + std::to_string(f.badSectors) + ";";
    return out;
}

std::string DirectoriesOf(const DiskHealth& h) {
    std::string out;
    for (const DamagedDirectory& d : h.directories)
        out += "\\" + d.directory + " " + std::to_string(d.badSectors) + "/" +
               std::to_string(d.unlistedEntries) + ";";
    return out;
}

TEST(RescueMap, ReadsTheMapfilesDdrescueWrites) {
    TABRY_REQUIRE_DDRESCUE();
    ScratchDir scratch;
    const std::string map = scratch.Path() + "/disk.map";
    WriteRescueMap(map, 720, {5, 6, 100});
    const RescueMapRead read = ReadRescueMap(map);
    ASSERT_TRUE(read.map) << read.problem;
    ASSERT_EQ(read.map->unfinished.size(), 2u);
    EXPECT_EQ(read.map->unfinished[0].position, 5u * 512);
    EXPECT_EQ(read.map->unfinished[0].size, 2u * 512);
    EXPECT_EQ(read.map->unfinished[1].position, 100u * 512);
    EXPECT_EQ(read.map->unfinished[1].status, '-');

    // ddrescue's own run over a readable file: finished, nothing left.
    const std::string source = scratch.Write("source", std::string(4096, 'x'));
    ASSERT_EQ(RunProgram({"ddrescue", "-q", source, scratch.Path() + "/copy",
                          scratch.Path() + "/run.map"}),
              0);
    const RescueMapRead run = ReadRescueMap(scratch.Path() + "/run.map");
    ASSERT_TRUE(run.map) << run.problem;
    EXPECT_TRUE(run.map->unfinished.empty());
}

TEST(RescueMap, TakesEveryFormOfNumberAndRefusesOtherText) {
    const auto map = ParseRescueMap("# comment\n0 ?\n0 512 +\n512 0x200 *\n01000 0 -\n02000 1 /\n");
    ASSERT_TRUE(map);                       // the two-field status line of the versions before 1.21
    ASSERT_EQ(map->unfinished.size(), 2u);  // a block of size 0 is no block
    EXPECT_EQ(map->unfinished[0].position, 512u);
    EXPECT_EQ(map->unfinished[0].status, '*');
    EXPECT_EQ(map->unfinished[1].position, 02000u);
    for (const char* text : {
             "",                                   // no status line
             "# only comments\n",                  //
             "0x0 + 1\n0x0 0x200 !\n",             // no such status
             "0x0 Q 1\n",                          // no such current status
             "0x0 + 1\n0x0 0x200\n",               // a block without status
             "0x0 + 1\n0x0 0x200 + extra\n",       //
             "0x0 + 1\n0xZZ 0x200 +\n",            // no number
             "0x0 + 1\n0xFFFFFFFFFFFFFFFF 2 -\n",  // runs past the numbers
             "GIF89a\n",
         })
        EXPECT_FALSE(ParseRescueMap(text)) << text;
}

// Every status but read counts as bad, wherever it lies among the sectors (the count takes
// them eight at a time, then the rest one by one).
TEST(DiskHealth, BadSectorsCountsEveryStatusButRead) {
    DiskHealth h;
    h.surface.sectors.assign(21, SectorStatus::Read);
    EXPECT_EQ(h.BadSectors(), 0u);
    EXPECT_FALSE(h.Damaged());
    const std::pair<std::size_t, SectorStatus> marks[] = {{0, SectorStatus::Missing},
                                                          {7, SectorStatus::Unreadable},
                                                          {8, SectorStatus::Filled},
                                                          {15, SectorStatus::Deleted},
                                                          {20, SectorStatus::Unreadable}};
    for (const auto& [at, status] : marks) h.surface.sectors[at] = status;
    EXPECT_EQ(h.BadSectors(), 5u);
    EXPECT_TRUE(h.Damaged());
}

TEST(DiskHealth, AHealthyDiskHasNoDamage) {
    TABRY_REQUIRE_FAT_TOOLS();
    DamagedDisk disk;
    const auto health = SurveySource(disk.Path(), {});
    ASSERT_TRUE(health);
    EXPECT_FALSE(health->Damaged());
    EXPECT_EQ(CountOf(*health, SectorStatus::Read), DamagedDisk::SectorCount);
    EXPECT_EQ(health->surface.sectorsPerTrack, 9u);
    EXPECT_EQ(health->surface.heads, 2u);
    EXPECT_EQ(health->surface.Cylinders(), 40u);
}

// The mapfile beside the image under either name ddrescue users give it, or named outright.
TEST(DiskHealth, AMapfileMakesItsSectorsUnreadable) {
    TABRY_REQUIRE_FAT_TOOLS();
    TABRY_REQUIRE_DDRESCUE();
    struct Case {
        const char* mapName;
        bool named;
    };
    for (const Case c :
         {Case{"disk.map", false}, Case{"disk.img.map", false}, Case{"elsewhere.log", true}}) {
        DamagedDisk disk;
        ScratchDir scratch;
        const std::string image = scratch.Path() + "/disk.img";
        ASSERT_EQ(RunProgram({"cp", disk.Path(), image}), 0);
        const std::string map = scratch.Path() + "/" + c.mapName;
        WriteRescueMap(map, DamagedDisk::SectorCount, {disk.SectorOf("ALPHA.DAT", 1)});
        const auto health = SurveySource(image, {c.named ? map : std::string()});
        ASSERT_TRUE(health) << c.mapName;
        EXPECT_EQ(CountOf(*health, SectorStatus::Unreadable), 1u) << c.mapName;
        EXPECT_EQ(FilesOf(*health), "|ALPHA.DAT 1;") << c.mapName;
        EXPECT_EQ(DirectoriesOf(*health), "") << c.mapName;
    }
}

TEST(DiskHealth, AMapfileThatIsNoneIsToldAndChangesNothing) {
    TABRY_REQUIRE_FAT_TOOLS();
    DamagedDisk disk;
    ScratchDir scratch;
    const std::string map = scratch.Write("bad.map", "not a map\n");
    const auto health = SurveySource(disk.Path(), {map});
    ASSERT_TRUE(health);
    EXPECT_FALSE(health->Damaged());
    EXPECT_EQ(health->mapProblem, map + ": not a ddrescue mapfile");
}

// An unreadable sector in the root stops its reading there: every entry from it on goes
// unlisted, and the disk says so rather than losing them without a word.
TEST(DiskHealth, ADamagedDirectoryTellsWhatGoesUnlisted) {
    TABRY_REQUIRE_FAT_TOOLS();
    TABRY_REQUIRE_DDRESCUE();
    DamagedDisk disk;
    WriteRescueMap(disk.Path() + ".map", DamagedDisk::SectorCount, {DamagedDisk::RootSector + 5});
    const auto health = SurveySource(disk.Path(), {});
    ASSERT_TRUE(health);
    EXPECT_EQ(DirectoriesOf(*health), "\\ 1/32;");  // the root's last two sectors
    EXPECT_EQ(FilesOf(*health), "");
}

TEST(DiskHealth, TheFillPatternMarksAFileAndADirectory) {
    TABRY_REQUIRE_FAT_TOOLS();
    DamagedDisk disk;
    FillBadSector(disk.Path(), disk.SectorOf("ALPHA.DAT", 4));
    FillBadSector(disk.Path(), disk.SectorOf("SUB"));
    const auto health = SurveySource(disk.Path(), {});
    ASSERT_TRUE(health);
    EXPECT_EQ(CountOf(*health, SectorStatus::Filled), 2u);
    EXPECT_EQ(FilesOf(*health), "|ALPHA.DAT 1;");
    EXPECT_EQ(DirectoriesOf(*health), "\\SUB 1/16;");
}

// A volume larger than any floppy (a memory stick's) is not read whole: the fill pattern in it
// goes unseen, while its mapfile still counts.
TEST(DiskHealth, AVolumeLargerThanAnyFloppyIsNotReadWhole) {
    TABRY_REQUIRE_FAT_TOOLS();
    TABRY_REQUIRE_DDRESCUE();
    FatImage big(8 * 1024);
    big.File("DATA.BIN", std::string(4096, 'd'));
    const auto volume =
        FatVolume::Mount(std::shared_ptr<ByteSource>(FileByteSource::Open(big.Path())));
    ASSERT_TRUE(volume);
    const std::uint32_t sectors = volume->Geometry().totalSectors;
    FillBadSector(big.Path(), sectors - 1);
    WriteRescueMap(big.Path() + ".map", sectors, {sectors - 2});
    const auto health = SurveySource(big.Path(), {});
    ASSERT_TRUE(health);
    EXPECT_EQ(CountOf(*health, SectorStatus::Filled), 0u);
    EXPECT_EQ(CountOf(*health, SectorStatus::Unreadable), 1u);
}

TEST(DiskHealth, FatCopiesThatDifferAreTold) {
    TABRY_REQUIRE_FAT_TOOLS();
    DamagedDisk disk;
    WriteAt(disk.Path(), 3 * 512 + 100, "\x55");  // the second copy's first sector
    const auto health = SurveySource(disk.Path(), {});
    ASSERT_TRUE(health);
    EXPECT_TRUE(health->fatCopiesDiffer);
    EXPECT_TRUE(health->Damaged());
    EXPECT_EQ(health->BadSectors(), 0u);
}

// Each ImageDisk record type, patched into a file that dsktrans wrote, reaches the status of
// its sector across the decoding child.
TEST(DiskHealth, ImageDiskRecordTypesGiveTheirStatus) {
    TABRY_REQUIRE_FAT_TOOLS();
    TABRY_REQUIRE_DSKTRANS();
    struct Case {
        std::uint8_t type;
        SectorStatus status;
    };
    for (const Case c : {Case{0, SectorStatus::Missing}, Case{3, SectorStatus::Deleted},
                         Case{5, SectorStatus::Unreadable}, Case{7, SectorStatus::Unreadable}}) {
        DamagedDisk disk;
        ScratchDir scratch;
        const std::string imd = scratch.Path() + "/disk.imd";
        ConvertImage(disk.Path(), ImageDisk, imd);
        const std::uint32_t sector = disk.SectorOf("ALPHA.DAT", 2);
        PatchImageDiskType(imd, sector, c.type);
        const auto health = SurveySource(imd, {});
        ASSERT_TRUE(health) << int{c.type};
        EXPECT_EQ(health->surface.sectors[sector], c.status) << int{c.type};
        EXPECT_EQ(health->BadSectors(), 1u) << int{c.type};
        EXPECT_EQ(FilesOf(*health), "|ALPHA.DAT 1;") << int{c.type};
    }
}

TEST(DiskHealth, ATeleDiskCrcErrorFlagMakesItsSectorUnreadable) {
    TABRY_REQUIRE_FAT_TOOLS();
    TABRY_REQUIRE_DSKTRANS();
    DamagedDisk disk;
    ScratchDir scratch;
    const std::string td = scratch.Path() + "/disk.td";
    ConvertImage(disk.Path(), TeleDisk, td);
    PatchTeleDiskFlags(td, disk.SectorOf("SUB/GAMMA.TXT"), 0x02);
    const auto health = SurveySource(td, {});
    ASSERT_TRUE(health);
    EXPECT_EQ(CountOf(*health, SectorStatus::Unreadable), 1u);
    EXPECT_EQ(FilesOf(*health), "SUB|GAMMA.TXT 1;");
}

// A data field whose CRC fails on every revolution: its ID was found, so the sector is
// unreadable (not missing), and it lies in the root directory, whose reading stops there.
TEST(DiskHealth, AFluxSectorWhoseCrcFailsIsUnreadable) {
    TABRY_REQUIRE_FAT_TOOLS();
    FatImage image(1440);
    image.File("README.TXT", "readme");
    ScratchDir scratch;
    const std::string mfi = scratch.Path() + "/disk.mfi";
    WriteMfi(FluxDump::FromImage(image.Path(), 18, 2, 500).Disturb(1, DamageFrom, DamageTo, -1),
             mfi);
    const auto health = SurveySource(mfi, {});
    ASSERT_TRUE(health);
    ASSERT_EQ(health->BadSectors(), 1u);
    const auto& sectors = health->surface.sectors;
    const auto bad = static_cast<std::uint32_t>(
        std::find(sectors.begin(), sectors.end(), SectorStatus::Unreadable) - sectors.begin());
    ASSERT_GE(bad, 19u);  // on the second side of cylinder 0, in the root (sectors 19 to 32)
    ASSERT_LE(bad, 32u);
    EXPECT_EQ(DirectoriesOf(*health), "\\ 1/" + std::to_string((33 - bad) * 16) + ";");
}

// A device's bytes whose reads fail where a sector is bad, as a drive's do.
class FailingDevice : public ByteSource {
  public:
    FailingDevice(std::string bytes, std::uint32_t badSector)
        : bytes_(std::move(bytes)), bad_(badSector) {}
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
        const std::uint64_t badAt = std::uint64_t{bad_} * 512;
        if (offset < badAt + 512 && offset + out.size() > badAt) return false;
        if (offset + out.size() > bytes_.size()) return false;
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }

  private:
    std::string bytes_;
    std::uint32_t bad_;
};

// A read error costs only its own sector, though the survey reads many at once.
TEST(DiskHealth, ABlockDevicesReadErrorsMakeTheirSectorsUnreadable) {
    TABRY_REQUIRE_FAT_TOOLS();
    DamagedDisk disk;
    const std::uint32_t bad = disk.SectorOf("BETA.TXT");
    const auto device = std::make_shared<FailingDevice>(ReadWholeFile(disk.Path()), bad);
    const auto health = SurveyHealth(device, "/dev/fd0", false, {});
    ASSERT_TRUE(health);
    EXPECT_EQ(health->BadSectors(), 1u);
    EXPECT_EQ(health->surface.sectors[bad], SectorStatus::Unreadable);
    EXPECT_EQ(FilesOf(*health), "|BETA.TXT 1;");
}

// A sector of the first FAT that cannot be read is taken from the second: the disk is still
// read, and the damage is told as the first copy's.
TEST(DiskHealth, AnUnreadableFirstFatSectorIsReadFromTheSecondCopy) {
    TABRY_REQUIRE_FAT_TOOLS();
    DamagedDisk disk;
    const auto device = std::make_shared<FailingDevice>(ReadWholeFile(disk.Path()), 1);
    const auto volume = FatVolume::Mount(device);
    ASSERT_TRUE(volume);
    ASSERT_NE(volume->Root(), nullptr);
    EXPECT_EQ(volume->Root()->entries.size(), 4u);  // the label, ALPHA.DAT, BETA.TXT and SUB
    const auto health = SurveyHealth(device, "/dev/fd0", false, {});
    ASSERT_TRUE(health);
    EXPECT_EQ(health->fatBadSectors, (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(FilesOf(*health), "");
}

// The statuses a child writes reach the parent, and a sector without data cannot be read.
TEST(DiskHealth, StatusesCrossTheDecodingChild) {
    ScratchDir scratch;
    const std::string any = scratch.Write("any", "archive");
    const int fd = ::open(any.c_str(), O_RDONLY | O_CLOEXEC);
    const auto decode = [](const ArchiveCopy&, SectorImageWriter& out) {
        if (!out.Begin(512, 5)) return false;
        out.MarkStatus(0, SectorStatus::Read);
        out.MarkStatus(1, SectorStatus::Deleted);
        out.MarkStatus(2, SectorStatus::Unreadable);
        out.MarkStatus(4, SectorStatus::Filled);
        out.Finish();
        return true;
    };
    const auto image = DecodeIsolatedWith(fd, decode, {}, {});
    ::close(fd);
    ASSERT_TRUE(image);
    const SectorStatus want[] = {SectorStatus::Read, SectorStatus::Deleted,
                                 SectorStatus::Unreadable, SectorStatus::Missing,
                                 SectorStatus::Filled};
    std::array<std::uint8_t, 512> sector{};
    for (std::uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(image->StatusOf(i), want[i]) << i;
        EXPECT_EQ(image->ReadAt(i * 512, sector), HoldsData(want[i])) << i;
    }
}

}  // namespace
}  // namespace tabry
