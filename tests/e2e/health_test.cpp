// The health of damaged disks through the built tabry: a raw image with a ddrescue mapfile,
// an ImageDisk and a TeleDisk with bad sectors and a Greaseweazle image each give their
// damaged files in --list, on a batch label marked with --mark-damaged, and in --health;
// a healthy disk's output stays as it was.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

#include "e2e/batch_run.h"
#include "e2e/scenario.h"
#include "support/archive_fixture.h"
#include "support/damaged_disk.h"

namespace tabry::e2e {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace test;

// Parses one JSON value per output line. Json::parse throws on anything else, a blank line
// included, so stray text in the output fails the test; empty output gives an empty vector.
std::vector<Json> JsonLines(const std::string& out) {
    std::vector<Json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
}

// Puts five copies of one disk into the command's own directory, four damaged in different ways
// and one left as it was, so the tests can name them by bare file name.
class DamagedSources : public ::testing::Test {
  protected:
    // Skipping here also keeps the test body from running, so no test meets a half-built set of
    // images.
    void SetUp() override {
        if (!FatToolsAvailable() || !DsktransAvailable() || !DdrescueAvailable())
            GTEST_SKIP() << "mtools, dsktrans or ddrescuelog missing";
        const fs::path dir = command_.Directory();
        DamagedDisk disk;
        const std::uint32_t alpha = disk.SectorOf("ALPHA.DAT", 1);
        fs::copy_file(disk.Path(), dir / "mapped.img");
        // No test passes this map on the command line; the damage in mapped.img shows up only if
        // the program finds the map beside the image.
        WriteRescueMap((dir / "mapped.map").string(), DamagedDisk::SectorCount, {alpha});
        ConvertImage(disk.Path(), ImageDisk, (dir / "disk.imd").string());
        // The conversion reads an undamaged image, so the damage has to be patched into the
        // archive afterwards.
        PatchImageDiskType((dir / "disk.imd").string(), alpha, 5);
        ConvertImage(disk.Path(), TeleDisk, (dir / "disk.td").string());
        PatchTeleDiskFlags((dir / "disk.td").string(), disk.SectorOf("SUB/GAMMA.TXT"), 0x02);
        fs::copy_file(disk.Path(), dir / "filled.img");
        // There is no map or flag here, only the sector's contents. The sector after alpha must
        // still belong to ALPHA.DAT, because the list test expects that file to be the damaged
        // one.
        FillBadSector((dir / "filled.img").string(), alpha + 1);
        fs::copy_file(disk.Path(), dir / "healthy.img");
    }
    TabryCommand command_{StandardLogo()};
};

TEST_F(DamagedSources, ListGivesTheDamagedFilesOfEachAndLeavesAHealthyDiskAsItWas) {
    const CommandRun run =
        command_.Run({"--list", "mapped.img", "disk.imd", "disk.td", "filled.img", "healthy.img"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 5u);
    // Rows follow the order of the images on the command line. The healthy disk, last there, has
    // no row and is checked after the loop.
    const struct {
        const char* kind;
        std::string damagedFile;
    } want[] = {{"unreadable", "ALPHA.DAT"},
                {"unreadable", "ALPHA.DAT"},
                {"unreadable", "GAMMA.TXT"},
                {"filled", "ALPHA.DAT"}};
    for (std::size_t i = 0; i < 4; ++i) {
        const Json& l = lines[i];
        SCOPED_TRACE(l["source"].get<std::string>());
        // Must stop the test on failure: indexing a const Json with a missing key is undefined.
        ASSERT_TRUE(l.contains("health"));
        EXPECT_EQ(l["health"]["bad_sectors"], 1);
        EXPECT_EQ(l["health"]["sectors"][want[i].kind], 1);
        EXPECT_EQ(l["health"]["damaged_files"][0]["name"], want[i].damagedFile);
        for (const Json& f : l["files"]) {
            // Checks both directions: the damaged file is flagged, and every other file on the
            // same disk carries an explicit false and a count of 0.
            EXPECT_EQ(f["damaged"], f["name"] == want[i].damagedFile) << f;
            EXPECT_EQ(f["bad_sectors"], f["name"] == want[i].damagedFile ? 1 : 0) << f;
        }
    }
    // The healthy disk's line has the fields it always had, and no more.
    const Json& healthy = lines[4];
    EXPECT_EQ(healthy["source"], "healthy.img");
    EXPECT_FALSE(healthy.contains("health"));
    // Without this count, an empty file list would pass the loop below unnoticed.
    ASSERT_EQ(healthy["files"].size(), 3u);
    for (const Json& f : healthy["files"]) {
        EXPECT_FALSE(f.contains("damaged")) << f;
        EXPECT_FALSE(f.contains("bad_sectors")) << f;
    }
}

TEST_F(DamagedSources, ABatchLabelMarksADamagedFileOnlyWhenAskedTo) {
    const CommandRun marked = command_.Run({"--batch", "--mark-damaged", "disk.imd"});
    ASSERT_EQ(marked.status, 0) << marked.err;
    const std::string markedBytes = command_.PrinterBytes();
    // The name is padded to eight columns and the mark stands where the dot would be, as the
    // undamaged BETA shows.
    EXPECT_NE(markedBytes.find("ALPHA   !DAT"), std::string::npos);
    EXPECT_NE(markedBytes.find("BETA    .TXT"), std::string::npos);

    fs::remove(command_.PrinterFile());  // a printer file is appended to
    const CommandRun plain = command_.Run({"--batch", "disk.imd"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    std::string plainBytes = command_.PrinterBytes();
    EXPECT_EQ(plainBytes.find("ALPHA   !DAT"), std::string::npos);
    EXPECT_NE(plainBytes.find("ALPHA   .DAT"), std::string::npos);
    // The mark is the one byte that differs: the layout stays.
    ASSERT_EQ(plainBytes.size(), markedBytes.size());
    // Five letters and three spaces make 8, the offset of the mark; putting the mark there in the
    // plain label must make both outputs equal.
    const std::size_t at = markedBytes.find("ALPHA   !DAT") + 8;
    plainBytes[at] = '!';
    EXPECT_TRUE(plainBytes == markedBytes);
}

TEST_F(DamagedSources, HealthShowsWhereTheDamageLiesAndWhatItHit) {
    const CommandRun run = command_.Run({"--health", "disk.td", "healthy.img"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("disk.td: 1 of 720 sectors not read: 1 unreadable\n"), std::string::npos)
        << run.out;
    // This report gives the full path, where the list's damaged_files entry has the bare name.
    EXPECT_NE(run.out.find("  file \\SUB\\GAMMA.TXT: 1 bad sector\n"), std::string::npos);
    EXPECT_NE(run.out.find("healthy.img: all 720 sectors read\n"), std::string::npos);
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);  // no colours off a terminal
}

}  // namespace
}  // namespace tabry::e2e
