/*
 * Checks how a host directory appears as a DOS drive: short names made from host names, free space
 * cut down to what DOS can count, searches, and files read through links. The name tests feed one
 * ShortNames object many names in order, because each alias depends on those already given. The
 * drive tests build a scratch directory first, put a DosDisk on it as drive A, and then use the
 * calls a DOS program would make. The last test breaks off the reading of a long directory and
 * reads it again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "disk/dos_disk.h"
#include "disk/dos_names.h"
#include "disk/host_volume.h"
#include "support/fat_fixture.h"

namespace tabry {
namespace {

using namespace test;
using Names = std::vector<std::string>;

struct Found {
    std::string name;
    std::uint8_t attribute;
    bool operator==(const Found&) const = default;
};

// FindFirst starts the search and FindNext carries on from the same record, so one record has to
// serve the whole loop. A pattern without a match gives an empty vector.
std::vector<Found> Search(DiskServices& disk, std::string_view pattern, std::uint8_t mask) {
    std::vector<Found> out;
    SearchRecord r;
    for (bool ok = disk.FindFirst(pattern, mask, r); ok; ok = disk.FindNext(r))
        out.push_back({r.name.String(), r.attribute});
    return out;
}

TEST(ShortNames, HostNamesBecomeDistinctDosNames) {
    // The cases share one ShortNames and must keep their order: README.TXT gets ~1 because
    // readme.txt has the plain name already, and the second "__" name gets ~2 after the first. A
    // name that fits whole, such as Makefile, is just put in capitals.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"readme.txt", "README.TXT"},
        {"README.TXT", "README~1.TXT"},  // taken by the name before
        {"Makefile", "MAKEFILE"},
        {"Long File Name.text", "LONGFI~1.TEX"},
        {"a.b.c", "AB~1.C"},
        {"caf\xC3\xA9.txt", "CAF\x90.TXT"},  // é is in the code page; its capital is used
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "__~1.TXT"},  // not in the code page
        {"\xFF\xFE.txt", "__~2.TXT"},                  // not UTF-8
        {"\x1B[31mred\x1B[0m", "__31MR~1"},            // escape sequences lose their controls
        {std::string(200, 'q'), "QQQQQQ~1"},
        {".profile", "PROFILE"},
        {"trailing.", "TRAILI~1"},
        {"...", "_"},
    };
    ShortNames names;
    for (const auto& [host, dos] : cases) EXPECT_EQ(names.Make(host), dos) << host;
}

TEST(ShortNames, ManyCollisionsStayDistinctAndShort) {
    ShortNames names;
    std::set<std::string> seen;
    for (int i = 0; i < 120; ++i) {
        const std::string name = names.Make("collision-" + std::to_string(i) + ".txt");
        EXPECT_LE(name.size(), 12u);
        EXPECT_TRUE(seen.insert(name).second) << name;
    }
}

TEST(ShortNames, ManySimilarLongNamesCountOnPastTakenAliases) {
    ShortNames names;
    // This takes number 3 in advance, so the third name made below has to skip to ~4, and later
    // ones stay one ahead: the 8th gets ~9.
    EXPECT_EQ(names.Make("FILE00~3.DAT"), "FILE00~3.DAT");  // fits, so kept as it is
    std::vector<std::string> made;
    for (int i = 1; i <= 20000; ++i) {
        std::string number = std::to_string(i);
        // Padding to six digits gives file000001 to file009999 one stem, FILE00, and the next ten
        // thousand FILE01. As the number grows the stem is cut to keep the base at 8 characters,
        // and from ~10 on FILE0 is common to both stems. So the second stem finds those aliases
        // taken and goes from ~9 to ~10001.
        made.push_back(names.Make("file" + std::string(6 - number.size(), '0') + number + ".dat"));
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "FILE00~1.DAT"},
        {2, "FILE00~2.DAT"},
        {3, "FILE00~4.DAT"},
        {8, "FILE00~9.DAT"},
        {9, "FILE0~10.DAT"},
        {98, "FILE0~99.DAT"},
        {99, "FILE~100.DAT"},
        {998, "FILE~999.DAT"},
        {999, "FIL~1000.DAT"},
        {9998, "FIL~9999.DAT"},
        {9999, "FI~10000.DAT"},
        // A second stem shares the shorter aliases of the first and goes on past them.
        {10000, "FILE01~1.DAT"},
        {10008, "FILE01~9.DAT"},
        {10009, "FI~10001.DAT"},
        {19999, "FI~19991.DAT"},
        {20000, "FILE02~1.DAT"},
    };
    for (const auto& [index, alias] : expected) EXPECT_EQ(made[index - 1], alias) << index;
    EXPECT_EQ(std::set<std::string>(made.begin(), made.end()).size(), made.size());
}

TEST(HostVolume, DosLimitsTheFreeSpace) {
    struct Case {
        std::uint64_t total, free;
        DiskFree expected;
    };
    const std::uint64_t gb = 1ull << 30;
    // The expected values are sectors per cluster, bytes per sector, free clusters and all
    // clusters. 100000 bytes are 195 sectors, rounded down. A cluster of 64 sectors has 32768
    // bytes, so 100 GB would need 3276800 of them, and both counts stop at 65535.
    const std::vector<Case> cases = {
        {368640, 100000, {1, 512, 195, 720}},
        {100 * gb, 50 * gb, {64, 512, 65535, 65535}},
        {gb, gb / 4, {64, 512, 8192, 32768}},
    };
    for (const auto& c : cases) {
        const DiskFree f = DosLimitedFree(c.total, c.free);
        EXPECT_EQ(f.sectorsPerCluster, c.expected.sectorsPerCluster);
        EXPECT_EQ(f.bytesPerSector, c.expected.bytesPerSector);
        EXPECT_EQ(f.availableClusters, c.expected.availableClusters);
        EXPECT_EQ(f.totalClusters, c.expected.totalClusters);
    }
}

class HostDrive : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_.Write("readme.txt", "hello");
        dir_.Write(".hidden", "h");
        dir_.Write("locked.txt", "l");
        ::chmod((dir_.Path() + "/locked.txt").c_str(), 0444);
        dir_.Write("sub/inner.txt", "i");
        outside_.Write("secret.txt", "s");
        const std::string root = dir_.Path();
        std::filesystem::create_symlink(root + "/readme.txt", root + "/link.txt");
        std::filesystem::create_symlink(outside_.Path() + "/secret.txt", root + "/out.txt");
        // The two links point at each other, so following either one never reaches a file. The
        // first can be made before its target exists.
        std::filesystem::create_symlink(root + "/loop1", root + "/loop2");
        std::filesystem::create_symlink(root + "/loop2", root + "/loop1");
        std::filesystem::create_directory_symlink(root, root + "/sub/up");
        ::mkfifo((root + "/pipe").c_str(), 0644);
    }
    ScratchDir dir_;
    ScratchDir outside_;
};

TEST_F(HostDrive, ShowsFilesAndDirectoriesAsDosWould) {
    DosDisk disk({{'A', dir_.Path()}}, 'A');
    auto found = Search(disk, "*.*", attr::Directory | attr::Hidden);
    // A host directory is read in no fixed order, so the result is sorted before it is compared.
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.name < b.name; });
    // Links out of the drive, looping links, links to directories and the pipe are left out.
    const std::vector<Found> expected = {
        {"HIDDEN", attr::Archive | attr::Hidden},
        {"LINK.TXT", attr::Archive},
        {"LOCKED.TXT", attr::Archive | attr::ReadOnly},
        {"README.TXT", attr::Archive},
        {"SUB", attr::Directory},
    };
    EXPECT_EQ(found, expected);
    EXPECT_EQ(disk.GetVolumeLabel('A'), std::nullopt);
    ASSERT_TRUE(disk.ChangeDirectory("SUB"));
    EXPECT_EQ(Search(disk, "*.*", attr::Directory),
              (std::vector<Found>{
                  {".", attr::Directory}, {"..", attr::Directory}, {"INNER.TXT", attr::Archive}}));
    EXPECT_FALSE(disk.ChangeDirectory("UP"));
}

TEST_F(HostDrive, ReadsFilesThroughLinksInsideTheDriveOnly) {
    DosDisk disk({{'A', dir_.Path()}}, 'A');
    auto read = [&](std::string_view name) {
        std::string out;
        if (auto f = disk.OpenTextFile(name)) {
            while (auto b = f->Get()) out.push_back(static_cast<char>(*b));
        }
        return out;
    };
    EXPECT_EQ(read("link.txt"), "hello");
    // The target holds "s", so an empty string means that the file was not opened: the link leads
    // out of the drive.
    EXPECT_EQ(read("out.txt"), "");
    EXPECT_EQ(read("\\sub\\inner.txt"), "i");
    const auto free = disk.GetDiskFreeSpace('A');
    ASSERT_TRUE(free);
    EXPECT_EQ(free->bytesPerSector, 512);
    // The host's free space changes from run to run, so only the relation between the two counts
    // is checked.
    EXPECT_LE(free->availableClusters, free->totalClusters);
}

TEST_F(HostDrive, HostileNamesComeOutAsHarmlessDosNames) {
    const ScratchDir hostile;
    for (const std::string& name : std::vector<std::string>{"\x1B]0;title\x07",
                                                            "\x9B"
                                                            "2J",
                                                            "a\rb\nc", std::string(200, 'x'),
                                                            "\xC3\x28.txt", "tab\there.txt"}) {
        hostile.Write(name, "x");
    }
    DosDisk disk({{'A', hostile.Path()}}, 'A');
    const auto found = Search(disk, "*.*", 0);
    ASSERT_EQ(found.size(), 6u);
    std::set<std::string> distinct;
    for (const auto& f : found) {
        EXPECT_LE(f.name.size(), 12u) << f.name;
        // The cast matters where char is signed: a byte such as 0x90 from the code page would be
        // negative and fail the comparison.
        for (const char c : f.name) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << f.name;
        distinct.insert(f.name);
    }
    EXPECT_EQ(distinct.size(), 6u);
}

TEST(HostVolume, ALongDirectoryCallsTheReadingHookAndAThrowAbandonsTheReadWhole) {
    const ScratchDir dir;
    constexpr std::size_t Files = 1000;
    for (std::size_t i = 0; i < Files; ++i) dir.Write("f" + std::to_string(i), "");
    DosDisk disk({{'A', dir.Path()}}, 'A');
    struct Abandon {};
    int calls = 0;
    disk.SetReadingHook([&calls] {
        // The second call throws in the middle of the directory. Setting the counter to 2
        // afterwards lets the next call count to 3, so the same hook stays in place without
        // throwing again.
        if (++calls == 2) throw Abandon{};
    });
    SearchRecord record;
    EXPECT_THROW(disk.FindFirst("*.*", 0, record), Abandon);
    // The next read starts afresh and is whole; every 256 entries call the hook once.
    calls = 2;
    EXPECT_EQ(Search(disk, "*.*", 0).size(), Files);
    // 1002 / 256 is 3 in whole numbers, so the counter ends at 5.
    EXPECT_EQ(calls, 2 + static_cast<int>((Files + 2) / 256));
    // A small directory never calls it.
    disk.SetReadingHook({});
    EXPECT_EQ(Search(disk, "*.*", 0).size(), Files);
}

}  // namespace
}  // namespace tabry
