/*
 * Reads FAT volumes with 12-bit or 16-bit tables from a byte source: geometry, allocation table,
 * directories and file contents. Mount finds the geometry and loads the table into memory; after
 * that Next and Chain follow cluster links there, and the source is read for directory pieces and
 * file clusters. Load parses a directory once and keeps its Listing. On the way AddEntry records
 * the volume label and which entry owns each subdirectory, so what can be entered depends on the
 * order in which directories are loaded. An open file holds the volume by shared pointer and
 * fetches one cluster at a time.
 */
#include "platform/fat_volume.h"

#include <algorithm>
#include <array>

#include "platform/dos_names.h"

namespace tabry {

namespace {

// Layout of a directory entry. The size fills bytes 28 to 31, so AddEntry needs all 32 bytes in
// its span.
constexpr std::size_t EntryBytes = 32;
constexpr std::size_t NameBytes = 11;
constexpr std::size_t AttributeAt = 11;
constexpr std::size_t FirstClusterAt = 26;
constexpr std::size_t SizeAt = 28;
constexpr std::uint8_t EndOfDirectory = 0x00;
constexpr std::uint8_t DeletedEntry = 0xE5;
constexpr std::uint8_t KanjiLead = 0x05;  // stands for a first byte of E5
constexpr std::uint8_t LongNameAttribute = 0x0F;
// The root directory is read in pieces of this size, so that its end mark ends the reading.
constexpr std::size_t RootChunk = 4096;
// Room reserved for a directory's entries at first; a longer one grows as vectors do.
constexpr std::size_t EntriesReservedAtMost = 128;

// Little-endian: the bytes 34 12 read as 0x1234. The caller makes sure that at + 1 lies inside the
// span.
std::uint32_t Word(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}

// All eleven bytes must match, so a damaged name such as ".X" is no dot entry and has its dot
// replaced.
bool IsDotEntry(std::span<const std::uint8_t> raw) {
    static constexpr std::string_view Dot = ".          ";
    static constexpr std::string_view DotDot = "..         ";
    if (raw[0] != '.') return false;
    const std::string_view name(reinterpret_cast<const char*>(raw.data()), NameBytes);
    return name == Dot || name == DotDot;
}

// Bytes that must never reach a name: controls (they would reach the printer and the screen),
// and the characters that paths and patterns give a meaning. They become "_".
constexpr std::array<char, 256> MakeSafeNameBytes() {
    std::array<char, 256> table{};
    // Bytes from 0x80 up stay as they are, since they are code page letters; "A/B" becomes "A_B".
    for (int b = 0; b < 256; ++b) table[b] = (b < 0x20 || b == 0x7F) ? '_' : static_cast<char>(b);
    for (const char c : std::string_view(".\\/:*?")) table[static_cast<std::uint8_t>(c)] = '_';
    return table;
}
constexpr std::array<char, 256> SafeNameBytes = MakeSafeNameBytes();

char SafeNameByte(std::uint8_t b) {
    return SafeNameBytes[b];
}

// Room for the entries that `bytes` of directory can hold, up to a bound: a floppy's directory
// is read without moving its entries again, and a volume of large clusters does not keep room
// for entries it does not hold.
void ReserveEntries(Listing& listing, std::size_t bytes) {
    // 2048 bytes reserve 64 entries; 7168 bytes could hold 224 but reserve 128.
    listing.entries.reserve(std::min(bytes / EntryBytes, EntriesReservedAtMost));
}

// Delivers a file byte by byte from a cluster chain worked out beforehand. Both the size and the
// chain bound the reading: whichever runs out first ends the file.
class FatFile : public TextFile {
  public:
    FatFile(std::shared_ptr<const FatVolume> volume, std::vector<std::uint32_t> chain,
            std::uint32_t size)
        : volume_(std::move(volume)), chain_(std::move(chain)), left_(size) {}

    std::optional<std::uint8_t> Get() override {
        // Checked first, so the unused tail of the last cluster is never delivered and an empty
        // file reads nothing.
        if (left_ == 0) return std::nullopt;
        if (at_ == buffer_.size() && !Refill()) return std::nullopt;
        --left_;
        return buffer_[at_++];
    }

  private:
    bool Refill() {
        if (next_ >= chain_.size()) return false;
        // ReadCluster refuses a buffer that is not exactly one cluster long.
        buffer_.resize(volume_->Geometry().clusterBytes);
        if (!volume_->ReadCluster(chain_[next_++], buffer_)) {
            next_ = chain_.size();
            buffer_.clear();
            return false;
        }
        at_ = 0;
        return true;
    }

    std::shared_ptr<const FatVolume> volume_;
    std::vector<std::uint32_t> chain_;
    std::uint32_t left_;
    std::size_t next_ = 0;
    std::vector<std::uint8_t> buffer_;
    std::size_t at_ = 0;
};

}  // namespace

// Null when the source is missing, a needed read fails or no geometry is recognised.
std::shared_ptr<FatVolume> FatVolume::Mount(std::shared_ptr<ByteSource> source) {
    if (!source) return nullptr;
    std::array<std::uint8_t, BootSectorSize> boot{};
    if (!source->ReadAt(0, boot)) return nullptr;
    auto geometry = GeometryFromBootSector(boot);
    // Disks without a usable parameter block are told by the first three bytes of their FAT
    // instead.
    if (!geometry) {
        std::array<std::uint8_t, 3> fatStart{};
        if (!source->ReadAt(EarlyFatOffset, fatStart)) return nullptr;
        geometry = GeometryFromMediaByte(fatStart);
    }
    if (!geometry) return nullptr;
    // Open calls shared_from_this, so the volume has to be owned by a shared pointer.
    std::shared_ptr<FatVolume> volume(new FatVolume(std::move(source), *geometry));
    if (!volume->LoadFat()) return nullptr;
    return volume;
}

bool FatVolume::LoadFat() {
    const FatGeometry& g = geometry_;
    // Cluster numbers start at 2, so the table has two entries more than there are clusters.
    const std::uint64_t entries = std::uint64_t{g.clusterCount} + 2;
    // Twelve-bit entries take a byte and a half, rounded up: 11 entries need 17 bytes. The size is
    // then capped by what the FAT's sectors hold.
    const std::uint64_t needed = g.fatBits == 12 ? (entries * 3 + 1) / 2 : entries * 2;
    fat_.resize(std::min<std::uint64_t>(needed, std::uint64_t{g.sectorsPerFat} * g.bytesPerSector));
    if (!source_->ReadAt(g.fatOffset, fat_)) return false;
    for (std::uint32_t c = 2; c < g.clusterCount + 2; ++c) {
        // Clusters past the end of a short table read as bad, so they do not count as free.
        if (Next(c) == 0) ++freeClusters_;
    }
    return true;
}

bool FatVolume::IsDataCluster(std::uint32_t cluster) const {
    return cluster >= 2 && cluster < geometry_.clusterCount + 2;
}

// The FAT entry of a cluster; an entry beyond the FAT reads as a bad cluster.
std::uint32_t FatVolume::Next(std::uint32_t cluster) const {
    if (geometry_.fatBits == 12) {
        // Two entries share three bytes. Cluster 2 starts at byte 3 and uses the low 12 bits;
        // cluster 3 starts at byte 4 and uses the high 12.
        const std::size_t at = cluster + cluster / 2;
        if (at + 1 >= fat_.size()) return 0xFF7;
        const std::uint32_t v = Word(fat_, at);
        return (cluster & 1) ? v >> 4 : v & 0xFFF;
    }
    const std::size_t at = std::size_t{cluster} * 2;
    if (at + 1 >= fat_.size()) return 0xFFF7;
    return Word(fat_, at);
}

// Collects at most `limit` clusters. A link outside the data area or back to a visited cluster
// sets `broken`, but the clusters found so far are still returned: 5, 6, 5 gives 5 and 6. Stopping
// at the limit is not broken.
std::vector<std::uint32_t> FatVolume::Chain(std::uint32_t first, std::size_t limit,
                                            bool& broken) const {
    const std::uint32_t endMark = geometry_.fatBits == 12 ? 0xFF8 : 0xFFF8;
    std::vector<std::uint32_t> chain;
    // Indexed by cluster number, hence the two extra places; IsDataCluster is tested first to keep
    // the index in range.
    std::vector<bool> seen(geometry_.clusterCount + 2);
    broken = false;
    std::uint32_t cluster = first;
    while (chain.size() < limit) {
        if (!IsDataCluster(cluster) || seen[cluster]) {
            broken = true;
            break;
        }
        seen[cluster] = true;
        chain.push_back(cluster);
        const std::uint32_t next = Next(cluster);
        if (next >= endMark) break;
        cluster = next;
    }
    return chain;
}

bool FatVolume::ReadCluster(std::uint32_t cluster, std::span<std::uint8_t> out) const {
    if (!IsDataCluster(cluster) || out.size() != geometry_.clusterBytes) return false;
    // Cluster 2 is the first one in the data area. The sum is made in 64 bits so that large
    // offsets do not wrap.
    const std::uint64_t at =
        geometry_.dataOffset + std::uint64_t{cluster - 2} * geometry_.clusterBytes;
    return source_->ReadAt(at, out);
}

void FatVolume::AddEntry(std::span<const std::uint8_t> raw, Listing& listing, bool root) {
    const std::uint8_t attribute = raw[AttributeAt];
    // The mask ignores the top two attribute bits, so 0x4F also counts as a long-name piece.
    if (raw[0] == DeletedEntry || (attribute & 0x3F) == LongNameAttribute) return;
    NameKey shown;
    const bool dot = IsDotEntry(raw);
    if (dot) {
        std::copy_n(raw.begin(), NameBytes, shown.begin());
    } else {
        for (std::size_t i = 0; i < NameBytes; ++i) shown[i] = SafeNameByte(raw[i]);
    }
    // The table turned the 05 into "_"; this puts back the E5 it stands for, after the test for
    // deleted entries.
    if (raw[0] == KanjiLead) shown[0] = static_cast<char>(DeletedEntry);
    if (shown[0] == ' ') shown[0] = '_';
    DirEntry& entry = listing.entries.emplace_back();
    // The key is upper-cased for searching, while the shown name keeps its letters as stored.
    entry.key = UpperKey(shown);
    entry.name = NameOfKey(shown);
    entry.attribute = attribute;
    entry.ref = Word(raw, FirstClusterAt);
    entry.size = Word(raw, SizeAt) | (Word(raw, SizeAt + 2) << 16);
    if ((attribute & attr::VolumeLabel) && !(attribute & attr::Directory)) {
        // The first label in the root wins; later ones are listed but do not replace it.
        if (root && !label_) label_ = std::string(shown.begin(), shown.end());
    } else if ((attribute & attr::Directory) && !dot) {
        const auto cluster = static_cast<std::uint32_t>(entry.ref);
        const std::size_t index = listing.entries.size() - 1;
        // Only the first entry to claim a start cluster can be entered. A damaged disk whose
        // directories point back at each other thus cannot lead a walk round in circles. The claim
        // keeps an index, as entries may move when the vector grows.
        entry.enterable =
            IsDataCluster(cluster) && claims_.try_emplace(cluster, listing.ref, index).second;
    }
}

// False tells the caller to stop: the end mark was met or the listing is full. Bytes short of a
// whole entry at the end are ignored.
bool FatVolume::ParseBlock(std::span<const std::uint8_t> block, Listing& listing, bool root) {
    for (std::size_t at = 0; at + EntryBytes <= block.size(); at += EntryBytes) {
        if (block[at] == EndOfDirectory || listing.entries.size() >= MaxDirectoryEntries)
            return false;
        AddEntry(block.subspan(at, EntryBytes), listing, root);
    }
    return true;
}

// Reads a piece of the root directory; when it cannot be read whole, as many of its sectors
// as can be (the piece then ends after them), so a damaged sector hides only what follows it.
bool FatVolume::ReadRootPiece(std::uint32_t at, std::vector<std::uint8_t>& block) const {
    if (source_->ReadAt(geometry_.rootOffset + at, block)) return true;
    const std::size_t sector = geometry_.bytesPerSector;
    std::size_t good = 0;
    while (
        good + sector <= block.size() &&
        source_->ReadAt(geometry_.rootOffset + at + good, std::span(block).subspan(good, sector))) {
        good += sector;
    }
    block.resize(good);
    return good > 0;
}

// Cluster 0 stands for the root, which lies in a fixed area outside the data clusters; other
// directories follow a chain.
const Listing* FatVolume::Load(std::uint32_t firstCluster) {
    if (const auto it = listings_.find(firstCluster); it != listings_.end())
        return it->second.get();
    auto listing = std::make_unique<Listing>();
    listing->ref = firstCluster;
    std::vector<std::uint8_t> block;
    if (firstCluster == 0) {
        ReserveEntries(*listing, geometry_.rootBytes);
        const std::size_t chunk = std::max<std::size_t>(RootChunk, geometry_.bytesPerSector);
        for (std::uint32_t at = 0; at < geometry_.rootBytes;
             at += static_cast<std::uint32_t>(chunk)) {
            block.resize(std::min<std::size_t>(chunk, geometry_.rootBytes - at));
            if (!ReadRootPiece(at, block)) {
                // Nothing is stored here, so a later call tries the root again. Failures further
                // on keep the entries already read.
                if (at == 0) return nullptr;
                break;
            }
            if (!ParseBlock(block, *listing, true)) break;
        }
    } else {
        bool broken = false;
        // The extra cluster makes up for the division rounding down.
        const std::size_t limit = MaxDirectoryEntries * EntryBytes / geometry_.clusterBytes + 1;
        block.resize(geometry_.clusterBytes);
        const std::vector<std::uint32_t> chain = Chain(firstCluster, limit, broken);
        ReserveEntries(*listing, chain.size() * geometry_.clusterBytes);
        for (const std::uint32_t cluster : chain) {
            // An unreadable cluster ends the listing early; even an empty result is kept and
            // returned. The `broken` flag is not consulted, so a damaged chain gives the entries
            // before the damage.
            if (!ReadCluster(cluster, block) || !ParseBlock(block, *listing, false)) break;
        }
    }
    // The listing is held by pointer, so this address stays valid after the move into the map.
    const Listing* result = listing.get();
    listings_.emplace(firstCluster, std::move(listing));
    return result;
}

const Listing* FatVolume::Root() {
    return Load(0);
}

const Listing* FatVolume::Subdirectory(const Listing&, const DirEntry& entry) {
    if (!entry.enterable) return nullptr;
    return Load(static_cast<std::uint32_t>(entry.ref));
}

std::optional<std::string> FatVolume::Label() {
    // Loading the root is what fills in label_; a root already loaded costs only a lookup.
    Root();
    return label_;
}

// The free count was taken when the table was loaded, so no disk access is needed.
std::optional<DiskFree> FatVolume::Free() {
    return DiskFree{static_cast<std::uint16_t>(geometry_.sectorsPerCluster),
                    static_cast<std::uint16_t>(geometry_.bytesPerSector),
                    static_cast<std::uint16_t>(freeClusters_),
                    static_cast<std::uint16_t>(geometry_.clusterCount)};
}

std::unique_ptr<TextFile> FatVolume::Open(const Listing&, const DirEntry& entry) {
    if (entry.attribute & (attr::Directory | attr::VolumeLabel)) return nullptr;
    std::vector<std::uint32_t> chain;
    if (entry.size > 0) {
        bool broken = false;
        // Rounds up: 1025 bytes in clusters of 1024 need 2.
        const std::size_t clusters =
            (std::size_t{entry.size} + geometry_.clusterBytes - 1) / geometry_.clusterBytes;
        // A broken chain does not stop the file from opening; it reads as far as the chain goes.
        chain = Chain(static_cast<std::uint32_t>(entry.ref), clusters, broken);
    }
    return std::make_unique<FatFile>(shared_from_this(), std::move(chain), entry.size);
}

}  // namespace tabry
