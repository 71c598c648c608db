#pragma once
// A read-only FAT12/FAT16 volume over a byte source. Only the boot sector, the first FAT and
// the directory clusters asked for are read, each once (a sector of the first FAT that cannot
// be read is taken from the next copy); files are read through their cluster chains as they
// are consumed. A damaged volume never leads a read astray: a chain that loops,
// leaves the FAT or meets a free or bad cluster ends there, as a failing read would.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "disk/dos_names.h"
#include "disk/fat_boot_sector.h"
#include "disk/fat_entry_details.h"
#include "platform/byte_source.h"
#include "platform/volume.h"

namespace tabry {

class FatVolume : public Volume, public std::enable_shared_from_this<FatVolume> {
  public:
    // Nothing when the source holds no FAT12/16 volume that can be read. `boot`, when given,
    // is the source's first sector, already read.
    static std::shared_ptr<FatVolume> Mount(
        std::shared_ptr<ByteSource> source,
        std::optional<std::span<const std::uint8_t, BootSectorSize>> boot = std::nullopt);

    const Listing* Root() override;
    const Listing* Subdirectory(const Listing& parent, const DirEntry& entry) override;
    std::optional<std::string> Label() override;
    std::optional<DiskFree> Free() override;
    std::unique_ptr<TextFile> Open(const Listing& dir, const DirEntry& entry) override;
    void Forget(const Listing& listing) override;

    const FatGeometry& Geometry() const { return geometry_; }
    // The bytes the volume is read from (a health survey mounts its own volume over them).
    const std::shared_ptr<ByteSource>& Source() const { return source_; }
    // The clusters of a chain from `first`, at most `limit` of them; `broken` tells that it
    // ended at a fault rather than at its end mark or the limit.
    std::vector<std::uint32_t> Chain(std::uint32_t first, std::size_t limit, bool& broken) const;
    bool ReadCluster(std::uint32_t cluster, std::span<std::uint8_t> out) const;

    // For a catalogue of the disk (fat_volume_details.cpp). The details of the entries of a
    // listing read from this volume, one per entry in its order; empty when the directory
    // cannot be read again as the listing was.
    std::vector<EntryDetails> Details(const Listing& listing) const;
    // Hands a file entry's contents to `sink` in pieces along its cluster chain, runs of
    // neighbouring clusters at once; false when the chain or a read ends before the size does.
    bool ReadContents(const DirEntry& entry,
                      const std::function<void(std::span<const std::uint8_t>)>& sink) const;

  private:
    FatVolume(std::shared_ptr<ByteSource> source, const FatGeometry& geometry)
        : source_(std::move(source)), geometry_(geometry) {}
    bool LoadFat();
    bool LoadFatFromCopies();
    void CountFreeClusters();
    std::span<std::uint8_t> Block(std::size_t size);
    std::uint32_t Next(std::uint32_t cluster) const;
    bool IsDataCluster(std::uint32_t cluster) const;
    // Adds the entries of one directory block to entries_; false at the end mark.
    bool ParseBlock(std::span<const std::uint8_t> block, bool root);
    void AddEntry(const std::uint8_t* raw, bool root);
    void NoteLabelOrDirectory(DirEntry& entry, std::uint64_t base, std::uint32_t ext, bool root);
    bool ReadRoot();
    void ReadSubdirectory(std::uint32_t firstCluster);
    const Listing* Load(std::uint32_t firstCluster);
    Listing& NewListing(std::uint32_t firstCluster);
    bool ReadRootPiece(std::uint32_t at, std::span<std::uint8_t>& piece) const;

    std::shared_ptr<ByteSource> source_;
    FatGeometry geometry_;
    std::unique_ptr<std::uint8_t[]> fat_;
    std::size_t fatBytes_ = 0;
    std::uint32_t freeClusters_ = 0;
    std::size_t directoryClusters_ = 0;  // the most that one directory's chain is followed
    // Node-based, so that a listing stays where it is while others are added; ordered rather
    // than hashed, since a walk holds only the few on its way down.
    std::map<std::uint32_t, Listing> listings_;
    std::vector<std::map<std::uint32_t, Listing>::node_type> spareListings_;
    // The subdirectory clusters already named by an entry: a directory is entered by one name
    // only, so cross-linked or looping trees are walked once.
    std::vector<bool> claimed_;
    // Scratch of the reads, kept from one directory to the next: the clusters of the chain
    // being followed, the block being read, and the entries of the directory being read, which
    // its listing then takes at their exact count.
    mutable std::vector<bool> seen_;
    std::unique_ptr<std::uint8_t[]> block_;
    std::size_t blockBytes_ = 0;
    std::vector<DirEntry> entries_;
    DirectoryKeys directoryKeys_;
    // Once details have been asked for, the bytes of the last subdirectory read are kept, so
    // that a walk asking for the details of the directory it has just entered reads it once.
    mutable bool keepBytes_ = false;
    std::vector<std::uint8_t> lastBytes_;
    std::optional<std::uint32_t> lastBytesOf_;
    std::optional<std::string> label_;
};

}  // namespace tabry
