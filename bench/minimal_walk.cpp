#include "minimal_walk.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "disk/fat_boot_sector.h"

namespace tabry::bench {

namespace {

constexpr std::size_t EntryBytes = 32;
constexpr std::size_t RootPiece = 4096;
constexpr std::uint8_t NotPlain = 0x1E;  // hidden, system, volume label, directory
constexpr std::uint8_t DirectoryOnly = 0x10;
constexpr int DeepestLevel = 8;  // the levels below the root that the scan reads
constexpr char NotesKey[] = "THIS525 TXT";

class Walk {
  public:
    Walk(int fd, const FatGeometry& g) : fd_(fd), g_(g), block_(g.clusterBytes) {}

    bool LoadFat() {
        const std::uint64_t entries = std::uint64_t{g_.clusterCount} + 2;
        const std::uint64_t needed = g_.fatBits == 12 ? (entries * 3 + 1) / 2 : entries * 2;
        fat_.resize(
            std::min<std::uint64_t>(needed, std::uint64_t{g_.sectorsPerFat} * g_.bytesPerSector));
        return Read(g_.fatOffset, fat_.data(), fat_.size());
    }

    void Root() {
        std::vector<std::uint8_t> piece(RootPiece);
        std::vector<std::uint16_t> subdirectories;
        for (std::uint32_t at = 0; at < g_.rootBytes; at += RootPiece) {
            const std::size_t size = std::min<std::size_t>(RootPiece, g_.rootBytes - at);
            if (!Read(g_.rootOffset + at, piece.data(), size) ||
                !Count(piece.data(), size, subdirectories, true))
                break;
        }
        Enter(subdirectories, 1);
        ReadNotes();
    }

    WalkCounts counts;

  private:
    bool Read(std::uint64_t at, std::uint8_t* out, std::size_t size) const {
        return ::pread(fd_, out, size, static_cast<off_t>(at)) == static_cast<ssize_t>(size);
    }
    bool ReadCluster(std::uint32_t cluster) {
        return Read(g_.dataOffset + std::uint64_t{cluster - 2} * g_.clusterBytes, block_.data(),
                    block_.size());
    }
    std::size_t FatAt(std::uint32_t cluster) const {
        return g_.fatBits == 12 ? cluster + cluster / 2 : std::size_t{cluster} * 2;
    }
    std::uint32_t Next(std::uint32_t cluster) const {
        const std::size_t at = FatAt(cluster);
        const std::uint32_t v = fat_[at] | (fat_[at + 1] << 8);
        if (g_.fatBits == 16) return v;
        return (cluster & 1) ? v >> 4 : v & 0xFFF;
    }
    bool InData(std::uint32_t cluster) const {
        return cluster >= 2 && cluster < g_.clusterCount + 2 && FatAt(cluster) + 1 < fat_.size();
    }
    std::uint32_t EndMark() const { return g_.fatBits == 12 ? 0xFF8 : 0xFFF8; }

    // Counts the entries of a block; false at the end mark.
    bool Count(const std::uint8_t* block, std::size_t size, std::vector<std::uint16_t>& dirs,
               bool root) {
        for (std::size_t at = 0; at + EntryBytes <= size; at += EntryBytes) {
            const std::uint8_t* e = block + at;
            const std::uint8_t attribute = e[11];
            if (e[0] == 0) return false;
            if (e[0] == 0xE5 || (attribute & 0x3F) == 0x0F) continue;
            if ((attribute & NotPlain) == 0) {
                ++counts.files;
                if (root && std::memcmp(e, NotesKey, 11) == 0) {
                    notesCluster_ = static_cast<std::uint16_t>(e[26] | (e[27] << 8));
                    notesSize_ =
                        e[28] | (e[29] << 8) | (e[30] << 16) | (std::uint32_t{e[31]} << 24);
                }
            } else if (attribute == DirectoryOnly && e[0] != '.') {
                ++counts.directories;
                dirs.push_back(static_cast<std::uint16_t>(e[26] | (e[27] << 8)));
            }
        }
        return true;
    }

    void Enter(const std::vector<std::uint16_t>& dirs, int level) {
        if (level > DeepestLevel) return;
        for (const std::uint16_t first : dirs) {
            std::vector<std::uint16_t> inside;
            for (std::uint32_t c = first; InData(c); c = Next(c)) {
                if (!ReadCluster(c) || !Count(block_.data(), block_.size(), inside, false)) break;
                if (Next(c) >= EndMark()) break;
            }
            Enter(inside, level + 1);
        }
    }

    void ReadNotes() {
        std::uint32_t left = notesSize_;
        for (std::uint32_t c = notesCluster_; left > 0 && InData(c); c = Next(c)) {
            if (!ReadCluster(c)) break;
            left -= std::min(left, g_.clusterBytes);
            if (Next(c) >= EndMark()) break;
        }
    }

    int fd_;
    const FatGeometry& g_;
    std::vector<std::uint8_t> fat_;
    std::vector<std::uint8_t> block_;
    std::uint16_t notesCluster_ = 0;
    std::uint32_t notesSize_ = 0;
};

}  // namespace

WalkCounts MinimalWalk(const std::string& image) {
    const int fd = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::array<std::uint8_t, BootSectorSize> boot{};
    WalkCounts counts;
    if (::pread(fd, boot.data(), boot.size(), 0) == static_cast<ssize_t>(boot.size())) {
        if (const auto geometry = GeometryFromBootSector(boot)) {
            Walk walk(fd, *geometry);
            if (walk.LoadFat()) walk.Root();
            counts = walk.counts;
        }
    }
    ::close(fd);
    return counts;
}

}  // namespace tabry::bench
