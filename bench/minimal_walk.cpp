/*
 * Counts the files and directories of a FAT image using plain pread calls. MinimalWalk takes the
 * geometry from the boot sector and gives it to a Walk, whose table must be loaded before Root,
 * since no cluster chain can be followed without it. Root counts the root directory, descends into
 * the subdirectories, and last reads the notes file that the root pass located. All cluster reads
 * share one buffer, so a directory's children are gathered first and entered only once its own
 * chain is finished.
 */
#include "minimal_walk.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "minimal_fat.h"

namespace tabry::bench {

namespace {

class Walk : public MinimalFat {
  public:
    using MinimalFat::MinimalFat;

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
    // Counts the entries of a block; false at the end mark.
    bool Count(const std::uint8_t* block, std::size_t size, std::vector<std::uint16_t>& dirs,
               bool root) {
        for (std::size_t at = 0; at + EntryBytes <= size; at += EntryBytes) {
            const std::uint8_t* e = block + at;
            const std::uint8_t attribute = e[11];
            if (e[0] == 0) return false;
            // A deleted entry (0xE5) keeps its old attribute and size, so it has to be dropped
            // before the attribute tests or it would count as a file.
            if (e[0] == 0xE5 || (attribute & 0x3F) == 0x0F) continue;
            if ((attribute & NotPlain) == 0) {
                ++counts.files;
                if (root && std::memcmp(e, NotesKey, 11) == 0) {
                    notesCluster_ = static_cast<std::uint16_t>(e[26] | (e[27] << 8));
                    notesSize_ =
                        e[28] | (e[29] << 8) | (e[30] << 16) | (std::uint32_t{e[31]} << 24);
                }
            } else if (attribute == DirectoryOnly && e[0] != '.') {
                // Names starting with a dot never get here: "." and ".." would lead the descent
                // back into this directory and its parent.
                ++counts.directories;
                dirs.push_back(static_cast<std::uint16_t>(e[26] | (e[27] << 8)));
            }
        }
        return true;
    }

    // Level 1 is the directories directly below the root; the limit also ends the recursion if
    // directories point at each other.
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
        // Clipping the last step to what is left keeps the unsigned count from wrapping: with
        // 2048-byte clusters, 5000 goes to 2952, 904, then 0 after three reads.
        std::uint32_t left = notesSize_;
        for (std::uint32_t c = notesCluster_; left > 0 && InData(c); c = Next(c)) {
            if (!ReadCluster(c)) break;
            left -= std::min(left, g_.clusterBytes);
            if (Next(c) >= EndMark()) break;
        }
    }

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
            // Walk holds the geometry by reference, so it must not outlive this block.
            Walk walk(fd, *geometry);
            if (walk.LoadFat()) walk.Root();
            counts = walk.counts;
        }
    }
    ::close(fd);
    return counts;
}

}  // namespace tabry::bench
