/*
 * Builds FAT images of a chosen file count on first request and hands out references that stay
 * valid while the process runs. MakeTree() does the building; BenchImage(), TreeImage() and
 * BenchArchive() keep the results in function-local statics, so a repeated request costs only a
 * lookup. The archives are converted from the 750-file image, which BenchImage() and
 * TreeImage(750) share.
 */
#include "bench_image.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tabry::bench {

namespace {

constexpr int FloppyKilobytes = 1200;
constexpr int FloppyFiles = 750;
constexpr int LargeKilobytes = 64 * 1024;
constexpr int RootFiles = 30;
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

std::unique_ptr<test::FatImage> MakeTree(int files) {
    auto made = files <= FloppyFiles ? std::make_unique<test::FatImage>(FloppyKilobytes)
                                     : std::make_unique<test::FatImage>(
                                           LargeKilobytes, std::vector<std::string>{"-F", "16"});
    test::FatImage& img = *made;
    img.Label("BENCH");
    // The notes file added below takes one of the root's places, so the batch is one short: 100
    // files give R1 to R29 and THIS525.TXT.
    FileBatch root = Batch("R", std::min(files, RootFiles) - 1);
    root.emplace_back("THIS525.TXT", "Benchmark disk\r\nnotes, two\r\n");
    img.Files("", root);
    int left = files - std::min(files, RootFiles);
    // One directory of the rest: the next FilesPerDirectory files or fewer.
    auto fill = [&](const std::string& dir, const std::string& prefix) {
        const int count = std::min(left, FilesPerDirectory);
        img.Dir(dir).Files(dir, Batch(prefix, count));
        left -= count;
    };
    // `left` falls inside fill(); a while loop says so to the compiler.
    int d = 0;
    // With 100 files, 70 are left after the root: DIR1, SUB1 and SUB2 take 18 each and SUB3 the
    // last 16.
    while (left > 0) {
        ++d;
        const std::string top = "DIR" + std::to_string(d);
        fill(top, "T" + std::to_string(d) + "_");
        for (int s = 1; s <= SubdirectoriesEach && left > 0; ++s) {
            // The stems stay within the eight characters of 8.3: at 16,000 files the longest, such
            // as S2222_18, have exactly eight.
            fill(top + "/SUB" + std::to_string(s),
                 "S" + std::to_string(d) + std::to_string(s) + "_");
        }
    }
    return made;
}

}  // namespace

test::FatImage& BenchImage() {
    static const auto image = MakeTree(FloppyFiles);
    return *image;
}

const std::string& TreeImage(int files) {
    if (files == FloppyFiles) return BenchImage().Path();
    static std::map<int, std::unique_ptr<test::FatImage>> made;
    // Map entries do not move when others are added, so a path returned earlier stays valid.
    auto& image = made[files];
    if (!image) image = MakeTree(files);
    return image->Path();
}

int TreeDirectories(int files) {
    // Rounds up: 100 files leave 70 beyond the root, and (70 + 17) / 18 is 4 directories; 30 files
    // or fewer give none.
    return (std::max(files - RootFiles, 0) + FilesPerDirectory - 1) / FilesPerDirectory;
}

const std::string& BenchArchive(const test::ArchiveType& format) {
    static std::map<std::string, std::string> made;
    auto [it, fresh] = made.try_emplace(format.type);
    if (fresh) {
        it->second = BenchImage().Path() + "." + format.type;
        test::ConvertImage(BenchImage().Path(), format, it->second);
    }
    return it->second;
}

}  // namespace tabry::bench
