/*
 * Presents a directory tree of the host as a DOS drive for reading, with short names, DOS
 * attributes and limited disk figures. Load reads a directory on first use and keeps it in
 * directories_, with byPath_ leading from its path to its index. A listing's ref is that index and
 * an entry's ref leads to its host name, which is how Subdirectory and Open get from a DOS entry
 * back to a host path. Symbolic links show only when they lead to regular files inside the root,
 * which is tested when listing and again when opening.
 */
#include "disk/host_volume.h"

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

#include "disk/dos_names.h"
#include "platform/unique_fd.h"

namespace tabry {

namespace {

// Together these limits give clusters of at most 32 KiB and a drive of just under 2 GiB, with
// every figure fitting 16 bits.
constexpr std::uint64_t DosSectorBytes = 512;
constexpr std::uint64_t DosMaxSectorsPerCluster = 64;
constexpr std::uint64_t DosMaxClusters = 65535;
constexpr std::size_t ReadBuffer = 4096;
// Host entries read between two calls of the reading hook.
constexpr std::size_t EntriesPerHookCall = 256;

// Closing the stream also closes the descriptor that was given to fdopendir.
struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

std::optional<std::string> RealPath(const std::string& path) {
    // With a null buffer realpath allocates the result itself, so it has to be released with free.
    // It fails for dangling and looping links.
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
        // Both positions start at 0, so the first call fills the buffer.
        if (at_ == filled_) {
            ssize_t n;
            do {
                n = ::read(fd_.Get(), buffer_.data(), buffer_.size());
            } while (n < 0 && errno == EINTR);
            // End of file and a read error look the same to the caller. The positions stay equal,
            // so a further call tries to read again.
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
    // The key is used without a test, so the name must be one that SearchKey accepts; only "." and
    // ".." are passed.
    AssignNameOfKey(*SearchKey(name), e.name);
    e.attribute = attr::Directory;
    return e;
}

}  // namespace

// Doubles the cluster size until the cluster count fits. For 100,000,000 bytes, 512 and 1024 byte
// clusters give too many, and 2048 gives 48828, so there are 4 sectors per cluster. A larger disk
// stops at 64 sectors and 65535 clusters.
DiskFree DosLimitedFree(std::uint64_t totalBytes, std::uint64_t freeBytes) {
    std::uint64_t sectorsPerCluster = 1;
    while (sectorsPerCluster < DosMaxSectorsPerCluster &&
           totalBytes / (sectorsPerCluster * DosSectorBytes) > DosMaxClusters) {
        sectorsPerCluster *= 2;
    }
    const std::uint64_t clusterBytes = sectorsPerCluster * DosSectorBytes;
    const std::uint64_t total = std::min(totalBytes / clusterBytes, DosMaxClusters);
    // Capped by the total, so that a huge disk never reports more free clusters than it has.
    const std::uint64_t available = std::min(freeBytes / clusterBytes, total);
    return DiskFree{static_cast<std::uint16_t>(sectorsPerCluster),
                    static_cast<std::uint16_t>(DosSectorBytes),
                    static_cast<std::uint16_t>(available), static_cast<std::uint16_t>(total)};
}

std::shared_ptr<HostVolume> HostVolume::Open(const std::string& path,
                                             std::shared_ptr<const ReadingHook> hook,
                                             std::size_t entryLimit) {
    // The root is kept in resolved form because Inside compares it as text with other resolved
    // paths.
    const auto root = RealPath(path);
    struct stat st {};
    if (!root || ::stat(root->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    return std::shared_ptr<HostVolume>(new HostVolume(*root, std::move(hook), entryLimit));
}

bool HostVolume::Inside(const std::string& resolved) const {
    if (root_ == "/") return true;
    // The separator is tested as well: under a root /srv/dos, /srv/dos/a is inside but /srv/dos2/a
    // is not, and neither is the root itself. A root of "/" ends in its own separator and is
    // handled above.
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
        // This stat overwrites the link's own data, so the size and attributes below are those of
        // the target.
        if (!target || !Inside(*target) || ::stat(target->c_str(), &st) != 0 ||
            !S_ISREG(st.st_mode))
            return false;
    }
    if (S_ISDIR(st.st_mode)) {
        entry.attribute = attr::Directory;
        entry.enterable = true;
    } else if (S_ISREG(st.st_mode)) {
        entry.attribute = attr::Archive;
        // Read-only means that nobody has write permission: mode 0444 is, 0644 is not.
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) entry.attribute |= attr::ReadOnly;
        // Sizes beyond 32 bits are shown as the largest value that fits.
        entry.size = static_cast<std::uint32_t>(std::min<std::uint64_t>(st.st_size, UINT32_MAX));
    } else {
        return false;
    }
    if (name[0] == '.') entry.attribute |= attr::Hidden;
    return true;
}

const Listing* HostVolume::Load(const std::string& path, bool isRoot) {
    // Each Directory is held by pointer, so a listing already handed out stays in place while
    // directories_ grows.
    if (const auto it = byPath_.find(path); it != byPath_.end())
        return &directories_[it->second]->listing;
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.Valid()) return nullptr;
    const DirHandle dir(::fdopendir(fd.Get()));
    if (!dir) return nullptr;
    // Released only after fdopendir has succeeded: before that fd must still close it, afterwards
    // a second close would be wrong. The number stays usable for fstatat while dir lives.
    const int dirFd = fd.Release();  // the directory stream owns it now
    // The hook may unwind out of the loop: the directory is kept only once it is whole.
    auto read = std::make_unique<Directory>();
    read->path = path;
    std::vector<DirEntry>& entries = read->listing.entries;
    // An entry's ref indexes nameAt, which holds the offset of its host name in names. After "."
    // and ".." with their terminators, the next entry gets ref 2 and offset 5.
    const auto add = [&](const DirEntry& entry, std::string_view hostName) {
        entries.push_back(entry);
        entries.back().ref = static_cast<std::uint32_t>(read->nameAt.size());
        read->nameAt.push_back(static_cast<std::uint32_t>(read->names.size()));
        read->names.append(hostName).push_back('\0');
    };
    if (!isRoot) {
        add(DotEntry("."), ".");
        add(DotEntry(".."), "..");
    }
    ShortNames names;
    std::size_t seen = 0;
    while (const dirent* d = ::readdir(dir.get())) {
        // Counted before any filtering, so that the hook also runs during long stretches of
        // entries that are not shown.
        if (++seen % EntriesPerHookCall == 0 && hook_ && *hook_) (*hook_)();
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        // The limit counts the entries listed, the two dot entries included.
        if (entries.size() >= entryLimit_) break;
        DirEntry entry;
        if (!ClassifyEntry(dirFd, path, d->d_name, entry)) continue;
        // Made only for entries that are shown, so the skipped ones use up no short names.
        const auto key = SearchKey(names.Make(d->d_name));
        if (!key) continue;  // no short name left for it
        AssignNameOfKey(*key, entry.name);
        add(entry, d->d_name);
    }
    entries.shrink_to_fit();
    read->nameAt.shrink_to_fit();
    read->names.shrink_to_fit();
    // Numbered last: what the hook did meanwhile may have read other directories.
    const auto [it, fresh] = byPath_.try_emplace(path, directories_.size());
    // If the hook caused this same path to be loaded, the earlier copy stays, since pointers to
    // its listing may be in use, and this one is dropped.
    if (fresh) {
        read->listing.ref = directories_.size();
        directories_.push_back(std::move(read));
    }
    return &directories_[it->second]->listing;
}

const HostVolume::Directory* HostVolume::DirectoryOf(const Listing& listing) const {
    if (listing.ref >= directories_.size()) return nullptr;
    const Directory* d = directories_[listing.ref].get();
    // The index alone could also fit a copy or a listing of another volume, so the address must
    // match too.
    return &d->listing == &listing ? d : nullptr;
}

const Listing* HostVolume::Root() {
    return Load(root_, true);
}

const Listing* HostVolume::Subdirectory(const Listing& parent, const DirEntry& entry) {
    const Directory* d = DirectoryOf(parent);
    const char* name = d == nullptr ? nullptr : d->NameOf(entry);
    if (!entry.enterable || name == nullptr) return nullptr;
    return Load(d->path + "/" + name, false);
}

std::optional<DiskFree> HostVolume::Free() {
    struct statvfs fs {};
    if (::statvfs(root_.c_str(), &fs) != 0) return std::nullopt;
    // Block counts are in units of f_frsize. f_bavail leaves out the space reserved for privileged
    // users.
    return DosLimitedFree(std::uint64_t{fs.f_blocks} * fs.f_frsize,
                          std::uint64_t{fs.f_bavail} * fs.f_frsize);
}

std::unique_ptr<TextFile> HostVolume::Open(const Listing& dir, const DirEntry& entry) {
    const Directory* d = DirectoryOf(dir);
    const char* name = d == nullptr ? nullptr : d->NameOf(entry);
    if ((entry.attribute & attr::Directory) || name == nullptr) return nullptr;
    std::string path = d->path + "/" + name;
    // A link is opened through its target, checked again; anything else must not be a link.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
    struct stat st {};
    // Should lstat fail, the path is left as it is and the open below decides.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        const auto target = RealPath(path);
        if (!target || !Inside(*target)) return nullptr;
        path = *target;
    }
    UniqueFd fd(::open(path.c_str(), flags));
    if (!fd.Valid()) return nullptr;
    // Tests the opened file itself, as the path may have changed since the listing. O_NONBLOCK
    // keeps the open from waiting on a pipe found there instead.
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    return std::make_unique<HostFile>(std::move(fd));
}

}  // namespace tabry
