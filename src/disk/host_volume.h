#pragma once
// A host directory as a DOS drive: entries in readdir order under 8.3 names, dot-files hidden,
// a directory a plain subdirectory, a file without write permission read-only, symbolic links
// to files inside the drive followed and every other link left out, no volume label, and the
// free space of the file system as DOS would report it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/volume.h"

namespace tabry {

class HostVolume : public Volume {
  public:
    // Nothing when `path` is not a directory that can be read. `hook` (may be null) is called
    // every few hundred entries of a directory being read; it is looked at at each call. A
    // directory ends after `entryLimit` entries (DOS's limit unless told otherwise).
    static std::shared_ptr<HostVolume> Open(const std::string& path,
                                            std::shared_ptr<const ReadingHook> hook = nullptr,
                                            std::size_t entryLimit = MaxDirectoryEntries);

    const Listing* Root() override;
    const Listing* Subdirectory(const Listing& parent, const DirEntry& entry) override;
    std::optional<std::string> Label() override { return std::nullopt; }
    std::optional<DiskFree> Free() override;
    std::unique_ptr<TextFile> Open(const Listing& dir, const DirEntry& entry) override;

  private:
    // A directory read from the host: its listing, its host path, and the host names of its
    // entries (each ended by a NUL, found by the entry's ref) in one string.
    struct Directory {
        Listing listing;
        std::string path;
        std::string names;
        std::vector<std::uint32_t> nameAt;
        // Nothing for an entry that is not this directory's.
        const char* NameOf(const DirEntry& entry) const {
            return entry.ref < nameAt.size() ? names.c_str() + nameAt[entry.ref] : nullptr;
        }
    };

    HostVolume(std::string root, std::shared_ptr<const ReadingHook> hook, std::size_t entryLimit)
        : root_(std::move(root)), hook_(std::move(hook)), entryLimit_(entryLimit) {}
    const Listing* Load(const std::string& path, bool isRoot);
    bool Inside(const std::string& resolved) const;
    bool ClassifyEntry(int dirFd, const std::string& path, const char* name, DirEntry& entry) const;
    const Directory* DirectoryOf(const Listing& listing) const;

    std::string root_;  // the real path of the drive's root
    std::shared_ptr<const ReadingHook> hook_;
    std::size_t entryLimit_;
    std::vector<std::unique_ptr<Directory>> directories_;  // by their listing's ref
    std::map<std::string, std::size_t> byPath_;            // their numbers, by host path
};

// Free space of a file system as DOS reports it: 512-byte sectors, a power of two of them per
// cluster up to 64, and at most 65535 clusters, so never more than about 2 GB.
DiskFree DosLimitedFree(std::uint64_t totalBytes, std::uint64_t freeBytes);

}  // namespace tabry
