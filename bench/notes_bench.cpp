// THIS525.TXT of 50 MB read through the real disk services, from a FAT image and from a
// directory drive: one line without delimiters, only LF bytes, random bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "catalogue/catalogue_rig.h"
#include "catalogue/text_files.h"

namespace tabry {
namespace {

// 50 << 20 is 52,428,800 bytes, a multiple of 8, so the random filling below leaves no line feeds
// over at the end.
constexpr std::size_t FiftyMegabytes = 50u << 20;
constexpr int ImageKilobytes = 64 * 1024;

enum Kind { OneLine, OnlyLineFeeds, RandomBytes };

// The text starts as all line feeds, which is already the OnlyLineFeeds content; the other kinds
// overwrite it.
std::string Content(Kind kind) {
    std::string text(FiftyMegabytes, '\n');
    if (kind == OneLine) {
        // i % 23 gives the letters 'A' to 'W' over and over, so no comma, blank or line break ever
        // splits the line.
        for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('A' + i % 23);
    } else if (kind == RandomBytes) {
        // The fixed seed gives the same bytes in each run, which keeps timings comparable.
        std::mt19937_64 random(525);
        for (std::size_t i = 0; i + 8 <= text.size(); i += 8) {
            const std::uint64_t word = random();
            std::memcpy(&text[i], &word, 8);
        }
    }
    return text;
}

// The drives are made once, when a benchmark first needs them.
struct NotesDrives {
    // Both drives get the same text, so the FAT and directory runs of a kind differ only in how
    // the file is reached.
    explicit NotesDrives(Kind kind) {
        const std::string text = Content(kind);
        image.File("THIS525.TXT", text);
        dir.Write("THIS525.TXT", text);
    }
    test::FatImage image{ImageKilobytes};
    test::ScratchDir dir;
};

// The first call for a kind builds both its drives, whichever is asked for; later calls reuse
// them. The map is static and owns them by pointer, so the returned path stays valid until the
// program ends.
const std::string& DrivePath(Kind kind, bool fat) {
    static std::map<Kind, std::unique_ptr<NotesDrives>> made;
    auto& drives = made[kind];
    if (!drives) drives = std::make_unique<NotesDrives>(kind);
    return fat ? drives->image.Path() : drives->dir.Path();
}

void BmReadNotesFile50Mb(benchmark::State& state, Kind kind, bool fat) {
    // The drive is built and opened before the loop, so writing 50 MB of content is not part of
    // the measured time.
    test::CatalogueRig rig(DrivePath(kind, fat), 2);
    rig.ctx.platform.disk.SelectDefaultDrive('A');
    for (auto _ : state) {
        ReadNotesFile(rig.ctx.platform.disk, rig.ctx.catalogue.noteLines,
                      rig.ctx.state.menu.labelWidth);
        benchmark::DoNotOptimize(rig.ctx.catalogue.noteLines);
    }
}
BENCHMARK_CAPTURE(BmReadNotesFile50Mb, one_line_fat, OneLine, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BmReadNotesFile50Mb, only_lf_fat, OnlyLineFeeds, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BmReadNotesFile50Mb, random_fat, RandomBytes, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BmReadNotesFile50Mb, one_line_dir, OneLine, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BmReadNotesFile50Mb, only_lf_dir, OnlyLineFeeds, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BmReadNotesFile50Mb, random_dir, RandomBytes, false)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tabry
