/*
 * Gives ReadSource paths of several kinds and checks the reason it returns for skipping one, or
 * nullopt once the catalogue is filled. The SourceDisk passed in keeps what was read, so later
 * questions about drive A are answered from it and not from the path.
 */
#include "app/read_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "disk/source_disk.h"
#include "foundation/disk_catalogue.h"
#include "label/read_volume.h"
#include "support/fat_fixture.h"

namespace tabry {
namespace {

using test::FatImage;

TEST(ReadSource, WhyASourceIsSkipped) {
    TABRY_REQUIRE_FAT_TOOLS();
    test::ScratchDir dir;
    // Opening a FIFO for reading normally blocks until a writer comes, so a plain open of this
    // path would hang the test.
    const std::string pipe = dir.Path() + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    FatImage blank;
    // The only file is hidden, and the disk still counts as empty.
    blank.File("H.SYS").Attrib("H.SYS", "+h");
    FatImage disk;
    disk.Label("WORK").File("A.TXT", "a").File("THIS525.TXT", "note\r\n");
    const struct {
        std::string source;
        std::optional<std::string> problem;
    } cases[] = {
        {dir.Path() + "/missing.img", "No such file or directory"},
        {pipe, "neither a disk image, a block device nor a directory"},
        {dir.Write("text.img", "no disk here"), "no FAT12 or FAT16 disk can be read from it"},
        {blank.Path(), "empty disk: no files and no directories"},
        {disk.Path(), std::nullopt},
    };
    // One drive serves all the cases, so the good disk at the end has to read properly after four
    // failures.
    SourceDisk drive;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        DiskCatalogue catalogue;
        catalogue.noteLines[2] = "from the disk before";
        EXPECT_EQ(ReadSource(drive, c.source, {}, catalogue), c.problem);
        if (!c.problem) {
            EXPECT_EQ(catalogue.fileCount, 2);
            EXPECT_EQ(catalogue.noteLines[1], "note");
            EXPECT_EQ(catalogue.noteLines[2], "") << "the notes of one disk start empty";
        }
    }
}

// A source is looked at once: what the drive read of it stays, even when the file goes.
TEST(ReadSource, ASourceIsOpenedOnce) {
    TABRY_REQUIRE_FAT_TOOLS();
    test::ScratchDir dir;
    FatImage disk;
    disk.Label("ONCE").File("A.TXT", "a");
    const std::string copy = dir.Path() + "/once.img";
    std::filesystem::copy_file(disk.Path(), copy);
    SourceDisk drive;
    DiskCatalogue catalogue;
    ASSERT_EQ(ReadSource(drive, copy, {}, catalogue), std::nullopt);
    std::filesystem::remove(copy);
    // The label comes back padded with spaces to the 11 characters it has on a FAT disk.
    EXPECT_EQ(drive.GetVolumeLabel('A'), "ONCE       ");
    EXPECT_TRUE(drive.GetDiskFreeSpace('A'));
}

}  // namespace
}  // namespace tabry
