// The disk scan in process at five sizes of disk, from 100 to 16,000 files (the 750-file one a
// 1.2 MB floppy image holding them in 40 directories), beside its floor, a minimal walk that
// makes the same reads and only counts entries, and beside mdir of mtools listing the same
// image recursively (their ratios are part of the summary); the 750-file disk's scan raw and as
// ImageDisk and TeleDisk archives, and libdsk's decode alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "app/screen_steps.h"
#include "bench_image.h"
#include "catalogue/scan_disk.h"
#include "disk/libdsk_decoder.h"
#include "disk/source_disk.h"
#include "foundation/context.h"
#include "minimal_walk.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

// One program's disk services and context, as a run of the program keeps them from one scan
// to the next: drive A takes a disk that was never read before each cold scan, so the scan
// reads it whole, while the catalogue keeps the room its lines had.
struct Run {
    Run() {
        ctx.state.menu.labelSize = LabelSize::In35x15;
        ctx.state.menu.labelWidth = 57;
    }
    test::TestPlatform tp;
    SourceDisk disk;
    Platform platform{tp.display, tp.keyboard, tp.clock, tp.speaker, disk, tp.printer, tp.system};
    Context ctx{platform};
};

// A scan of the disk in drive A after it has been put in anew; only the scan is timed.
void ScanAnew(benchmark::State& state, Run& run, const std::string& image) {
    state.PauseTiming();
    run.disk.Use(image);
    state.ResumeTiming();
    (void)RunScan(run.ctx, "A:*.*");
}

// How many read system calls (read, pread, ...) this process has made so far.
double ReadCalls() {
    std::FILE* io = std::fopen("/proc/self/io", "r");
    if (io == nullptr) return 0;
    unsigned long long calls = 0;
    char line[128];
    while (std::fgets(line, sizeof line, io) != nullptr) {
        if (std::sscanf(line, "syscr: %llu", &calls) == 1) break;
    }
    std::fclose(io);
    return static_cast<double>(calls);
}

// The reads one call of `work` makes, counted outside the timed runs: less those of a look
// at the count itself.
template <typename Work>
double ReadsOf(Work work) {
    const double first = ReadCalls();
    const double before = ReadCalls();
    work();
    return ReadCalls() - before - (before - first);
}

// A benchmark over each size of disk, 100 to 16,000 files.
void EachTreeSize(benchmark::internal::Benchmark* b) {
    for (const int files : bench::TreeSizes) b->Arg(files);
}

void CheckTree(benchmark::State& state, int files, int directories) {
    const int size = static_cast<int>(state.range(0));
    if (files != size || directories != bench::TreeDirectories(size))
        state.SkipWithError("wrong tree");
}

// Every iteration meets the image unread: new disk services open it, read its boot sector,
// FAT and directories.
void BmScanDiskCold(benchmark::State& state) {
    const std::string image = bench::TreeImage(static_cast<int>(state.range(0)));
    Run run;
    run.disk.Use(image);
    state.counters["reads"] = ReadsOf([&] { (void)RunScan(run.ctx, "A:*.*"); });
    for (auto _ : state) ScanAnew(state, run, image);
    CheckTree(state, run.ctx.catalogue.fileCount, run.ctx.catalogue.dirCount);
}
BENCHMARK(BmScanDiskCold)->ArgName("files")->Apply(EachTreeSize)->Unit(benchmark::kMicrosecond);

// The scan's floor on the same disks.
void BmMinimalWalk(benchmark::State& state) {
    const std::string image = bench::TreeImage(static_cast<int>(state.range(0)));
    bench::WalkCounts counts;
    state.counters["reads"] = ReadsOf([&] { counts = bench::MinimalWalk(image); });
    for (auto _ : state) benchmark::DoNotOptimize(counts = bench::MinimalWalk(image));
    CheckTree(state, counts.files, counts.directories);
}
BENCHMARK(BmMinimalWalk)->ArgName("files")->Apply(EachTreeSize)->Unit(benchmark::kMicrosecond);

// The same disk scanned again: the unchanged image keeps what was read of it.
void BmScanDiskWarm(benchmark::State& state) {
    Run run;
    run.disk.Use(bench::BenchImage().Path());
    (void)RunScan(run.ctx, "A:*.*");
    for (auto _ : state) (void)RunScan(run.ctx, "A:*.*");
}
BENCHMARK(BmScanDiskWarm)->Unit(benchmark::kMicrosecond);

double ChildCpuSeconds();

// The cold scan of the same disk raw and as archives, side by side, in wall time: an archive
// is decoded by libdsk in a child process, whose time only the wall clock sees (its CPU is
// given as child_cpu_us).
void BmScanImageCold(benchmark::State& state, const test::ArchiveType* format) {
    const std::string image =
        format == nullptr ? bench::BenchImage().Path() : bench::BenchArchive(*format);
    Run run;
    const double before = ChildCpuSeconds();
    for (auto _ : state) ScanAnew(state, run, image);
    state.counters["child_cpu_us"] =
        benchmark::Counter((ChildCpuSeconds() - before) * 1e6 / state.iterations());
    if (run.ctx.catalogue.fileCount != bench::BenchFiles ||
        run.ctx.catalogue.dirCount != bench::BenchDirectories)
        state.SkipWithError("wrong tree");
}
BENCHMARK_CAPTURE(BmScanImageCold, raw, nullptr)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BmScanImageCold, imd, &test::ImageDisk)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BmScanImageCold, tele, &test::TeleDisk)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// libdsk's share of it: the same archives decoded in this process, with no child, no scan.
void BmDecodeArchiveInProcess(benchmark::State& state, const test::ArchiveType* format) {
    const int fd = ::open(bench::BenchArchive(*format).c_str(), O_RDONLY | O_CLOEXEC);
    for (auto _ : state) {
        const auto image = SectorImageFile::Make();
        SectorImageWriter writer(*image);
        if (!DecodeArchive(fd, ContentFormats(), writer)) state.SkipWithError("no decode");
    }
    ::close(fd);
}
BENCHMARK_CAPTURE(BmDecodeArchiveInProcess, imd, &test::ImageDisk)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BmDecodeArchiveInProcess, tele, &test::TeleDisk)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

double ChildCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BmMdirRecursive(benchmark::State& state) {
    const std::string image = bench::TreeImage(static_cast<int>(state.range(0)));
    const double before = ChildCpuSeconds();
    for (auto _ : state) {
        if (test::RunProgram({"mdir", "-/", "-a", "-i", image, "::"}) != 0)
            state.SkipWithError("mdir failed");
    }
    state.counters["child_cpu_us"] =
        benchmark::Counter((ChildCpuSeconds() - before) * 1e6 / state.iterations());
}
BENCHMARK(BmMdirRecursive)
    ->ArgName("files")
    ->Apply(EachTreeSize)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
}  // namespace tabry
