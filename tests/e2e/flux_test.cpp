// Flux images through the front ends without a terminal: an MFI that floptool made from a raw
// FAT image lists as the raw image lists and prints the same labels byte for byte, at every
// PC floppy size from 160 KB to 1.44 MB.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/batch_run.h"
#include "e2e/disk_model.h"
#include "e2e/scenario.h"
#include "e2e/tabry_session.h"
#include "support/fat_fixture.h"
#include "support/flux_fixture.h"

namespace tabry::e2e {
namespace {

namespace fs = std::filesystem;

class FluxImages : public ::testing::TestWithParam<int> {};

TEST_P(FluxImages, ListAndPrintAsTheirRawImage) {
    if (!test::FatToolsAvailable()) GTEST_SKIP() << "mkfs.fat or mtools missing";
    TABRY_REQUIRE_FLOPTOOL();
    const FatDisk disk(GetParam(), WorkLabel, WorkTree());
    // The same name in two runs' folders: the raw image in one, its flux in the other.
    const TabryCommand raw(StandardLogo());
    const TabryCommand flux(StandardLogo());
    fs::copy_file(disk.Image(), raw.Directory() / "disk.img");
    test::Floptool("pc", "mfi", disk.Image(), (flux.Directory() / "disk.img").string());

    const CommandRun rawList = raw.Run({"--list", "disk.img"});
    const CommandRun fluxList = flux.Run({"--list", "disk.img"});
    EXPECT_EQ(fluxList.status, 0) << fluxList.err;
    EXPECT_EQ(fluxList.out, rawList.out);
    EXPECT_NE(fluxList.out.find("\"file_count\":"), std::string::npos);

    const CommandRun rawBatch = raw.Run({"--batch=/.2", "disk.img"});
    const CommandRun fluxBatch = flux.Run({"--batch=/.2", "disk.img"});
    EXPECT_EQ(fluxBatch.status, 0) << fluxBatch.err;
    EXPECT_FALSE(raw.PrinterBytes().empty());
    EXPECT_TRUE(SameBytes(raw.PrinterBytes(), flux.PrinterBytes()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FluxImages, ::testing::Values(160, 360, 720, 1200, 1440),
                         [](const auto& p) { return std::to_string(p.param) + "K"; });

}  // namespace
}  // namespace tabry::e2e
