/*
 * Tests how a printer setting relates to a drive, which is a disk image, a folder or a block
 * device. ReachOfPrinter tells whether the printer is the drive itself, lies inside its folder, is
 * its device or has nothing to do with it. KeepPrinterOffDrives applies this to a list of drives
 * and throws for one the printer would write into. The tests build links, a FIFO and device nodes,
 * so that the answer must follow the file system and not the spelling of the paths. Neither
 * function may create the printer file while finding out.
 */
#include "devices/printer_reach.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "support/fat_fixture.h"

namespace tabry {
namespace {

namespace fs = std::filesystem;

// The block devices in /dev, by path; stat needs no access to the devices themselves.
std::vector<std::string> BlockDevices() {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/dev", error)) {
        struct stat st {};
        // lstat leaves symbolic links out, so two entries of the list are not a device and a link
        // to it. An unreadable /dev gives an empty list.
        if (::lstat(entry.path().c_str(), &st) == 0 && S_ISBLK(st.st_mode))
            found.push_back(entry.path().string());
    }
    return found;
}

// A block device node at `path` for the device `device`; false where nodes cannot be made.
bool MakeBlockNode(const std::string& path, dev_t device) {
    // Making a device node takes a privilege that ordinary users lack; the caller then skips the
    // rest of its test.
    return ::mknod(path.c_str(), S_IFBLK | 0600, device) == 0;
}

TEST(PrinterReach, FilesAndFoldersAsTheFileSystemResolvesThem) {
    test::ScratchDir dir;
    const std::string image = dir.Write("disk.img", "a disk");
    const std::string folder = dir.Path() + "/drive";
    const std::string inside = dir.Write("drive/SUB/notes.txt", "notes");
    const std::string outside = dir.Write("elsewhere/labels.prn", "earlier labels");
    const std::string p = dir.Path() + "/";
    ASSERT_EQ(::link(image.c_str(), (p + "hard.prn").c_str()), 0);
    // This name lies outside the drive's folder but is the same file as `inside`, so printing to
    // it would change a file on the drive. It is expected to count as Inside.
    ASSERT_EQ(::link(inside.c_str(), (p + "elsewhere/hard.prn").c_str()), 0);
    ASSERT_EQ(::symlink(image.c_str(), (p + "link.prn").c_str()), 0);
    ASSERT_EQ(::symlink(folder.c_str(), (p + "drive-link").c_str()), 0);
    // A relative link target is resolved from the link's own folder, so this points into `drive`.
    // The target does not exist, and opening the link for writing would create it there.
    ASSERT_EQ(::symlink("drive/made-by-opening.prn", (p + "dangling.prn").c_str()), 0);
    ASSERT_EQ(::mkfifo((p + "pipe").c_str(), 0600), 0);
    // The None cases mark the limits: `drive-other.prn` shares only the beginning of its name with
    // `drive`, a missing drive folder contains nothing, and commands and `cups:` settings are no
    // paths even when they mention the image. The FIFO and /dev/null do lie in the folder given,
    // but bytes sent to them are not stored on it.
    const struct {
        std::string printer;
        std::string drive;
        PrinterReach reach;
    } cases[] = {
        {image, image, PrinterReach::Itself},
        {p + "hard.prn", image, PrinterReach::Itself},
        {p + "link.prn", image, PrinterReach::Itself},
        {p + "elsewhere/../disk.img", image, PrinterReach::Itself},
        {inside, folder, PrinterReach::Inside},
        {inside, dir.Path(), PrinterReach::Inside},
        {folder + "/not-yet.prn", folder, PrinterReach::Inside},
        {p + "elsewhere/../drive/new.prn", folder, PrinterReach::Inside},
        {p + "drive-link/new.prn", folder, PrinterReach::Inside},
        {folder + "/new.prn", p + "drive-link", PrinterReach::Inside},
        {p + "dangling.prn", folder, PrinterReach::Inside},
        {p + "elsewhere/hard.prn", folder, PrinterReach::Inside},
        {outside, folder, PrinterReach::None},
        {p + "drive-other.prn", folder, PrinterReach::None},
        {outside, image, PrinterReach::None},
        {folder + "/new.prn", folder + "/missing", PrinterReach::None},
        {"|cat > " + image, image, PrinterReach::None},
        {"cups:" + image, image, PrinterReach::None},
        {"", folder, PrinterReach::None},
        {p + "pipe", dir.Path(), PrinterReach::None},
        {"/dev/null", "/dev", PrinterReach::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printer + " on " + c.drive);
        EXPECT_EQ(ReachOfPrinter(c.printer, c.drive), c.reach);
    }
    // The dangling link was judged without being opened, or its target would exist by now.
    EXPECT_FALSE(fs::exists(folder + "/made-by-opening.prn"));
}

TEST(PrinterReach, BlockDevicesAreComparedByTheirDeviceNumbers) {
    const std::vector<std::string> devices = BlockDevices();
    // The second device is needed for the case of two different devices that must not match.
    if (devices.size() < 2) GTEST_SKIP() << "fewer than two block devices in /dev";
    struct stat first {};
    ASSERT_EQ(::stat(devices[0].c_str(), &first), 0);
    EXPECT_EQ(ReachOfPrinter(devices[0], devices[0]), PrinterReach::Device);
    EXPECT_EQ(ReachOfPrinter(devices[0], devices[1]), PrinterReach::None);
    EXPECT_EQ(ReachOfPrinter("/dev/null", devices[0]), PrinterReach::None);

    // Another node of the same device, and the device a folder's file system lies on.
    test::ScratchDir dir;
    struct stat folder {};
    ASSERT_EQ(::stat(dir.Path().c_str(), &folder), 0);
    const std::string alias = dir.Path() + "/alias";
    const std::string holder = dir.Path() + "/holder";
    // `st_rdev` is the device a node stands for, `st_dev` the device whose file system holds a
    // file. So `alias` is a second node for the first device, and `holder` stands for the device
    // beneath the scratch folder; printing to it would write over the file system the drive lies
    // on.
    if (!MakeBlockNode(alias, first.st_rdev) || !MakeBlockNode(holder, folder.st_dev))
        GTEST_SKIP() << "device nodes cannot be made here";
    EXPECT_EQ(ReachOfPrinter(alias, devices[0]), PrinterReach::Device);
    EXPECT_EQ(ReachOfPrinter(devices[0], alias), PrinterReach::Device);
    EXPECT_EQ(ReachOfPrinter(holder, dir.Path()), PrinterReach::Device);
    // An image file as the drive is reached through its underlying device just as a folder is.
    EXPECT_EQ(ReachOfPrinter(holder, dir.Write("disk.img", "a disk")), PrinterReach::Device);
}

TEST(PrinterReach, OnlyTheDrivesWithDisksToLabelAreKeptFree) {
    test::ScratchDir dir;
    const std::string image = dir.Write("disk.img", "a disk");
    const std::string printer = dir.Path() + "/tabry-lpt1.prn";
    // Drive C is the very folder the printer file would lie in, yet nothing is thrown, while the
    // same folder as drive B is refused below. The image on A only lies beside the printer file,
    // so it is no obstacle.
    EXPECT_NO_THROW(KeepPrinterOffDrives(printer, {{'A', image}, {'C', dir.Path()}}));
    // The exception is caught by hand because its fields are checked as well; a call that returns
    // normally reaches ADD_FAILURE.
    try {
        KeepPrinterOffDrives(printer, {{'A', image}, {'B', dir.Path()}, {'C', dir.Path()}});
        ADD_FAILURE() << "drive B holds the printer file";
    } catch (const PrinterOnDrive& refusal) {
        EXPECT_EQ(refusal.letter, 'B');
        EXPECT_EQ(refusal.drive, dir.Path());
        EXPECT_EQ(refusal.printer, printer);
        EXPECT_EQ(refusal.reach, PrinterReach::Inside);
    }
    // The printer file did not exist beforehand, and neither the accepted nor the refused call may
    // have made it.
    EXPECT_FALSE(fs::exists(printer));
}

}  // namespace
}  // namespace tabry
