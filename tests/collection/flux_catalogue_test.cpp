// Flux images in the catalogue: an MFI, a SuperCard Pro image and a KryoFlux stream set made
// from a raw image read to the raw image's entries and sector image, checksum for checksum, and
// are stored as one disk with several sources; a damaged flux still catalogues, its lost sector
// as an archive's is.
#include <gtest/gtest.h>

#include <algorithm>

#include "collection/catalogue_rig.h"
#include "collection/read_disk.h"
#include "support/flux_decoded.h"
#include "support/flux_fixture.h"

namespace tabry::test {
namespace {

using collection::DigestsOf;
using collection::DiskRecord;
using collection::FileRecord;
using collection::ReadDisk;
using collection::SourceKind;

constexpr std::uint32_t SectorBytes = 512;

// A 1.44 MB disk: a small file, a folder and a file of several tracks after it (from the
// second cylinder on), a last small one.
struct FluxDisks {
    FluxDisks() : image(1440) {
        std::string big;
        for (int i = 0; big.size() < 40000; ++i) big += "line " + std::to_string(i) + "\r\n";
        image.Label("FLUXDISK")
            .File("README.TXT", "Read me\r\n")
            .Dir("SUB")
            .File("SUB/BIG.TXT", big)
            .File("SUB/LAST.DAT", "the end");
        Floptool("pc", "mfi", image.Path(), In("disk.mfi"));
    }
    std::string In(const std::string& name) const { return scratch.Path() + "/" + name; }
    FatImage image;
    ScratchDir scratch;
};

DiskRecord Read(const std::string& path) {
    auto outcome = ReadDisk(path);
    if (!outcome.disk) ADD_FAILURE() << path << ": " << outcome.problem;
    return outcome.disk ? std::move(*outcome.disk) : DiskRecord{};
}

const FileRecord* Named(const DiskRecord& disk, const std::string& name) {
    const auto it = std::find_if(disk.files.begin(), disk.files.end(),
                                 [&](const FileRecord& f) { return f.name == name; });
    return it == disk.files.end() ? nullptr : &*it;
}

// The same entries with the same contents and the same decoded image.
void ExpectSameDisk(const DiskRecord& flux, const DiskRecord& raw) {
    EXPECT_EQ(flux.imageBytes, raw.imageBytes);
    EXPECT_TRUE(flux.imageDigests == raw.imageDigests);
    EXPECT_EQ(flux.geometry, raw.geometry);
    EXPECT_EQ(flux.volumeLabel, raw.volumeLabel);
    ASSERT_EQ(flux.files.size(), raw.files.size());
    for (std::size_t i = 0; i < raw.files.size(); ++i) {
        SCOPED_TRACE(raw.files[i].name);
        EXPECT_EQ(flux.files[i].directory, raw.files[i].directory);
        EXPECT_EQ(flux.files[i].name, raw.files[i].name);
        EXPECT_TRUE(flux.files[i].readable);
        EXPECT_TRUE(flux.files[i].digests == raw.files[i].digests);
    }
}

TEST(FluxCatalogue, FluxFromARawImageReadsAsThatImageAndIsTheSameDisk) {
    TABRY_REQUIRE_FAT_TOOLS();
    TABRY_REQUIRE_FLOPTOOL();
    const FluxDisks f;
    const FluxDump dump = FluxDump::FromMfi(f.In("disk.mfi"));
    WriteScp(FluxDump(dump).Repeat(2), f.In("disk.scp"));
    WriteKryoFlux(dump, f.In("streams"));

    const DiskRecord raw = Read(f.image.Path());
    ASSERT_EQ(raw.fileCount, 3);
    const struct {
        std::string path;
        const char* format;
    } cases[] = {{f.In("disk.mfi"), "MAME floppy image"},
                 {f.In("disk.scp"), "SuperCard Pro"},
                 {f.In("streams"), "KryoFlux stream"},
                 {f.In("streams/track00.0.raw"), "KryoFlux stream"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const DiskRecord flux = Read(c.path);
        EXPECT_EQ(flux.kind, SourceKind::FluxImage);
        EXPECT_EQ(flux.format, c.format);
        EXPECT_FALSE(flux.sourceDigests == raw.sourceDigests);
        ExpectSameDisk(flux, raw);
    }

    CatalogueRig rig;
    const std::string copy = rig.Keep(f.image, "disk.img");
    const RunResult add = rig.Run({"add", copy, f.In("disk.mfi"), f.In("disk.scp")});
    ASSERT_EQ(add.status, 0) << add.err;
    const auto disks = CatalogueRig::Lines(rig.Run({"disks", "--json"}).out);
    ASSERT_EQ(disks.size(), 1U);
    ASSERT_EQ(disks[0]["sources"].size(), 3U);
    EXPECT_EQ(disks[0]["sources"][1]["format"], "MAME floppy image");
    EXPECT_EQ(disks[0]["sources"][2]["source"], f.In("disk.scp"));
    EXPECT_EQ(CatalogueRig::Lines(rig.Run({"find", "--json", "*"}).out).size(), 4U);
}

TEST(FluxCatalogue, ALostSectorLeavesItsFileUnreadAndZerosInTheImage) {
    TABRY_REQUIRE_FAT_TOOLS();
    TABRY_REQUIRE_FLOPTOOL();
    const FluxDisks f;
    // Cylinder 1, head 0: a sector of BIG.TXT, on every revolution.
    WriteMfi(FluxDump::FromMfi(f.In("disk.mfi")).Repeat(2).Disturb(2, DamageFrom, DamageTo, -1),
             f.In("damaged.mfi"));
    const auto decoded = DecodeFluxFile(f.In("damaged.mfi"));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->unreadable.size(), 1U);
    ASSERT_EQ(decoded->unreadable[0] / 18, 2U);

    const DiskRecord raw = Read(f.image.Path());
    const DiskRecord damaged = Read(f.In("damaged.mfi"));
    EXPECT_EQ(damaged.imageBytes, raw.imageBytes);
    // The image as it decodes: the raw image, the lost sector as zeros.
    std::string expected = ReadWholeFile(f.image.Path());
    std::fill_n(expected.begin() + std::ptrdiff_t{decoded->unreadable[0]} * SectorBytes,
                SectorBytes, '\0');
    EXPECT_TRUE(
        damaged.imageDigests ==
        DigestsOf({reinterpret_cast<const std::uint8_t*>(expected.data()), expected.size()}));
    const FileRecord* big = Named(damaged, "BIG.TXT");
    ASSERT_NE(big, nullptr);
    EXPECT_FALSE(big->readable);
    for (const char* name : {"README.TXT", "LAST.DAT"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(Named(damaged, name), nullptr);
        EXPECT_TRUE(Named(damaged, name)->readable);
        EXPECT_TRUE(Named(damaged, name)->digests == Named(raw, name)->digests);
    }

    CatalogueRig rig;
    const RunResult add = rig.Run({"add", f.In("damaged.mfi")});
    ASSERT_EQ(add.status, 0) << add.err;
    const auto found = CatalogueRig::Lines(rig.Run({"find", "--json", "big.txt"}).out);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_TRUE(found[0]["sha1"].is_null());
    EXPECT_TRUE(found[0]["crc32"].is_null());
}

}  // namespace
}  // namespace tabry::test
