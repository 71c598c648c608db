#include "bench_image.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tabry::bench {

namespace {

constexpr int ImageKilobytes = 1200;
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

}  // namespace

test::FatImage& BenchImage() {
    static const auto image = [] {
        auto made = std::make_unique<test::FatImage>(ImageKilobytes);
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

const std::string& BenchArchive(const test::ArchiveFormat& format) {
    static std::map<std::string, std::string> made;
    auto [it, fresh] = made.try_emplace(format.type);
    if (fresh) {
        it->second = BenchImage().Path() + "." + format.type;
        test::ConvertImage(BenchImage().Path(), format, it->second);
    }
    return it->second;
}

}  // namespace tabry::bench
