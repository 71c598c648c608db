/*
 * Checks how a FAT volume is mounted, listed, read and measured, first on images written by
 * mkfs.fat and mtools, then on early formats built byte by byte, and last on images damaged on
 * purpose. Most tests finish the image file, mount it, take the root listing and go from there to
 * entries, subdirectories and contents through the small helpers. The damage tests share a fixture
 * that mounts the intact image once to learn its geometry and first clusters. They then overwrite
 * chosen bytes and mount again, since the offsets must be known before the damage is done.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "disk/fat_volume.h"
#include "platform/byte_source.h"
#include "support/fat_fixture.h"
#include "support/fuzz_entries.h"

namespace tabry {
namespace {

using namespace test;

std::shared_ptr<FatVolume> MountFile(const std::string& path) {
    return FatVolume::Mount(std::shared_ptr<ByteSource>(FileByteSource::Open(path)));
}

struct Shown {
    std::string name;
    std::uint8_t attribute;
    bool operator==(const Shown&) const = default;
};

// A null listing gives an empty vector, so a directory that could not be read compares equal to
// one without entries. Tests that care about the difference check the pointer first.
std::vector<Shown> Entries(const Listing* listing) {
    std::vector<Shown> out;
    if (listing != nullptr) {
        for (const auto& e : listing->entries) out.push_back({e.name.String(), e.attribute});
    }
    return out;
}

// The reference points into the listing's own entries, so it is good only as long as that listing
// is. A missing name throws, which fails the test at once instead of handing back a wrong entry.
const DirEntry& EntryNamed(const Listing& listing, std::string_view name) {
    for (const auto& e : listing.entries) {
        if (e.name.String() == name) return e;
    }
    throw std::runtime_error("no entry " + std::string(name));
}

// Reads byte by byte until Get has nothing more to give. A broken chain therefore shows as a short
// string, which the damage tests compare with the part that should still be readable.
std::string Contents(FatVolume& volume, const Listing& dir, std::string_view name) {
    std::string out;
    auto file = volume.Open(dir, EntryNamed(dir, name));
    while (const auto b = file->Get()) out.push_back(static_cast<char>(*b));
    return out;
}

// The free bytes that mdir of mtools reports for the image.
std::uint64_t MdirBytesFree(const std::string& image) {
    ScratchDir scratch;
    const std::string out = scratch.Path() + "/mdir.txt";
    RunProgram({"mdir", "-i", image, "-a", "::"}, out);
    std::smatch m;
    const std::string text = ReadWholeFile(out);
    // The number may be grouped with blanks, as in "361 472 bytes free". The pattern takes digits
    // and blanks together, and the blanks are erased before stoull, which would otherwise stop
    // after 361. A listing without such a line counts as 0.
    if (!std::regex_search(text, m, std::regex(R"(([\d ]+) bytes free)"))) return 0;
    std::string digits = m[1];
    std::erase(digits, ' ');
    return std::stoull(digits);
}

TEST(FatVolume, ReadsEntriesLabelAndSpaceAsTheToolsWroteThem) {
    TABRY_REQUIRE_FAT_TOOLS();
    FatImage img(360);
    img.Label("MYDISK")
        .File("a long file name.txt", "hi\n")
        .File("GONE.TXT")
        .File("LAST.TXT", "last");
    img.File("EMPTY.TXT", "").Dir("S1").File("S1/INNER.TXT", std::string(3000, 'z'));
    // HID.SYS is written before GONE.TXT is deleted, so it cannot take the freed slot, and the
    // deleted entry lies between live ones when the root is read.
    img.File("HID.SYS").Attrib("HID.SYS", "+h").Delete("GONE.TXT");
    const auto volume = MountFile(img.Path());
    ASSERT_TRUE(volume);
    // Long-name pieces and the deleted entry are skipped; the label entry stays in its place.
    const std::vector<Shown> expected = {
        {"MYDISK", attr::VolumeLabel}, {"ALONGF~1.TXT", attr::Archive},
        {"LAST.TXT", attr::Archive},   {"EMPTY.TXT", attr::Archive},
        {"S1", attr::Directory},       {"HID.SYS", attr::Archive | attr::Hidden}};
    const Listing* root = volume->Root();
    EXPECT_EQ(Entries(root), expected);
    // The label keeps its full 11 characters, here six letters and five blanks.
    EXPECT_EQ(volume->Label(), "MYDISK     ");

    const Listing* s1 = volume->Subdirectory(*root, EntryNamed(*root, "S1"));
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(Entries(s1),
              (std::vector<Shown>{
                  {".", attr::Directory}, {"..", attr::Directory}, {"INNER.TXT", attr::Archive}}));
    EXPECT_EQ(Contents(*volume, *s1, "INNER.TXT"), std::string(3000, 'z'));  // three clusters
    EXPECT_EQ(Contents(*volume, *root, "EMPTY.TXT"), "");

    const DiskFree free = *volume->Free();
    EXPECT_EQ(free.sectorsPerCluster, 2);
    EXPECT_EQ(free.bytesPerSector, 512);
    // Of 720 sectors, 12 go to the boot sector, two FATs of 2 and a root directory of 7. The other
    // 708 make 354 clusters of two sectors, or 1024 bytes, the factor used in the next check.
    EXPECT_EQ(free.totalClusters, 354);
    EXPECT_EQ(std::uint64_t{free.availableClusters} * 1024, MdirBytesFree(img.Path()));
}

// FAT16 entries are counted several at a time: sizes that leave the free clusters at each
// remainder of four, beside what mdir finds free.
TEST(FatVolume, FreeClustersOfFat16VolumesAreThoseMdirFinds) {
    TABRY_REQUIRE_FAT_TOOLS();
    for (const int files : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(files);
        FatImage img(16 * 1024, {"-F", "16", "-s", "4"});
        for (int i = 0; i < files; ++i)
            img.File("F" + std::to_string(i) + ".TXT", std::string(2048 * (i + 1) + 1, 'x'));
        const auto volume = MountFile(img.Path());
        ASSERT_TRUE(volume);
        const DiskFree free = *volume->Free();
        // The factor 2048 in the next line holds only for four sectors of 512 bytes, so the test
        // stops here if the tool chose another cluster size. Each file is one byte over a cluster
        // boundary: the first has 2049 bytes and takes two clusters.
        ASSERT_EQ(free.sectorsPerCluster, 4);
        EXPECT_EQ(std::uint64_t{free.availableClusters} * 2048, MdirBytesFree(img.Path()));
    }
}

// FAT12 entries are counted sixteen at a time where they are all free: files that end the used
// clusters at each place of a step, and one deleted between them, beside what mdir finds free.
TEST(FatVolume, FreeClustersOfFat12VolumesAreThoseMdirFinds) {
    TABRY_REQUIRE_FAT_TOOLS();
    for (const int clusters : {0, 1, 7, 15, 16, 17, 40}) {
        SCOPED_TRACE(clusters);
        FatImage img(720);
        // The extra byte makes A.TXT take one cluster more than the number says: 15 gives 16
        // clusters, 16 gives 17. B.TXT adds one behind it.
        img.File("A.TXT", std::string(1024 * clusters + 1, 'a')).File("B.TXT", "b");
        // C.TXT goes in after B.TXT and before the deletion, which leaves a single free cluster
        // between used ones. With 17, A.TXT holds 18 clusters and C.TXT three, with the hole
        // between them.
        if (clusters > 16) img.File("C.TXT", std::string(3000, 'c')).Delete("B.TXT");
        const auto volume = MountFile(img.Path());
        ASSERT_TRUE(volume);
        const DiskFree free = *volume->Free();
        ASSERT_EQ(free.sectorsPerCluster, 2);
        EXPECT_EQ(std::uint64_t{free.availableClusters} * 1024, MdirBytesFree(img.Path()));
    }
}

TEST(FatVolume, TheBootSectorLabelFieldIsNotTheLabel) {
    TABRY_REQUIRE_FAT_TOOLS();
    FatImage img(360);
    img.File("A.TXT");
    // Offset 43 is the 11-byte label field of the extended boot record. The root directory has no
    // label entry here, and Label answers from the root directory alone, so it must find none.
    WriteAt(img.Path(), 43, "BOOTLABEL  ");
    EXPECT_EQ(MountFile(img.Path())->Label(), std::nullopt);
}

TEST(FatVolume, A360KDiskWithoutParameterBlockIsKnownByItsMediaByte) {
    TABRY_REQUIRE_FAT_TOOLS();
    FatImage img(360);
    img.Label("OLD").Dir("SUB").File("SUB/NOTE.TXT", "note");
    // Clears bytes 11 to 61, the parameter block and the extended fields behind it. The FATs are
    // untouched, and their first byte still holds the media byte from which the geometry has to be
    // derived.
    WriteAt(img.Path(), 11, std::string(62 - 11, '\0'));
    const auto volume = MountFile(img.Path());
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->Geometry().media, 0xFD);
    EXPECT_EQ(volume->Label(), "OLD        ");
    const Listing* root = volume->Root();
    const Listing* sub = volume->Subdirectory(*root, EntryNamed(*root, "SUB"));
    EXPECT_EQ(Contents(*volume, *sub, "NOTE.TXT"), "note");
    EXPECT_EQ(volume->Free()->totalClusters, 354);
}

// The early formats, made by hand: no parameter block, one file README.TXT in cluster 2.
struct EarlyFormat {
    std::uint8_t media;
    int sectors;
    int sectorsPerFat;
    // One boot sector and two FATs come before the root directory, so this is 1 + 2 *
    // sectorsPerFat: 3 or 5 in the table below.
    int rootSector;
    int dataSector;
    int sectorsPerCluster;
    // The sectors from dataSector on, divided by the cluster size: (640 - 10) / 2 is 315 for the
    // 320 KB disk.
    int totalClusters;
};

std::string EarlyImage(const EarlyFormat& f) {
    std::string image(static_cast<std::size_t>(f.sectors) * 512, '\0');
    for (int copy = 0; copy < 2; ++copy) {
        const std::size_t fat = 512 + static_cast<std::size_t>(copy * f.sectorsPerFat) * 512;
        // Twelve-bit entries 0 and 1 fill the first three bytes, the media byte and two of 0xFF.
        // The last two bytes hold entry 2 as 0xFFF, the end of a chain, so the file is one cluster
        // long.
        image.replace(fat, 5,
                      std::string{static_cast<char>(f.media), '\xFF', '\xFF', '\xFF', '\x0F'});
    }
    // A 32-byte entry: 11 characters of name, the archive attribute, 14 zeros, then first cluster
    // 2 and size 5, low byte first. The lengths are given because the last literal contains zero
    // bytes, at which a plain conversion would stop.
    const std::string entry = std::string("README  TXT\x20", 12) + std::string(14, '\0') +
                              std::string("\x02\x00\x05\x00\x00\x00", 6);
    image.replace(static_cast<std::size_t>(f.rootSector) * 512, 32, entry);
    image.replace(static_cast<std::size_t>(f.dataSector) * 512, 5, "HELLO");
    return image;
}

TEST(FatVolume, EarlyFormatsWithoutParameterBlock) {
    const std::vector<EarlyFormat> formats = {
        {0xFE, 320, 1, 3, 7, 1, 313},   // 160 KB
        {0xFC, 360, 2, 5, 9, 1, 351},   // 180 KB
        {0xFF, 640, 1, 3, 10, 2, 315},  // 320 KB
        {0xFD, 720, 2, 5, 12, 2, 354},  // 360 KB
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.sectors / 2);
        const std::string image = EarlyImage(f);
        const auto volume = FatVolume::Mount(std::make_shared<MemoryByteSource>(
            std::vector<std::uint8_t>(image.begin(), image.end())));
        ASSERT_TRUE(volume);
        const DiskFree free = *volume->Free();
        EXPECT_EQ(free.totalClusters, f.totalClusters);
        EXPECT_EQ(free.availableClusters, f.totalClusters - 1);
        EXPECT_EQ(free.sectorsPerCluster, f.sectorsPerCluster);
        EXPECT_EQ(Contents(*volume, *volume->Root(), "README.TXT"), "HELLO");
    }
}

// Damage done to a small tree: root A.TXT, S1 (holding B.TXT), S2; each of one cluster.
class DamagedImage : public ::testing::Test {
  protected:
    // The image sits in an optional so that it is made only once the tools are known to be there.
    // A.TXT has 1500 bytes, which is two clusters of 1024, so a break after its first cluster
    // leaves exactly 1024 bytes to read.
    void SetUp() override {
        if (!FatToolsAvailable()) GTEST_SKIP() << "mkfs.fat or mtools missing";
        img_.emplace(360);
        img_->File("A.TXT", std::string(1500, 'a')).Dir("S1").File("S1/B.TXT", "b").Dir("S2");
        const auto v = MountFile(img_->Path());
        geometry_ = v->Geometry();
        const Listing* root = v->Root();
        for (const char* name : {"A.TXT", "S1", "S2"})
            clusters_[name] = static_cast<std::uint32_t>(EntryNamed(*root, name).ref);
    }
    // Sets a FAT12 entry in the first FAT.
    void SetFat(std::uint32_t cluster, std::uint32_t value) {
        const std::string bytes = ReadWholeFile(img_->Path());
        // An entry takes a byte and a half, so cluster 3 starts at byte 4 of the FAT and shares
        // that byte with cluster 2. An odd cluster has the upper 12 bits of the word and an even
        // one the lower 12. The mask keeps the neighbour's four bits. The value must fit in 12
        // bits, or it would spill into the neighbour.
        const std::size_t at = geometry_.fatOffset + cluster + cluster / 2;
        auto lo = static_cast<std::uint8_t>(bytes[at]);
        auto hi = static_cast<std::uint8_t>(bytes[at + 1]);
        std::uint32_t word = lo | (hi << 8);
        word = (cluster & 1) ? ((word & 0x000F) | (value << 4)) : ((word & 0xF000) | value);
        WriteAt(img_->Path(), at,
                std::string{static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)});
    }
    // Data clusters are numbered from 2, so cluster 2 lies at dataOffset and cluster 5 lies 3 *
    // 1024 bytes further on. A number below 2 would wrap around, as the subtraction is unsigned.
    std::uint64_t ClusterOffset(std::uint32_t cluster) const {
        return geometry_.dataOffset + std::uint64_t{cluster - 2} * geometry_.clusterBytes;
    }
    std::uint64_t RootSlot(int index) const { return geometry_.rootOffset + 32 * index; }
    std::shared_ptr<FatVolume> Mount() { return MountFile(img_->Path()); }
    // Gives the damaged bytes to the entry point that the fuzz corpus is replayed through. Nothing
    // is compared here: the check is that the call comes back.
    void ExpectSurvives() {
        const std::string bytes = ReadWholeFile(img_->Path());
        fuzz::ExerciseFatImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }

    std::optional<FatImage> img_;
    FatGeometry geometry_;
    std::map<std::string, std::uint32_t> clusters_;
};

TEST_F(DamagedImage, ADirectoryThatNeverEndsStopsWhereItsChainLoops) {
    const std::uint32_t s1 = clusters_["S1"];
    SetFat(s1, s1);  // the chain comes back to itself
    // Fill the cluster with entries, so no end mark stops the reading first.
    std::string entries;
    // 32 entries of 32 bytes fill the 1024-byte cluster exactly, and replace "." and ".." as well.
    // Each is 11 characters of name, an attribute byte and 20 zeros.
    for (int i = 0; i < 32; ++i) {
        char name[12];
        std::snprintf(name, sizeof name, "F%02d     TXT", i);
        entries += std::string(name, 11) + std::string("\x20", 1) + std::string(20, '\0');
    }
    WriteAt(img_->Path(), ClusterOffset(s1), entries);
    const auto v = Mount();
    const Listing* root = v->Root();
    const Listing* listing = v->Subdirectory(*root, EntryNamed(*root, "S1"));
    ASSERT_NE(listing, nullptr);
    EXPECT_EQ(listing->entries.size(), 32u);  // one cluster, read once
    ExpectSurvives();
}

TEST_F(DamagedImage, AFileChainThatLeavesTheFatEndsTheFile) {
    // The volume has 354 clusters, so the last one is 355. 0xFEF is far beyond it and yet below
    // the values that mark the end of a chain, so it has to be refused by range.
    SetFat(clusters_["A.TXT"], 0xFEF);  // past the last cluster
    const auto v = Mount();
    EXPECT_EQ(Contents(*v, *v->Root(), "A.TXT"), std::string(1024, 'a'));
    ExpectSurvives();
}

TEST_F(DamagedImage, AFreeClusterInAChainEndsTheFile) {
    SetFat(clusters_["A.TXT"], 0);
    const auto v = Mount();
    EXPECT_EQ(Contents(*v, *v->Root(), "A.TXT"), std::string(1024, 'a'));
}

TEST_F(DamagedImage, CrossLinkedAndSelfLinkedDirectoriesAreEnteredOnce) {
    // S2 points at S1's cluster, and S1 gets an entry pointing at itself.
    WriteAt(img_->Path(), RootSlot(2) + 26, std::string{static_cast<char>(clusters_["S1"]), '\0'});
    // Attribute 0x10 makes this a directory, and bytes 26 and 27 hold its first cluster. It goes
    // into slot 3 of S1, behind ".", ".." and B.TXT.
    const std::string loop = std::string("LOOP       \x10", 12) + std::string(14, '\0') +
                             std::string{static_cast<char>(clusters_["S1"]), '\0'} +
                             std::string(4, '\0');
    WriteAt(img_->Path(), ClusterOffset(clusters_["S1"]) + 3 * 32, loop);
    const auto v = Mount();
    const Listing* root = v->Root();
    const DirEntry& s1 = EntryNamed(*root, "S1");
    const DirEntry& s2 = EntryNamed(*root, "S2");
    // S1 comes first in the root and keeps its cluster. S2 and LOOP lead to the same one and lose
    // their way in, so a walk through the enterable directories cannot run in circles.
    EXPECT_TRUE(s1.enterable);
    EXPECT_FALSE(s2.enterable);
    const Listing* inside = v->Subdirectory(*root, s1);
    EXPECT_FALSE(EntryNamed(*inside, "LOOP").enterable);
    ExpectSurvives();
}

// A path cannot tell apart two directories whose names agree but for case: neither is
// entered, and a third keeps its way in.
TEST_F(DamagedImage, DirectoriesSharingANameAreNotEnterable) {
    // Only the 11 name bytes are replaced. The entry keeps its own cluster, so it is the name, not
    // a shared chain, that closes both directories.
    WriteAt(img_->Path(), RootSlot(2), "s1         ");
    img_->Dir("S3");
    const auto v = Mount();
    const Listing* root = v->Root();
    ASSERT_EQ(root->entries[1].name.String(), "S1");
    ASSERT_EQ(root->entries[2].name.String(), "s1");
    EXPECT_FALSE(root->entries[1].enterable);
    EXPECT_FALSE(root->entries[2].enterable);
    EXPECT_TRUE(EntryNamed(*root, "S3").enterable);
}

// Every byte value inside a name's base and its extension: those that paths, patterns, the
// screen or the printer would take for something else become "_", the others stay.
TEST_F(DamagedImage, EachByteOfANameIsKeptOrReplacedAlone) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool replaced =
            b < 0x20 || b == 0x7F || std::string_view(".\\/:*?").find(c) != std::string_view::npos;
        const char shown = replaced ? '_' : c;
        // Eight characters of base and three of extension, with the byte at positions 2 and 9. It
        // stays clear of the first position, where 0x00 and 0xE5 would mark the entry as unused or
        // deleted.
        WriteAt(img_->Path(), RootSlot(0), std::string("AB") + c + "DEFGHX" + c + "Z");
        const auto v = Mount();
        ASSERT_TRUE(v);
        EXPECT_EQ(v->Root()->entries[0].name.String(),
                  std::string("AB") + shown + "DEFGH.X" + shown + "Z")
            << "byte " << b;
    }
}

TEST_F(DamagedImage, ControlBytesInNamesBecomeUnderscores) {
    // The literal is split so that the A and B after \x07 are not read as further hex digits. The
    // pieces join into the 11 bytes of one name.
    WriteAt(img_->Path(), RootSlot(0),
            "\x1B[2J\x07"
            "A/B"
            "T\x9BT");
    const auto v = Mount();
    EXPECT_EQ(v->Root()->entries[0].name.String(), "_[2J_A_B.T\x9BT");
}

TEST_F(DamagedImage, ATruncatedImageKeepsWhatCanBeRead) {
    // Cut in the middle of the root directory's first sector: its first entries survive.
    std::filesystem::resize_file(img_->Path(), geometry_.rootOffset + 512);
    const auto v = Mount();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Root()->entries.size(), 3u);
    const Listing* root = v->Root();
    EXPECT_EQ(Contents(*v, *root, "A.TXT"), "");  // its data is gone
    // Passes whether Subdirectory gives null or an empty listing, as Entries turns both into an
    // empty vector.
    EXPECT_EQ(Entries(v->Subdirectory(*root, EntryNamed(*root, "S1"))), std::vector<Shown>{});
    ExpectSurvives();
}

TEST(FatVolume, WhatIsNoFatVolumeIsNotMounted) {
    const std::vector<std::vector<std::uint8_t>> images = {
        {},                               // nothing
        std::vector<std::uint8_t>(100),   // shorter than a boot sector
        std::vector<std::uint8_t>(4096),  // zeros: no parameter block, no media byte
    };
    for (const auto& bytes : images) {
        EXPECT_FALSE(FatVolume::Mount(std::make_shared<MemoryByteSource>(bytes))) << bytes.size();
    }
}

}  // namespace
}  // namespace tabry
