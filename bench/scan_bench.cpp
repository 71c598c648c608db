// The disk scan of a 1.2 MB floppy image holding 750 files in 40 directories, in process, and
// mdir of mtools listing the same image recursively; the ratio of the two is printed at the end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <memory>

#include "app/context.h"
#include "catalogue/scan_disk.h"
#include "platform/dos_disk.h"
#include "support/fat_fixture.h"
#include "support/test_platform.h"

namespace tabry {
namespace {

constexpr int RootFiles = 30;
constexpr int TopDirectories = 10;
constexpr int SubdirectoriesEach = 3;
constexpr int FilesPerDirectory = 18;  // 40 directories x 18 + 30 = 750 files

using FileBatch = std::vector<std::pair<std::string, std::string>>;

FileBatch Batch(const std::string& prefix, int count) {
    FileBatch files;
    for (int i = 1; i <= count; ++i) {
        files.emplace_back(prefix + std::to_string(i) + ".TXT",
                           "file " + prefix + std::to_string(i) + "\r\n");
    }
    return files;
}

test::FatImage& BenchImage() {
    static const auto image = [] {
        auto made = std::make_unique<test::FatImage>(1200);
        test::FatImage& img = *made;
        img.Label("BENCH");
        FileBatch root = Batch("R", RootFiles - 1);
        root.emplace_back("THIS525.TXT", "Benchmark disk\r\nnotes, two\r\n");
        img.Files("", root);
        for (int d = 1; d <= TopDirectories; ++d) {
            const std::string top = "DIR" + std::to_string(d);
            img.Dir(top).Files(top, Batch("T" + std::to_string(d) + "_", FilesPerDirectory));
            for (int s = 1; s <= SubdirectoriesEach; ++s) {
                const std::string sub = top + "/SUB" + std::to_string(s);
                img.Dir(sub).Files(sub, Batch("S" + std::to_string(d) + std::to_string(s) + "_",
                                              FilesPerDirectory));
            }
        }
        return made;
    }();
    return *image;
}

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
        ctx->state.LabelSize = 2;
        ctx->state.LabelWidth = 57;
    }
};

std::unique_ptr<DosDisk> NewDisk(const std::string& start) {
    return std::make_unique<DosDisk>(
        std::vector<DosDisk::DriveSpec>{{'A', BenchImage().Path()}, {'C', start}}, 'C');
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
    if (run.ctx->catalogue.FileCount != 750 || run.ctx->catalogue.DirCount != 40)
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

double ChildCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_MdirRecursive(benchmark::State& state) {
    const std::string image = BenchImage().Path();
    const double before = ChildCpuSeconds();
    for (auto _ : state) {
        if (test::RunProgram({"mdir", "-/", "-a", "-i", image, "::"}) != 0)
            state.SkipWithError("mdir failed");
    }
    state.counters["child_cpu_us"] =
        benchmark::Counter((ChildCpuSeconds() - before) * 1e6 / state.iterations());
}
BENCHMARK(BM_MdirRecursive)->Unit(benchmark::kMicrosecond)->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            // With repetitions, the median stands for the benchmark.
            std::string name = r.benchmark_name();
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name != "median") continue;
                name = r.run_name.str();
            }
            times[name] = {r.GetAdjustedCPUTime(), r.GetAdjustedRealTime()};
            if (r.counters.count("child_cpu_us") &&
                (r.run_type != Run::RT_Aggregate || r.aggregate_name == "median"))
                mdirChildCpu = r.counters.at("child_cpu_us");
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::pair<double, double>> times;  // cpu, real
    double mdirChildCpu = 0;
};

}  // namespace
}  // namespace tabry

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    tabry::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.times;
    const auto cold = t.find("BM_ScanDiskCold");
    const auto mdir = t.find("BM_MdirRecursive/real_time");
    if (cold != t.end() && mdir != t.end() && cold->second.first > 0) {
        std::printf("\nscan (cold) CPU %.1f us; mdir -/ -a wall %.1f us, its own CPU %.1f us\n",
                    cold->second.first, mdir->second.second, reporter.mdirChildCpu);
        std::printf("mdir wall / scan CPU = %.1fx; mdir CPU / scan CPU = %.1fx\n",
                    mdir->second.second / cold->second.first,
                    reporter.mdirChildCpu / cold->second.first);
    }
    benchmark::Shutdown();
    return 0;
}
