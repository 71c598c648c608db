#include "disk/fat_volume.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "disk/dos_names.h"

namespace tabry {

namespace {

constexpr std::size_t EntryBytes = 32;
constexpr std::size_t NameBytes = 11;
constexpr std::uint64_t FirstByte = 0xFF;
constexpr std::size_t AttributeAt = 11;
constexpr std::size_t FirstClusterAt = 26;
constexpr std::size_t SizeAt = 28;
constexpr std::uint8_t EndOfDirectory = 0x00;
constexpr std::uint8_t DeletedEntry = 0xE5;
constexpr std::uint8_t KanjiLead = 0x05;  // stands for a first byte of E5
constexpr std::uint8_t LongNameAttribute = 0x0F;
// How many listings let go of are kept for the next ones, and up to how many entries long.
constexpr std::size_t SpareListings = 4;
constexpr std::size_t SpareEntries = 512;
// The root directory is read in pieces of this size, so that its end mark ends the reading.
constexpr std::size_t RootChunk = 4096;

std::uint32_t Word(const std::uint8_t* b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}

bool IsDotEntry(const std::uint8_t* raw) {
    static constexpr std::string_view Dot = ".          ";
    static constexpr std::string_view DotDot = "..         ";
    const std::string_view name(reinterpret_cast<const char*>(raw), NameBytes);
    return name == Dot || name == DotDot;
}

// Bytes that must never reach a name: controls (they would reach the printer and the screen),
// and the characters that paths and patterns give a meaning. They become "_".
constexpr std::array<char, 256> MakeSafeNameBytes() {
    std::array<char, 256> table{};
    for (int b = 0; b < 256; ++b) table[b] = (b < 0x20 || b == 0x7F) ? '_' : static_cast<char>(b);
    for (const char c : std::string_view(".\\/:*?")) table[static_cast<std::uint8_t>(c)] = '_';
    return table;
}
constexpr std::array<char, 256> SafeNameBytes = MakeSafeNameBytes();

// Bytes of an entry made safe, as a number whose byte i is that of raw[i]: each looked up on
// its own (no loop to run) and gathered in a register.
template <typename Number, std::size_t... At>
Number SafeBytes(const std::uint8_t* raw, std::index_sequence<At...>) {
    return ((Number{static_cast<std::uint8_t>(SafeNameBytes[raw[At]])} << (8 * At)) | ...);
}

// Whether none of an entry's eleven name bytes is one that SafeNameBytes replaces (controls,
// DEL and ".\\/:*?"): on x86-64 the sixteen bytes from the entry's start looked at at once.
bool NameIsSafe(const std::uint8_t* raw) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raw));
    const auto is = [&v](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v);
    const __m128i unsafe =
        _mm_or_si128(_mm_or_si128(_mm_or_si128(control, is(0x7F)), _mm_or_si128(is('.'), is('/'))),
                     _mm_or_si128(_mm_or_si128(is('\\'), is(':')), _mm_or_si128(is('*'), is('?'))));
    constexpr int NameLanes = (1 << NameBytes) - 1;
    return (_mm_movemask_epi8(unsafe) & NameLanes) == 0;
#else
    for (std::size_t i = 0; i < NameBytes; ++i)
        if (SafeNameBytes[raw[i]] != static_cast<char>(raw[i])) return false;
    return true;
#endif
}

// The eleven characters of a key from its parts (numbers whose byte i is character i).
NameKey KeyOfParts(std::uint64_t base, std::uint32_t ext) {
    if constexpr (std::endian::native == std::endian::big) {
        base = __builtin_bswap64(base);
        ext = __builtin_bswap32(ext) >> 8;
    }
    NameKey key;
    std::memcpy(key.data(), &base, NameKeyBase);
    std::memcpy(key.data() + NameKeyBase, &ext, NameKeyExt);
    return key;
}

class FatFile : public TextFile {
  public:
    FatFile(std::shared_ptr<const FatVolume> volume, std::vector<std::uint32_t> chain,
            std::uint32_t size)
        : volume_(std::move(volume)), chain_(std::move(chain)), left_(size) {}

    std::optional<std::uint8_t> Get() override {
        if (left_ == 0) return std::nullopt;
        if (at_ == buffer_.size() && !Refill()) return std::nullopt;
        --left_;
        return buffer_[at_++];
    }

  private:
    bool Refill() {
        if (next_ >= chain_.size()) return false;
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

std::shared_ptr<FatVolume> FatVolume::Mount(
    std::shared_ptr<ByteSource> source,
    std::optional<std::span<const std::uint8_t, BootSectorSize>> boot) {
    if (!source) return nullptr;
    std::array<std::uint8_t, BootSectorSize> first{};
    if (!boot) {
        if (!source->ReadAt(0, first)) return nullptr;
        boot = first;
    }
    auto geometry = GeometryFromBootSector(*boot);
    if (!geometry) {
        std::array<std::uint8_t, 3> fatStart{};
        if (!source->ReadAt(EarlyFatOffset, fatStart)) return nullptr;
        geometry = GeometryFromMediaByte(fatStart);
    }
    if (!geometry) return nullptr;
    std::shared_ptr<FatVolume> volume(new FatVolume(std::move(source), *geometry));
    if (!volume->LoadFat()) return nullptr;
    return volume;
}

bool FatVolume::LoadFat() {
    const FatGeometry& g = geometry_;
    const std::uint64_t entries = std::uint64_t{g.clusterCount} + 2;
    const std::uint64_t needed = g.fatBits == 12 ? (entries * 3 + 1) / 2 : entries * 2;
    fatBytes_ = static_cast<std::size_t>(
        std::min<std::uint64_t>(needed, std::uint64_t{g.sectorsPerFat} * g.bytesPerSector));
    // Read over at once, so never filled first.
    fat_ = std::make_unique_for_overwrite<std::uint8_t[]>(fatBytes_);
    if (!source_->ReadAt(g.fatOffset, {fat_.get(), fatBytes_}) && !LoadFatFromCopies())
        return false;
    CountFreeClusters();
    directoryClusters_ = MaxDirectoryEntries * EntryBytes / g.clusterBytes + 1;
    claimed_.resize(entries);
    seen_.resize(entries);
    return true;
}

// The first FAT with a sector that cannot be read: each of its sectors from the first copy
// that reads, as DOS turns to the next copy; false when a sector reads in none.
bool FatVolume::LoadFatFromCopies() {
    const FatGeometry& g = geometry_;
    const std::uint64_t copyBytes = std::uint64_t{g.sectorsPerFat} * g.bytesPerSector;
    for (std::size_t at = 0; at < fatBytes_; at += g.bytesPerSector) {
        const std::span<std::uint8_t> sector(
            fat_.get() + at, std::min<std::size_t>(g.bytesPerSector, fatBytes_ - at));
        bool read = false;
        for (std::uint32_t copy = 0; copy < g.fatCount && !read; ++copy)
            read = source_->ReadAt(g.fatOffset + copy * copyBytes + at, sector);
        if (!read) return false;
    }
    return true;
}

// Room for a block of directory, kept from one read to the next and never filled first.
std::span<std::uint8_t> FatVolume::Block(std::size_t size) {
    if (size > blockBytes_) {
        block_ = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        blockBytes_ = size;
    }
    return {block_.get(), size};
}

// The free clusters: FAT entries of 0. An entry beyond the FAT reads as a bad cluster (Next),
// so only the entries the FAT holds whole are counted; they are decoded without the bounds
// checks of Next, two at a time from three bytes on FAT12.
void FatVolume::CountFreeClusters() {
    const std::uint32_t last = geometry_.clusterCount + 2;  // one past the last data cluster
    const std::uint8_t* f = fat_.get();
    std::uint32_t free = 0;
    std::uint32_t c = 2;
    if (geometry_.fatBits == 16) {
        const auto whole = static_cast<std::uint32_t>(std::min<std::size_t>(last, fatBytes_ / 2));
        // Four entries at a time: the high bit of each zero 16-bit lane, moved to the lane's
        // low bit, and the four lanes summed into the top one by a multiplication.
        constexpr std::uint64_t Low15 = 0x7FFF7FFF7FFF7FFFULL;
        constexpr std::uint64_t LaneOnes = 0x0001000100010001ULL;
        const auto zeroLanes = [f](std::uint32_t at) {
            std::uint64_t four = 0;
            std::memcpy(&four, f + std::size_t{at} * 2, sizeof four);
            return ~(((four & Low15) + Low15) | four | Low15) >> 15;
        };
        // Sixteen entries a step: the lane sums of four words added first (at most 4 each).
        for (; c + 16 <= whole; c += 16) {
            const std::uint64_t lanes =
                zeroLanes(c) + zeroLanes(c + 4) + zeroLanes(c + 8) + zeroLanes(c + 12);
            free += static_cast<std::uint32_t>((lanes * LaneOnes) >> 48);
        }
        for (; c + 4 <= whole; c += 4)
            free += static_cast<std::uint32_t>((zeroLanes(c) * LaneOnes) >> 48);
        for (; c < whole; ++c) {
            std::uint16_t entry = 0;
            std::memcpy(&entry, f + std::size_t{c} * 2, sizeof entry);
            free += entry == 0;
        }
    } else {
        // Clusters c and c + 1 (c even) share the three bytes from 3c / 2.
        const std::size_t pairs =
            std::min<std::size_t>((last - c) / 2, fatBytes_ >= 3 ? (fatBytes_ - 3) / 3 : 0);
        const auto countPair = [&free](const std::uint8_t* p) {
            const std::uint32_t both = p[0] | (p[1] << 8) | (p[2] << 16);
            free += (both & 0xFFF) == 0;
            free += (both >> 12) == 0;
        };
        // Sixteen entries a step where their 24 bytes are all zero (a disk's free clusters
        // mostly lie in long runs), pair by pair elsewhere.
        constexpr std::size_t GroupPairs = 8;
        const std::uint8_t* p = f + 3;
        const std::uint8_t* const end = p + 3 * pairs;
        for (; p + 3 * GroupPairs <= end; p += 3 * GroupPairs) {
            std::uint64_t words[3];
            std::memcpy(words, p, sizeof words);
            if ((words[0] | words[1] | words[2]) == 0) {
                free += 2 * GroupPairs;
                continue;
            }
            for (std::size_t i = 0; i < GroupPairs; ++i) countPair(p + 3 * i);
        }
        for (; p < end; p += 3) countPair(p);
        c += static_cast<std::uint32_t>(2 * pairs);
    }
    for (; c < last; ++c) free += Next(c) == 0;
    freeClusters_ = free;
}

bool FatVolume::IsDataCluster(std::uint32_t cluster) const {
    return cluster >= 2 && cluster < geometry_.clusterCount + 2;
}

// The FAT entry of a cluster; an entry beyond the FAT reads as a bad cluster.
std::uint32_t FatVolume::Next(std::uint32_t cluster) const {
    if (geometry_.fatBits == 12) {
        const std::size_t at = cluster + cluster / 2;
        if (at + 1 >= fatBytes_) return 0xFF7;
        const std::uint32_t v = Word(fat_.get(), at);
        return (cluster & 1) ? v >> 4 : v & 0xFFF;
    }
    const std::size_t at = std::size_t{cluster} * 2;
    if (at + 1 >= fatBytes_) return 0xFFF7;
    return Word(fat_.get(), at);
}

std::vector<std::uint32_t> FatVolume::Chain(std::uint32_t first, std::size_t limit,
                                            bool& broken) const {
    const std::uint32_t endMark = geometry_.fatBits == 12 ? 0xFF8 : 0xFFF8;
    std::vector<std::uint32_t> chain;
    broken = false;
    std::uint32_t cluster = first;
    while (chain.size() < limit) {
        if (!IsDataCluster(cluster) || seen_[cluster]) {
            broken = true;
            break;
        }
        seen_[cluster] = true;
        chain.push_back(cluster);
        const std::uint32_t next = Next(cluster);
        if (next >= endMark) break;
        cluster = next;
    }
    for (const std::uint32_t c : chain) seen_[c] = false;
    return chain;
}

bool FatVolume::ReadCluster(std::uint32_t cluster, std::span<std::uint8_t> out) const {
    if (!IsDataCluster(cluster) || out.size() != geometry_.clusterBytes) return false;
    const std::uint64_t at =
        geometry_.dataOffset + std::uint64_t{cluster - 2} * geometry_.clusterBytes;
    return source_->ReadAt(at, out);
}

// Runs for every entry read: kept in the loop of ParseBlock.
[[gnu::always_inline]] inline void FatVolume::AddEntry(const std::uint8_t* raw, bool root) {
    const std::uint8_t attribute = raw[AttributeAt];
    if (raw[0] == DeletedEntry || (attribute & 0x3F) == LongNameAttribute) return;
    // Written where it stays, field by field: an entry built aside and copied in would be
    // read back whole right after its bytes were stored one by one.
    DirEntry& entry = entries_.emplace_back();
    const bool dot = raw[0] == '.' && IsDotEntry(raw);
    std::uint64_t base = BytesAsNumber<std::uint64_t>(raw);
    auto ext = BytesAsNumber<std::uint32_t, NameKeyExt>(raw + NameKeyBase);
    // Nearly every name is safe as it stands ("." and ".." are kept as they are); the others
    // go through the table byte by byte.
    if (!dot && !NameIsSafe(raw)) {
        base = SafeBytes<std::uint64_t>(raw, std::make_index_sequence<NameKeyBase>());
        ext = SafeBytes<std::uint32_t>(raw + NameKeyBase, std::make_index_sequence<NameKeyExt>());
    }
    if (raw[0] == KanjiLead) {
        base = (base & ~FirstByte) | DeletedEntry;
    } else if ((base & FirstByte) == ' ') {
        base = (base & ~FirstByte) | '_';
    }
    AssignNameOfParts(base, ext, entry.name);
    entry.attribute = attribute;
    entry.ref = static_cast<std::uint16_t>(Word(raw, FirstClusterAt));
    entry.size = Word(raw, SizeAt) | (Word(raw, SizeAt + 2) << 16);
    const bool label = (attribute & attr::VolumeLabel) && !(attribute & attr::Directory);
    if (label || ((attribute & attr::Directory) && !dot))
        NoteLabelOrDirectory(entry, base, ext, root);
}

// The label is kept; a subdirectory's name is gathered, and it is claimed if it can be.
void FatVolume::NoteLabelOrDirectory(DirEntry& entry, std::uint64_t base, std::uint32_t ext,
                                     bool root) {
    if ((entry.attribute & attr::VolumeLabel) && !(entry.attribute & attr::Directory)) {
        const NameKey key = KeyOfParts(base, ext);
        if (root && !label_) label_ = std::string(key.begin(), key.end());
        return;
    }
    if (!(entry.attribute & attr::VolumeLabel))
        directoryKeys_.push_back(
            MakeDirectoryKey(base, ext, static_cast<std::uint32_t>(&entry - entries_.data())));
    if (IsDataCluster(entry.ref) && !claimed_[entry.ref]) {
        claimed_[entry.ref] = true;
        entry.enterable = true;
    }
}

bool FatVolume::ParseBlock(std::span<const std::uint8_t> block, bool root) {
    // Room for the whole block at once (growing as a vector grows), so that adding an entry
    // never does.
    const std::size_t needed = entries_.size() + block.size() / EntryBytes;
    if (entries_.capacity() < needed) entries_.reserve(std::max(needed, 2 * entries_.capacity()));
    for (std::size_t at = 0; at + EntryBytes <= block.size(); at += EntryBytes) {
        if (block[at] == EndOfDirectory || entries_.size() >= MaxDirectoryEntries) return false;
        AddEntry(block.data() + at, root);
    }
    return true;
}

// Reads a piece of the root directory; when it cannot be read whole, as many of its sectors
// as can be (the piece then ends after them), so a damaged sector hides only what follows it.
bool FatVolume::ReadRootPiece(std::uint32_t at, std::span<std::uint8_t>& piece) const {
    if (source_->ReadAt(geometry_.rootOffset + at, piece)) return true;
    const std::size_t sector = geometry_.bytesPerSector;
    std::size_t good = 0;
    while (good + sector <= piece.size() &&
           source_->ReadAt(geometry_.rootOffset + at + good, piece.subspan(good, sector))) {
        good += sector;
    }
    piece = piece.first(good);
    return good > 0;
}

// The root directory's entries, into entries_; false when its first piece cannot be read.
bool FatVolume::ReadRoot() {
    const std::size_t chunk = std::max<std::size_t>(RootChunk, geometry_.bytesPerSector);
    const std::span<std::uint8_t> block = Block(chunk);
    for (std::uint32_t at = 0; at < geometry_.rootBytes; at += static_cast<std::uint32_t>(chunk)) {
        std::span<std::uint8_t> piece =
            block.first(std::min<std::size_t>(chunk, geometry_.rootBytes - at));
        if (!ReadRootPiece(at, piece)) return at > 0;
        if (!ParseBlock(piece, true)) break;
    }
    return true;
}

// A subdirectory's entries, into entries_, read cluster by cluster along its chain up to the
// end mark: a chain that loops or leaves the data area ends there, and none is longer than
// the largest directory needs.
void FatVolume::ReadSubdirectory(std::uint32_t firstCluster) {
    const std::uint32_t endMark = geometry_.fatBits == 12 ? 0xFF8 : 0xFFF8;
    const std::size_t limit = directoryClusters_;
    const std::span<std::uint8_t> block = Block(geometry_.clusterBytes);
    std::size_t followed = 0;
    for (std::uint32_t cluster = firstCluster;
         followed < limit && IsDataCluster(cluster) && !seen_[cluster];) {
        seen_[cluster] = true;
        ++followed;
        if (!ReadCluster(cluster, block)) break;
        if (keepBytes_) lastBytes_.insert(lastBytes_.end(), block.begin(), block.end());
        if (!ParseBlock(block, false)) break;
        const std::uint32_t next = Next(cluster);
        if (next >= endMark) break;
        cluster = next;
    }
    for (std::uint32_t cluster = firstCluster; followed > 0; --followed, cluster = Next(cluster))
        seen_[cluster] = false;
}

const Listing* FatVolume::Load(std::uint32_t firstCluster) {
    if (const auto it = listings_.find(firstCluster); it != listings_.end()) return &it->second;
    entries_.clear();
    directoryKeys_.clear();
    lastBytes_.clear();
    lastBytesOf_.reset();
    if (firstCluster == 0) {
        if (!ReadRoot()) return nullptr;
    } else {
        ReadSubdirectory(firstCluster);
        if (keepBytes_) lastBytesOf_ = firstCluster;
    }
    MarkSharedDirectoryNames(entries_, directoryKeys_);
    Listing& listing = NewListing(firstCluster);
    listing.ref = firstCluster;
    listing.entries.assign(entries_.begin(), entries_.end());
    return &listing;
}

// A listing's place in the map, taken from those let go before when there is one: a walk lets
// go of a directory and reads the next one at every step, so their room is used again.
Listing& FatVolume::NewListing(std::uint32_t firstCluster) {
    if (spareListings_.empty()) return listings_[firstCluster];
    auto node = std::move(spareListings_.back());
    spareListings_.pop_back();
    node.key() = firstCluster;
    return listings_.insert(std::move(node)).position->second;
}

// A walk keeps only the listings on its way down, so a large disk's entries are not all held at
// once. The subdirectories that the listing's entries claimed are given back, so that reading
// it again finds them enterable as before.
void FatVolume::Forget(const Listing& listing) {
    if (listing.ref == 0) return;
    for (const DirEntry& e : listing.entries)
        if (e.enterable) claimed_[e.ref] = false;
    auto node = listings_.extract(static_cast<std::uint32_t>(listing.ref));
    if (!node.empty() && spareListings_.size() < SpareListings &&
        node.mapped().entries.size() <= SpareEntries)
        spareListings_.push_back(std::move(node));
}

const Listing* FatVolume::Root() {
    return Load(0);
}

const Listing* FatVolume::Subdirectory(const Listing&, const DirEntry& entry) {
    if (!entry.enterable) return nullptr;
    return Load(entry.ref);
}

std::optional<std::string> FatVolume::Label() {
    Root();
    return label_;
}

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
        const std::size_t clusters =
            (std::size_t{entry.size} + geometry_.clusterBytes - 1) / geometry_.clusterBytes;
        chain = Chain(entry.ref, clusters, broken);
    }
    return std::make_unique<FatFile>(shared_from_this(), std::move(chain), entry.size);
}

}  // namespace tabry
