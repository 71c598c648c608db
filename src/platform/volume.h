#pragma once
// A readable volume behind a drive letter: a FAT image or device, or a host directory. It hands
// out directory listings in on-disk order, the volume label, the free space and plain files.
// Listings are built on first use and kept for the life of the volume.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tabry {

// The eleven blank-padded bytes of a name and its extension: what searches compare (upper
// case).
using NameKey = std::array<char, 11>;
inline constexpr std::size_t NameKeyBase = 8;  // the name's bytes, then the extension's
inline constexpr std::size_t NameKeyExt = 3;

// One entry of a directory, as lean as the scan of a large disk wants it: the name is kept as
// a search record shows it, made once as the directory is read; the key that searches compare
// is made from it when asked for (KeyOfName).
struct DirEntry {
    std::uint32_t size = 0;
    // The volume's own reference: the first cluster, or on host directories the number of the
    // entry's host name.
    std::uint32_t ref = 0;
    DosName name;
    std::uint8_t attribute = 0;
    // A subdirectory that can be made current (false for "." and "..", which paths resolve by
    // themselves, for entries that lead nowhere or to a directory reached by another name, and
    // for directories whose name another directory of the listing shares: no path tells them
    // apart).
    bool enterable = false;
};
static_assert(sizeof(DirEntry) <= 24, "a directory entry stays lean: disks of 16,000 files");

struct Listing {
    std::uint64_t ref = 0;  // the volume's own reference of this directory
    std::vector<DirEntry> entries;
};

// DOS keeps at most this many entries in one directory; a longer one ends there.
inline constexpr std::size_t MaxDirectoryEntries = 65536;
// A host directory read whole, however long (for a listing, which no DOS limit binds).
inline constexpr std::size_t NoEntryLimit = SIZE_MAX;

class Volume {
  public:
    virtual ~Volume() = default;
    // The root directory; nothing when it cannot be read. A directory whose read fails part
    // way holds the entries read before the failure.
    virtual const Listing* Root() = 0;
    // The listing of an enterable subdirectory entry of `parent`; nothing when it cannot be read.
    virtual const Listing* Subdirectory(const Listing& parent, const DirEntry& entry) = 0;
    // The 11 characters of the volume label, or nothing.
    virtual std::optional<std::string> Label() = 0;
    virtual std::optional<DiskFree> Free() = 0;
    // Opens a file entry of `dir` for reading; nothing when it cannot be read.
    virtual std::unique_ptr<TextFile> Open(const Listing& dir, const DirEntry& entry) = 0;
    // The caller holds on to `listing` no more (a walk has left it): the volume may drop it,
    // and reads it again if it is asked for once more. The root's listing is always kept.
    virtual void Forget(const Listing& listing) { (void)listing; }
};

}  // namespace tabry
