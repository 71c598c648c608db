/*
 * Pins the whole text shown when a drive cannot be opened, from its letter and path to the remedy.
 */
#include "app/drive_notice.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tabry {
namespace {

TEST(DriveNotice, NamesThePathTheErrorAndHowToChooseAnother) {
    EXPECT_EQ(UnopenedDriveNote('A', "/dev/fd0", ENOENT),
              "drive A: could not open '/dev/fd0' (No such file or directory); name a disk "
              "image, device or folder with 'tabry disk.img' or TABRY_DRIVE_A");
    // The escape byte must come out as the four characters \x1b, never raw.
    EXPECT_EQ(UnopenedDriveNote('B', "/x\x1b[2J", EACCES),
              "drive B: could not open '/x\\x1b[2J' (Permission denied); name a disk image, "
              "device or folder with 'tabry a.img b.img' or TABRY_DRIVE_B");
}

}  // namespace
}  // namespace tabry
