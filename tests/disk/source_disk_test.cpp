/*
 * Checks the reason given for refusing a path as a source, using a scratch directory with a
 * regular file and a named pipe; an empty optional means the path is acceptable.
 */
#include "disk/source_disk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/fat_fixture.h"

namespace tabry {
namespace {

TEST(SourceDisk, TheHostTellsWhySomethingCannotBeASource) {
    test::ScratchDir dir;
    const std::string image = dir.Write("disk.img", "bytes");
    const std::string pipe = dir.Path() + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(SourceProblem(image), std::nullopt);
    EXPECT_EQ(SourceProblem(dir.Path()), std::nullopt);
    EXPECT_EQ(SourceProblem(dir.Path() + "/missing.img"), "No such file or directory");
    // The image is a regular file, so the host cannot look up a name below it.
    EXPECT_EQ(SourceProblem(image + "/below"), "Not a directory");
    EXPECT_EQ(SourceProblem(""), "no such file or directory");
    // A named pipe would never deliver a disk; it is not opened at all.
    EXPECT_EQ(SourceProblem(pipe), "neither a disk image, a block device nor a directory");
    EXPECT_EQ(SourceProblem("/dev/null"), "neither a disk image, a block device nor a directory");
}

}  // namespace
}  // namespace tabry
