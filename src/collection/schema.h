#pragma once
// The catalogue's schema, as the migration from each version to the next, written once for
// both backends: the words in braces are the column types and table and index options, which
// each backend names in its own way (SchemaTypes).

#include <array>
#include <string>
#include <string_view>

namespace tabry::collection {

struct SchemaTypes {
    std::string_view integer;      // {int}
    std::string_view key;          // {key}: a table's own row number, its primary key
    std::string_view blob;         // {blob}
    std::string_view keyedTable;   // {keyed}: after a table whose primary key is its columns
    std::string_view prefixIndex;  // {prefix}: after an index's column searched by its start
    // {names}: what finds the folded names by any part of them (the statements that make it and
    // fill it from the files there are).
    std::string_view nameIndex;
};

// Migrations[v] takes a database from version v to v + 1.
inline constexpr std::array<const char*, 3> Migrations = {
    // 0 -> 1: the first schema. Contents are kept once however many files share them; the
    // names are kept folded to lower case as well, indexed, so that a search costs its hits.
    R"sql(
CREATE TABLE disks(
    id {key},
    image_bytes {int} NOT NULL,
    image_crc32 {int} NOT NULL,
    image_md5 {blob} NOT NULL,
    image_sha1 {blob} NOT NULL,
    geometry TEXT NOT NULL,
    volume TEXT,
    serial {int},
    oem TEXT NOT NULL,
    file_count {int} NOT NULL,
    directory_count {int} NOT NULL,
    free_bytes {int} NOT NULL,
    total_bytes {int} NOT NULL,
    notes TEXT NOT NULL,
    added_at TEXT NOT NULL,
    verified_at TEXT,
    UNIQUE(image_sha1, image_bytes));
CREATE TABLE sources(
    id {key},
    disk_id {int} NOT NULL REFERENCES disks(id),
    path TEXT NOT NULL UNIQUE,
    format TEXT NOT NULL,
    bytes {int} NOT NULL,
    crc32 {int} NOT NULL,
    md5 {blob} NOT NULL,
    sha1 {blob} NOT NULL,
    added_at TEXT NOT NULL,
    verified_at TEXT);
CREATE INDEX sources_disk ON sources(disk_id);
CREATE TABLE contents(
    id {key},
    size {int} NOT NULL,
    crc32 {int} NOT NULL,
    md5 {blob} NOT NULL,
    sha1 {blob} NOT NULL,
    UNIQUE(sha1, size));
CREATE INDEX contents_crc32 ON contents(crc32);
CREATE TABLE directories(
    id {key},
    disk_id {int} NOT NULL,
    path TEXT NOT NULL,
    UNIQUE(disk_id, path));
CREATE TABLE files(
    disk_id {int} NOT NULL,
    seq {int} NOT NULL,
    directory_id {int} NOT NULL,
    name TEXT NOT NULL,
    long_name TEXT,
    folded TEXT NOT NULL,
    folded_long TEXT,
    stamp {int} NOT NULL,
    attributes {int} NOT NULL,
    first_cluster {int} NOT NULL,
    readable {int} NOT NULL,
    content_id {int},
    PRIMARY KEY(disk_id, seq)){keyed};
CREATE INDEX files_folded ON files(folded{prefix});
CREATE INDEX files_folded_long ON files(folded_long{prefix});
CREATE INDEX files_content ON files(content_id);
)sql",
    // 1 -> 2: names found by any part of them, not only by their start: the index of the names'
    // trigrams serves every pattern with three letters in a row (the start and the end of a
    // name counted as letters), and so takes the place of the indexes of their starts.
    R"sql(
DROP INDEX files_folded;
DROP INDEX files_folded_long;
{names}
)sql",
    // 2 -> 3: the health of each disk read from sectors: its sectors by status, the system
    // areas and directories its bad sectors hit (lines of bad sectors, unlisted entries and
    // path, a tab between), and each file's bad sectors. Disks stored before have none.
    R"sql(
CREATE TABLE disk_health(
    disk_id {int} NOT NULL PRIMARY KEY,
    read_sectors {int} NOT NULL,
    unreadable_sectors {int} NOT NULL,
    missing_sectors {int} NOT NULL,
    filled_sectors {int} NOT NULL,
    deleted_sectors {int} NOT NULL,
    boot_bad_sectors {int} NOT NULL,
    fat_bad_sectors TEXT NOT NULL,
    fat_copies_differ {int} NOT NULL,
    damaged_directories TEXT NOT NULL);
ALTER TABLE files ADD COLUMN bad_sectors {int} NOT NULL DEFAULT 0;
)sql",
};

// The schema this program writes.
inline constexpr int SchemaVersion = static_cast<int>(Migrations.size());

// Migrations[from] in the words of one backend.
[[nodiscard]] std::string Migration(int from, const SchemaTypes& types);

}  // namespace tabry::collection
