// A directory drive of 100,000 files whose long names share their first characters
// (file000001.dat to file100000.dat), so that every one needs an alias of the same stem: one
// read of the directory by the disk services, and the whole disk scan of the drive.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/screen_steps.h"
#include "catalogue/catalogue_rig.h"
#include "catalogue/scan_disk.h"
#include "disk/host_volume.h"
#include "foundation/context.h"

namespace tabry {
namespace {

constexpr int SimilarNames = 100000;

// Made once, when a benchmark first needs it.
const std::string& SimilarNamesDrive() {
    static const test::ScratchDir dir;
    static const bool made = [] {
        for (int i = 1; i <= SimilarNames; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/file%06d.dat", i);
            const int fd =
                ::open((dir.Path() + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0) return false;
            ::close(fd);
        }
        return true;
    }();
    static const std::string none;
    return made ? dir.Path() : none;
}

// A fresh volume each time: its directory is read from the host, aliases made anew. A DOS
// directory ends at 65,536 entries, so that many of the 100,000 are listed.
void BmHostDirectoryRead100k(benchmark::State& state) {
    const std::string& path = SimilarNamesDrive();
    std::size_t entries = 0;
    for (auto _ : state) {
        const auto volume = HostVolume::Open(path);
        const Listing* root = volume ? volume->Root() : nullptr;
        entries = root ? root->entries.size() : 0;
    }
    if (entries != MaxDirectoryEntries) state.SkipWithError("wrong listing");
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BmHostDirectoryRead100k)->Unit(benchmark::kMillisecond);

// The scan of that drive, as the program runs it (the directory is read more than once).
void BmScanHostDirectory100k(benchmark::State& state) {
    test::CatalogueRig rig(SimilarNamesDrive());
    for (auto _ : state) (void)RunScan(rig.ctx, "A:*.*");
    if (rig.ctx.catalogue.fileCount != static_cast<int>(MaxDirectoryEntries))
        state.SkipWithError("wrong count");
}
BENCHMARK(BmScanHostDirectory100k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tabry
