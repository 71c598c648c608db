/*
 * Writes FAT images from a tree of names and works out the figures a label should show for them.
 * The FatDisk constructor formats, labels and fills the image first and only then measures it, so
 * the free bytes account for the files written. Facts later combines those stored figures with
 * names walked from the tree kept in memory, not read back from the image. Space on a host
 * directory takes another path, through statvfs and a DOS-sized cluster calculation.
 */
#include "e2e/disk_model.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>

namespace tabry::e2e {

namespace {

constexpr std::uint64_t DosSectorBytes = 512;
constexpr std::uint64_t DosMostSectorsPerCluster = 64;
constexpr std::uint64_t DosMostClusters = 65535;
constexpr std::uint64_t DirectoryEntryBytes = 32;

bool Listed(const DiskFile& file) {
    return file.attributes.find_first_of("hs") == std::string::npos;
}

// Collects a directory's listed files before it goes down into the subdirectories, depth first.
// The root is not counted in `dirs`, and both results are added to, so the caller must start them
// empty and at 0.
void Walk(const DiskTree& tree, std::vector<std::string>& names, int& dirs) {
    for (const DiskFile& file : tree.files) {
        if (Listed(file)) names.push_back(file.name);
    }
    dirs += static_cast<int>(tree.dirs.size());
    for (const DiskTree& dir : tree.dirs) Walk(dir, names, dirs);
}

// What a tool printed, read from the file it wrote.
std::string ToolOutput(const std::vector<std::string>& argv) {
    test::ScratchDir scratch;
    const std::string out = scratch.Path() + "/out.txt";
    if (test::RunProgram(argv, out) != 0) throw std::runtime_error("tool failed: " + argv[0]);
    return test::ReadWholeFile(out);
}

// The "name: value" lines of minfo's boot-sector report, values as numbers.
std::map<std::string, std::uint64_t> BootSectorFields(const std::string& report) {
    std::map<std::string, std::uint64_t> fields;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        unsigned long long value = 0;
        if (std::sscanf(line.c_str() + colon + 1, " %llu", &value) == 1)
            fields[line.substr(0, colon)] = value;
    }
    return fields;
}

// Data clusters times cluster size, from the geometry mkfs.fat wrote.
std::uint64_t TotalDataBytes(const std::string& image) {
    auto f = BootSectorFields(ToolOutput({"minfo", "-i", image, "::"}));
    const std::uint64_t sectorBytes = f["sector size"];
    // The boot sector's small count is 0 when the volume has too many sectors for it, and the big
    // count then holds the number.
    const std::uint64_t sectors = f["small size"] != 0 ? f["small size"] : f["big size"];
    // Rounded up to whole sectors: 112 slots of 32 bytes are 3,584 bytes, 7 sectors of 512.
    const std::uint64_t rootSectors =
        (f["max available root directory slots"] * DirectoryEntryBytes + sectorBytes - 1) /
        sectorBytes;
    const std::uint64_t dataSectors =
        sectors - f["reserved (boot) sectors"] - f["fats"] * f["sectors per fat"] - rootSectors;
    const std::uint64_t clusterSectors = f["cluster size"];
    // The first division drops sectors at the end that do not fill a cluster: 1,427 data sectors
    // at 2 per cluster make 713 clusters, or 730,112 bytes.
    return dataSectors / clusterSectors * clusterSectors * sectorBytes;
}

// The "N bytes free" that closes mdir's listing (digits grouped by spaces).
std::uint64_t FreeBytes(const std::string& image) {
    const std::string listing = ToolOutput({"mdir", "-i", image, "::/"});
    const std::size_t at = listing.rfind("bytes free");
    if (at == std::string::npos) throw std::runtime_error("mdir reports no free space");
    // When the text has no earlier newline, rfind gives npos and adding 1 wraps it to 0, the start
    // of the text.
    const std::size_t lineStart = listing.rfind('\n', at) + 1;
    std::uint64_t n = 0;
    for (std::size_t i = lineStart; i < at; ++i) {
        if (listing[i] >= '0' && listing[i] <= '9') n = n * 10 + (listing[i] - '0');
    }
    return n;
}

}  // namespace

std::vector<DiskFile> NumberedFiles(const std::string& prefix, int count, const std::string& ext) {
    std::vector<DiskFile> files;
    for (int n = 1; n <= count; ++n) {
        std::string number = std::to_string(n);
        // Pads to three digits, 7 becoming 007. The min keeps the subtraction from wrapping below
        // zero for numbers of four digits or more, which stay as they are.
        number.insert(0, 3 - std::min<std::size_t>(3, number.size()), '0');
        files.emplace_back(prefix + number + "." + ext);
    }
    return files;
}

FatDisk::FatDisk(int kilobytes, const std::string& label, const DiskTree& root)
    : image_(std::make_unique<test::FatImage>(kilobytes)), label_(label), root_(root) {
    if (!label.empty()) image_->Label(label);
    Write(root, "");
    const DiskSpace space = FatSpaceOf(Image());
    totalBytes_ = space.totalBytes;
    freeBytes_ = space.freeBytes;
}

void FatDisk::Write(const DiskTree& tree, const std::string& path) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const DiskFile& file : tree.files) files.emplace_back(file.name, file.content);
    if (!files.empty()) image_->Files(path, files);
    // Attributes can be set only once the files exist in the image, so this is a second pass over
    // the same list.
    for (const DiskFile& file : tree.files) {
        if (!file.attributes.empty())
            image_->Attrib(path.empty() ? file.name : path + "/" + file.name, file.attributes);
    }
    for (const DiskTree& dir : tree.dirs) {
        const std::string below = path.empty() ? dir.name : path + "/" + dir.name;
        // The directory must exist before the recursive call puts files into it.
        image_->Dir(below);
        Write(dir, below);
    }
}

std::string FatDisk::Archive(const test::ArchiveType& format) const {
    const std::string out = Image() + "-" + format.type + ".bin";
    test::ConvertImage(Image(), format, out);
    return out;
}

DiskFacts FatDisk::Facts(bool sorted) const {
    DiskFacts facts;
    Walk(root_, facts.names, facts.dirs);
    if (sorted) facts.names = SortedNames(facts.names);
    facts.totalBytes = totalBytes_;
    facts.freeBytes = freeBytes_;
    return facts;
}

DiskSpace FatSpaceOf(const std::string& image) {
    return DiskSpace{TotalDataBytes(image), FreeBytes(image)};
}

DiskSpace DosSpaceOf(const std::string& path) {
    struct statvfs fs {};
    if (::statvfs(path.c_str(), &fs) != 0) throw std::runtime_error("statvfs failed: " + path);
    const std::uint64_t total = std::uint64_t{fs.f_blocks} * fs.f_frsize;
    // f_bavail leaves out the blocks reserved for privileged users, which f_bfree would include.
    const std::uint64_t available = std::uint64_t{fs.f_bavail} * fs.f_frsize;
    std::uint64_t clusterSectors = 1;
    // Doubles the cluster until the count fits: 100,000,000 bytes need 195,312 clusters of one
    // sector, 97,656 of two and 48,828 of four, so four it is. At 64 sectors the loop ends
    // whatever the count, and the min below caps the total at 2,147,450,880 bytes.
    while (clusterSectors < DosMostSectorsPerCluster &&
           total / (clusterSectors * DosSectorBytes) > DosMostClusters)
        clusterSectors *= 2;
    const std::uint64_t clusterBytes = clusterSectors * DosSectorBytes;
    const std::uint64_t clusters = std::min(total / clusterBytes, DosMostClusters);
    return DiskSpace{clusters * clusterBytes,
                     std::min(available / clusterBytes, clusters) * clusterBytes};
}

std::vector<std::string> SortedNames(std::vector<std::string> names) {
    // std::string compares its characters as unsigned bytes, a prefix first.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tabry::e2e
