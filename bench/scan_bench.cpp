// The disk scan of a 1.2 MB floppy image holding 750 files in 40 directories, in process, and
// mdir of mtools listing the same image recursively (their ratio is part of the summary); the
// same disk's scan raw and as ImageDisk and TeleDisk archives, and libdsk's decode alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>

#include "bench_image.h"
#include "catalogue/scan_disk.h"
#include "foundation/context.h"
#include "platform/archive_decoder.h"
#include "platform/dos_disk.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

struct Run {
    test::TestPlatform tp;
    test::ScratchDir start;
    std::unique_ptr<DosDisk> disk;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Context> ctx;
    explicit Run(std::unique_ptr<DosDisk> d) { Use(std::move(d)); }
    void Use(std::unique_ptr<DosDisk> d) {
        disk = std::move(d);
        platform = std::make_unique<Platform>(
            Platform{tp.display, tp.keyboard, tp.clock, tp.speaker, *disk, tp.printer, tp.system});
        Fresh();
    }
    void Fresh() {
        ctx = std::make_unique<Context>(*platform);
        ctx->state.menu.LabelSize = LabelSize::In35x15;
        ctx->state.menu.LabelWidth = 57;
    }
};

std::unique_ptr<DosDisk> NewDisk(const std::string& start,
                                 const std::string& image = bench::BenchImage().Path()) {
    return std::make_unique<DosDisk>(std::vector<DosDisk::DriveSpec>{{'A', image}, {'C', start}},
                                     'C');
}

// Every iteration meets the image unread: a new disk service opens it, reads its boot sector,
// FAT and directories.
void BM_ScanDiskCold(benchmark::State& state) {
    test::ScratchDir start;
    Run run(NewDisk(start.Path()));
    for (auto _ : state) {
        state.PauseTiming();
        run.Use(NewDisk(start.Path()));
        state.ResumeTiming();
        ScanDisk(*run.ctx, "A:*.*");
    }
    if (run.ctx->catalogue.FileCount != bench::BenchFiles ||
        run.ctx->catalogue.DirCount != bench::BenchDirectories)
        state.SkipWithError("wrong tree");
}
BENCHMARK(BM_ScanDiskCold)->Unit(benchmark::kMicrosecond);

// The same disk scanned again: the unchanged image keeps what was read of it.
void BM_ScanDiskWarm(benchmark::State& state) {
    test::ScratchDir start;
    Run run(NewDisk(start.Path()));
    ScanDisk(*run.ctx, "A:*.*");
    for (auto _ : state) {
        state.PauseTiming();
        run.Fresh();
        state.ResumeTiming();
        ScanDisk(*run.ctx, "A:*.*");
    }
}
BENCHMARK(BM_ScanDiskWarm)->Unit(benchmark::kMicrosecond);

double ChildCpuSeconds();

// The cold scan of the same disk raw and as archives, side by side, in wall time: an archive
// is decoded by libdsk in a child process, whose time only the wall clock sees (its CPU is
// given as child_cpu_us).
void BM_ScanImageCold(benchmark::State& state, const test::ArchiveFormat* format) {
    const std::string image =
        format == nullptr ? bench::BenchImage().Path() : bench::BenchArchive(*format);
    test::ScratchDir start;
    Run run(NewDisk(start.Path(), image));
    const double before = ChildCpuSeconds();
    for (auto _ : state) {
        state.PauseTiming();
        run.Use(NewDisk(start.Path(), image));
        state.ResumeTiming();
        ScanDisk(*run.ctx, "A:*.*");
    }
    state.counters["child_cpu_us"] =
        benchmark::Counter((ChildCpuSeconds() - before) * 1e6 / state.iterations());
    if (run.ctx->catalogue.FileCount != bench::BenchFiles ||
        run.ctx->catalogue.DirCount != bench::BenchDirectories)
        state.SkipWithError("wrong tree");
}
BENCHMARK_CAPTURE(BM_ScanImageCold, raw, nullptr)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ScanImageCold, imd, &test::ImageDisk)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ScanImageCold, tele, &test::TeleDisk)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// libdsk's share of it: the same archives decoded in this process, with no child, no scan.
void BM_DecodeArchiveInProcess(benchmark::State& state, const test::ArchiveFormat* format) {
    const int fd = ::open(bench::BenchArchive(*format).c_str(), O_RDONLY | O_CLOEXEC);
    for (auto _ : state) {
        const auto image = SectorImageFile::Make();
        SectorImageWriter writer(*image);
        if (!DecodeArchive(fd, ContentFormats(), writer)) state.SkipWithError("no decode");
    }
    ::close(fd);
}
BENCHMARK_CAPTURE(BM_DecodeArchiveInProcess, imd, &test::ImageDisk)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DecodeArchiveInProcess, tele, &test::TeleDisk)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

double ChildCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_MdirRecursive(benchmark::State& state) {
    const std::string image = bench::BenchImage().Path();
    const double before = ChildCpuSeconds();
    for (auto _ : state) {
        if (test::RunProgram({"mdir", "-/", "-a", "-i", image, "::"}) != 0)
            state.SkipWithError("mdir failed");
    }
    state.counters["child_cpu_us"] =
        benchmark::Counter((ChildCpuSeconds() - before) * 1e6 / state.iterations());
}
BENCHMARK(BM_MdirRecursive)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace tabry
