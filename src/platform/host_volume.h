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
    // every few hundred entries of a directory being read; it is looked at at each call.
    static std::shared_ptr<HostVolume> Open(const std::string& path,
                                            std::shared_ptr<const ReadingHook> hook = nullptr);

    const Listing* Root() override;
    const Listing* Subdirectory(const Listing& parent, const DirEntry& entry) override;
    std::optional<std::string> Label() override { return std::nullopt; }
    std::optional<DiskFree> Free() override;
    std::unique_ptr<TextFile> Open(const Listing& dir, const DirEntry& entry) override;

  private:
    HostVolume(std::string root, std::shared_ptr<const ReadingHook> hook)
        : root_(std::move(root)), hook_(std::move(hook)) {}
    const Listing* Load(const std::string& path, bool isRoot);
    bool Inside(const std::string& resolved) const;
    bool ClassifyEntry(int dirFd, const std::string& path, const char* name, DirEntry& entry) const;

    std::string root_;  // the real path of the drive's root
    std::shared_ptr<const ReadingHook> hook_;
    std::vector<std::string> paths_;  // host path of each listing, by its ref
    std::map<std::string, std::unique_ptr<Listing>> listings_;
};

// Free space of a file system as DOS reports it: 512-byte sectors, a power of two of them per
// cluster up to 64, and at most 65535 clusters, so never more than about 2 GB.
DiskFree DosLimitedFree(std::uint64_t totalBytes, std::uint64_t freeBytes);

}  // namespace tabry
