// A 1.44 MB disk's flux (MAME's MFI from floptool, and the same flux as a SuperCard Pro image
// of three revolutions, some 74 MB) read to a listing by tabry --list, beside floptool
// turning the same MFI into a sector image; and the whole disk decoded in process, every
// sector, from each container.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "flux/flux_format.h"
#include "support/fat_fixture.h"
#include "support/flux_fixture.h"

namespace tabry {
namespace {

// The disk, filled to the end with files in a few folders, and its flux images.
struct FluxBenchDisk {
    FluxBenchDisk() : image(1440) {
        for (int d = 0; d < 4; ++d) {
            const std::string dir = "DIR" + std::to_string(d);
            image.Dir(dir);
            std::vector<std::pair<std::string, std::string>> files;
            for (int f = 0; f < 20; ++f)
                files.emplace_back("FILE" + std::to_string(f) + ".DAT",
                                   std::string(16000, 'a' + f));
            image.Files(dir, files);
        }
        mfi = scratch.Path() + "/disk.mfi";
        scp = scratch.Path() + "/disk.scp";
        test::Floptool("pc", "mfi", image.Path(), mfi);
        test::WriteScp(test::FluxDump::FromMfi(mfi).Repeat(3), scp);
    }
    test::FatImage image;
    test::ScratchDir scratch;
    std::string mfi;
    std::string scp;
};

const FluxBenchDisk& Disk() {
    static const FluxBenchDisk disk;
    return disk;
}

// The processor time of the children waited for so far, user and system, in seconds.
double ChildrenCpu() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs `argv` once an iteration, and tells the processor time each run took (all its threads).
void RunEachIteration(benchmark::State& state, const std::vector<std::string>& argv) {
    const double before = ChildrenCpu();
    for (auto _ : state) {
        if (test::RunProgram(argv) != 0) state.SkipWithError((argv[0] + " failed").c_str());
    }
    state.counters["cpu_ms"] = benchmark::Counter((ChildrenCpu() - before) * 1e3 /
                                                  static_cast<double>(state.iterations()));
}

void BmFloptoolMfiToRaw(benchmark::State& state) {
    const std::string out = Disk().scratch.Path() + "/out.img";
    RunEachIteration(state, {"floptool", "flopconvert", "mfi", "pc", Disk().mfi, out});
}
BENCHMARK(BmFloptoolMfiToRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BmTabryListFlux(benchmark::State& state, bool scp) {
    RunEachIteration(state, {TABRY_BINARY, "--list", scp ? Disk().scp : Disk().mfi});
}
BENCHMARK_CAPTURE(BmTabryListFlux, mfi, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BmTabryListFlux, scp3, true)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every sector decoded, in process; the processor time of all its threads.
void BmDecodeWholeFlux(benchmark::State& state, bool scp) {
    const std::string& path = scp ? Disk().scp : Disk().mfi;
    const std::string head = test::ReadWholeFile(path).substr(0, 512);
    const FluxFormat* format =
        DetectFlux(path, {reinterpret_cast<const std::uint8_t*>(head.data()), head.size()});
    std::vector<std::uint8_t> disk(1474560);
    for (auto _ : state) {
        auto source = DecodeFlux(*format, path);
        if (!source || !source->ReadAt(0, disk)) state.SkipWithError("decode failed");
    }
}
BENCHMARK_CAPTURE(BmDecodeWholeFlux, mfi, false)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(BmDecodeWholeFlux, scp3, true)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
}  // namespace tabry
