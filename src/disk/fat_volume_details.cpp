// The FAT volume's reads for a catalogue of the disk: entry details and whole file contents.

#include <algorithm>

#include "disk/fat_volume.h"

namespace tabry {

namespace {

// The most bytes read at once along a chain.
constexpr std::size_t MaxRunBytes = 64 * 1024;

// The details parsed from a directory's bytes, when they are those of its listing's entries.
std::vector<EntryDetails> DetailsOf(std::span<const std::uint8_t> bytes, const Listing& listing) {
    // Parsing is repeated from raw bytes, so the result is kept only if it still agrees with the
    // listing entry by entry, in order.
    auto details = ParseEntryDetails(bytes);
    // Names are not compared. The first cluster is cut to 16 bits before it is held against ref.
    const auto same = [](const EntryDetails& d, const DirEntry& e) {
        return d.attribute == e.attribute && d.size == e.size &&
               static_cast<std::uint16_t>(d.firstCluster) == e.ref;
    };
    // The counts are checked first because this form of std::equal takes the second range to be as
    // long as the first.
    if (details.size() != listing.entries.size() ||
        !std::equal(details.begin(), details.end(), listing.entries.begin(), same))
        return {};
    return details;
}

}  // namespace

std::vector<EntryDetails> FatVolume::Details(const Listing& listing) const {
    keepBytes_ = true;
    // An unset lastBytesOf_ equals no ref, so the first call goes on to read the directory.
    if (lastBytesOf_ == listing.ref) {
        auto details = DetailsOf(lastBytes_, listing);
        // An empty result is the answer for an empty listing; for any other it means the kept
        // bytes do not match, and the directory is read again.
        if (!details.empty() || listing.entries.empty()) return details;
    }
    std::vector<std::uint8_t> bytes;
    // Ref 0 is the root directory, which is read as one fixed area and not through a chain.
    if (listing.ref == 0) {
        bytes.resize(geometry_.rootBytes);
        if (!source_->ReadAt(geometry_.rootOffset, bytes)) return {};
    } else {
        bool broken = false;
        const auto chain =
            Chain(static_cast<std::uint32_t>(listing.ref), directoryClusters_, broken);
        bytes.resize(chain.size() * geometry_.clusterBytes);
        for (std::size_t i = 0; i < chain.size(); ++i) {
            const std::span<std::uint8_t> block(bytes.data() + i * geometry_.clusterBytes,
                                                geometry_.clusterBytes);
            if (!ReadCluster(chain[i], block)) {
                // Only the clusters before the failed one are kept; DetailsOf then decides whether
                // they still cover the whole listing.
                bytes.resize(i * geometry_.clusterBytes);
                break;
            }
        }
    }
    return DetailsOf(bytes, listing);
}

bool FatVolume::ReadContents(const DirEntry& entry,
                             const std::function<void(std::span<const std::uint8_t>)>& sink) const {
    if (entry.attribute & (attr::Directory | attr::VolumeLabel)) return false;
    if (entry.size == 0) return true;
    const std::size_t clusterBytes = geometry_.clusterBytes;
    // Rounded up: 5000 bytes in clusters of 2048 need 3.
    const std::size_t clusters = (std::size_t{entry.size} + clusterBytes - 1) / clusterBytes;
    bool broken = false;
    const auto chain = Chain(entry.ref, clusters, broken);
    // At least one cluster, even where a cluster is larger than MaxRunBytes.
    const std::size_t runClusters = std::max<std::size_t>(1, MaxRunBytes / clusterBytes);
    std::vector<std::uint8_t> buffer(runClusters * clusterBytes);
    std::size_t left = entry.size;
    for (std::size_t i = 0; i < chain.size() && left > 0;) {
        std::size_t run = 1;
        // For a chain 5, 6, 7, 9 the first run is 3 clusters long and 9 is read by itself.
        while (i + run < chain.size() && run < runClusters && chain[i + run] == chain[i] + run)
            ++run;
        // The last piece stops at the file's size, so the unused rest of its cluster never reaches
        // the sink.
        const std::size_t bytes = std::min(left, run * clusterBytes);
        // The data area starts with cluster 2.
        const std::uint64_t at =
            geometry_.dataOffset + std::uint64_t{chain[i] - 2} * geometry_.clusterBytes;
        const std::span<std::uint8_t> piece(buffer.data(), bytes);
        // Pieces handed over before a failure are not taken back, so on false the sink may hold
        // the start of the file.
        if (!source_->ReadAt(at, piece)) return false;
        sink(piece);
        left -= bytes;
        i += run;
    }
    return left == 0;
}

}  // namespace tabry
