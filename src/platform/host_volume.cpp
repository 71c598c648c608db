/*
 * Reads host directories and files through POSIX calls and presents them as listings of a drive.
 * Load reads a directory once, caches the listing by host path and gives it a ref, an index into
 * paths_. Subdirectory and the member Open turn that ref plus an entry's native name back into a
 * host path, so a listing has to come from Load before either can use it. Links are resolved and
 * checked against root_ both when listed and when opened.
 */
#include "platform/host_volume.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/dos_names.h"
#include "platform/unique_fd.h"

namespace tabry {

namespace {

constexpr std::uint64_t DosSectorBytes = 512;
constexpr std::uint64_t DosMaxSectorsPerCluster = 64;
constexpr std::uint64_t DosMaxClusters = 65535;
constexpr std::size_t ReadBuffer = 4096;
// Host entries read between two calls of the reading hook.
constexpr std::size_t EntriesPerHookCall = 256;

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

std::optional<std::string> RealPath(const std::string& path) {
    // With a null buffer realpath allocates the result itself, so it has to be freed here.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return std::nullopt;
    std::string out(resolved);
    std::free(resolved);
    return out;
}

class HostFile : public TextFile {
  public:
    explicit HostFile(UniqueFd fd) : fd_(std::move(fd)) {}
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    std::optional<std::uint8_t> Get() override {
        if (at_ == filled_) {
            ssize_t n;
            do {
                n = ::read(fd_.Get(), buffer_.data(), buffer_.size());
            } while (n < 0 && errno == EINTR);
            // End of file and a read error look the same to the caller. The indexes stay equal, so
            // a further call reads again.
            if (n <= 0) return std::nullopt;
            filled_ = static_cast<std::size_t>(n);
            at_ = 0;
        }
        return buffer_[at_++];
    }

  private:
    UniqueFd fd_;
    std::array<std::uint8_t, ReadBuffer> buffer_{};
    std::size_t at_ = 0;
    std::size_t filled_ = 0;
};

DirEntry DotEntry(std::string_view name) {
    DirEntry e;
    e.name = std::string(name);
    e.key = *SearchKey(name);
    e.attribute = attr::Directory;
    return e;
}

}  // namespace

// Doubles the cluster size until the cluster count fits 16 bits. For 104857600 bytes, 1 sector
// gives 204800 clusters and 2 give 102400, both too many; 4 give 51200, which fits. A size of zero
// ends with 1 sector and no clusters.
DiskFree DosLimitedFree(std::uint64_t totalBytes, std::uint64_t freeBytes) {
    std::uint64_t sectorsPerCluster = 1;
    while (sectorsPerCluster < DosMaxSectorsPerCluster &&
           totalBytes / (sectorsPerCluster * DosSectorBytes) > DosMaxClusters) {
        sectorsPerCluster *= 2;
    }
    const std::uint64_t clusterBytes = sectorsPerCluster * DosSectorBytes;
    // At 64 sectors the count may still be too large, so it is cut to 65535 before it is narrowed.
    const std::uint64_t total = std::min(totalBytes / clusterBytes, DosMaxClusters);
    const std::uint64_t available = std::min(freeBytes / clusterBytes, total);
    return DiskFree{static_cast<std::uint16_t>(sectorsPerCluster),
                    static_cast<std::uint16_t>(DosSectorBytes),
                    static_cast<std::uint16_t>(available), static_cast<std::uint16_t>(total)};
}

std::shared_ptr<HostVolume> HostVolume::Open(const std::string& path,
                                             std::shared_ptr<const ReadingHook> hook) {
    // The root is stored resolved because Inside compares it, as text, with resolved targets.
    const auto root = RealPath(path);
    struct stat st {};
    if (!root || ::stat(root->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    return std::shared_ptr<HostVolume>(new HostVolume(*root, std::move(hook)));
}

// Expects a resolved path. With root /srv/d, /srv/d/x passes, while /srv/dx fails on the slash
// test and the root itself on the size test. The root "/" needs its own case, as no second slash
// follows it.
bool HostVolume::Inside(const std::string& resolved) const {
    if (root_ == "/") return true;
    return resolved.size() > root_.size() && resolved.compare(0, root_.size(), root_) == 0 &&
           resolved[root_.size()] == '/';
}

// Fills the attribute of a host entry; false for an entry that the drive does not show
// (sockets, devices, pipes, links to directories or out of the drive, dangling or looping).
bool HostVolume::ClassifyEntry(int dirFd, const std::string& path, const char* name,
                               DirEntry& entry) const {
    struct stat st {};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (S_ISLNK(st.st_mode)) {
        const auto target = RealPath(path + "/" + name);
        // This stat overwrites the link's own data, so size and write permission below are the
        // target's.
        if (!target || !Inside(*target) || ::stat(target->c_str(), &st) != 0 ||
            !S_ISREG(st.st_mode))
            return false;
    }
    if (S_ISDIR(st.st_mode)) {
        entry.attribute = attr::Directory;
        entry.enterable = true;
    } else if (S_ISREG(st.st_mode)) {
        entry.attribute = attr::Archive;
        // Read-only means that nobody may write: mode 0444 gets the bit, 0464 does not.
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) entry.attribute |= attr::ReadOnly;
        entry.size = static_cast<std::uint32_t>(std::min<std::uint64_t>(st.st_size, UINT32_MAX));
    } else {
        return false;
    }
    if (name[0] == '.') entry.attribute |= attr::Hidden;
    return true;
}

const Listing* HostVolume::Load(const std::string& path, bool isRoot) {
    if (const auto it = listings_.find(path); it != listings_.end()) return it->second.get();
    // O_NOFOLLOW makes the open fail if the last part of the path is a link by now.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.Valid()) return nullptr;
    // fd keeps ownership until the stream exists, so a failure here still closes the descriptor.
    const DirHandle dir(::fdopendir(fd.Get()));
    if (!dir) return nullptr;
    const int dirFd = fd.Release();  // the directory stream owns it now
    // The hook may unwind out of the loop: the listing is kept only once it is whole.
    auto listing = std::make_unique<Listing>();
    if (!isRoot) {
        listing->entries.push_back(DotEntry("."));
        listing->entries.push_back(DotEntry(".."));
    }
    ShortNames names;
    std::size_t read = 0;
    while (const dirent* d = ::readdir(dir.get())) {
        // Counted before any filtering, so a directory full of left-out entries still calls the
        // hook at 256, 512 and so on.
        if (++read % EntriesPerHookCall == 0 && hook_ && *hook_) (*hook_)();
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        // The dot entries count towards the limit; whatever readdir would still give is dropped.
        if (listing->entries.size() >= MaxDirectoryEntries) break;
        DirEntry entry;
        if (!ClassifyEntry(dirFd, path, d->d_name, entry)) continue;
        // The host name is kept because later paths are built from it, not from the short name.
        entry.native = d->d_name;
        entry.name = names.Make(d->d_name);
        entry.key = *SearchKey(entry.name);
        listing->entries.push_back(std::move(entry));
    }
    // Numbered last: what the hook did meanwhile may have read other directories.
    const auto [it, fresh] = listings_.try_emplace(path, std::move(listing));
    // If the hook led to the same directory being loaded, that earlier listing stays and this one
    // is discarded, so pointers already handed out remain valid.
    if (fresh) {
        // Must come before the push: the current size is the index that the path is about to take.
        it->second->ref = paths_.size();
        paths_.push_back(path);
    }
    return it->second.get();
}

const Listing* HostVolume::Root() {
    return Load(root_, true);
}

const Listing* HostVolume::Subdirectory(const Listing& parent, const DirEntry& entry) {
    if (!entry.enterable || parent.ref >= paths_.size()) return nullptr;
    return Load(paths_[parent.ref] + "/" + entry.native, false);
}

std::optional<DiskFree> HostVolume::Free() {
    struct statvfs fs {};
    if (::statvfs(root_.c_str(), &fs) != 0) return std::nullopt;
    // Block counts are in units of f_frsize, and are widened first so that the product is computed
    // in 64 bits.
    return DosLimitedFree(std::uint64_t{fs.f_blocks} * fs.f_frsize,
                          std::uint64_t{fs.f_bavail} * fs.f_frsize);
}

std::unique_ptr<TextFile> HostVolume::Open(const Listing& dir, const DirEntry& entry) {
    if ((entry.attribute & attr::Directory) || dir.ref >= paths_.size()) return nullptr;
    std::string path = paths_[dir.ref] + "/" + entry.native;
    // A link is opened through its target, checked again; anything else must not be a link.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        const auto target = RealPath(path);
        if (!target || !Inside(*target)) return nullptr;
        // The resolved target contains no links, so O_NOFOLLOW accepts it below.
        path = *target;
    }
    UniqueFd fd(::open(path.c_str(), flags));
    if (!fd.Valid()) return nullptr;
    // Checks the opened descriptor itself, since the path may have changed after lstat. O_NONBLOCK
    // keeps the open from hanging on a pipe before this test rejects it.
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    return std::make_unique<HostFile>(std::move(fd));
}

}  // namespace tabry
