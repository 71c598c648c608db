#pragma once
// The storage of a catalogue, behind one interface: SQLite (sqlite_store.h) is one
// implementation, and a server database can be another. Every disk goes in whole in one
// transaction or not at all; what comes from a disk reaches the database only as bound
// parameters.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "collection/disk_record.h"

namespace tabry::collection {

// What the catalogue has: the disk's own facts, and every source it was read from.
struct StoredSource {
    std::string path;
    std::string format;
    std::uint64_t bytes = 0;
    Digests digests;
    std::string addedAt;
    std::string verifiedAt;  // empty until verified
};

struct StoredDisk {
    std::int64_t id = 0;
    DiskRecord facts;  // without files; `source` is the first source's path
    std::vector<StoredSource> sources;
    std::string addedAt;
    std::string verifiedAt;
};

struct FileHit {
    std::int64_t disk = 0;
    FileRecord file;
};

struct DuplicateGroup {
    std::uint64_t size = 0;
    Digests digests;
    std::vector<FileHit> copies;  // on two or more disks
};

enum class AddOutcome {
    Added,      // a disk new to the catalogue
    NewSource,  // a disk the catalogue knows, from a source it did not know
    Replaced,   // a source known before that now holds another disk
    Unchanged,  // the source as it was stored
};

// A content's checksums as a DAT gives them: the size, and SHA-1 or CRC32 or both.
struct ContentKey {
    std::uint64_t size = 0;
    std::optional<std::array<std::uint8_t, 20>> sha1;
    std::optional<std::uint32_t> crc32;
};

// A database that cannot be used (corrupt, of a newer schema, unreachable): its message says
// why, in words for the user; nothing was written to it.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Store {
  public:
    virtual ~Store() = default;
    // Stores the disk read from `disk.source` at time `now` (UTC, ISO 8601).
    virtual AddOutcome Add(const DiskRecord& disk, const std::string& now) = 0;
    // Every disk, in the order they were added.
    virtual std::vector<StoredDisk> Disks() = 0;
    virtual std::optional<StoredDisk> Disk(std::int64_t id) = 0;
    // The disk a source path was last read as, or the disk of a sector image.
    virtual std::optional<std::int64_t> DiskOfSource(const std::string& path) = 0;
    virtual std::optional<std::int64_t> DiskOfImage(const Digests& digests,
                                                    std::uint64_t bytes) = 0;
    // The entries of a disk, in the walk's order.
    virtual std::vector<FileRecord> Files(std::int64_t disk) = 0;
    // The entries whose 8.3 or long name, folded to lower case, matches `foldedGlob` (* ? and
    // [...] as a shell has them).
    virtual void Find(const std::string& foldedGlob,
                      const std::function<void(const FileHit&)>& hit) = 0;
    // The contents found on more than one disk, largest first.
    virtual std::vector<DuplicateGroup> Duplicates() = 0;
    virtual void MarkVerified(std::int64_t disk, const std::string& path,
                              const std::string& now) = 0;
    // The disks whose sector image, and the files whose contents, have these checksums.
    virtual std::vector<std::int64_t> DisksWithImage(const ContentKey& key) = 0;
    virtual std::vector<FileHit> FilesWithContent(const ContentKey& key) = 0;
};

// Opens the catalogue named by `location` (a file path), making it when it does not exist.
[[nodiscard]] std::unique_ptr<Store> OpenStore(const std::string& location);

// Lower case as the catalogue compares names: ASCII letters and those of Latin-1 and code
// page 437's accented capitals.
[[nodiscard]] std::string FoldName(std::string_view utf8);

}  // namespace tabry::collection
