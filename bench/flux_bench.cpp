// A 1.44 MB disk's flux (MAME's MFI from floptool, and the same flux as a SuperCard Pro image
// of three revolutions, some 90 MB) read to a listing by tabry --list, beside floptool
// turning the same MFI into a sector image; and the whole disk decoded in process, every
// sector, from each container.
#include <benchmark/benchmark.h>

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

void BmFloptoolMfiToRaw(benchmark::State& state) {
    const std::string out = Disk().scratch.Path() + "/out.img";
    for (auto _ : state) {
        if (test::RunProgram({"floptool", "flopconvert", "mfi", "pc", Disk().mfi, out}) != 0)
            state.SkipWithError("floptool failed");
    }
}
BENCHMARK(BmFloptoolMfiToRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BmTabryListFlux(benchmark::State& state, bool scp) {
    const std::string& path = scp ? Disk().scp : Disk().mfi;
    for (auto _ : state) {
        if (test::RunProgram({TABRY_BINARY, "--list", path}) != 0)
            state.SkipWithError("tabry --list failed");
    }
}
BENCHMARK_CAPTURE(BmTabryListFlux, mfi, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BmTabryListFlux, scp3, true)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every sector decoded, in process.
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
BENCHMARK_CAPTURE(BmDecodeWholeFlux, mfi, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BmDecodeWholeFlux, scp3, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tabry
