// Fills a catalogue with made-up disks through its store, as tabry-catalogue add would store
// them, for scripts/bench-catalogue: a catalogue of thousands of disks without imaging them.
// Usage: tabry_catalogue_fill DATABASE DISKS [FILES]   (FILES entries a disk, 100)
//
// Each disk holds FILES entries in a root and three folders: names drawn from a stock of words
// and numbers as a collection's are (the 8.3 name, a fifth of them with a long name too), the
// contents of most their own and of some shared with other disks. One disk in a tenth of them
// holds QZXMAP.QZD as well, a name nothing else resembles: a find of it has ten hits whatever
// the number of disks.
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "collection/store.h"

namespace tabry::collection {
namespace {

constexpr std::array<const char*, 32> Words = {
    "game",  "alpha", "beta",  "setup", "install", "readme", "data",  "level",
    "sound", "music", "chart", "print", "label",   "disk",   "tools", "util",
    "space", "hero",  "king",  "star",  "word",    "calc",   "draw",  "font",
    "test",  "demo",  "help",  "intro", "config",  "driver", "track", "menu"};
constexpr std::array<const char*, 16> Extensions = {"dat", "exe", "com", "bat", "txt", "doc",
                                                    "bas", "pas", "c",   "h",   "bin", "ovl",
                                                    "cfg", "hlp", "pcx", "voc"};
constexpr std::uint64_t SharedContents = 1000;

std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

Digests DigestsOf(std::uint64_t content) {
    Digests d;
    d.crc32 = static_cast<std::uint32_t>(Mix(content));
    for (std::size_t i = 0; i < d.md5.size(); ++i)
        d.md5[i] = static_cast<std::uint8_t>(Mix(content * 41 + i));
    for (std::size_t i = 0; i < d.sha1.size(); ++i)
        d.sha1[i] = static_cast<std::uint8_t>(Mix(content * 43 + i + 100));
    return d;
}

std::string Upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

FileRecord MadeUpFile(std::uint64_t disk, std::uint64_t seq) {
    const std::uint64_t r = Mix(disk * 1000003 + seq);
    FileRecord f;
    f.directory = seq % 4 == 0 ? "\\" : "\\DIR" + std::to_string(seq % 4);
    std::string stem = std::string(Words[r % Words.size()]).substr(0, 3 + (r >> 8) % 3);
    stem += (r >> 16) % 5 < 3 ? std::to_string((r >> 20) % 1000) : Words[(r >> 20) % Words.size()];
    stem = stem.substr(0, 8);
    f.name = Upper(stem) + "." + Upper(Extensions[(r >> 32) % Extensions.size()]);
    if ((r >> 40) % 5 == 0)
        f.longName =
            stem + " " + Words[(r >> 44) % Words.size()] + " part " + std::to_string(seq) + ".txt";
    f.date = static_cast<std::uint16_t>(0x1821 + (r >> 28) % 2000);
    f.attributes = 0x20;
    f.firstCluster = static_cast<std::uint32_t>(2 + seq * 7);
    // A shared content has its size wherever it lies: the same checksums and size.
    const bool shared = (r >> 50) % 5 == 0;
    const std::uint64_t content = shared ? (r >> 52) % SharedContents : 0;
    f.size = static_cast<std::uint32_t>(1000 + (shared ? Mix(content) : r >> 24) % 60000);
    f.digests = DigestsOf(shared ? content : SharedContents + disk * 100000 + seq);
    return f;
}

DiskRecord MadeUpDisk(std::uint64_t disk, std::uint64_t disks, std::uint64_t files) {
    DiskRecord d;
    d.source = "/bench/box/disk" + std::to_string(disk) + ".img";
    d.format = "raw";
    d.geometry = "1440 KB, 80 x 2 x 18, 512-byte sectors";
    d.sourceBytes = d.imageBytes = 1474560;
    d.sourceDigests = d.imageDigests = DigestsOf(~disk);
    d.volumeLabel = "DISK" + std::to_string(disk);
    d.serial = static_cast<std::uint32_t>(Mix(disk));
    d.oemName = "MSDOS5.0";
    for (std::uint64_t dir = 1; dir < 4; ++dir) {
        FileRecord folder;
        folder.directory = "\\";
        folder.name = "DIR" + std::to_string(dir);
        folder.attributes = 0x10;
        folder.readable = false;
        d.files.push_back(folder);
    }
    for (std::uint64_t seq = d.files.size(); seq < files; ++seq)
        d.files.push_back(MadeUpFile(disk, seq));
    if (disk % (disks / 10 == 0 ? 1 : disks / 10) == 0) {
        FileRecord rare = MadeUpFile(disk, files);
        rare.name = "QZXMAP.QZD";
        rare.longName.clear();
        d.files.back() = rare;
    }
    d.fileCount = static_cast<int>(d.files.size()) - 3;
    d.directoryCount = 3;
    d.totalBytes = 1457664;
    return d;
}

}  // namespace
}  // namespace tabry::collection

int main(int argc, char** argv) {
    using namespace tabry::collection;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DATABASE DISKS [FILES]\n", argv[0]);
        return 2;
    }
    try {
        const std::uint64_t disks = std::stoull(argv[2]);
        const std::uint64_t files = argc > 3 ? std::stoull(argv[3]) : 100;
        auto store = OpenStore(argv[1]);
        for (std::uint64_t disk = 0; disk < disks; ++disk)
            store->Add(MadeUpDisk(disk, disks, files), "2027-01-01T00:00:00Z");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
