// libdsk is loaded only when an archive image is read: `tabry --version` and runs over raw
// images never load it. The dynamic loader's own account of a run (LD_DEBUG=libs) tells which
// libraries it loaded.

#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/batch_run.h"
#include "e2e/disk_model.h"
#include "e2e/scenario.h"
#include "e2e/tabry_session.h"
#include "support/archive_fixture.h"
#include "support/fat_fixture.h"

namespace tabry::e2e {
namespace {

namespace fs = std::filesystem;

TEST(LibdskLoading, OnlyAnArchiveImageLoadsLibdsk) {
    TABRY_REQUIRE_FAT_TOOLS();
    TABRY_REQUIRE_DSKTRANS();
    const TabryCommand command(StandardLogo());
    const FatDisk disk(360, WorkLabel, WorkTree());
    fs::copy_file(disk.Image(), command.Directory() / "raw.img");
    fs::copy_file(disk.Archive(test::ImageDisk), command.Directory() / "disk.imd");
    struct Case {
        std::vector<std::string> arguments;
        bool loadsLibdsk;
    };
    const Case cases[] = {
        {{"--version"}, false},
        {{"--list", "raw.img"}, false},
        {{"--batch=/.2", "raw.img"}, false},
        {{"--list", "disk.imd"}, true},
        {{"--batch=/.2", "disk.imd"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
        const CommandRun run = command.Run(c.arguments, {"LD_DEBUG=libs"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.find("libdsk") != std::string::npos, c.loadsLibdsk);
        EXPECT_NE(run.err.find("libc.so"), std::string::npos);  // the account was given
    }
}

}  // namespace
}  // namespace tabry::e2e
