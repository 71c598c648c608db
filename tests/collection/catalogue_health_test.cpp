// The health the catalogue keeps: a raw image with a ddrescue mapfile, an ImageDisk and a
// TeleDisk with bad sectors and a Greaseweazle image each give their damaged files (every
// status of a sector among them), and
// `health` lists the damaged disks worst first with what each lost; a healthy disk's lines
// stay as they were.

#include <gtest/gtest.h>

#include "collection/catalogue_rig.h"
#include "support/archive_fixture.h"
#include "support/damaged_disk.h"

namespace tabry::test {
namespace {

using nlohmann::json;

class CatalogueHealth : public ::testing::TestWithParam<Backend> {};

TEST_P(CatalogueHealth, DamagedDisksAreListedWorstFirstWithTheFilesTheyLost) {
    TABRY_REQUIRE_FAT_TOOLS();
    TABRY_REQUIRE_DSKTRANS();
    TABRY_REQUIRE_DDRESCUE();
    CatalogueRig rig(GetParam());
    TABRY_REQUIRE_BACKEND(rig);
    const std::string dir = rig.Dir().Path();
    DamagedDisk disk;
    const std::uint32_t alpha = disk.SectorOf("ALPHA.DAT", 1);
    const std::uint32_t gamma = disk.SectorOf("SUB/GAMMA.TXT");

    const std::string mapped = dir + "/mapped.img";  // three bad sectors in ALPHA.DAT
    ASSERT_EQ(RunProgram({"cp", disk.Path(), mapped}), 0);
    WriteRescueMap(dir + "/mapped.map", DamagedDisk::SectorCount, {alpha, alpha + 1, alpha + 2});
    const std::string imd = dir + "/disk.imd";  // a data error in GAMMA.TXT
    ConvertImage(disk.Path(), ImageDisk, imd);
    PatchImageDiskType(imd, gamma, 5);
    const std::string td = dir + "/disk.td";  // CRC errors in two sectors of ALPHA.DAT
    ConvertImage(disk.Path(), TeleDisk, td);
    PatchTeleDiskFlags(td, alpha, 0x02);
    PatchTeleDiskFlags(td, alpha + 1, 0x02);
    const std::string filled = dir + "/filled.img";  // the pattern in the root's last sector
    ASSERT_EQ(RunProgram({"cp", disk.Path(), filled}), 0);
    FillBadSector(filled, DamagedDisk::RootSector + 6);
    const std::string missing = dir + "/missing.imd";  // BETA.TXT's sector unavailable
    ConvertImage(disk.Path(), ImageDisk, missing);
    PatchImageDiskType(missing, disk.SectorOf("BETA.TXT"), 0);
    // A deleted-data mark in GAMMA.TXT. Its data reads, so its sector image is the raw
    // image's: another serial keeps it a disk of its own (a disk keeps the health of the
    // source it was first read from).
    const std::string deleted = dir + "/deleted.imd";
    const std::string reserialled = dir + "/reserialled.img";
    ASSERT_EQ(RunProgram({"cp", disk.Path(), reserialled}), 0);
    WriteAt(reserialled, 0x27, "\x02");
    ConvertImage(reserialled, ImageDisk, deleted);
    PatchImageDiskType(deleted, gamma, 3);
    const std::string healthy = dir + "/healthy.img";
    ASSERT_EQ(RunProgram({"cp", disk.Path(), healthy}), 0);
    WriteAt(healthy, 0x27, "\x01");  // another serial: a disk of its own
    // One source a run: in an AddressSanitizer build a decoding child forked while another
    // reader thread allocates can hang until its time limit.
    for (const std::string& source : {mapped, imd, td, filled, missing, deleted, healthy}) {
        const RunResult add = rig.Run({"add", source});
        ASSERT_EQ(add.status, 0) << add.err;
    }

    const RunResult health = rig.Run({"health", "--json"});
    ASSERT_EQ(health.status, 0) << health.err;
    const auto lines = CatalogueRig::Lines(health.out);
    ASSERT_EQ(lines.size(), 6u) << health.out;
    const struct {
        std::string source;
        int bad;
        const char* kind;
        std::string lost;  // "" when none
    } want[] = {
        {mapped, 3, "unreadable", "ALPHA.DAT"}, {td, 2, "unreadable", "ALPHA.DAT"},
        {imd, 1, "unreadable", "GAMMA.TXT"},    {missing, 1, "missing", "BETA.TXT"},
        {deleted, 1, "deleted", "GAMMA.TXT"},   {filled, 1, "filled", ""},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const json& l = lines[i];
        SCOPED_TRACE(want[i].source);
        EXPECT_EQ(l["sources"][0], want[i].source);
        EXPECT_EQ(l["bad_sectors"], want[i].bad);
        EXPECT_EQ(l["sectors"][want[i].kind], want[i].bad);
        if (want[i].lost.empty()) {
            EXPECT_TRUE(l["damaged_files"].empty());
        } else {
            ASSERT_EQ(l["damaged_files"].size(), 1u);
            EXPECT_EQ(l["damaged_files"][0]["name"], want[i].lost);
        }
    }
    // The damaged root: its last sector's entries are told as not listed.
    EXPECT_EQ(lines[5]["damaged_directories"],
              json::parse(R"([{"directory":"\\","bad_sectors":1,"unlisted_entries":16}])"));

    const RunResult text = rig.Run({"health"});
    EXPECT_EQ(text.out.substr(0, text.out.find('\n')),
              "3 bad sectors (3 unreadable): disk 1 \"DAMAGED\": " + mapped);
    EXPECT_NE(text.out.find("    lost \\ALPHA.DAT: 3 bad sectors\n"), std::string::npos);

    // The files of a damaged disk tell their damage; those of the healthy disk say nothing new.
    bool damagedSeen = false, healthySeen = false;
    for (const json& hit : CatalogueRig::Lines(rig.Run({"find", "--json", "*.dat"}).out)) {
        if (hit["sources"][0] == healthy) {
            healthySeen = true;
            EXPECT_FALSE(hit.contains("damaged"));
        } else if (hit["sources"][0] == mapped) {
            damagedSeen = true;
            EXPECT_EQ(hit["damaged"], true);
            EXPECT_EQ(hit["bad_sectors"], 3);
        }
    }
    EXPECT_TRUE(damagedSeen && healthySeen);
    for (const json& d : CatalogueRig::Lines(rig.Run({"disks", "--json"}).out))
        EXPECT_EQ(d.contains("health"), d["source"] != healthy) << d["source"];
}

INSTANTIATE_TEST_SUITE_P(Backends, CatalogueHealth,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendNamer());

}  // namespace
}  // namespace tabry::test
