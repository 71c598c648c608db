#pragma once
// What both backends of the catalogue say to their databases, written once: the statement
// texts, the values bound to each in order, the reading of their rows, and the course of an Add.
//
// Parameters are written `?` (or `?N` for one used twice), as SQLite takes them;
// NumberedParameters gives them in PostgreSQL's `$N`. A backend's binder takes values with
// Bind(int64), Bind(string_view), Bind(span of bytes) and Bind(optional); a backend's row
// reads its columns with Int, Text, IsNull and Blob<Size>.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "collection/store.h"

namespace tabry::collection::sql {

inline constexpr const char* SourceOfPath =
    "SELECT disk_id, crc32, md5, sha1 FROM sources WHERE path = ?";
inline constexpr const char* InsertSource =
    "INSERT INTO sources(disk_id, format, bytes, crc32, md5, sha1, added_at, path) "
    "VALUES(?, ?, ?, ?, ?, ?, ?, ?)";
inline constexpr const char* UpdateSource =
    "UPDATE sources SET disk_id = ?, format = ?, bytes = ?, crc32 = ?, md5 = ?, sha1 = ?, "
    "added_at = ?, verified_at = NULL WHERE path = ?";
inline constexpr const char* SourcesOfDisk =
    "SELECT path, format, bytes, crc32, md5, sha1, added_at, verified_at FROM sources "
    "WHERE disk_id = ? ORDER BY id";
inline constexpr const char* InsertDisk =
    "INSERT INTO disks(image_bytes, image_crc32, image_md5, image_sha1, geometry, volume, "
    "serial, oem, file_count, directory_count, free_bytes, total_bytes, notes, added_at) "
    "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id";
inline constexpr const char* DiskOfImage =
    "SELECT id FROM disks WHERE image_sha1 = ? AND image_bytes = ?";
inline constexpr const char* DisksOfImageCrc32 =
    "SELECT id FROM disks WHERE image_crc32 = ? AND image_bytes = ?";
inline constexpr const char* InsertDirectory =
    "INSERT INTO directories(disk_id, path) VALUES(?, ?) RETURNING id";
// A content stored before keeps its row (writers take turns: none stores it meanwhile).
inline constexpr const char* ContentOfDigests =
    "SELECT id FROM contents WHERE sha1 = ? AND size = ?";
inline constexpr const char* InsertContent =
    "INSERT INTO contents(size, crc32, md5, sha1) VALUES(?, ?, ?, ?) RETURNING id";
inline constexpr const char* InsertFile =
    "INSERT INTO files(disk_id, seq, directory_id, name, long_name, folded, folded_long, "
    "stamp, attributes, first_cluster, readable, content_id, bad_sectors) "
    "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
inline constexpr const char* InsertHealth =
    "INSERT INTO disk_health(disk_id, read_sectors, unreadable_sectors, missing_sectors, "
    "filled_sectors, deleted_sectors, boot_bad_sectors, fat_bad_sectors, fat_copies_differ, "
    "damaged_directories) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
inline constexpr const char* MarkDiskVerified = "UPDATE disks SET verified_at = ? WHERE id = ?";
inline constexpr const char* MarkSourceVerified =
    "UPDATE sources SET verified_at = ? WHERE path = ?";
inline constexpr const char* SourcesHoldingDisk = "SELECT count(*) FROM sources WHERE disk_id = ?";
// A disk no source holds any more: its rows, bound to the disk's id, then the contents no file
// has (no parameter).
inline constexpr std::array<const char*, 4> DropDisk = {
    "DELETE FROM files WHERE disk_id = ?",
    "DELETE FROM disk_health WHERE disk_id = ?",
    "DELETE FROM directories WHERE disk_id = ?",
    "DELETE FROM disks WHERE id = ?",
};
inline constexpr const char* DropUnheldContents =
    "DELETE FROM contents WHERE NOT EXISTS "
    "(SELECT 1 FROM files WHERE files.content_id = contents.id)";

// The statements that select a disk's columns (ReadDisk) or a file's (ReadHit).
[[nodiscard]] std::string AllDisks();
[[nodiscard]] std::string DiskWithId();
[[nodiscard]] std::string FilesOfDisk();
// `matches` is the backend's operator of a pattern (its one parameter, used twice), `ascii` its
// word that makes lower() fold in ASCII alone (SchemaTypes::asciiOnly).
[[nodiscard]] std::string FilesMatching(std::string_view matches, std::string_view ascii);
// FilesMatching among `candidates`: a subquery whose rowid column names files by
// disk_id << 32 | seq.
[[nodiscard]] std::string FilesMatchingAmong(std::string_view matches, std::string_view ascii,
                                             std::string_view candidates);
// Each row has the content's id first, then the file from column 1 on.
[[nodiscard]] std::string DuplicateFiles();
// The key's parameters as BindKey gives them.
[[nodiscard]] std::string FilesWithContent(const ContentKey& key);
[[nodiscard]] const char* DisksWithImage(const ContentKey& key);

// `?` and `?N` as `$N`.
[[nodiscard]] std::string NumberedParameters(std::string_view sql);

[[nodiscard]] std::string JoinNotes(const std::vector<std::string>& notes);
// A health record's lists as its text columns hold them, and back.
[[nodiscard]] std::string JoinCounts(const std::vector<std::uint32_t>& counts);
[[nodiscard]] std::vector<std::uint32_t> SplitCounts(const std::string& text);
[[nodiscard]] std::string JoinDirectories(const std::vector<DamagedDirectoryRecord>& dirs);
[[nodiscard]] std::vector<DamagedDirectoryRecord> SplitDirectories(const std::string& text);
[[nodiscard]] std::vector<std::string> SplitNotes(const std::string& text);

// A number of 32 bits as a 32-bit column holds it: signed, the same bits.
[[nodiscard]] inline std::int64_t Signed32(std::uint32_t n) {
    return static_cast<std::int32_t>(n);
}

// A name's fold when it is to be stored: unless `keepAscii`, none where lower case in ASCII
// gives it, as for a name in ASCII alone (SchemaTypes::keepsAsciiFolds).
[[nodiscard]] std::optional<std::string> StoredFold(std::string_view name, bool keepAscii);

// The values of InsertSource and UpdateSource.
template <typename Binder>
void BindSource(Binder& b, std::int64_t disk, const DiskRecord& d, const std::string& now) {
    b.Bind(disk)
        .Bind(d.format)
        .Bind(static_cast<std::int64_t>(d.sourceBytes))
        .Bind(std::int64_t{d.sourceDigests.crc32})
        .Bind(d.sourceDigests.md5)
        .Bind(d.sourceDigests.sha1)
        .Bind(now)
        .Bind(d.source);
}

template <typename Binder>
void BindDisk(Binder& b, const DiskRecord& d, const std::string& now) {
    b.Bind(static_cast<std::int64_t>(d.imageBytes))
        .Bind(std::int64_t{d.imageDigests.crc32})
        .Bind(d.imageDigests.md5)
        .Bind(d.imageDigests.sha1)
        .Bind(d.geometry)
        .Bind(d.volumeLabel)
        .Bind(d.serial ? std::optional<std::int64_t>(*d.serial) : std::nullopt)
        .Bind(d.oemName)
        .Bind(std::int64_t{d.fileCount})
        .Bind(std::int64_t{d.directoryCount})
        .Bind(static_cast<std::int64_t>(d.freeBytes))
        .Bind(static_cast<std::int64_t>(d.totalBytes))
        .Bind(JoinNotes(d.notes))
        .Bind(now);
}

// The values of ContentOfDigests.
template <typename Binder>
void BindDigests(Binder& b, const FileRecord& f) {
    b.Bind(f.digests.sha1).Bind(Signed32(f.size));
}

template <typename Binder>
void BindContent(Binder& b, const FileRecord& f) {
    b.Bind(Signed32(f.size))
        .Bind(Signed32(f.digests.crc32))
        .Bind(f.digests.md5)
        .Bind(f.digests.sha1);
}

// The file's `seq`-th place on the disk, in the directory's row; `keepAsciiFolds` as the
// backend's SchemaTypes has it.
template <typename Binder>
void BindFile(Binder& b, std::int64_t disk, std::int64_t seq, std::int64_t directory,
              const FileRecord& f, std::optional<std::int64_t> content, bool keepAsciiFolds) {
    const bool hasLong = !f.longName.empty();
    b.Bind(disk)
        .Bind(seq)
        .Bind(directory)
        .Bind(f.name)
        .Bind(hasLong ? std::optional<std::string_view>(f.longName) : std::nullopt)
        .Bind(StoredFold(f.name, keepAsciiFolds))
        .Bind(hasLong ? StoredFold(f.longName, keepAsciiFolds) : std::nullopt)
        .Bind(Signed32((std::uint32_t{f.date} << 16) | f.time))
        .Bind(std::int64_t{f.attributes})
        .Bind(Signed32(f.firstCluster))
        .Bind(std::int64_t{f.readable})
        .Bind(content)
        .Bind(std::int64_t{f.badSectors});
}

// The values of InsertHealth.
template <typename Binder>
void BindHealth(Binder& b, std::int64_t disk, const HealthRecord& h) {
    b.Bind(disk);
    for (const std::uint32_t n : h.sectors) b.Bind(std::int64_t{n});
    b.Bind(std::int64_t{h.bootBadSectors})
        .Bind(JoinCounts(h.fatBadSectors))
        .Bind(std::int64_t{h.fatCopiesDiffer})
        .Bind(JoinDirectories(h.directories));
}

// The values of DisksWithImage.
template <typename Binder>
void BindKey(Binder& b, const ContentKey& key) {
    if (key.sha1) {
        b.Bind(std::span<const std::uint8_t>(*key.sha1));
    } else {
        b.Bind(std::int64_t{key.crc32.value_or(0)});
    }
    b.Bind(static_cast<std::int64_t>(key.size));
}

// Whether a content can have the key's size (a file's size has 32 bits).
[[nodiscard]] inline bool ContentCanHave(const ContentKey& key) {
    return key.size <= 0xFFFFFFFFU;
}

// The values of FilesWithContent, for a key ContentCanHave: a content's CRC32 and size in its
// 32-bit columns.
template <typename Binder>
void BindContentKey(Binder& b, const ContentKey& key) {
    if (key.sha1) {
        b.Bind(std::span<const std::uint8_t>(*key.sha1));
    } else {
        b.Bind(Signed32(key.crc32.value_or(0)));
    }
    b.Bind(Signed32(static_cast<std::uint32_t>(key.size)));
}

// A row of SourceOfPath: the disk's id, and the source's checksums.
template <typename Row>
std::pair<std::int64_t, Digests> ReadSourceOfPath(const Row& r) {
    Digests d;
    d.crc32 = static_cast<std::uint32_t>(r.Int(1));
    d.md5 = r.template Blob<16>(2);
    d.sha1 = r.template Blob<20>(3);
    return {r.Int(0), d};
}

// A row of SourcesOfDisk.
template <typename Row>
StoredSource ReadSource(const Row& r) {
    StoredSource s;
    s.path = r.Text(0);
    s.format = r.Text(1);
    s.bytes = static_cast<std::uint64_t>(r.Int(2));
    s.digests.crc32 = static_cast<std::uint32_t>(r.Int(3));
    s.digests.md5 = r.template Blob<16>(4);
    s.digests.sha1 = r.template Blob<20>(5);
    s.addedAt = r.Text(6);
    s.verifiedAt = r.Text(7);
    return s;
}

// Where a disk's row holds its health (null when it has none).
inline constexpr int HealthColumn = 16;

// A row of AllDisks or DiskWithId, without its sources.
template <typename Row>
StoredDisk ReadDisk(const Row& r) {
    StoredDisk d;
    d.id = r.Int(0);
    DiskRecord& f = d.facts;
    f.imageBytes = static_cast<std::uint64_t>(r.Int(1));
    f.imageDigests.crc32 = static_cast<std::uint32_t>(r.Int(2));
    f.imageDigests.md5 = r.template Blob<16>(3);
    f.imageDigests.sha1 = r.template Blob<20>(4);
    f.geometry = r.Text(5);
    if (!r.IsNull(6)) f.volumeLabel = r.Text(6);
    if (!r.IsNull(7)) f.serial = static_cast<std::uint32_t>(r.Int(7));
    f.oemName = r.Text(8);
    f.fileCount = static_cast<int>(r.Int(9));
    f.directoryCount = static_cast<int>(r.Int(10));
    f.freeBytes = static_cast<std::uint64_t>(r.Int(11));
    f.totalBytes = static_cast<std::uint64_t>(r.Int(12));
    f.notes = SplitNotes(r.Text(13));
    d.addedAt = r.Text(14);
    d.verifiedAt = r.Text(15);
    if (!r.IsNull(HealthColumn)) {
        HealthRecord& h = f.health.emplace();
        for (std::size_t k = 0; k < h.sectors.size(); ++k)
            h.sectors[k] = static_cast<std::uint32_t>(r.Int(HealthColumn + static_cast<int>(k)));
        const int after = HealthColumn + static_cast<int>(h.sectors.size());
        h.bootBadSectors = static_cast<std::uint32_t>(r.Int(after));
        h.fatBadSectors = SplitCounts(r.Text(after + 1));
        h.fatCopiesDiffer = r.Int(after + 2) != 0;
        h.directories = SplitDirectories(r.Text(after + 3));
    }
    return d;
}

// A file's columns from column `from` on.
template <typename Row>
FileHit ReadHit(const Row& r, int from = 0) {
    const auto column = [&r, from](int c) { return r.Int(from + c); };
    FileHit hit;
    hit.disk = column(0);
    FileRecord& f = hit.file;
    f.directory = r.Text(from + 1);
    f.name = r.Text(from + 2);
    f.longName = r.Text(from + 3);
    const std::int64_t stamp = column(4);
    f.date = static_cast<std::uint16_t>(stamp >> 16);
    f.time = static_cast<std::uint16_t>(stamp & 0xFFFF);
    f.attributes = static_cast<std::uint8_t>(column(5));
    f.firstCluster = static_cast<std::uint32_t>(column(6));
    f.readable = column(7) != 0;
    if (!r.IsNull(from + 8)) {
        f.size = static_cast<std::uint32_t>(column(8));
        f.digests.crc32 = static_cast<std::uint32_t>(column(9));
        f.digests.md5 = r.template Blob<16>(from + 10);
        f.digests.sha1 = r.template Blob<20>(from + 11);
    }
    f.badSectors = static_cast<std::uint32_t>(column(12));
    return hit;
}

// Add's course, the same in both backends, inside the backend's write transaction. The backend
// gives SourceRow (a source's disk and checksums), DiskOfImage, InsertDisk (with its files),
// WriteSource (UpdateSource or InsertSource with BindSource's values) and DropIfUnheld.
template <typename Backend>
AddOutcome AddDisk(Backend& b, const DiskRecord& disk, const std::string& now) {
    const auto known = b.SourceRow(disk.source);
    const auto existing = b.DiskOfImage(disk.imageDigests, disk.imageBytes);
    if (known && existing && known->first == *existing && known->second == disk.sourceDigests)
        return AddOutcome::Unchanged;
    const std::int64_t id = existing ? *existing : b.InsertDisk(disk, now);
    b.WriteSource(known ? UpdateSource : InsertSource, id, disk, now);
    if (known && known->first != id) b.DropIfUnheld(known->first);
    if (known) return known->first == id ? AddOutcome::Unchanged : AddOutcome::Replaced;
    return existing ? AddOutcome::NewSource : AddOutcome::Added;
}

// The rows of DuplicateFiles gathered into groups, one a content, in the rows' order.
class DuplicateGroups {
  public:
    void Add(std::int64_t content, FileHit hit);
    std::vector<DuplicateGroup> Take() { return std::move(groups_); }

  private:
    std::vector<DuplicateGroup> groups_;
    std::map<std::int64_t, std::size_t> byContent_;
};

// The disk's first source names it.
void NameBySources(StoredDisk& d);

}  // namespace tabry::collection::sql
